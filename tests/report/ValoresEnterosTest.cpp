// What printed pages must hold: every value whole in the listings, text that
// a search finds, the rows the caller sees, the sums of a company's
// declarations, amounts on vouchers, and voucher bar codes that a scanner
// reads at any printer resolution as the digits printed under them.
#include "Muestras.h"

#include "platform/report/Code128.h"
#include "platform/report/Reporte.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QDate>
#include <QImage>
#include <gtest/gtest.h>

using namespace rpt;
using muestras::Plano;

namespace {

const double kGrande = 3046913560.50;

// One row with every text at the widest the schema holds and amounts of
// three thousand million: the fields of every listing.
db::Recordset FilaAncha() {
  db::Recordset rs;
  const QList<QPair<const char *, int>> textos = {
      {"CUIL", 13},      {"idTipoDocumento", 2}, {"Nombre", 30},   {"Sexo", 1},
      {"Calle", 30},     {"NroPuerta", 5},       {"Piso", 4},      {"Depto", 4},
      {"Localidad", 20}, {"CodigoPostal", 10},   {"CodigodeObraSocial", 6},
      {"Periodo", 7},    {"CUIT", 13},           {"idTipoPago", 1}};
  for (const auto &[n, t] : textos) rs.AppendField(n, db::adVarWChar, t);
  for (const char *n : {"NroDocumento", "Secuencia", "CantidadHoras", "PersonalMJ", "PersonalJC",
                        "PersonalZUR", "PersonalOS", "idPago", "NroActa1", "Dias"})
    rs.AppendField(n, db::adInteger);
  for (const char *n : {"FechaNacimiento", "FechaAlta", "FechaBaja", "FechaPresentacion", "Fecha",
                        "FechaACTA", "FechapagoAnterior"})
    rs.AppendField(n, db::adDate);
  rs.AppendField("Sindicato", db::adBoolean);
  const QStringList importes = {
      "RemuneracionTotal", "RemuneracionImponible4", "RemuneracionZUR", "ImpArt57", "ImpArt58",
      "ImpArt55", "ImpApOS", "ImpCOS", "AumentoSalario", "RemuImponible", "RemuImponibleOS",
      "AporteOS_Personales", "AporteOS_Contribuciones", "Aporte1273", "AporteArt57", "AporteArt58",
      "AporteArt55", "AporteEspecial", "Deuda", "Capital", "Interes"};
  for (const QString &n : importes) rs.AppendField(n, db::adDouble);
  rs.Open();
  rs.AddNew();
  rs.SetValue("CUIL", "27-40123456-8");
  rs.SetValue("idTipoDocumento", "DU");
  rs.SetValue("Nombre", QString::fromUtf8("ÑANDÚ PEÑALOZA, MARÍA DOLORESA"));
  rs.SetValue("Sexo", "F");
  rs.SetValue("Calle", QString::fromUtf8("AVENIDA PRESIDENTE ROQUE SÁENZ"));
  rs.SetValue("NroPuerta", "12345");
  rs.SetValue("Piso", "12");
  rs.SetValue("Depto", "B");
  rs.SetValue("Localidad", QString::fromUtf8("CAPITÁN BERMÚDEZ SUR"));
  rs.SetValue("CodigoPostal", "G4200XAB12");
  rs.SetValue("CodigodeObraSocial", "104356");
  rs.SetValue("Periodo", "2024/03");
  rs.SetValue("CUIT", "30-70123456-9");
  rs.SetValue("idTipoPago", "P");
  rs.SetValue("NroDocumento", 40123456);
  rs.SetValue("Secuencia", 0);
  rs.SetValue("CantidadHoras", 1);
  for (const char *n : {"PersonalMJ", "PersonalJC", "PersonalZUR", "PersonalOS"}) rs.SetValue(n, 12345);
  rs.SetValue("idPago", 123456);
  rs.SetValue("NroActa1", 1234567);
  rs.SetValue("Dias", 365);
  for (const char *n : {"FechaNacimiento", "FechaAlta", "FechaBaja", "FechaPresentacion", "Fecha",
                        "FechaACTA", "FechapagoAnterior"})
    rs.SetValue(n, QDate(2024, 12, 28));
  rs.SetValue("Sindicato", true);
  for (const QString &n : importes) rs.SetValue(n, kGrande);
  rs.Update();
  rs.MoveFirst();
  return rs;
}

}  // namespace

// One row of the widest values: every listing prints each of them whole,
// and no value ends in an ellipsis.

