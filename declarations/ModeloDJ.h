// The declarations form's model: the company list, the selected company's
// declarations and the current declaration, with what is done to them
// (reading, saving a new header, deleting, the totals, the display of one
// declaration). No windows: the form (FrmDeclaracionJurada) is its view, and
// the later features of the form (exchange file, vouchers, reports, the
// version upgrade) work on it through FrmDeclaracionJurada::Modelo().
//
// The current declaration is the one shown: MostrarDeclaracion makes a row
// current and shows it, and nothing else moves the declarations' cursor.
#pragma once

#include "ResumenDJ.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class SvrDatos;

namespace declaraciones {

class ModeloDJ;

// What the model shows; the form implements it. Every call is optional.
class VistaDJ {
 public:
  virtual ~VistaDJ() = default;
  // The grid: one (period, sequence) pair per declaration; none gives the
  // empty grid (its header and one empty row).
  virtual void MostrarGrilla(const QList<QPair<QString, QString>> &filas) {}
  // Makes grid row n (1-based) the current and selected one.
  virtual void SeleccionarFila(int n) {}
  // Whether the export button is shown (the company's ExportaAFIP).
  virtual void MostrarExporta(bool visible) {}
  // Empties the figure labels LbDatosDj(3) to LbDatosDj(22).
  virtual void LimpiarDatos() {}
  // Shows the summary of the current declaration.
  virtual void MostrarResumen(const ResumenDJ &resumen) {}
};

// The call that brings a shown declaration to the running version's rules:
// given its period, its sequence and the model (current company and
// declaration set). It may stamp vTDJ, save the row (GrabarFila) and
// recompute the totals (CalcularTotalesDJ, which shows the declaration
// again). Not set, nothing happens and the stamp stays as it is.
struct GanchosDeclaraciones {
  std::function<void(const QString &periodo, qint16 secuencia, ModeloDJ &modelo)>
      ActualizarVersionDJ;
};
GanchosDeclaraciones &GanchosDJ();

class ModeloDJ {
 public:
  explicit ModeloDJ(SvrDatos &svr);

  void setVista(VistaDJ *vista) { vista_ = vista; }
  SvrDatos &Servidor() { return svr_; }

  // ---- companies --------------------------------------------------------
  // Reads the company list (EMPRESA_TT).
  void CargarEmpresas();
  db::Recordset &rsEmpresas() { return rsEmpresas_; }
  int CantidadEmpresas() const;
  // The list entry the form's company list preselects for the number of
  // companies: 1 for one company, 1 or 2 for two (the sample company is
  // passed over when it comes first), 0 (the prompt) for three or more, -1
  // (nothing) for none.
  int EntradaPreseleccionada() const;
  // Makes list entry k (1-based) the current company; 0 or less: none.
  void SeleccionarEmpresa(int entrada);
  bool HayEmpresa() const { return empresa_ >= 1; }
  // The selected list entry (1-based; 0 the prompt, -1 none): the company's
  // position in the list of EMPRESA_TT.
  int EmpresaSeleccionada() const { return empresa_; }
  QString Cuit() const;
  QString Nombre() const;
  bool ExportaAFIP() const;
  bool PagaAsignaciones() const;

  // ---- declarations -----------------------------------------------------
  db::Recordset &rsDeclaraciones() { return rsDeclaraciones_; }
  int CantidadDeclaraciones() const;
  // Reads the current company's declarations again (newest first), fills the
  // grid and shows the one with that period and sequence, or the newest
  // when the period is empty; with no company or no declaration, the empty
  // grid and blank figures.
  void CargarDeclaraciones(const QString &periodo, qint16 secuencia);
  // Shows the declaration at position n (1-based) and makes it current; 0
  // only blanks the figures. Last, a declaration stamped empty or older than
  // the running version goes through the upgrade hook.
  void MostrarDeclaracion(int n);
  // Position of the current declaration (0 when there is none).
  int Actual() const;
  bool HayDeclaracion() const { return Actual() >= 1; }
  QString Periodo() const;
  qint16 Secuencia() const;
  // The current declaration's row and the current company's row (column
  // name to value); empty when there is none.
  QVariantMap FilaActual() const;
  QVariantMap FilaEmpresa();
  // The shown declaration's extraordinary amount as its summary shows it
  // ("" when it was never totalled, its period has no such line, or no
  // declaration is shown). Kept with the declaration, so what prints is
  // never a value left over from the one shown before.
  QString AporteExtraordinario() const { return extraordinario_; }

  // True when the company has no declaration of that period and sequence
  // (read from the database).
  bool NoExisteDeclaracion(const QString &cuit, const QString &periodo, qint16 secuencia);
  // Stores a new declaration header of the current company stamped with the
  // running version; false when one of that key exists already.
  bool GrabarNueva(const QString &periodo, qint16 secuencia);
  // Deletes the current declaration and its roster in one transaction
  // (family members and vouchers stay); on a failure nothing is deleted and
  // the error reaches the caller.
  void BorrarActual();
  // Writes the pending changes of the declarations in one batch; the current
  // row stays current.
  void GrabarFila();
  // Recomputes the current declaration's totals from its roster, dated
  // today, saves them and shows the declaration again.
  void CalcularTotalesDJ();
  // The same without showing it again.
  void GrabarTotales();

 private:
  static QVariantMap Fila(const db::Recordset &rs);

  SvrDatos &svr_;
  VistaDJ *vista_ = nullptr;
  db::Recordset rsEmpresas_;
  db::Recordset rsDeclaraciones_;
  int empresa_ = -1;
  QString extraordinario_;
};

// The company-list entry preselected for `cantidad` companies whose first
// in EMPRESA_TT order is `primerCuit`: 1 for one company, 1 or 2 for two (the
// sample company is passed over when it comes first), 0 (the prompt) for
// three or more, -1 (nothing) for none. The declarations and voucher forms
// share it, so a company travels between them as a list position.
int EntradaPreseleccionada(int cantidad, const QString &primerCuit);

}  // namespace declaraciones
