/*
 * Keeps the company list and the selected company's declarations as two recordsets, and drives the
 * view through vista_ whenever one is set. The selected company is a 1-based list entry in
 * empresa_. Several methods re-position rsEmpresas_ on it first, because callers can move that
 * cursor; the current declaration is simply rsDeclaraciones_'s position. The usual order is
 * CargarEmpresas, SeleccionarEmpresa, then CargarDeclaraciones, which ends in MostrarDeclaracion.
 * Writes go through GrabarFila, which reconnects the recordset for one UpdateBatch.
 */
#include "ModeloDJ.h"

#include "TotalesDJ.h"
#include "calculator/AumentoSalario.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QVariantList>

namespace declaraciones {

using namespace db;

GanchosDeclaraciones &GanchosDJ() {
  static GanchosDeclaraciones g;
  return g;
}

namespace {

QVariant Sec(qint16 s) { return QVariant::fromValue(s); }

// A key clash of the engine: its primary-key or unique constraint (the
// extended result codes), not any other refusal.
bool EsClaveRepetida(const DbError &e) {
  constexpr int kClavePrimaria = 1555, kUnica = 2067;
  return e.Number == kClavePrimaria || e.Number == kUnica;
}

}  // namespace

ModeloDJ::ModeloDJ(SvrDatos &svr) : svr_(svr) {}

// ---- companies ---------------------------------------------------------

void ModeloDJ::CargarEmpresas() {
  rsEmpresas_ = svr_.ObtenerRecordset("EMPRESA_TT", true, adCmdStoredProc);
  // A fresh list drops the selection to none, since an old entry number may name another company.
  empresa_ = -1;
}

int ModeloDJ::CantidadEmpresas() const {
  return rsEmpresas_.State() == adStateOpen ? int(rsEmpresas_.RecordCount()) : 0;
}

// Examples: 0 companies give -1, 1 gives 1, 5 give 0; with 2, a first CUIT equal to
// kEmpresaEjemplo gives 2 and any other gives 1.
int EntradaPreseleccionada(int cantidad, const QString &primerCuit) {
  if (cantidad <= 0) return -1;
  if (cantidad == 1) return 1;
  if (cantidad >= 3) return 0;
  return primerCuit == QLatin1String(kEmpresaEjemplo) ? 2 : 1;
}

int ModeloDJ::EntradaPreseleccionada() const {
  const int n = CantidadEmpresas();
  QString primerCuit;
  if (n > 0) {
    // A clone reads the first row, so the list's own cursor, which marks the selected company,
    // stays where it is.
    Recordset primera = rsEmpresas_.Clone();
    primera.MoveFirst();
    primerCuit = primera.Value("idEmpresa").toString();
  }
  return declaraciones::EntradaPreseleccionada(n, primerCuit);
}

void ModeloDJ::SeleccionarEmpresa(int entrada) {
  // With 3 companies: 2 gives 2, 7 or 0 give 0 (the prompt), and -3 gives -1 (none).
  empresa_ = entrada >= 1 && entrada <= CantidadEmpresas() ? entrada : (entrada < 0 ? -1 : 0);
  if (HayEmpresa()) rsEmpresas_.SetAbsolutePosition(empresa_);
}

QString ModeloDJ::Cuit() const {
  // These read whatever row the list cursor is on; SeleccionarEmpresa, CargarDeclaraciones,
  // FilaEmpresa and GrabarTotales put it on empresa_.
  return HayEmpresa() ? rsEmpresas_.Value("idEmpresa").toString() : QString();
}
QString ModeloDJ::Nombre() const {
  return HayEmpresa() ? rsEmpresas_.Value("Nombre").toString() : QString();
}
bool ModeloDJ::ExportaAFIP() const {
  return HayEmpresa() && rsEmpresas_.Value("ExportaAFIP").toInt() != 0;
}
bool ModeloDJ::PagaAsignaciones() const {
  return HayEmpresa() && rsEmpresas_.Value("PagaAsignaciones").toInt() != 0;
}

// ---- declarations -------------------------------------------------------

int ModeloDJ::CantidadDeclaraciones() const {
  return rsDeclaraciones_.State() == adStateOpen ? int(rsDeclaraciones_.RecordCount()) : 0;
}

int ModeloDJ::Actual() const {
  // A cursor before the first or after the last row means no current declaration, so
  // HayDeclaracion is false.
  if (CantidadDeclaraciones() == 0 || rsDeclaraciones_.Bof() || rsDeclaraciones_.Eof()) return 0;
  return int(rsDeclaraciones_.AbsolutePosition());
}

QString ModeloDJ::Periodo() const {
  return HayDeclaracion() ? rsDeclaraciones_.Value("Periodo").toString() : QString();
}

qint16 ModeloDJ::Secuencia() const {
  return HayDeclaracion() ? qint16(rsDeclaraciones_.Value("Secuencia").toInt()) : 0;
}

void ModeloDJ::CargarDeclaraciones(const QString &periodo, qint16 secuencia) {
  int mostrar = 0;
  QList<QPair<QString, QString>> filas;
  if (HayEmpresa()) {
    // Re-positioned first, so Cuit() and ExportaAFIP() read the selected company even if the list
    // cursor was moved through rsEmpresas().
    rsEmpresas_.SetAbsolutePosition(empresa_);
    if (vista_) vista_->MostrarExporta(ExportaAFIP());
    // Newest first; the declarations of one period by sequence, newest first.
    rsDeclaraciones_ = svr_.ObtenerRecordset(
        "SELECT * FROM DeclaracionesJuradas WHERE CUIT = ? "
        "ORDER BY Periodo DESC, Secuencia DESC",
        true, adCmdText, QVariantList{Cuit()});
    // k is the 1-based position in query order, the same numbering SetAbsolutePosition uses.
    // Example: rows (2024/03, 2), (2024/03, 1), (2024/02, 1) with period 2024/03 and sequence 1
    // give mostrar 2.
    int k = 0;
    for (rsDeclaraciones_.MoveFirst(); !rsDeclaraciones_.Eof(); rsDeclaraciones_.MoveNext()) {
      ++k;
      const QString p = rsDeclaraciones_.Value("Periodo").toString();
      const QVariant s = rsDeclaraciones_.Value("Secuencia");
      filas.append({p, SinValor(s) ? QString() : QString::number(s.toInt())});
      if (p == periodo && !SinValor(s) && s.toInt() == secuencia) mostrar = k;
    }
    if (k > 0) {
      rsDeclaraciones_.MoveFirst();
      // An empty period picks the newest row; a period not found leaves mostrar 0, which only
      // blanks the figures.
      if (periodo.isEmpty()) mostrar = 1;
    }
  } else {
    rsDeclaraciones_ = Recordset();
  }
  if (vista_) vista_->MostrarGrilla(filas);
  MostrarDeclaracion(filas.isEmpty() ? 0 : mostrar);
}

QVariantMap ModeloDJ::Fila(const Recordset &rs) {
  QVariantMap fila;
  for (int i = 0; i < rs.FieldCount(); ++i) fila.insert(rs.FieldDef(i).Name, rs.Value(i));
  return fila;
}

QVariantMap ModeloDJ::FilaActual() const {
  return HayDeclaracion() ? Fila(rsDeclaraciones_) : QVariantMap();
}

QVariantMap ModeloDJ::FilaEmpresa() {
  if (!HayEmpresa()) return {};
  rsEmpresas_.SetAbsolutePosition(empresa_);
  return Fila(rsEmpresas_);
}

void ModeloDJ::MostrarDeclaracion(int n) {
  if (vista_) vista_->LimpiarDatos();
  extraordinario_.clear();
  // The view and the extraordinary amount are cleared before this check, so an invalid n leaves
  // blank figures and no amount to print.
  if (n <= 0 || n > CantidadDeclaraciones()) return;
  rsDeclaraciones_.SetAbsolutePosition(n);
  if (vista_) vista_->SeleccionarFila(n);

  const QVariantMap fila = FilaActual();
  const QString cuit = fila.value("CUIT").toString();
  const QString periodo = fila.value("Periodo").toString();
  const qint16 secuencia = qint16(fila.value("Secuencia").toInt());
  const QString sec = QString::number(secuencia);
  SumasResumen sumas;
  // These lambdas capture locals by reference, so they are usable only while this call runs.
  sumas.RemuneracionImponible5 = [&] {
    return SacaRemuneracionImponible5(svr_, periodo, sec, cuit);
  };
  sumas.ImporteExpediente = [&] { return SacaImporteExpediente(svr_, periodo, sec); };
  sumas.AumentoSalario = [&] {
    return SacaAumentoSalario(svr_, cuit, periodo, quint8(secuencia));
  };
  const ResumenDJ resumen = ArmarResumen(fila, sumas);
  if (resumen.extraordinaria.visible) extraordinario_ = resumen.extraordinaria.valor;
  if (vista_) vista_->MostrarResumen(resumen);

  // Last: the upgrade of an older declaration, which may show it again.
  if (NecesitaActualizar(fila.value("vTDJ"), gEntorno().Version) &&
      GanchosDJ().ActualizarVersionDJ)
    GanchosDJ().ActualizarVersionDJ(periodo, secuencia, *this);
}

bool ModeloDJ::NoExisteDeclaracion(const QString &cuit, const QString &periodo, qint16 secuencia) {
  Recordset rs = svr_.ObtenerRecordset(
      "SELECT CUIT FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
      true, adCmdText, QVariantList{cuit, periodo, Sec(secuencia)});
  return rs.RecordCount() == 0;
}

bool ModeloDJ::GrabarNueva(const QString &periodo, qint16 secuencia) {
  const QString cuit = Cuit();
  // The check avoids a failing insert in the usual case; the catch below still turns a row added
  // in between into the same false.
  if (!NoExisteDeclaracion(cuit, periodo, secuencia)) return false;
  try {
    svr_.Ejecutar(
        "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES (?, ?, ?, ?)",
        adCmdText, QVariantList{cuit, periodo, Sec(secuencia), gEntorno().Version}, true);
  } catch (const DbError &e) {
    if (EsClaveRepetida(e)) return false;
    throw;
  }
  return true;
}

void ModeloDJ::BorrarActual() {
  if (!HayDeclaracion()) throw DbError("Debe seleccionar una Declaración valida");
  const QString cuit = rsDeclaraciones_.Value("CUIT").toString();
  const QString periodo = Periodo();
  const qint16 secuencia = Secuencia();
  // Saved before the delete, so the failure path can put the cursor back on this row.
  const int posicion = Actual();
  try {
    Transaccion t(svr_);
    svr_.Ejecutar("DELETE FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                  adCmdText, QVariantList{cuit, periodo, Sec(secuencia)});
    rsDeclaraciones_.Delete();
    // The recordset is kept disconnected; it is reconnected only for the UpdateBatch that sends
    // the pending delete, then disconnected again.
    svr_.ReconectarRs(rsDeclaraciones_);
    rsDeclaraciones_.UpdateBatch();
    svr_.DesconectarRs(rsDeclaraciones_);
    t.Confirmar();
  } catch (...) {
    // Rolled back: the row comes back as it was read, and stays current.
    svr_.DesconectarRs(rsDeclaraciones_);
    rsDeclaraciones_.CancelBatch();
    if (posicion >= 1) rsDeclaraciones_.SetAbsolutePosition(posicion);
    throw;
  }
  svr_.Desconectar();
}

void ModeloDJ::GrabarFila() {
  const long posicion = Actual();
  svr_.ReconectarRs(rsDeclaraciones_);
  try {
    rsDeclaraciones_.UpdateBatch();
  } catch (...) {
    svr_.DesconectarRs(rsDeclaraciones_);
    if (posicion >= 1) rsDeclaraciones_.SetAbsolutePosition(posicion);
    throw;
  }
  svr_.DesconectarRs(rsDeclaraciones_);
  // The position is restored on both paths, so the caller's row stays current after the batch.
  if (posicion >= 1) rsDeclaraciones_.SetAbsolutePosition(posicion);
}

void ModeloDJ::GrabarTotales() {
  if (!HayEmpresa() || !HayDeclaracion()) throw DbError("Debe seleccionar una Declaración valida");
  rsEmpresas_.SetAbsolutePosition(empresa_);
  const int posicion = Actual();
  const QVariantMap totales =
      CalcularTotales(svr_, Cuit(), Periodo(), Secuencia(), QDate::currentDate());
  for (auto it = totales.cbegin(); it != totales.cend(); ++it)
    rsDeclaraciones_.SetValue(it.key(), it.value());
  // Update only commits the values to the local row; GrabarFila sends them.
  rsDeclaraciones_.Update();
  try {
    GrabarFila();
  } catch (...) {
    // Not saved: the row keeps the totals stored before.
    rsDeclaraciones_.CancelBatch();
    rsDeclaraciones_.SetAbsolutePosition(posicion);
    throw;
  }
}

void ModeloDJ::CalcularTotalesDJ() {
  GrabarTotales();
  // Actual() is still the saved row, so the summary is rebuilt from the new totals; the upgrade
  // hook may run again there.
  MostrarDeclaracion(Actual());
}

}  // namespace declaraciones
