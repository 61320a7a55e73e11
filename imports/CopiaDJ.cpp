/*
 * Copies one declaration's roster into another through aplicacion::AplicarFilas. Fuente counts the
 * source rows, then streams them and keeps those that FilaSeCopia admits. It copies the same-named
 * columns and lets ReglasCopia fill the four columns ruled by period. CopiarNomina refuses a copy
 * onto the same declaration and asks the routine to delete the target roster first. Abrir must run
 * before Siguiente, since the row reader is created there.
 */
#include "imports/CopiaDJ.h"

#include "calculator/CalcularAportes.h"
#include "calculator/PeriodosDJ.h"
#include "calculator/RemuneracionMinima.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "platform/db/PorFilas.h"
#include "platform/db/Recordset.h"
#include "roster/CalculoFila.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <memory>
#include <optional>

namespace importaciones {

namespace {

using periodosdj::VentanaDJ;

const char *const kSqlDeclaracion =
    "SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?";
const char *const kSqlCuenta = "SELECT COUNT(*) FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?";
const char *const kMsgFallaCopia = "No se pudo copiar la nómina; la declaración conserva la que tenía. ";

// Only a stored 1 counts as full time; a null or any other number does not.
bool JornadaCompleta(const QVariant &horas) {
  return !db::SinValor(horas) && numeros::ANumero(horas) == 1;
}

// The health-fund base: a half-day row copied into another period is
// raised to that period's minimum. An empty base stays empty, as the
// recomputation leaves it (it counts as 0 there).
QVariant Imponible4(const db::Recordset &f, const PedidoCopia &p) {
  const QVariant v = f.Value("RemuneracionImponible4");
  const QVariant horas = f.Value("CantidadHoras");
  // The base is left as read when the period does not change, when the base or the hours are null,
  // or when the hours are not 0. For example, a base of 500 moved to a period whose minimum is 800
  // becomes 800, while a base of 900 stays 900.
  if (p.periodoFuente == p.periodoDestino || db::SinValor(v) || db::SinValor(horas) ||
      numeros::ANumero(horas) != 0)
    return v;
  const double minimo = SacaRemuneracionMinima(p.periodoDestino);
  return numeros::ANumero(v) < minimo ? QVariant(minimo) : v;
}

// The decree amount: kept from 2020/04, none from 2019/10 to 2020/03, and
// up to 2019/09 the extraordinary amount for employees who started before
// 12 August 2019.
QVariant Imponible5(const db::Recordset &f, const db::Recordset &n, const PedidoCopia &p,
                    const CalcularAportes &calc) {
  const QString &ps = p.periodoFuente;
  if (!periodosdj::En(VentanaDJ::ExtraordinarioPrevioDnu665, ps))
    return periodosdj::En(VentanaDJ::Acuerdo223, ps) ? f.Value("RemuneracionImponible5") : QVariant(0.0);
  const QVariant alta = n.Value("FechaAlta");
  // `n` is the new row, already holding FechaAlta and CantidadHoras from the copy by name. A
  // missing start date, or one on or after the cutoff, gets 0.
  if (db::SinValor(alta) || alta.toDate() >= QDate(2019, 8, 12)) return 0.0;
  return calc.SacaImporteExtraordinario2008(p.periodoDestino, JornadaCompleta(n.Value("CantidadHoras")));
}

QVariant Aumento(const db::Recordset &f, const db::Recordset &n, const PedidoCopia &p,
                 const CalcularAportes &calc) {
  const QString &pt = p.periodoDestino;
  const QVariant fuente = f.Value("AumentoSalario");
  if (periodosdj::En(VentanaDJ::AumentoDeLaFuente, pt)) return fuente;
  if (periodosdj::En(VentanaDJ::AumentoExtraordinarioCopia, pt)) {
    // When the period stays the same and the target sequence is not 0, the source amount is kept.
    // Otherwise the target period's amount is computed.
    if (p.periodoFuente == pt && p.secuenciaDestino != 0) return fuente;
    return calc.SacaImporteExtraordinario2008(pt, JornadaCompleta(n.Value("CantidadHoras")));
  }
  return 0.0;
}

// The columns a new row does not take from the source by name.
const QSet<QString> &ColumnasPropias() {
  // Names are compared in lower case, so the letter case of the new row's field names does not
  // matter.
  static const QSet<QString> c{"cuit", "periodo", "secuencia", "remuneracionimponible4",
                               "remuneracionimponible5", "aumentosalario", "remuneracionzur"};
  return c;
}

// The source field of each new-row field copied by name (target, source).
QList<QPair<int, int>> ColumnasPorNombre(const db::Recordset &f, const db::Recordset &n) {
  QList<QPair<int, int>> r;
  for (int i = 0; i < n.FieldCount(); ++i) {
    const QString nombre = n.FieldDef(i).Name;
    if (ColumnasPropias().contains(nombre.toLower())) continue;
    const int j = f.FieldIndex(nombre);
    // Each pair holds the source index first and the target index second, as Siguiente unpacks it.
    // A target field that the source lacks is skipped.
    if (j >= 0) r.append({j, i});
  }
  return r;
}

QVariantList Clave(const PedidoCopia &p) {
  return {p.cuit, p.periodoFuente, QVariant::fromValue(qint16(p.secuenciaFuente))};
}

// The source roster, counted and read inside the transaction that writes
// (another program may delete the declaration and its roster until it
// begins), one row at a time.
class Fuente : public aplicacion::Filas {
 public:
  Fuente(const PedidoCopia &p, CalcularAportes &calc) : p_(p), calc_(calc) {}
  void Abrir(SvrDatos &svr) override {
    db::Recordset cuenta = svr.ObtenerRecordset(kSqlCuenta, false, db::adCmdText, Clave(p_));
    // The count only feeds Cantidad; the rows are then read one at a time, not held in memory.
    cantidad_ = long(cuenta.Value(0).toLongLong());
    f_ = std::make_unique<db::LecturaPorFilas>(svr.Conexion(), kSqlDeclaracion, Clave(p_));
  }
  void Cerrar() override { f_.reset(); }
  long Cantidad() const override { return cantidad_; }
  Paso Siguiente(db::Recordset &n, empleados::OpcionesFila &op) override {
    if (!f_->Siguiente()) return Fin;
    const db::Recordset &f = f_->Fila();
    if (!FilaSeCopia(f.Value("CodigodeSituacion"), p_.periodoFuente, p_.periodoDestino)) return Salteada;
    // The name map is built once, from the first copied row, and reused for every later row.
    if (!columnas_) columnas_ = ColumnasPorNombre(f, n);
    for (const auto &[j, i] : *columnas_) n.SetValue(i, f.Value(j));
    // This must run after the copy by name, because Imponible5 and Aumento read the new row's
    // hours and start date.
    ReglasCopia(f, n, p_, calc_);
    op.korvel = AcuerdoEnFila(p_.cuit, p_.periodoDestino, n.Value("idSituacionRevistaSSS"));
    if (periodosdj::En(VentanaDJ::AumentoCalculado, p_.periodoDestino))
      op.aumentoSalario = [](const CalcularAportes &c) { return QVariant(c.IO_Aumento); };
    return Lista;
  }

