// The declarations form's buttons that hand the shown declaration to other
// work: the roster (CmNomina), the roster copy (CmCopia), the imports
// (CmImporta), the tax agency's export (cmExporta) and the exchange file
// (cmGenerar). Where the roster may have changed, the declaration's totals
// are recomputed when the other form returns.
//
// The forms are opened through the launcher of shell/Lanzador.h with the
// declaration's context (shell/ContextoDJ.h).
#pragma once

class FrmDeclaracionJurada;

// Gives the five buttons their actions (RegistrarAccionDJ).
void RegistrarTraspasosDJ();

void CmNomina_Click(FrmDeclaracionJurada &f);
void CmCopia_Click(FrmDeclaracionJurada &f);
void CmImporta_Click(FrmDeclaracionJurada &f);
void cmExporta_Click(FrmDeclaracionJurada &f);
void cmGenerar_Click(FrmDeclaracionJurada &f);
