/*
 * Computes a declaration's totals from its employee roster. Consultar runs the stored query
 * CalcularFamiliares and then CalcularDJ, passing the CUIT, period and sequence as positional
 * parameters. From them it gathers the totals map together with the control and
 * special-contribution values. CalcularTotales adds the form's own rules on top of that result,
 * while TotalesDeConsultas returns it untouched. The three Saca functions are single-value SUM
 * queries over Empleados, each run through Suma.
 */
#include "TotalesDJ.h"

#include "calculator/PeriodosDJ.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "platform/valores/Numeros.h"

#include <QVariantList>

#include <limits>

namespace declaraciones {

namespace {

// The first value of a one-row sum, 0 when it is empty.
double Suma(SvrDatos &svr, const QString &sql, const QVariantList &args) {
  // Each call opens and closes its own recordset, and reading the first value is left to
  // ValorDeSuma.
  db::Recordset rs = svr.ObtenerRecordset(sql, false, db::adCmdText, args);
  const double total = ValorDeSuma(rs);
  rs.Close();
  return total;
}

// The sequence as the engine compares it: the text of its number.
QVariant Secuencia(const QString &secuencia) {
  // The sequence goes to the engine as a short integer parameter rather than as the text the
  // caller holds.
  return QVariant::fromValue(static_cast<qint16>(numeros::EnteroOCero(secuencia)));
}

// Null when either side is Null, as the engine adds.
QVariant Sumar(const QVariant &a, const QVariant &b) {
  if (db::SinValor(a) || db::SinValor(b)) return db::Null();
  return a.toDouble() + b.toDouble();
}

QVariant Valor(const QVariant &v) { return db::SinValor(v) ? db::Null() : v; }

}  // namespace

double SacaRemuImponibleSindicato(SvrDatos &svr, const QString &periodo, const QString &secuencia,
                                  const QString &cuit) {
  // Per row, RemuneracionZUR replaces a RemuneracionImponible5 of 0, and only rows with a non-zero
  // Sindicato count. Rows (0, ZUR 500) and (300, ZUR 900) give 500 + 300 = 800.
  static const QString kSql = QStringLiteral(
      "SELECT SUM(CASE WHEN RemuneracionImponible5 = 0 THEN RemuneracionZUR "
      "ELSE RemuneracionImponible5 END) FROM Empleados "
      "WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? AND Sindicato <> 0");
  return Suma(svr, kSql, {cuit, periodo, Secuencia(secuencia)});
}

double SacaRemuneracionImponible5(SvrDatos &svr, const QString &periodo, const QString &secuencia,
                                  const QString &cuit) {
  static const QString kSql = QStringLiteral(
      "SELECT SUM(RemuneracionImponible5) FROM Empleados "
      "WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?");
  return Suma(svr, kSql, {cuit, periodo, Secuencia(secuencia)});
}

double SacaImporteExpediente(SvrDatos &svr, const QString &periodo, const QString &secuencia) {
  static const QString kSql = QStringLiteral(
      "SELECT SUM(RemuneracionZUR) FROM Empleados "
      "WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? AND idSituacionRevistaSSS = 98");
  // The CUIT is always the fixed special employer, not a caller's company, so this sum does not
  // depend on which company's declaration is open.
  return Suma(svr, kSql, {QString(kEmpleadorEspecial), periodo, Secuencia(secuencia)});
}

namespace {

// What the two stored queries give, and the two values of CalcularDJ that
// only the declarations form's own totals take.
struct Consultado {
  QVariantMap totales;
  // True only when CalcularDJ returned a row.
  bool conNomina = false;
  // Kept apart from totales because only CalcularTotales stores them.
  QVariant control, aumento;
};

Consultado Consultar(SvrDatos &svr, const QString &cuit, const QString &periodo, qint16 secuencia,
                     const QDate &hoy) {
  // The stored queries take their declared parameters by position.
  const QVariantList args{cuit, periodo, QVariant::fromValue(secuencia)};

  qint16 familiares = 0;
  {
    db::Recordset f = svr.ObtenerRecordset("CalcularFamiliares", false, db::adCmdStoredProc, args);
    // An empty result or a Null count counts as 0 families.
    const qlonglong contados = !f.Eof() && !db::SinValor(f.Value(0)) ? f.Value(0).toLongLong() : 0;
    f.Close();
    // The declaration keeps the count in a short whole number, as the
    // exchange file does: a larger count is refused, never stored wrapped.
    if (contados > std::numeric_limits<qint16>::max())
      throw db::DbError(QStringLiteral("La declaración tiene %1 familiares y no puede registrar más de %2; "
                                       "no se grabaron los totales.")
                            .arg(contados)
                            .arg(std::numeric_limits<qint16>::max()));
    // The cast is reached only after the range check. For example, 40000 families throws before
    // any total is built.
    familiares = static_cast<qint16>(contados);
  }

  Consultado c;
  QVariantMap &t = c.totales;
  // Setting FechaPresentacion is what makes ArmarResumen treat the declaration as totalled.
  t["FechaPresentacion"] = hoy;
  t["CantidaddeFamiliares"] = familiares;
  db::Recordset dj = svr.ObtenerRecordset("CalcularDJ", false, db::adCmdStoredProc, args);
  if (dj.Eof()) {
    // An empty roster: every total 0, whatever the period.
    for (const char *k : {"PersonalMJ", "PersonalJC", "PersonalOS", "PersonalZUR", "AporteArt57",
                          "AporteArt58", "AporteArt55", "AporteOS_Personales",
                          "AporteOS_Contribuciones", "Aporte1273", "RemuImponible", "RemuImponibleOS",
                          "RemuImponibleZUR", "RemuImponible1273"})
      t[k] = 0;
    // PersonalMonotributo is a text column, so its zero is stored as digits.
    t["PersonalMonotributo"] = QStringLiteral("0");
  } else {
    c.conNomina = true;
    for (const char *k : {"PersonalMJ", "PersonalJC", "PersonalOS", "PersonalZUR", "AporteArt57",
                          "AporteArt58", "AporteArt55", "Aporte1273", "RemuImponible",
                          "RemuImponibleOS", "RemuImponible1273", "RemuImponibleZUR"})
      t[k] = Valor(dj.Value(k));
    // A text column that holds the count's digits.
    const QVariant mono = dj.Value("PersonalMonotributo");
    // A count such as 7 becomes the text 7; a Null count stays Null.
    t["PersonalMonotributo"] =
        db::SinValor(mono) ? db::Null() : QVariant(QString::number(mono.toLongLong()));
    // CalcularDJ names these columns AportesOS_*, while the totals store them as AporteOS_*.
    t["AporteOS_Personales"] = Valor(dj.Value("AportesOS_Personales"));
    // The additional contribution is folded into the contributions; a Null on either side makes
    // the total Null.
    t["AporteOS_Contribuciones"] =
        Sumar(dj.Value("AportesOS_Contribuciones"), dj.Value("AporteAdicional"));
    c.control = dj.Value("Control");
    c.aumento = dj.Value("aumento");
  }
  dj.Close();
  return c;
}

}  // namespace

QVariantMap CalcularTotales(SvrDatos &svr, const QString &cuit, const QString &periodo,
                            qint16 secuencia, const QDate &hoy) {
  Consultado c = Consultar(svr, cuit, periodo, secuencia, hoy);
  QVariantMap &t = c.totales;
  // With an empty roster, the family count from CalcularFamiliares is overwritten with 0, as are
  // the two values CalcularDJ never supplied.
  if (!c.conNomina) {
    for (const char *k : {"CantidaddeFamiliares", "ControlImportacionAFIP", "AporteEspecial"}) t[k] = 0;
    return t;
  }
  t["ControlImportacionAFIP"] = Valor(c.control);
  t["AporteEspecial"] = Valor(c.aumento);
  // Inside BaseSindicalPorSuma (open start, 2021/09 excluded), the union base is replaced by the
  // roster sum: 2021/08 is replaced, while 2021/09 keeps the CalcularDJ value. The sequence is
  // turned back into text only because the Saca functions take text.
  if (periodosdj::En(periodosdj::VentanaDJ::BaseSindicalPorSuma, periodo))
    t["RemuImponibleZUR"] = SacaRemuImponibleSindicato(svr, periodo, QString::number(secuencia), cuit);
  return t;
}

QVariantMap TotalesDeConsultas(SvrDatos &svr, const QString &cuit, const QString &periodo,
                               qint16 secuencia, const QDate &hoy) {
  // Unlike CalcularTotales, this map has no ControlImportacionAFIP or AporteEspecial keys, and an
  // empty roster keeps the counted families.
  return Consultar(svr, cuit, periodo, secuencia, hoy).totales;
}

}  // namespace declaraciones
