/*
 * Turns the report chooser's answer into a report and its file, builds the one-row in-memory
 * recordset that the declaration and work-summary reports print, and produces the declaration
 * report's formula literals. FilaDeclaracion walks kFila twice: first to define the fields, then
 * to fill the single row through Valor. Valor reads the declaration row, the company row or a sum,
 * according to each field's Origen. FormulasDeclaracion combines the period windows,
 * TasaArticulo's ordered scan of kTasas and the running version into quoted literals.
 */
#include "ImpresionDJ.h"

#include "calculator/PeriodosDJ.h"
#include "core/Version.h"
#include "platform/db/Ado.h"

namespace declaraciones {

using periodosdj::En;
using periodosdj::VentanaDJ;

// Only the exact texts "0", "1" and "2" match, so an empty answer, one with spaces or any other
// text yields no report.
std::optional<InformeDJ> InformeElegido(const QString &respuesta) {
  if (respuesta == "0") return InformeDJ::Declaracion;
  if (respuesta == "1") return InformeDJ::Todas;
  if (respuesta == "2") return InformeDJ::Resumen;
  return std::nullopt;
}

QString ArchivoInforme(InformeDJ informe) {
  switch (informe) {
    case InformeDJ::Declaracion: return QStringLiteral("Rpddjj.rpt");
    case InformeDJ::Todas: return QStringLiteral("RpTotalDJ.rpt");
    case InformeDJ::Resumen: return QStringLiteral("RpddjjH.rpt");
  }
  return QString();
}

namespace {

// Where a field of the row comes from.
enum class Origen { Declaracion, Empresa, SumaAporteOS, SumaPersonal, Monotributo };

// One field of the report row: its name, type and size as handed to AppendField (size 0 for
// numeric fields), where its value comes from, and its source column, nullptr for the two computed
// sums.
struct CampoFila {
  const char *nombre;
  int tipo;
  int largo;
  Origen origen;
  const char *columna;
};

// The table order is the recordset's field order. A field's name need not match its source column:
// AporteVortan reads AporteArt55 and AporteOSAP reads AporteOS_Personales.
constexpr CampoFila kFila[] = {
    {"Cuit", db::adVarWChar, 13, Origen::Declaracion, "CUIT"},
    {"Nombre", db::adVarWChar, 50, Origen::Empresa, "Nombre"},
    {"Periodo", db::adVarWChar, 7, Origen::Declaracion, "Periodo"},
    {"NroKolt", db::adVarWChar, 4, Origen::Empresa, "NroKOLT"},
    {"NroZUR", db::adVarWChar, 5, Origen::Empresa, "NroZUR"},
    {"NroVortan", db::adVarWChar, 4, Origen::Empresa, "NroVortan"},
    {"PersonalMJ", db::adInteger, 0, Origen::Declaracion, "PersonalMJ"},
    {"PersonalJC", db::adInteger, 0, Origen::Declaracion, "PersonalJC"},
    {"PersonalOS", db::adInteger, 0, Origen::Declaracion, "PersonalOS"},
    {"PersonalMonotributo", db::adInteger, 0, Origen::Monotributo, "PersonalMonotributo"},
    {"RemuImponibleOS", db::adDouble, 0, Origen::Declaracion, "RemuImponibleOS"},
    {"AporteOSAP", db::adDouble, 0, Origen::Declaracion, "AporteOS_Personales"},
    {"AporteOSCon", db::adDouble, 0, Origen::Declaracion, "AporteOS_Contribuciones"},
    {"AporteOS", db::adDouble, 0, Origen::SumaAporteOS, nullptr},
    {"PersonalTotal", db::adInteger, 0, Origen::SumaPersonal, nullptr},
    {"PersonalZUR", db::adInteger, 0, Origen::Declaracion, "PersonalZUR"},
    {"RemuImponibleZUR", db::adDouble, 0, Origen::Declaracion, "RemuImponibleZUR"},
    {"AporteArt57", db::adDouble, 0, Origen::Declaracion, "AporteArt57"},
    {"RemuImponible", db::adDouble, 0, Origen::Declaracion, "RemuImponible"},
    {"AporteArt58", db::adDouble, 0, Origen::Declaracion, "AporteArt58"},
    {"AporteVortan", db::adDouble, 0, Origen::Declaracion, "AporteArt55"},
    {"Aporte1273", db::adDouble, 0, Origen::Declaracion, "Aporte1273"},
};

// The sum of the columns, Null when one of them is Null.
QVariant Suma(const QVariantMap &fila, std::initializer_list<const char *> columnas) {
  double total = 0;
  for (const char *c : columnas) {
    const QVariant v = fila.value(c);
    // One term with no value makes the whole result Null, so terms 100, 50 and Null give Null, not
    // 150; an empty list would give 0.
    if (db::SinValor(v)) return db::Null();
    total += v.toDouble();
  }
  return total;
}

QVariant Valor(const CampoFila &c, const QVariantMap &declaracion, const QVariantMap &empresa) {
  switch (c.origen) {
    case Origen::Declaracion: return declaracion.value(c.columna);
    case Origen::Empresa: return empresa.value(c.columna);
    case Origen::SumaAporteOS:
      return Suma(declaracion, {"AporteOS_Personales", "AporteOS_Contribuciones", "Aporte1273"});
    case Origen::SumaPersonal: return Suma(declaracion, {"PersonalMJ", "PersonalJC"});
    case Origen::Monotributo: {
      // The count's digits, read back as the number.
      const QVariant v = declaracion.value(c.columna);
      if (db::SinValorOBlanco(v)) return db::Null();
      // Text is trimmed of surrounding spaces and other types pass as they are; a blank text never
      // gets here, since it became Null above.
      return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
    }
  }
  return db::Null();
}

}  // namespace

db::Recordset FilaDeclaracion(const QVariantMap &declaracion, const QVariantMap &empresa) {
  db::Recordset rs;
  for (const CampoFila &c : kFila) rs.AppendField(c.nombre, c.tipo, c.largo);
  rs.Open();
  rs.AddNew();
  for (const CampoFila &c : kFila) {
    const QVariant v = Valor(c, declaracion, empresa);
    // Whatever db::SinValor flags is stored as db::Null, so every empty value reaches the report
    // in one form.
    rs.SetValue(c.nombre, db::SinValor(v) ? db::Null() : v);
  }
  rs.Update();
  rs.UpdateBatch();
  rs.MoveFirst();
  return rs;
}

namespace {

// A formula literal: the text between single quotes, each quote inside
// doubled.
QString Literal(QString texto) {
  // Example: O'Neil becomes 'O''Neil', and the empty text becomes ''.
  return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QLatin1String("''")) +
         QLatin1Char('\'');
}

// The rate texts of the declaration report, apart from the vouchers' own,
// over the same rate steps: the first row whose window holds the period
// gives the text; the row without a window is the article's first rate.
struct TasaInforme {
  Articulo articulo;
  // No window means the row matches any period, so it has to come after the windowed rows of its
  // article.
  std::optional<VentanaDJ> ventana;
  const char *texto;
};

// Rows are tried in order, so an article's windowed rates come before its default; a period inside
// two windows of one article takes the earlier row's text.
const TasaInforme kTasas[] = {
    {Articulo::Art55, VentanaDJ::TasaDifArt55UnProducto, "(2 %)"},
    {Articulo::Art55, VentanaDJ::TasaArt55Al1, "(1 %)"},
    {Articulo::Art55, std::nullopt, "(0,3 %)"},
    {Articulo::Art58, VentanaDJ::TasaDifArt58Desde2013, "(3,5 %)"},
    {Articulo::Art58, VentanaDJ::TasaDifArt58Hasta2013, "(2,5 %)"},
    {Articulo::Art58, std::nullopt, "(1,5 %)"},
    {Articulo::Art57, VentanaDJ::TasaArt57Al3, "(3,0 %)"},
    {Articulo::Art57, std::nullopt, "(2,5 %)"},
};

}  // namespace

