#include "platform/valores/Numeros.h"

#include "platform/db/Ado.h"
#include "tests/support/ComaDecimal.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

using namespace numeros;

namespace {

void ValLee() {
  const QList<QPair<QString, double>> casos = {
      {"12abc", 12}, {"1,5", 1}, {"1.5", 1.5}, {"abc", 0}, {"", 0}, {" -3.25x", -3.25},
      {"1 000", 1000}, {"2e3", 2000}, {"2e", 2}, {".5", 0.5}, {"+7", 7}, {"-", 0}};
  for (const auto &[t, v] : casos) EXPECT_EQ(Val(t), v) << t.toStdString();
}

}  // namespace

TEST(Numeros, ValLeeElPrefijoNumerico) { ValLee(); }

// In outside files the leading number stops at the first other character:
// a letter E ends it as any letter does.
TEST(Numeros, ElNumeroInicialNoLeeExponente) {
  const QList<QPair<QString, double>> casos = {
      {"1E2 ", 1}, {"1e5", 1}, {"2e-3", 2}, {" -3.25E1", -3.25}, {"12abc", 12},
      {"1 000", 1000}, {"abc", 0}, {"", 0}, {"E5", 0}, {".5e2", 0.5}};
  for (const auto &[t, v] : casos) EXPECT_EQ(NumeroInicial(t), v) << t.toStdString();
}

// Whole numbers are read without the C library; every one must give the
// double the C library gives for its digits, sign and all.
TEST(Numeros, LosEnterosSeLeenComoLosLeeLaBibliotecaDeC) {
  const QList<QPair<QString, const char *>> casos = {
      {"0", "0"},
      {"-0", "-0"},
      {"007", "7"},
      {" +42x", "42"},
      {"-1 234", "-1234"},
      {"999999999999999", "999999999999999"},
      {"000000000000000000001", "1"},
      {"1234567890123456", "1234567890123456"},
      {"9007199254740993", "9007199254740993"},
      {"12345678901234567890123", "12345678901234567890123"},
      {"-99999999999999999999", "-99999999999999999999"}};
  for (const auto &[t, c] : casos) {
    const double esperado = std::strtod(c, nullptr);
    for (const double v : {Val(t), NumeroInicial(t)}) {
      EXPECT_EQ(v, esperado) << t.toStdString();
      EXPECT_EQ(std::signbit(v), std::signbit(esperado)) << t.toStdString();
    }
  }
}

// The C library of a process with a decimal-comma locale reads "1.5" as 1:
// the program's reading and writing of numbers must not depend on it.
TEST(Numeros, BajoUnaComaDecimalLosNumerosSeLeenYEscribenIgual) {
  prueba::ComaDecimal coma;
  ASSERT_TRUE(coma.Activa()) << "no decimal-comma locale could be set";
  ValLee();
  EXPECT_EQ(ANumero(QString("1234.56")), 1234.56);
  EXPECT_EQ(Importe(2.675), "2,68");
  EXPECT_EQ(ImportePunto(1234.5), "1234.50");
  EXPECT_EQ(Texto(146.34), "146,34");
  EXPECT_EQ(RedondearAEntero(2.5), 3);
  EXPECT_EQ(RedondearACentavos(0.125), 0.13);
  double v = 0;
  EXPECT_TRUE(LeerNumeroPunto(u"1234.56", &v));
  EXPECT_EQ(v, 1234.56);
  EXPECT_FALSE(LeerNumeroPunto(u"1234,56", &v));
  EXPECT_TRUE(LeerNumero(u"1234,56", &v));
  EXPECT_EQ(v, 1234.56);
}