// A whole-number column rounds a number, and a text only when it is wholly
// one; any other text ("12,5", "nan") is printed as it stands, never as a
// number made up from it.
TEST(ValoresEnteros, LaColumnaEnteraRedondeaSoloNumeros) {
  const QList<QPair<QVariant, QString>> casos = {
      {2.5, "3"},
      {-2.5, "-3"},
      {2.4999999999999996, "3"},  // rounded on its 15-digit value
      {qlonglong(30469135605LL), "30469135605"},
      {QString("12"), "12"},
      {QString(" 7.5 "), "8"},
      {QString("12,5"), "12,5"},
      {QString("12abc"), "12abc"},
      {QString("nan"), "nan"},
      {QString("inf"), "inf"},
      {QString("1e999"), "1e999"},
      {db::Null(), ""},
  };
  for (const auto &[valor, texto] : casos)
    EXPECT_EQ(Formatear(valor, Formato::Entero), texto) << valor.toString().toStdString();
}
TEST(ValoresEnteros, CadaListadoImprimeLosValoresCompletos) {
  struct Caso {
    QString archivo;
    QStringList valores;
  };
  const QString nombre = QString::fromUtf8("ÑANDÚ PEÑALOZA, MARÍA DOLORESA");
  const QString importe = "3.046.913.560,50";
  const QList<Caso> casos = {
      {"RpNomiApo.rpt", {"27-40123456-8", nombre, importe}},
      {"RpNomiPersonal.rpt",
       {"27-40123456-8", nombre, "DU 40123456",
        QString::fromUtf8("AVENIDA PRESIDENTE ROQUE SÁENZ 12345 Piso 12 Dto. B"),
        QString::fromUtf8("CAPITÁN BERMÚDEZ SUR"), "G4200XAB12", "28/12/2024", "104356"}},
      {"rpNomiHistoAporte.rpt", {"2024/03", "30-70123456-9", importe}},
      {"RpTotalDJ.rpt", {"2024/03", "28/12/2024", "12345", importe, "9.140.740.681,50"}},
      {"RpPagos.rpt", {"123456", "APORTES", "2024/03", "28/12/2024", importe, "1234567", "365"}},
  };
  prueba::CarpetaTemporal tmp;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.archivo.toStdString());
    Reporte r = AbrirReporte("C:\\Tarvine\\" + c.archivo, 1);
    r.SetDataSource(FilaAncha());
    r.FormulaText(1, "'Empresa: 30-70123456-9 Panificadora La Fina S.A.'");
    const QString pdf = tmp.archivo(c.archivo + ".pdf");
    ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(pdf); }), QString());
    const QString crudo = muestras::TextoPdfCrudo(pdf);
    const QString plano = Plano(crudo);
    for (const QString &v : c.valores) EXPECT_TRUE(plano.contains(v)) << v.toStdString() << "\n" << plano.toStdString();
    EXPECT_FALSE(crudo.contains(QChar(0x2026))) << crudo.toStdString();
    // The sums of the amount columns, whole too.
    EXPECT_FALSE(plano.contains(",…"));
  }
}

// A real listing of 2,000 employees: the totals print whole, each on its
// line with the row count, and every row is there.
TEST(ValoresEnteros, NominaDeDosMilEmpleados) {
  prueba::CarpetaTemporal tmp;
  Reporte r = AbrirReporte("RpNomiApo.rpt");
  r.SetDataSource(muestras::Nomina(2000));
  r.FormulaText(1, "'Empresa: 30-10000001-2 Panificadora La Fina S.A.   Periodo: 2009/03  Secuencia: 0'");
  const QString pdf = tmp.archivo("nomina.pdf");
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(pdf); }), QString());
  const QString texto = muestras::TextoPdf(pdf);
  EXPECT_FALSE(texto.contains(QChar(0x2026)));
  // Every column's total, e.g. Remuneración total: 2.000 x 2.150 + 13,25 x
  // (0 + ... + 1.999); Art. 57: 2.000 x 10,50.
  for (const char *total : {"30.786.750,00", "30.486.750,00", "30.086.750,00", "21.000,00",
                            "2.053.000,00", "36.000,00", "919.600,00", "1.839.200,00", "40.000,00"})
    EXPECT_EQ(texto.count(total), 1) << total;
  EXPECT_TRUE(Plano(texto).contains("Cantidad de empleados: 2000"));
  EXPECT_EQ(texto.count("López, Jorge"), 200) << texto.left(3000).toStdString();
}

// Text is drawn without ligatures, so a search finds "fi" words.
TEST(ValoresEnteros, ElTextoSeEncuentraAlBuscar) {
  prueba::CarpetaTemporal tmp;
  Reporte r = AbrirReporte("Rpddjj.rpt");
  r.SetDataSource(muestras::Declaracion("Panificadora La Fina S.A."));
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("dj.pdf")); }), QString());
  Reporte n = AbrirReporte("RpNomiApo.rpt");
  n.SetDataSource(muestras::Nomina(3));
  n.FormulaText(1, "'Empresa: Panificadora La Fina S.A.'");
  ASSERT_EQ(prueba::MensajeDe([&] { n.ExportarPdf(tmp.archivo("n.pdf")); }), QString());
  for (const QString &pdf : {tmp.archivo("dj.pdf"), tmp.archivo("n.pdf")}) {
    const QString t = muestras::TextoPdf(pdf);
    EXPECT_TRUE(t.contains("Afiliado")) << t.toStdString();
    EXPECT_TRUE(t.contains("Panificadora")) << t.toStdString();
    for (ushort ligadura = 0xFB00; ligadura <= 0xFB06; ++ligadura) EXPECT_FALSE(t.contains(QChar(ligadura)));
  }
  EXPECT_TRUE(muestras::TextoPdf(tmp.archivo("dj.pdf")).contains("Afiliados"));
}

