// The progress interface without a window: a pass over rows as a recording
// implementation hears it, and the stand-in for a null progress.
#include "platform/progreso/Progreso.h"
#include "tests/support/ProgresoVisto.h"

#include <gtest/gtest.h>

namespace prueba {
namespace {

// A pass sets the bar's maximum one past its rows, moves one step per row
// and empties when told; a pass cut short empties from where it stopped.
TEST(Progreso, UnaPasadaVaDeUnoALasFilasYSeVacia) {
  struct Caso {
    long filas, hechas;
    const char *reportes;
  } casos[] = {
      {0, 0, "Total 1, Valor 0"},
      {3, 3, "Total 4, Valor 1..3, Valor 0"},
      {5, 2, "Total 6, Valor 1..2, Valor 0"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.reportes);
    ProgresoVisto visto;
    progreso::Pasada pasada(visto, c.filas);
    for (long i = 0; i < c.hechas; ++i) pasada.Avanzar();
    EXPECT_EQ(pasada.Hechas(), c.hechas);
    pasada.Vaciar();
    EXPECT_EQ(visto.Resumen(), c.reportes);
  }
}

// Rules code given no progress reports to one that tells nobody; given
// one, to that one.
TEST(Progreso, SinProgresoNadieSeEntera) {
  progreso::Progreso &nadie = progreso::O(nullptr);
  progreso::Pasada pasada(nadie, 2);
  pasada.Avanzar();
  nadie.Cantidad(2);
  nadie.Paso(0, true);
  EXPECT_EQ(&progreso::O(nullptr), &nadie);

  ProgresoVisto visto;
  EXPECT_EQ(&progreso::O(&visto), &visto);
  progreso::O(&visto).Paso(1, true);
  progreso::O(&visto).Paso(0, true);
  progreso::O(&visto).Paso(1, false);
  EXPECT_TRUE(visto.Listo(0));
  EXPECT_FALSE(visto.Listo(1));
  EXPECT_EQ(visto.Resumen(), "Paso 1 OK, Paso 0 OK, Paso 1 no");
}

}  // namespace
}  // namespace prueba
