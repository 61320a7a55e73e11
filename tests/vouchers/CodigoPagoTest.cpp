// The payment code: its field formats, its check digit, the code of every
// voucher kind, its Code 128 text, and the bars of that text read back by a
// scanner.
#include "vouchers/CodigoPago.h"
#include "vouchers/PeriodosBoletas.h"
#include "vouchers/RegistroBoleta.h"

#include "core/Library.h"
#include "platform/report/Code128.h"
#include "tests/support/Lectura.h"
#include "tests/support/Prueba.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace boletas;

namespace {

const char *const kEjemplo = "506200019203530100000012901240300150025000300100002001000081";

QList<int> Codigos(const QString &t) {
  QList<int> r;
  for (QChar c : t) r << c.unicode();
  return r;
}

// The declaration copy of the worked contributions example.
db::Recordset Aportes(const QString &periodo, const QVariant &especial) {
  db::Recordset d;
  for (const char *c : {"CUIT", "Periodo"}) d.AppendField(c, db::adVarWChar, 13);
  for (const char *c : {"PersonalMJ", "PersonalJC", "PersonalZUR"}) d.AppendField(c, db::adInteger);
  for (const char *c : {"AporteArt57", "AporteArt58", "AporteArt55", "AporteEspecial"})
    d.AppendField(c, db::adDouble);
  d.Open();
  d.AddNew();
  d.SetValue("CUIT", "30-10000001-2");
  d.SetValue("Periodo", periodo);
  d.SetValue("AporteArt57", 1500.25);
  d.SetValue("AporteArt58", 300.10);
  d.SetValue("AporteArt55", 120.0);
  d.SetValue("AporteEspecial", especial);
  d.SetValue("PersonalMJ", 2);
  d.SetValue("PersonalJC", 10);
  d.SetValue("PersonalZUR", 8);
  d.Update();
  return d;
}

db::Recordset Comun(int secuencia, const QVariant &fecha, int dias, double capital, double deposito) {
  db::Recordset r = NuevoRegistroPeriodo();
  r.SetValue("cuit", "30-10000001-2");  // names match without regard to case
  r.SetValue("Periodo", "2024/03");
  r.SetValue("Secuencia", secuencia);
  r.SetValue("Fechapago", fecha);
  r.SetValue("Dias", dias);
  r.SetValue("Capital", capital);
  r.SetValue("Deposito", deposito);
  r.Update();
  return r;
}

db::Recordset Acta() {
  db::Recordset r = NuevoRegistroActa();
  r.SetValue("Cuit", "30-10000001-2");
  r.SetValue("NroActa", 12345678);
  r.SetValue("FechadelActa", QDateTime(QDate(2024, 3, 20), QTime(17, 45)));  // the time is ignored
  r.SetValue("Capital", 1000.0);
  r.SetValue("interes", 500.0);
  r.SetValue("Deposito", 1500.0);
  r.Update();
  return r;
}

const QDate kPago(2024, 4, 15);

struct CasoCodigo {
  const char *nombre;
  std::function<db::Recordset()> registro;
  QString tipo;
  QString esperado;
};

const QList<CasoCodigo> &Casos() {
  static const QList<CasoCodigo> casos = {
      {"aportes", [] { return Aportes("2024/03", db::Null()); }, "P", kEjemplo},
      // Sequence 11 gives the digit 1, as 1 does; the days keep their first three.
      {"intereses", [] { return Comun(11, kPago, 1234, 1000, 50.5); }, "I",
       "506200000505030100000012902202403100100000123150420240000006"},
      {"intereses sec 1", [] { return Comun(1, kPago, 1234, 1000, 50.5); }, "I",
       "506200000505030100000012902202403100100000123150420240000006"},
      {"extraordinario", [] { return Comun(2, kPago, 7, 3, 123.45); }, "E",
       "506200001234530100000012906202403215042024000000000000000003"},
      {"decreto", [] { return Comun(2, kPago, 7, 3, 123.45); }, "E6",
       "506200001234530100000012913202403215042024000000000000000001"},
      // The empty date is written as it stands.
      {"dif 55", [] { return Comun(2, QDate(1901, 1, 1), 0, 0, 123.45); }, "D",
       "506200001234530100000012907202403201011901000000000000000003"},
      {"dif 58", [] { return Comun(2, QDate(1901, 1, 1), 0, 0, 123.45); }, "D2",
       "506200001234530100000012907202403201011901000000000000000003"},
      // The fund's interest keeps every digit of the days: one longer.
      {"interes os", [] { return Comun(1, kPago, 1234, 1000, 50.5); }, "IO",
       "47180000505030100000012320240310010000012341504202400000007"},
      {"extraordinario os", [] { return Comun(1, kPago, 1234, 1000, 50.5); }, "EO",
       "4718000050503010000001242024031001000002341504202400000001"},
      // An eight-digit record number: 61 characters, the check over 60.
      {"acta", [] { return Acta(); }, "A", "5062000150000301000000129031234567820032024001000000005000003"},
      {"minuscula", [] { return Aportes("2024/03", db::Null()); }, "p", ""},
      {"otro", [] { return Comun(1, kPago, 1, 1, 1); }, "X", ""},
  };
  return casos;
}

}  // namespace

