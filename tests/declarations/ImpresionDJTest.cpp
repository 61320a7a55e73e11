// The declarations' reports as rules: the chooser's answers, the formula
// texts of the declaration report over the periods where they switch, and
// the one-row recordset the declaration report and the work summary print.
#include "declarations/ImpresionDJ.h"
#include "platform/db/Ado.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace declaraciones;

namespace {

// Copies the (number, text) pairs from FormulasDeclaracion into a map keyed by formula number, so
// each case can look up one formula whatever the order; if a number came twice, QMap::insert would
// keep the later text.
QMap<int, QString> Formulas(const QString &periodo, const QString &extraordinario) {
  QMap<int, QString> r;
  for (const auto &[n, texto] : FormulasDeclaracion(periodo, extraordinario)) r.insert(n, texto);
  return r;
}

}  // namespace

TEST(ImpresionDJ, RespuestasDelSelector) {
  EXPECT_EQ(InformeElegido("0"), InformeDJ::Declaracion);
  EXPECT_EQ(InformeElegido("1"), InformeDJ::Todas);
  EXPECT_EQ(InformeElegido("2"), InformeDJ::Resumen);
  // The chooser's text is not trimmed: " 0" with a leading space gives no report, and so do "",
  // "3" and "-1".
  for (const char *otra : {"", "3", "-1", " 0"}) EXPECT_FALSE(InformeElegido(otra)) << otra;
  EXPECT_EQ(ArchivoInforme(InformeDJ::Declaracion), "Rpddjj.rpt");
  EXPECT_EQ(ArchivoInforme(InformeDJ::Todas), "RpTotalDJ.rpt");
  EXPECT_EQ(ArchivoInforme(InformeDJ::Resumen), "RpddjjH.rpt");
}

TEST(ImpresionDJ, FormulasSeFijanEnSuOrden) {
  QList<int> orden;
  // Formula 3, the version, is set first, then 1, 2, 7 and the rate texts 4, 5, 6; no 8 or 9 is
  // produced.
  for (const auto &[n, texto] : FormulasDeclaracion("2024/05", "1.234,56")) orden << n;
  EXPECT_EQ(orden, (QList<int>{3, 1, 2, 7, 4, 5, 6}));
  // Formula texts are quoted report literals, so the version keeps its quotes and its leading
  // space.
  EXPECT_EQ(FormulaVersion(), "' v19.0.0'");
}

// Formulas 1, 2 and 7 follow the report's own extraordinary window (not the
// summary's: 2012/07 and 2013/07 onwards are out) and 2017/01; 4, 5 and 6
// the rate steps, each on both sides of its switch.
TEST(ImpresionDJ, FormulasPorPeriodo) {
  const QString titulo = "'Aporte Extraordinario Solidario:'";
  const QString importe = "'1.234,56'";
  // One period in "YYYY/MM" form, whether formulas 1 and 2 are filled, whether formula 7 is
  // filled, and the expected rate literals for formulas 4, 5 and 6, in that order.
  struct Caso {
    const char *periodo;
    bool extraordinario;
    bool desde2017;
    const char *art55, *art58, *art57;
  };
  // Rows come in pairs around each switch. For example, formula 5 reads 1,5 % at 2012/07, 2,5 % at
  // 2012/08 and 3,5 % at 2013/07. The extraordinary rows (2005/07, 2006/07, 2008/05, 2011/04,
  // 2012/02) each have a false neighbour on the outside.
  const Caso casos[] = {
      {"2005/06", false, false, "'(0,3 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2005/07", true, false, "'(0,3 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2006/07", true, false, "'(0,3 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2006/11", false, false, "'(0,3 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2008/04", false, false, "'(0,3 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2008/05", true, false, "'(1 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2011/03", false, false, "'(1 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2011/04", true, false, "'(1 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2012/02", true, false, "'(1 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2012/03", false, false, "'(1 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2012/07", false, false, "'(1 %)'", "'(1,5 %)'", "'(2,5 %)'"},
      {"2012/08", false, false, "'(1 %)'", "'(2,5 %)'", "'(2,5 %)'"},
      {"2013/06", false, false, "'(1 %)'", "'(2,5 %)'", "'(2,5 %)'"},
      {"2013/07", false, false, "'(1 %)'", "'(3,5 %)'", "'(2,5 %)'"},
      {"2014/06", false, false, "'(1 %)'", "'(3,5 %)'", "'(2,5 %)'"},
      {"2014/07", false, false, "'(2 %)'", "'(3,5 %)'", "'(2,5 %)'"},
      {"2015/06", false, false, "'(2 %)'", "'(3,5 %)'", "'(2,5 %)'"},
      {"2015/07", false, false, "'(2 %)'", "'(3,5 %)'", "'(3,0 %)'"},
      {"2016/12", false, false, "'(2 %)'", "'(3,5 %)'", "'(3,0 %)'"},
      {"2017/01", false, true, "'(2 %)'", "'(3,5 %)'", "'(3,0 %)'"},
      {"2024/05", false, true, "'(2 %)'", "'(3,5 %)'", "'(3,0 %)'"},
  };
  // Every case passes the same amount, so only the period can change the texts.
  for (const Caso &c : casos) {
    const QMap<int, QString> f = Formulas(c.periodo, "1.234,56");
    EXPECT_EQ(f.value(1), c.extraordinario ? titulo : "''") << c.periodo;
    EXPECT_EQ(f.value(2), c.extraordinario ? importe : "''") << c.periodo;
    // Formula 7 carries the same amount as formula 2 but depends only on 2017/01 onwards, so both
    // can never be filled for one period here.
    EXPECT_EQ(f.value(7), c.desde2017 ? importe : "''") << c.periodo;
    EXPECT_EQ(f.value(4), c.art55) << c.periodo;
    EXPECT_EQ(f.value(5), c.art58) << c.periodo;
    EXPECT_EQ(f.value(6), c.art57) << c.periodo;
    EXPECT_EQ(f.value(3), "' v19.0.0'") << c.periodo;
  }
  // A declaration never totalled has no amount: the literal is empty.
  EXPECT_EQ(Formulas("2017/01", "").value(7), "''");
  // With an empty amount, the extraordinary title still shows for 2011/04; only the amount literal
  // becomes ''.
  EXPECT_EQ(Formulas("2011/04", "").value(2), "''");
  EXPECT_EQ(Formulas("2011/04", "").value(1), titulo);
}

