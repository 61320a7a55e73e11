/*
 * Turns one declaration row into the texts and visibility flags the declarations form shows.
 * ArmarResumen reduces each column to Null or a value. When the row has a presentation date it
 * formats the stored figures and the derived totals, then decides the period-bound lines through
 * periodosdj::En. The roster sums come as callbacks in SumasResumen and are called only inside the
 * branches whose line is shown. NecesitaActualizar separately compares a declaration's version
 * stamp with the running version.
 */
#include "ResumenDJ.h"

#include "calculator/PeriodosDJ.h"
#include "TotalesDJ.h"
#include "platform/valores/Numeros.h"
#include "core/VerificaCR.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QDateTime>

namespace declaraciones {

using periodosdj::En;
using periodosdj::VentanaDJ;

namespace {

QVariant Nulo(const QVariant &v) { return db::SinValor(v) ? db::Null() : v; }

// Null on either side makes the sum Null, which the formatters turn into an empty label rather
// than a partial total.
QVariant Mas(const QVariant &a, const QVariant &b) {
  if (db::SinValor(a) || db::SinValor(b)) return db::Null();
  return a.toDouble() + b.toDouble();
}

QString Cantidad(const QVariant &v) {
  if (db::SinValor(v)) return QString();
  return numeros::Texto(numeros::ANumero(v));
}

QString Importe(const QVariant &v) {
  if (db::SinValor(v)) return QString();
  return numeros::ImporteMiles(numeros::ANumero(v));
}

QString Fecha(const QVariant &v) {
  if (db::SinValor(v)) return QString();
  const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
  // A value that gives no valid date is shown as its own text.
  return d.isValid() ? d.toString(FormatoFechaCorta()) : v.toString();
}

// The figures that show one column: label index, column, amount or count.
struct Figura {
  int indice;
  const char *columna;
  bool importe;
};
// Label 12 has no entry here, and none of the fixed assignments below fill it either.
constexpr Figura kFiguras[] = {
    {4, "PersonalMJ", false},           {5, "PersonalJC", false},
    {9, "RemuImponible", true},         {19, "CantidaddeFamiliares", false},
    {10, "RemuImponibleOS", true},      {13, "AporteOS_Personales", true},
    {14, "AporteOS_Contribuciones", true}, {18, "Aporte1273", true},
    {6, "PersonalOS", false},           {8, "PersonalMonotributo", false},
    {7, "PersonalZUR", false},          {11, "RemuImponibleZUR", true},
    {16, "AporteArt57", true},          {15, "AporteArt58", true},
    {17, "AporteArt55", true},
};

}  // namespace

ResumenDJ ArmarResumen(const QVariantMap &fila, const SumasResumen &sumas) {
  ResumenDJ r;
  auto v = [&](const char *c) { return Nulo(fila.value(c)); };
  QString periodo;
  // No presentation date means the declaration was never totalled. The caption then says Nueva,
  // every figure text stays empty and periodo stays empty, so none of the period windows below can
  // match.
  if (db::SinValor(fila.value("FechaPresentacion"))) {
    r.marco = QStringLiteral("Periodo : Nueva");
  } else {
    r.totalizada = true;
    periodo = fila.value("Periodo").toString();
    for (const auto &[indice, columna, importe] : kFiguras)
      r.datos[indice] = importe ? Importe(v(columna)) : Cantidad(v(columna));
    r.datos[3] = Fecha(v("FechaPresentacion"));
    r.datos[22] = Cantidad(Mas(v("PersonalMJ"), v("PersonalJC")));
    r.datos[21] = Importe(
        Mas(Mas(v("AporteOS_Personales"), v("AporteOS_Contribuciones")), v("Aporte1273")));
    // The voucher's total: the three amounts as shown (each rounded to the
    // cent), added, in the plain text of a sum.
    const QVariant a57 = v("AporteArt57"), a58 = v("AporteArt58"), a55 = v("AporteArt55");
    // Each amount is rounded before adding: three amounts of 0.004 give 0.00 here, while rounding
    // their raw sum of 0.012 would give 0.01. If any of the three is Null, datos[20] stays empty.
    if (!db::SinValor(a57) && !db::SinValor(a58) && !db::SinValor(a55))
      r.datos[20] = numeros::Texto(numeros::RedondearACentavos(a57.toDouble()) +
                                   numeros::RedondearACentavos(a58.toDouble()) +
                                   numeros::RedondearACentavos(a55.toDouble()));

    if (En(VentanaDJ::LineaExtraordinaria, periodo)) {
      r.extraordinaria.visible = true;
      const QVariant especial = v("AporteEspecial");
      double valor = 0;
      if (!db::SinValor(especial)) {
        const double e = especial.toDouble();
        // The 2010 and 2011 rate windows do not overlap, so at most one branch applies, and
        // AumentoSalario is asked only in these two. Example: AporteEspecial 1000 and A 200 in
        // 2010/06 give 0.09 times 800 plus 0.05 times 1000, which is 122. Outside both windows the
        // special contribution is shown as it is, and a Null one shows 0.
        if (En(VentanaDJ::ExtraordinarioTasas2010, periodo))
          valor = 0.09 * (e - sumas.AumentoSalario()) + 0.05 * e;
        else if (En(VentanaDJ::ExtraordinarioTasas2011, periodo))
          valor = 0.081 * (e - sumas.AumentoSalario()) + 0.025 * e;
        else
          valor = e;
      }
      r.extraordinaria.valor = numeros::ImporteMiles(valor);
    }
    const QVariant control = v("ControlImportacionAFIP");
    // The notice appears only when ControlImportacionAFIP is above 0; otherwise lbOK stays empty.
    if (!db::SinValor(control) && numeros::ANumero(control) > 0)
      r.lbOK = QStringLiteral("Nomina de Empleados Incompleta ( ") + Cantidad(control) + ")";
    r.marco = QStringLiteral("Periodo : ") + periodo + "- " + Cantidad(v("Secuencia"));
  }

  // The lines bound to periods; a declaration never totalled has no period
  // here ("" sorts before every period).
  if (En(VentanaDJ::Acuerdo2019, periodo)) {
    // One roster sum feeds both lines: 9% of S for the agreement and S itself for the decree line.
    const double s = sumas.RemuneracionImponible5();
    r.acuerdo2019 = {true, numeros::ImporteMiles(0.09 * s)};
    r.acuerdoDNU665 = {true, numeros::ImporteMiles(s)};
  }
  if (En(VentanaDJ::ZurBrusa, periodo))
    r.zurBrusa = {true, numeros::ImporteMiles(sumas.RemuneracionImponible5())};
  // The CUIT test comes first, so the Expediente sum is asked only for that employer and only
  // inside its window.
  if (fila.value("CUIT").toString() == QLatin1String(kEmpleadorEspecial) &&
      En(VentanaDJ::Expediente, periodo))
    r.expediente = {true, numeros::ImporteMiles(0.02 * sumas.ImporteExpediente())};
  return r;
}

bool NecesitaActualizar(const QVariant &vTDJ, const QString &version) {
  if (db::SinValor(vTDJ)) return true;
  const QString sello = vTDJ.toString();
  // The comparison is plain text: a stamp of 2.3 against version 2.4 needs the update, and an
  // equal stamp does not.
  return sello.isEmpty() || sello < version;
}

}  // namespace declaraciones
