#include "platform/valores/Periodo.h"

#include <QString>
#include <gtest/gtest.h>

using valores::Periodo;

// Reading a text: what is a period, what is not, and what a period reads
// back as (year, month, its text and its parts).
TEST(Periodo, LeeSoloElTextoDeUnPeriodo) {
  struct Caso {
    const char16_t *texto;
    int anio, mes;  // 0, 0: not a period
  };
  const Caso casos[] = {
      {u"2024/01", 2024, 1},
      {u"2024/12", 2024, 12},
      {u"1999/10", 1999, 10},
      {u"0000/01", 0, 1},
      {u"9999/12", 9999, 12},
      {u"2024/13", 0, 0},
      {u"2024/00", 0, 0},
      {u"2024-01", 0, 0},
      {u"24/01", 0, 0},
      {u"2024/1", 0, 0},
      {u" 2024/01", 0, 0},
      {u"2024/01 ", 0, 0},
      {u"2024/01\n", 0, 0},
      {u"2024/01-1", 0, 0},
      {u"", 0, 0},
      {u"2O24/01", 0, 0},            // a letter O
      {u"\u0662\u0660\u0662\u0664/01", 0, 0},  // digits of another script
      {u"２０２４/01", 0, 0},        // full-width digits
      {u"2024/\u0661\u0662", 0, 0},
  };
  for (const Caso &c : casos) {
    const QString texto = QString::fromUtf16(c.texto);
    const std::optional<Periodo> p = Periodo::Leer(texto);
    if (c.mes == 0) {
      EXPECT_FALSE(p.has_value()) << texto.toStdString();
      continue;
    }
    ASSERT_TRUE(p.has_value()) << texto.toStdString();
    EXPECT_EQ(p->Anio(), c.anio) << texto.toStdString();
    EXPECT_EQ(p->Mes(), c.mes) << texto.toStdString();
    EXPECT_EQ(p->Texto(), texto);  // the round trip keeps the stored text
    EXPECT_EQ(p->TextoAnio(), texto.left(4));
    EXPECT_EQ(p->TextoMes(), texto.right(2));
    EXPECT_EQ(Periodo::De(c.anio, c.mes), p);
  }
  EXPECT_FALSE(Periodo::De(2024, 0).has_value());
  EXPECT_FALSE(Periodo::De(2024, 13).has_value());
  EXPECT_FALSE(Periodo::De(-1, 1).has_value());
  EXPECT_FALSE(Periodo::De(10000, 1).has_value());
  EXPECT_EQ(Periodo::De(7, 3)->Texto(), "0007/03");
  EXPECT_EQ(Periodo("2005/07"), Periodo::De(2005, 7));
}

// The month after and before, across a year and at the ends of the range.
TEST(Periodo, SiguienteYAnterior) {
  struct Caso {
    Periodo periodo;
    const char *siguiente;  // "": none
    const char *anterior;
  };
  const Caso casos[] = {
      {"2024/05", "2024/06", "2024/04"},
      {"2024/12", "2025/01", "2024/11"},
      {"2025/01", "2025/02", "2024/12"},
      {"1999/12", "2000/01", "1999/11"},
      {"9999/12", "", "9999/11"},
      {"0000/01", "0000/02", ""},
  };
  auto texto = [](const std::optional<Periodo> &p) { return p ? p->Texto() : QString(); };
  for (const Caso &c : casos) {
    EXPECT_EQ(texto(c.periodo.Siguiente()), c.siguiente) << c.periodo.Texto().toStdString();
    EXPECT_EQ(texto(c.periodo.Anterior()), c.anterior) << c.periodo.Texto().toStdString();
    if (const auto s = c.periodo.Siguiente()) {
      EXPECT_EQ(s->Anterior(), c.periodo);
    }
  }
}

// Two periods compare as year and month, in the order of their texts; a
// stored text compares with a period as a whole text, so a period with a
// sequence after it sorts after its month and before the next one.
TEST(Periodo, ComparaPeriodosYTextos) {
  const Periodo a("2024/05");
  EXPECT_TRUE(a == Periodo("2024/05"));
  EXPECT_TRUE(a < Periodo("2024/06"));
  EXPECT_TRUE(a < Periodo("2025/01"));
  EXPECT_TRUE(Periodo("2023/12") < a);
  EXPECT_TRUE(a > Periodo("2024/04"));
  EXPECT_TRUE(a != Periodo("2025/05"));

  struct Caso {
    const char *texto;
    int signo;  // of the text against 2024/05
  };
  const Caso casos[] = {
      {"2024/05", 0},   {"2024/04", -1}, {"2024/06", 1},   {"2023/12", -1}, {"2025/01", 1},
      {"2024/05-1", 1}, {"2024/0", -1},  {"", -1},         {"2024/05 ", 1}, {" 2024/05", -1},
      {"2024-05", -1},  {"2024/5", 1},   {"9999/99-1", 1}, {"2024/04-9", -1},
  };
  for (const Caso &c : casos) {
    const int r = a.CompararTexto(QString(c.texto));
    EXPECT_EQ((r > 0) - (r < 0), c.signo) << c.texto;
    // The same order as comparing the two texts.
    EXPECT_EQ((r > 0) - (r < 0), QString::compare(QString(c.texto), a.Texto()) > 0   ? 1
                                  : QString::compare(QString(c.texto), a.Texto()) < 0 ? -1
                                                                                      : 0)
        << c.texto;
  }
}