namespace {

// One stored declaration as the database row gives it. PersonalMonotributo is the text "3" while
// the other counts are ints, so the row builder's conversion is exercised.
QVariantMap Declaracion() {
  return {
      {"CUIT", "30-71234567-1"},  {"Periodo", "2024/05"},  {"Secuencia", 0},
      {"PersonalMJ", 2},          {"PersonalJC", 3},       {"PersonalOS", 4},
      {"PersonalMonotributo", "3"}, {"RemuImponibleOS", 1000.5},
      {"AporteOS_Personales", 30.25}, {"AporteOS_Contribuciones", 60.5},
      {"Aporte1273", 10.0},       {"PersonalZUR", 5},      {"RemuImponibleZUR", 900.0},
      {"AporteArt57", 22.5},      {"RemuImponible", 1200.0}, {"AporteArt58", 42.0},
      {"AporteArt55", 24.0},      {"AporteEspecial", 7.0},
  };
}

// The company name carries a quote to show it reaches the row unescaped, and NroVortan is Null to
// show a Null stays Null.
QVariantMap Empresa() {
  return {{"idEmpresa", "30-71234567-1"}, {"Nombre", "D'Angelo SRL"}, {"NroKOLT", "1234"},
          {"NroZUR", "56789"}, {"NroVortan", db::Null()}};
}

}  // namespace

TEST(ImpresionDJ, FilaDeLaDeclaracion) {
  const db::Recordset r = FilaDeclaracion(Declaracion(), Empresa());
  struct Campo {
    const char *nombre;
    int tipo, largo;
    QVariant valor;
  };
  // The expected 22 columns, in order. Two sums are derived: AporteOS = 30.25 + 60.5 + 10.0 =
  // 100.75, and PersonalTotal = MJ 2 + JC 3 = 5, without OS's 4. AporteArt55 is printed as
  // AporteVortan; Secuencia and AporteEspecial are not columns.
  const Campo campos[] = {
      {"Cuit", db::adVarWChar, 13, "30-71234567-1"},
      {"Nombre", db::adVarWChar, 50, "D'Angelo SRL"},
      {"Periodo", db::adVarWChar, 7, "2024/05"},
      {"NroKolt", db::adVarWChar, 4, "1234"},
      {"NroZUR", db::adVarWChar, 5, "56789"},
      {"NroVortan", db::adVarWChar, 4, QVariant()},
      {"PersonalMJ", db::adInteger, 0, 2},
      {"PersonalJC", db::adInteger, 0, 3},
      {"PersonalOS", db::adInteger, 0, 4},
      {"PersonalMonotributo", db::adInteger, 0, 3},
      {"RemuImponibleOS", db::adDouble, 0, 1000.5},
      {"AporteOSAP", db::adDouble, 0, 30.25},
      {"AporteOSCon", db::adDouble, 0, 60.5},
      {"AporteOS", db::adDouble, 0, 100.75},
      {"PersonalTotal", db::adInteger, 0, 5},
      {"PersonalZUR", db::adInteger, 0, 5},
      {"RemuImponibleZUR", db::adDouble, 0, 900.0},
      {"AporteArt57", db::adDouble, 0, 22.5},
      {"RemuImponible", db::adDouble, 0, 1200.0},
      {"AporteArt58", db::adDouble, 0, 42.0},
      {"AporteVortan", db::adDouble, 0, 24.0},
      {"Aporte1273", db::adDouble, 0, 10.0},
  };
  // ASSERT rather than EXPECT, so the loop below never indexes past a shorter field list.
  ASSERT_EQ(r.FieldCount(), 22);
  EXPECT_EQ(r.RecordCount(), 1);
  for (int i = 0; i < 22; ++i) {
    const Campo &c = campos[i];
    EXPECT_EQ(r.FieldDef(i).Name, c.nombre) << i;
    EXPECT_EQ(r.FieldDef(i).Type, c.tipo) << c.nombre;
    // A size of 0 marks numeric columns, whose defined size is not checked.
    if (c.largo) {
      EXPECT_EQ(r.FieldDef(i).DefinedSize, c.largo) << c.nombre;
    }
    const QVariant v = r.Value(i);
    // An invalid QVariant in the table means the cell must be a database Null.
    if (!c.valor.isValid()) {
      EXPECT_TRUE(db::IsNull(v)) << c.nombre;
    } else if (c.tipo == db::adInteger) {
      // Integer columns must hold an Int, not merely convert to one; this catches the "3" text
      // passing through unchanged.
      EXPECT_EQ(v.typeId(), QMetaType::Int) << c.nombre;
      EXPECT_EQ(v.toInt(), c.valor.toInt()) << c.nombre;
    } else if (c.tipo == db::adDouble) {
      // EXPECT_DOUBLE_EQ allows a few ulps, so a computed sum such as 100.75 compares without
      // exact-bit equality.
      EXPECT_DOUBLE_EQ(v.toDouble(), c.valor.toDouble()) << c.nombre;
    } else {
      EXPECT_EQ(v.toString(), c.valor.toString()) << c.nombre;
    }
  }
}

