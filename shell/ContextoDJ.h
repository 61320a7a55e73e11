// What the declarations form hands the forms it opens on the shown
// declaration: the company and the declaration. Each form it opens holds
// one, given at construction, reads the values it needs from it and ignores
// the others.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

struct ContextoDJ {
  QString cCuit;             // the company's CUIT (idEmpresa)
  QString cNombre;           // the company's name
  QString cPeriodo;          // the declaration's period, "yyyy/MM"
  // The declaration's sequence, as stored. The program makes them 0 to 255:
  // the roster, the copy and the export, whose rules take a byte, narrow it
  // without loss.
  qint16 nSecuencia = 0;
  bool ExportaAFIP = false;  // the company exports the tax agency's file (roster)
  bool SistemaUnico = false; // the company's PagaAsignaciones (roster)
  db::Recordset rsDecla;     // the company's declarations, a clone (roster copy)
};
