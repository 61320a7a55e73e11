// The contribution rules' period windows compare any stored text whole with
// a period: the same answers as the plain order of the texts, for texts
// that are periods and for texts that are not.

#include "calculator/CalcularAportes.h"
#include "calculator/Periodos.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// Stored texts around the bounds below: periods, a declaration key with its
// sequence, cut and padded texts, letters, a non-ASCII text and nothing.
const QStringList kTextos = {
    "2014/06", "2014/07", "2014/05", "2014/06-1", "2014/0",  "2014/6",  "2014/06 ", " 2014/06",
    "2014-06", "2014/13", "2014/00", "2014",      "20",      "",        "A",       "9999/12",
    "9999/13", "9999/5",  "9999/99", "9999/99-1", "0000/01", "1994/07", "2014/06\u00e1", "\u00e12014/06",
};

int Orden(const QString &a, const QString &b) {
  const int c = QStringView(a).compare(QStringView(b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TEST(PeriodosDeLasReglas, CadaVentanaOrdenaElTextoEnteroComoElTextoDelPeriodo) {
  const periodos::Periodo bordes[] = {"2014/06", "1994/07", "9999/12", "0000/01"};
  for (const periodos::Periodo &b : bordes) {
    const QString borde = b.Texto();
    for (const QString &t : kTextos) {
      SCOPED_TRACE(QString(t + " / " + borde).toStdString());
      const int orden = Orden(t, borde);
      EXPECT_EQ(periodos::Igual(t, b), orden == 0);
      EXPECT_EQ(periodos::Desde(t, b), orden >= 0);
      EXPECT_EQ(periodos::Hasta(t, b), orden <= 0);
      EXPECT_EQ(periodos::Antes(t, b), orden < 0);
    }
  }
}

TEST(PeriodosDeLasReglas, UnTramoTieneUnPeriodoOAmbosBordesOUnoAbierto) {
  static constexpr periodos::Tramo uno{"2014/06"};
  static constexpr periodos::Tramo rango{"2014/06", "2014/08"};
  static constexpr periodos::Tramo abierto{"2014/06", ""};
  for (const QString &t : kTextos) {
    SCOPED_TRACE(t.toStdString());
    EXPECT_EQ(uno.Contiene(t), t == "2014/06");
    EXPECT_EQ(rango.Contiene(t), Orden(t, "2014/06") >= 0 && Orden(t, "2014/08") <= 0);
    EXPECT_EQ(abierto.Contiene(t), Orden(t, "2014/06") >= 0);
  }
  // A range holds what sorts between its bounds, also texts that are no
  // periods; an open one every text after its start.
  EXPECT_TRUE(rango.Contiene(u"2014/07-3"));
  EXPECT_TRUE(abierto.Contiene(u"A"));
  EXPECT_FALSE(rango.Contiene(u"2014/08-1"));
}

// The last fund window ends at "9999/99", which is no period: it still
// holds the texts that sort up to it and not those after it.
TEST(PeriodosDeLasReglas, LaUltimaVentanaDelFondoLlegaHastaElTextoNueveNueve) {
  struct Caso {
    const char *periodo;
    bool enVentana;
  } const casos[] = {{"2009/01", true}, {"9999/12", true},   {"9999/13", true}, {"9999/5", true},
                     {"9999/99", true}, {"9999/99-1", false}, {"A", false},      {"9999/:", false}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.periodo);
    CalcularAportes calc;  // a new calculator holds no fund rates
    calc.I_Periodo = c.periodo;
    calc.I_Actividad = "49";
    calc.I_CodOS = "104356";
    calc.I_RemuImponible = 5000;
    calc.Calcular();
    EXPECT_EQ(calc.P_ANSAL_APO, c.enVentana ? 0.85 : 0);
  }
}

}  // namespace