// A Null term makes its sum Null; every other field keeps its value, and a
// Null column stays Null.
TEST(ImpresionDJ, SumasConUnTerminoNulo) {
  struct Caso {
    const char *columna;
    const char *sumaNula;
  };
  // Each nulled source column and the sum it feeds: the three AporteOS terms and the two
  // PersonalTotal terms.
  for (const Caso &c : {Caso{"AporteOS_Personales", "AporteOS"}, Caso{"AporteOS_Contribuciones", "AporteOS"},
                        Caso{"Aporte1273", "AporteOS"}, Caso{"PersonalMJ", "PersonalTotal"},
                        Caso{"PersonalJC", "PersonalTotal"}}) {
    QVariantMap d = Declaracion();
    d[c.columna] = db::Null();
    const db::Recordset r = FilaDeclaracion(d, Empresa());
    EXPECT_TRUE(db::IsNull(r.Value(c.sumaNula))) << c.columna;
    // The sum that was not touched must still have a value, so nulling one term affects only its
    // own sum.
    const char *otra = QByteArray(c.sumaNula) == "AporteOS" ? "PersonalTotal" : "AporteOS";
    EXPECT_FALSE(db::SinValor(r.Value(otra))) << c.columna;
    EXPECT_EQ(r.Value("PersonalOS").toInt(), 4) << c.columna;
    EXPECT_DOUBLE_EQ(r.Value("AporteArt57").toDouble(), 22.5) << c.columna;
  }
  // Nulling plain copied columns leaves each of them Null in the row and leaves the others, such
  // as PersonalJC, as they were.
  QVariantMap d = Declaracion();
  d["PersonalMJ"] = db::Null();
  d["AporteArt58"] = db::Null();
  d["PersonalMonotributo"] = db::Null();
  const db::Recordset r = FilaDeclaracion(d, Empresa());
  EXPECT_TRUE(db::IsNull(r.Value("PersonalMJ")));
  EXPECT_TRUE(db::IsNull(r.Value("AporteArt58")));
  EXPECT_TRUE(db::IsNull(r.Value("PersonalMonotributo")));
  EXPECT_EQ(r.Value("PersonalJC").toInt(), 3);
}

TEST(ImpresionDJ, MonotributoSeLeeComoNumero) {
  // Unlike the chooser, the count is trimmed here: " 12 " gives 12, an empty text gives Null, and
  // an int 7 stays 7.
  for (const auto &[texto, esperado] : {std::pair<QVariant, QVariant>{"3", 3}, {" 12 ", 12},
                                        {"0", 0}, {"", QVariant()}, {7, 7}}) {
    QVariantMap d = Declaracion();
    d["PersonalMonotributo"] = texto;
    const QVariant v = FilaDeclaracion(d, Empresa()).Value("PersonalMonotributo");
    if (esperado.isValid()) {
      EXPECT_EQ(v.typeId(), QMetaType::Int) << texto.toString().toStdString();
      EXPECT_EQ(v.toInt(), esperado.toInt());
    } else {
      EXPECT_TRUE(db::IsNull(v));
    }
  }
  // A text that is no count is not printed as some number: it is an error.
  QVariantMap d = Declaracion();
  d["PersonalMonotributo"] = "tres";
  // "tres" makes FilaDeclaracion throw instead of returning a row with some default number.
  EXPECT_ANY_THROW(FilaDeclaracion(d, Empresa()));
}