 private:
  const PedidoCopia &p_;
  CalcularAportes &calc_;
  long cantidad_ = 0;
  std::unique_ptr<db::LecturaPorFilas> f_;
  std::optional<QList<QPair<int, int>>> columnas_;
};

}  // namespace

bool FilaSeCopia(const QVariant &situacion, const QString &ps, const QString &pt) {
  if (db::SinValor(situacion)) return false;
  const double s = numeros::ANumero(situacion);
  // A null situation never passes. For example, situation 2 moved to another period is skipped,
  // situation 2 in the same period passes, and situation 1 always passes.
  return (s != 2 && s != 7) || ps == pt;
}

void ReglasCopia(const db::Recordset &f, db::Recordset &n, const PedidoCopia &p,
                 const CalcularAportes &calc) {
  n.SetValue("RemuneracionImponible4", Imponible4(f, p));
  n.SetValue("RemuneracionImponible5", Imponible5(f, n, p, calc));
  n.SetValue("AumentoSalario", Aumento(f, n, p, calc));
  // In this source-period window, ZUR takes the source's health-fund base as read, not the
  // possibly raised value set above.
  n.SetValue("RemuneracionZUR", periodosdj::En(VentanaDJ::BaseOSComoZUR, p.periodoFuente)
                                    ? f.Value("RemuneracionImponible4")
                                    : f.Value("RemuneracionZUR"));
}

ResultadoCopia CopiarNomina(SvrDatos &svr, CalcularAportes &calc, const PedidoCopia &p, progreso::Progreso *avance) {
  // The same period and sequence mean the same declaration, and it is refused before the routine
  // opens anything.
  if (p.periodoFuente == p.periodoDestino && p.secuenciaFuente == p.secuenciaDestino)
    throw db::DbError(QString::fromUtf8(kMsgFallaCopia) +
                      "La declaración de origen es la misma de destino: no hay nada que copiar.");
  Fuente fuente(p, calc);
  aplicacion::Parametros a;
  a.cuit = p.cuit;
  a.periodo = p.periodoDestino;
  a.secuencia = qint16(p.secuenciaDestino);
  a.sinFilasNoCambia = true;
  a.borrar = aplicacion::Borrar::Nomina;
  a.antesDeLaFalla = QString::fromUtf8(kMsgFallaCopia);
  const aplicacion::Resultado r = aplicacion::AplicarFilas(svr, calc, a, &fuente, nullptr, avance);
  // `copiadas` takes the routine's employee count, and `fuenteVacia` takes its no-rows flag.
  return {r.sinFilas, r.leidas, r.empleados};
}

}  // namespace importaciones