TEST(CodigoPago, FormatoImporte) {
  struct Caso {
    QVariant importe;
    int ancho;
    QString esperado;
  } casos[] = {
      {0.0, 9, "000000000"},
      {0.125, 9, "000000013"},          // half a cent rounds away from zero
      {2.675, 8, "00000268"},           // taken at 15 digits, not as its binary form
      {1500.25, 8, "00150025"},
      {12345678.90, 9, "234567890"},    // only the last nine digits of cents
      {-12.34, 8, "00001234"},          // a negative amount loses its sign once cut
      {db::Null(), 8, "00000000"},
      {QVariant(), 9, "000000000"},
      {-12.34, 12, "-00000001234"},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(FormatoImporte(c.importe, c.ancho), c.esperado) << c.importe.toString().toStdString();
}

TEST(CodigoPago, FormatoEntero) {
  struct Caso {
    QVariant valor;
    int ancho;
    QString esperado;
  } casos[] = {
      {2, 4, "0002"},   {0, 3, "000"},          {db::Null(), 3, "000"},
      {1234, 3, "1234"}, {12345678, 7, "12345678"},  // never cut
      {-5, 3, "-005"},
  };
  for (const Caso &c : casos) EXPECT_EQ(FormatoEntero(c.valor, c.ancho), c.esperado) << c.valor.toString().toStdString();
}

TEST(CodigoPago, DigitoVerificador) {
  struct Caso {
    QString texto;
    QString digito;
  } casos[] = {
      {"1234", "8"}, {"123", "6"}, {"1", "7"},
      {"55", "0"},    // a weighted sum that is a multiple of 10
      {"12A4", "1"},  // a letter counts 0
      {"", "0"},
      {QString(kEjemplo).left(59), "1"},
  };
  for (const Caso &c : casos) EXPECT_EQ(DigitoVerificador(c.texto), c.digito) << c.texto.toStdString();
}

TEST(CodigoPago, ArmarCodigoBarrasDeCadaTipo) {
  for (const CasoCodigo &c : Casos()) {
    const db::Recordset r = c.registro();
    EXPECT_EQ(ArmarCodigoBarras(r, c.tipo), c.esperado) << c.nombre;
  }
}

TEST(CodigoPago, ElAporteEspecialSoloSeCobraEnJulioDe2005) {
  // The same figures with AporteEspecial 10: 1,920.35 in every other period.
  EXPECT_EQ(ArmarCodigoBarras(Aportes("2005/07", 10.0), "P").mid(4, 9), "000193035");
  EXPECT_EQ(ArmarCodigoBarras(Aportes("2005/08", 10.0), "P").mid(4, 9), "000192035");
  EXPECT_EQ(ArmarCodigoBarras(Aportes("2005/07", db::Null()), "P").mid(4, 9), "000192035");
  // The two-digit year and the month of the period.
  EXPECT_EQ(ArmarCodigoBarras(Aportes("2005/07", 10.0), "P").mid(27, 4), "0507");
}

TEST(CodigoPago, CodificarCode128) {
  const QString ce = QString(QChar(0xCB));  // code 203, admitted
  struct Caso {
    QString texto;
    QList<int> esperado;
  } casos[] = {
      {"12345678", {210, 44, 66, 88, 110, 79, 211}},
      {"12345", {210, 44, 66, 205, 53, 86, 211}},      // the odd digit in set B
      {"A123456", {209, 65, 204, 44, 66, 88, 98, 211}},  // six digits inside: set C
      {"9599", {210, 200, 204, 121, 211}},               // pairs 95 to 99 above 199
      {"123", {209, 49, 50, 51, 40, 211}},               // fewer than four digits: set B
      {"A12345", {209, 65, 49, 204, 55, 77, 96, 211}},   // the last four digits in set C
      {"A" + ce, {209, 65, 203, 56, 211}},
      {"", {}},
      {"12" + QString(QChar(0xE9)) + "34", {}},  // one character outside the font
      {"AB\tC", {}},
  };
  for (const Caso &c : casos) EXPECT_EQ(Codigos(CodificarCode128(c.texto)), c.esperado) << c.texto.toStdString();

  const QList<int> ejemplo = Codigos(CodificarCode128(kEjemplo));
  ASSERT_EQ(ejemplo.size(), 33);
  EXPECT_EQ(ejemplo.mid(0, 3), (QList<int>{210, 82, 94}));
  EXPECT_EQ(ejemplo.mid(30), (QList<int>{113, 79, 211}));
  // The 61-digit code ends with its last digit in set B after the switch.
  const QString acta = Casos()[9].esperado;
  const QList<int> largo = Codigos(CodificarCode128(acta));
  EXPECT_EQ(largo.mid(largo.size() - 4, 2), (QList<int>{205, acta.back().unicode()}));
}

// The encoder's text drawn as bars is read back by a scanner as exactly the
// code: the worked example, a code of every kind (60, 59, 58 and 61
// characters) and a text that mixes both sets.
TEST(CodigoPago, LasBarrasSeLeenComoElCodigo) {
  QStringList entradas = {kEjemplo, "A12345"};
  for (const CasoCodigo &c : Casos())
    if (!c.esperado.isEmpty() && !entradas.contains(c.esperado)) entradas << c.esperado;
  prueba::CarpetaTemporal carpeta;
  for (int i = 0; i < entradas.size(); ++i) {
    const QString texto = CodificarCode128(entradas[i]);
    ASSERT_TRUE(rpt::code128::Completo(rpt::code128::Simbolos(texto))) << entradas[i].toStdString();
    EXPECT_EQ(rpt::code128::Lectura(rpt::code128::Simbolos(texto)), entradas[i]);
    const int modulos = rpt::code128::Modulos(rpt::code128::Simbolos(texto));
    QImage img(modulos * 3 + 2 * 3 * rpt::code128::kZonaSilenciosa + 40, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      // One painter unit a millimetre: modules of three pixels.
      ASSERT_TRUE(rpt::code128::Dibujar(p, QRectF(20, 20, img.width() - 40, 80), texto, 1.0, 3.0, 3.0));
    }
    const QString archivo = carpeta.archivo(QStringLiteral("codigo%1.png").arg(i));
    ASSERT_TRUE(img.save(archivo));
    EXPECT_EQ(prueba::LeerCodigos(archivo), QStringList{entradas[i]}) << entradas[i].toStdString();
  }
}

// The contributions voucher's total, as the code, the issuing and the form
// take it: each amount rounded to the cent, the special contribution only in
// its window.
TEST(CodigoPago, TotalDeAportes) {
  struct Caso {
    const char *periodo;
    QVariant especial;
    double total;
  };
  const Caso casos[] = {
      {"2005/07", 10.005, 0.03 + 10.01},   // each term rounded: not 10.02
      {"2005/07", db::Null(), 0.03},
      {"2005/07", QVariant(), 0.03},
      {"2005/06", 10.0, 0.03},
      {"2005/08", 10.0, 0.03},
      {"2005/07-1", 10.0, 0.03},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(boletas::EspecialEnBoleta(c.periodo), QString(c.periodo) == "2005/07") << c.periodo;
    EXPECT_DOUBLE_EQ(boletas::TotalAportes(c.periodo, 0.005, 0.005, 0.005, c.especial), c.total)
        << c.periodo;
  }
}