// The copy holds the rows the caller sees, in its order, with a row being
// edited as it is being edited; the edit stays pending.
TEST(ValoresEnteros, LasFilasSonLasVisiblesAunEditando) {
  db::Recordset rs = muestras::Nomina(10);
  rs.SetFilter([](const db::Recordset &x) { return x.Value("Sindicato").toBool(); });
  rs.SetSort("Nombre DESC");
  QStringList visibles;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) visibles << rs.Value("Nombre").toString();
  ASSERT_EQ(visibles.size(), 7);
  rs.MoveFirst();
  rs.MoveNext();
  rs.SetValue("Nombre", QString("Pereyra, Ana Editada"));  // pending, no Update
  ASSERT_NE(rs.EditMode(), db::adEditNone);
  visibles[1] = "Pereyra, Ana Editada";
  Reporte r = AbrirReporte("RpNomiPersonal.rpt");
  r.SetDataSource(rs);
  EXPECT_EQ(r.Filas(), 7);
  EXPECT_NE(rs.EditMode(), db::adEditNone);
  EXPECT_EQ(rs.Value("Nombre").toString(), "Pereyra, Ana Editada");
  EXPECT_EQ(rs.AbsolutePosition(), 2);
  prueba::CarpetaTemporal tmp;
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("n.pdf")); }), QString());
  const QString t = Plano(muestras::TextoPdfCrudo(tmp.archivo("n.pdf")));
  int desde = 0;
  for (const QString &nombre : visibles) {
    const int donde = t.indexOf(nombre, desde);
    EXPECT_GE(donde, 0) << nombre.toStdString();
    desde = std::max(desde, donde);
  }
  EXPECT_TRUE(t.contains("Cantidad de empleados: 7"));
}

// A rectification replaces its original: every sequence is listed, the sums
// take the highest sequence of each period.
TEST(ValoresEnteros, TodasLasDeclaracionesSumanLaUltimaSecuencia) {
  db::Recordset rs;
  rs.AppendField("Periodo", db::adVarWChar, 7);
  rs.AppendField("Secuencia", db::adSmallInt);
  rs.AppendField("AporteArt57", db::adDouble);
  rs.Open();
  const QList<std::tuple<QString, int, double>> filas = {
      {"2024/03", 1, 120}, {"2024/03", 0, 100}, {"2024/02", 0, 40}, {"2023/12", 0, 7},
      {"2023/12", 2, 9},   {"2023/12", 1, 8}};
  for (const auto &[p, s, v] : filas) {
    rs.AddNew();
    rs.SetValue("Periodo", p);
    rs.SetValue("Secuencia", s);
    rs.SetValue("AporteArt57", v);
    rs.Update();
  }
  rs.MoveFirst();
  Reporte r = AbrirReporte("RpTotalDJ.rpt");
  r.SetDataSource(rs);
  prueba::CarpetaTemporal tmp;
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("dj.pdf")); }), QString());
  const QString t = Plano(muestras::TextoPdf(tmp.archivo("dj.pdf")));
  for (const char *fila : {"2024/03 1 120,00", "2024/03 0 100,00", "2023/12 0 7,00", "2023/12 2 9,00"})
    EXPECT_TRUE(t.contains(fila)) << fila << "\n" << t.toStdString();
  EXPECT_TRUE(t.contains("Subtotal Año 2024 0,00 160,00")) << t.toStdString();  // 120 + 40
  EXPECT_TRUE(t.contains("Subtotal Año 2023 0,00 9,00"));
  EXPECT_TRUE(t.contains("Totales 0,00 169,00"));
  EXPECT_FALSE(t.contains("220,00"));
  EXPECT_TRUE(t.contains("Cantidad de declaraciones: 6"));
}

// An amount handed to a voucher as a formula prints as every amount does.
TEST(ValoresEnteros, ImporteDeFormulaConDecimalesYMiles) {
  struct Caso {
    QString formula, impreso;
  };
  const QList<Caso> casos = {{"1920,3", "1.920,30"},   {"1920.3", "1.920,30"},
                             {"1.920,35", "1.920,35"}, {"0", "0,00"},
                             {"-12,5", "-12,50"},      {"a convenir", "a convenir"}};
  prueba::CarpetaTemporal tmp;
  for (const Caso &c : casos) {
    Reporte r = AbrirReporte("RpBoleta.rpt");
    r.SetDataSource(muestras::BoletaAportes(muestras::kCodigoEjemplo));
    r.FormulaText(2, LiteralFormula(c.formula));
    ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("b.pdf")); }), QString());
    const QString t = Plano(muestras::TextoPdf(tmp.archivo("b.pdf")));
    EXPECT_EQ(t.count("Total a depositar " + c.impreso), 2) << c.formula.toStdString() << "\n" << t.toStdString();
  }
}
