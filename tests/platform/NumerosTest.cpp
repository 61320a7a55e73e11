#include "core/Numeros.h"
#include "tests/support/ComaDecimal.h"

#include <gtest/gtest.h>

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