TEST(Numeros, ImportesConDosDecimales) {
  struct Caso {
    double valor;
    const char *coma, *punto, *miles;
  };
  const Caso casos[] = {
      {0, "0,00", "0.00", "0,00"},
      {2.675, "2,68", "2.68", "2,68"},           // 2.67499999... in binary
      {1.005, "1,01", "1.01", "1,01"},
      {-3.1, "-3,10", "-3.10", "-3,10"},
      {-0.001, "0,00", "0.00", "0,00"},          // never "-0,00"
      {1234567.891, "1234567,89", "1234567.89", "1.234.567,89"},
      {999.995, "1000,00", "1000.00", "1.000,00"},
      {0.1 + 0.2, "0,30", "0.30", "0,30"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(Importe(c.valor), c.coma) << c.valor;
    EXPECT_EQ(ImportePunto(c.valor), c.punto) << c.valor;
    EXPECT_EQ(ImporteMiles(c.valor), c.miles) << c.valor;
  }
}

TEST(Numeros, TextoYRedondeo) {
  EXPECT_EQ(Texto(146.34), "146,34");
  EXPECT_EQ(Texto(10), "10");
  EXPECT_EQ(Texto(0.1 + 0.2), "0,3");
  EXPECT_EQ(Texto(-2.5), "-2,5");
  EXPECT_EQ(ANumero(QVariant()), 0);
  EXPECT_EQ(ANumero(QVariant::fromValue(nullptr)), 0);
  EXPECT_EQ(ANumero(QString("12,5")), 12);
}

// The texts of outside files and of data controls, one table: the value, the
// width for zero filling, and what each text gives.
TEST(Numeros, TextosDeArchivosYControles) {
  struct Caso {
    QVariant valor;
    qint16 ancho;
    const char *ceros, *punto;
  };
  const Caso casos[] = {
      {7, 2, "07", "7"},
      {123, 2, "123", "123"},                          // nothing is cut
      {QString("abc"), 4, "0000", "abc"},
      {QString("001900000000").toDouble(), 12, "001900000000", "1900000000"},
      {12.5, 6, "0012.5", "12.5"},
      {db::Null(), 2, "00", "0.00"},
      {QVariant(), 2, "00", "0.00"},
      {QString("   "), 2, "00", "0.00"},
      {QString("12,50"), 2, "12.5", "12.50"},
      {QString("012,67"), 2, "12.67", "012.67"},
      {0, 2, "00", "0"},
      {1e20, 4, "100000000000000000000", "1E+20"},     // never an exponent when filled
      {QString("inf"), 4, "0000", "inf"},              // no finite number is 0
      {QString("nan"), 2, "00", "nan"},
      {QString(" 12 "), 4, "0012", " 12 "},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(CompletarCeros(c.valor, c.ancho), c.ceros) << c.valor.toString().toStdString();
    EXPECT_EQ(NumeroConPunto(c.valor), c.punto) << c.valor.toString().toStdString();
  }
  const QList<QPair<double, QString>> datos = {
      {146.34, "146.34"}, {10, "10"}, {0.1 + 0.2, "0.3"}, {-2.5, "-2.5"},
      {1e20, "1e+20"}, {123456789012345.0, "123456789012345"}};
  for (const auto &[v, t] : datos) EXPECT_EQ(TextoDeDato(v), t) << v;
}

// A text that must be wholly one number (a control's contents, a formula's
// value): a decimal point or a decimal comma, blanks around it allowed,
// nothing else.
TEST(Numeros, LeerNumeroTomaElTextoEntero) {
  struct Caso {
    const char *texto;
    bool numero;
    double valor;
  } casos[] = {
      {"12.5", true, 12.5},   {"12,5", true, 12.5},   {"  -3,25 ", true, -3.25}, {"7", true, 7},
      {"1e2", true, 100},     {"12abc", false, 0},    {"1.234,5", false, 0},     {"1,234.5", false, 0},
      {"1,2,3", false, 0},    {"", false, 0},         {"   ", false, 0},         {"abc", false, 0},
  };
  for (const Caso &c : casos) {
    double v = -1;
    EXPECT_EQ(numeros::LeerNumero(QString::fromUtf8(c.texto), &v), c.numero) << c.texto;
    if (c.numero) {
      EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    }
  }
}

// Each kind of rounding, one table: cents and whole numbers of a report on
// the 15-digit value, the payment code's whole fields on the binary value,
// a currency column at four decimals.
TEST(Numeros, CadaRedondeoPorSuClase) {
  struct Caso {
    double valor, centavos, entero;
    long long cercano;
    double moneda;
  };
  const Caso casos[] = {
      {2.675, 2.68, 3, 3, 2.675},                       // 2.67499999... in binary
      {1.005, 1.01, 1, 1, 1.005},
      {-2.5, -2.5, -3, -3, -2.5},                       // halves away from zero
      {0.125, 0.13, 0, 0, 0.125},
      {2.4999999999999996, 2.5, 3, 2, 2.5},             // 15 digits against the binary value
      {-0.004, 0, 0, 0, -0.004},
      {999.995, 1000, 1000, 1000, 999.995},
      {1.23456789, 1.23, 1, 1, 1.2346},
      {0.1 + 0.2, 0.3, 0, 0, 0.3},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(RedondearACentavos(c.valor), c.centavos) << c.valor;
    EXPECT_EQ(RedondearAEntero(c.valor), c.entero) << c.valor;
    EXPECT_EQ(EnteroMasCercano(c.valor), c.cercano) << c.valor;
    EXPECT_EQ(RedondearMoneda(c.valor), c.moneda) << c.valor;
  }
  // Cents never come back as a negative zero ("-0,00").
  EXPECT_FALSE(std::signbit(RedondearACentavos(-0.004)));
}

// Every reader of a whole text keeps one rule for blanks, signs, separators
// and overflow: one table, the text against each reader.
TEST(Numeros, LosLectoresDeUnTextoEnteroSiguenUnaRegla) {
  constexpr double kNo = -12345;  // what a reader that says no leaves behind
  struct Caso {
    const char16_t *texto;
    double entero;         // LeerEntero into an int, kNo when refused
    double largo;          // LeerEntero into a qint64
    double punto;          // LeerNumeroPunto
    double comaOPunto;     // LeerNumero
  };
  const Caso casos[] = {
      {u"12", 12, 12, 12, 12},
      {u" \t-7 \r\n", -7, -7, -7, -7},                   // blanks around
      {u"\u00a012\u00a0", 12, 12, 12, 12},               // no-break spaces too
      {u"+007", 7, 7, 7, 7},
      {u"", kNo, kNo, kNo, kNo},
      {u"   ", kNo, kNo, kNo, kNo},
      {u"12abc", kNo, kNo, kNo, kNo},
      {u"1 2", kNo, kNo, kNo, kNo},
      {u"--1", kNo, kNo, kNo, kNo},
      {u"12.5", kNo, kNo, 12.5, 12.5},
      {u"12,5", kNo, kNo, kNo, 12.5},                       // a comma only where asked for
      {u"1,234", kNo, kNo, kNo, 1.234},                     // never a thousands separator
      {u"1.234,5", kNo, kNo, kNo, kNo},
      {u"1e3", kNo, kNo, 1000, 1000},
      {u".5", kNo, kNo, 0.5, 0.5},
      {u"\u0661\u0662", kNo, kNo, kNo, kNo},              // ASCII digits only
      {u"\uff11\uff12", kNo, kNo, kNo, kNo},
      {u"2147483647", 2147483647, 2147483647, 2147483647, 2147483647},
      {u"2147483648", kNo, 2147483648.0, 2147483648.0, 2147483648.0},  // overflow never wraps
      {u"-2147483649", kNo, -2147483649.0, -2147483649.0, -2147483649.0},
      {u"9223372036854775808", kNo, kNo, 9223372036854775808.0, 9223372036854775808.0},
      {u"1e999", kNo, kNo, kNo, kNo},                       // nor becomes infinite
      {u"inf", kNo, kNo, kNo, kNo},
      {u"-inf", kNo, kNo, kNo, kNo},
      {u"nan", kNo, kNo, kNo, kNo},
  };
  for (const Caso &c : casos) {
    const QString t = QString::fromUtf16(c.texto);
    int entero = int(kNo);
    qint64 largo = qint64(kNo);
    double punto = kNo, comaOPunto = kNo;
    EXPECT_EQ(LeerEntero(t, &entero), c.entero != kNo) << t.toStdString();
    EXPECT_EQ(entero, c.entero) << t.toStdString();
    EXPECT_EQ(EnteroOCero(t), c.entero == kNo ? 0 : c.entero) << t.toStdString();
    EXPECT_EQ(LeerEntero(t, &largo), c.largo != kNo) << t.toStdString();
    EXPECT_EQ(double(largo), c.largo) << t.toStdString();
    EXPECT_EQ(LeerNumeroPunto(t, &punto), c.punto != kNo) << t.toStdString();
    EXPECT_EQ(punto, c.punto) << t.toStdString();
    EXPECT_EQ(LeerNumero(t, &comaOPunto), c.comaOPunto != kNo) << t.toStdString();
    EXPECT_EQ(comaOPunto, c.comaOPunto) << t.toStdString();
  }
}
