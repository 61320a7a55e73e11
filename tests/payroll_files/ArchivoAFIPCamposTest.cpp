/*
 * Checks the fixed-width field formatters of the tax agency's file under a locale whose decimal
 * mark is a comma. It covers amounts 9 and 12 characters wide with two decimals, zero-padded
 * numeric codes, text padded and cut by bytes, and EsNumero's test that the whole text is a
 * number.
 */
#include "payroll_files/ArchivoAFIPCampos.h"
#include "platform/db/Ado.h"
#include "tests/support/ComaDecimal.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace archivo_afip;

TEST(CamposAFIP, ImportesYCodigosConPuntoBajoUnaComaDecimal) {
  prueba::ComaDecimal coma;
  // The expected fields below are written with a dot even though the locale's mark is a comma, so
  // the formatters must not follow QLocale().
  ASSERT_TRUE(coma.Activa());
  ASSERT_EQ(QLocale().decimalPoint(), ",");
  struct Caso {
    QVariant valor;
    // Nine characters hold six digits, the point and two decimals; twelve characters hold nine
    // digits before the point.
    const char *importe9, *importe12;
  } importes[] = {
      {1234.567, "001234.57", "000001234.57"},
      {1234.5, "001234.50", "000001234.50"},
      {0.005, "000000.01", "000000000.01"},  // half away from zero
      {2.675, "000002.68", "000000002.68"},  // 2.67499... in binary
      {db::Null(), "000000.00", "000000000.00"},
      {QVariant(), "000000.00", "000000000.00"},
      {999999.99, "999999.99", "000999999.99"},
      // Wider than the field, or negative: all digits and the sign, never cut.
      {999999.995, "1000000.00", "001000000.00"},
      {1e9, "1000000000.00", "1000000000.00"},
      {-3.1, "-000003.10", "-000000003.10"},
  };
  for (const Caso &c : importes) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    EXPECT_EQ(CampoImporte9(c.valor), c.importe9);
    EXPECT_EQ(CampoImporte12(c.valor), c.importe12);
  }
  // Numbers are rounded to whole numbers and zero-padded to `n`. Strings that are numbers once
  // trimmed are padded too (" 5" becomes "05"), and any other string is kept as it is ("1A").
  struct Numerico {
    QVariant valor;
    int n;
    const char *texto;
  } numericos[] = {
      {7, 3, "007"},
      {db::Null(), 2, "00"},
      {2.5, 2, "03"},       // halves away from zero
      {-2.5, 2, "-03"},
      {1234, 3, "1234"},    // a code of four digits keeps them all
      {QString("02"), 2, "02"},
      {QString(" 5 "), 2, "05"},
      {QString("  "), 2, "  "},  // the blanks of a missing situation pass
      {QString("1A"), 2, "1A"},
      {1, 1, "1"},
  };
  for (const Numerico &c : numericos) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    EXPECT_EQ(CampoNumerico(c.valor, c.n), c.texto);
  }
}

TEST(CamposAFIP, TextoSeRellenaYCortaPorBytes) {
  // The four letters become four bytes, and 26 spaces bring the field to 30; the size is checked
  // on its own in the next line.
  EXPECT_EQ(CampoTexto(QString("PEÑA"), 30), QByteArray("PE\xD1" "A") + QByteArray(26, ' '));
  EXPECT_EQ(CampoTexto(QString("PEÑA"), 30).size(), 30);
  // The name has 35 characters and is cut to the first 30 bytes, so " PEÑA" is dropped.
  EXPECT_EQ(CampoTexto(QString("ÁÉÍÓÚ ÑANDÚ MUÑOZ ZÚÑIGA DE LA PEÑA"), 30),
            QByteArray("\xC1\xC9\xCD\xD3\xDA \xD1" "AND\xDA MU\xD1OZ Z\xDA\xD1IGA DE LA"));
  EXPECT_EQ(CampoTexto(db::Null(), 5), "     ");
  // A character with no single-byte form becomes one '?', and two spaces then fill the width of 3.
  EXPECT_EQ(CampoTexto(QString("中"), 3), "?  ");
}

TEST(CamposAFIP, EsNumeroPideElTextoEntero) {
  // Spaces around the number, a sign, and a point with no digits on one side are all accepted.
  const QList<QPair<QString, double>> numeros = {
      {"12", 12}, {" 007 ", 7}, {"-0.5", -0.5}, {"+3.", 3}, {".25", 0.25}};
  for (const auto &[t, v] : numeros) {
    // x starts at -99, so a call that returned true without writing x would fail the next check.
    double x = -99;
    EXPECT_TRUE(EsNumero(t, &x)) << t.toStdString();
    EXPECT_EQ(x, v) << t.toStdString();
  }
  // The rejected texts: empty or blank text, a comma, trailing letters, an exponent, an inner
  // space, a sign or a point alone, two points, and hex.
  for (const char *t : {"", "  ", "1,5", "12abc", "1e3", "1 2", "-", ".", "1.2.3", "0x1"})
    EXPECT_FALSE(EsNumero(QString::fromLatin1(t))) << t;
}