QString TasaArticulo(Articulo articulo, QStringView periodo) {
  for (const TasaInforme &t : kTasas)
    if (t.articulo == articulo && (!t.ventana || En(*t.ventana, periodo)))
      return QString::fromUtf8(t.texto);
  return QString();
}

QString FormulaVersion() {
  // Example: version 2.1.5 gives ' v2.1.5', with the leading space kept inside the quotes.
  return Literal(QStringLiteral(" v%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision));
}

QList<QPair<int, QString>> FormulasDeclaracion(const QString &periodo, const QString &extraordinario) {
  // Two single quotes are the literal of the empty text, so a formula outside its window prints
  // nothing.
  const QString vacia = QStringLiteral("''");
  const bool ventana = En(VentanaDJ::InformeExtraordinario, periodo);
  // The two windows are checked independently; a period inside both fills formulas 2 and 7 with
  // the same amount.
  const bool desde2017 = En(VentanaDJ::InformeExtraordinario2017, periodo);
  return {
      {3, FormulaVersion()},
      {1, ventana ? Literal(QStringLiteral("Aporte Extraordinario Solidario:")) : vacia},
      {2, ventana ? Literal(extraordinario) : vacia},
      {7, desde2017 ? Literal(extraordinario) : vacia},
      {4, Literal(TasaArticulo(Articulo::Art55, periodo))},
      {5, Literal(TasaArticulo(Articulo::Art58, periodo))},
      {6, Literal(TasaArticulo(Articulo::Art57, periodo))},
  };
}

}  // namespace declaraciones
