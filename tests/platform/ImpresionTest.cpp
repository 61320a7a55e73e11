// What a failed check on Qt values prints: the texts, dates and variants
// themselves (tests/support/Impresion.h), never their bytes.
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(Impresion, LosValoresDeQtSeImprimenComoTexto) {
  struct Caso {
    const char *nombre;
    std::string impreso, esperado;
  };
  // Each row prints its value while the table is built, so the loop below compares finished texts.
  // An impossible date such as 30 February prints the same as a null date.
  const Caso casos[] = {
      {"texto", testing::PrintToString(QString("Peña")), "\"Peña\""},
      {"texto vacío", testing::PrintToString(QString()), "\"\""},
      {"lista", testing::PrintToString(QStringList{"a", "b c"}), "{\"a\", \"b c\"}"},
      {"lista vacía", testing::PrintToString(QStringList{}), "{}"},
      {"fecha", testing::PrintToString(QDate(2019, 3, 1)), "01/03/2019"},
      {"sin fecha", testing::PrintToString(QDate()), "(sin fecha)"},
      {"fecha no válida", testing::PrintToString(QDate(2019, 2, 30)), "(sin fecha)"},
      {"variante de texto", testing::PrintToString(QVariant(QString("x"))), "QVariant(QString, \"x\")"},
      {"variante de número", testing::PrintToString(QVariant(12.5)), "QVariant(double, \"12.5\")"},
      {"variante de fecha", testing::PrintToString(QVariant(QDate(2020, 12, 31))), "QVariant(QDate, 31/12/2020)"},
      {"variante de lista", testing::PrintToString(QVariant(QStringList{"a"})), "QVariant(QStringList, {\"a\"})"},
      {"variante nula", testing::PrintToString(QVariant(QMetaType::fromType<int>())), "QVariant(int, null)"},
      {"variante vacía", testing::PrintToString(QVariant()), "QVariant()"},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so every row is checked even after one fails, and the row's
  // name in the message tells which one.
  for (const Caso &c : casos) EXPECT_EQ(c.impreso, c.esperado) << c.nombre;
}

// The message of a failed comparison names both values as text.
TEST(Impresion, UnaComparacionFallidaMuestraLosTextos) {
  const QStringList tenia{"uno", "dos"}, esperaba{"uno", "tres"};
  // EXPECT_NONFATAL_FAILURE passes only if the inner check fails exactly once, without stopping
  // the test, and its message contains the given text, here the second list.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(tenia, esperaba), "{\"uno\", \"tres\"}");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("Peña"), QString("Pena")), "\"Peña\"");
  // A variant shows its type name and its value in quotes, so QVariant(2) reads as int, "2".
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QVariant(1), QVariant(2)), "QVariant(int, \"2\")");
  // Dates print day first: 1 April 2019 becomes 01/04/2019.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QDate(2019, 3, 1), QDate(2019, 4, 1)), "01/04/2019");
}

}  // namespace
