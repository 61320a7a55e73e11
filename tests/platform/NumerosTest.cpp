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
  EXPECT_EQ(RedondearPar(2.5, 0), 2);
  EXPECT_EQ(Redondear(0.125, 2), 0.13);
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
  EXPECT_EQ(Redondear(2.675, 2), 2.68);
  EXPECT_EQ(Redondear(-2.5, 0), -3);
  EXPECT_EQ(RedondearPar(2.5, 0), 2);
  EXPECT_EQ(RedondearPar(3.5, 0), 4);
  EXPECT_EQ(RedondearPar(2.345, 2), 2.34);
  EXPECT_EQ(RedondearPar(2.346, 2), 2.35);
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
