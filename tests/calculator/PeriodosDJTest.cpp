#include "calculator/PeriodosDJ.h"

#include <QString>
#include <gtest/gtest.h>

// The table's row kinds at their ends: open ends, excluded ends, single
// periods, and a period with a suffix, which sorts after its month.
TEST(PeriodosDJ, LasFilasEnSusBordes) {
  using periodosdj::VentanaDJ;
  struct Caso {
    VentanaDJ ventana;
    const char *periodo;
    bool dentro;
  };
  const Caso casos[] = {
      // Both ends excluded: after 2010/04, before 2011/03.
      {VentanaDJ::NominaRemExtraordinaria, "2010/04", false},
      {VentanaDJ::NominaRemExtraordinaria, "2010/04-1", true},
      {VentanaDJ::NominaRemExtraordinaria, "2010/05", true},
      {VentanaDJ::NominaRemExtraordinaria, "2011/02", true},
      {VentanaDJ::NominaRemExtraordinaria, "2011/03", false},
      // Open start, then single periods that take no suffix.
      {VentanaDJ::NominaDecreto, "", true},
      {VentanaDJ::NominaDecreto, "2004/02", true},
      {VentanaDJ::NominaDecreto, "2004/03", false},
      {VentanaDJ::NominaDecreto, "2005/07", true},
      {VentanaDJ::NominaDecreto, "2006/10", true},
      {VentanaDJ::NominaDecreto, "2006/07-1", false},
      {VentanaDJ::NominaDecreto, "2006/11", false},
      // Open end.
      {VentanaDJ::AumentoCalculado, "2013/06", false},
      {VentanaDJ::AumentoCalculado, "2013/07", true},
      {VentanaDJ::AumentoCalculado, "9999/12", true},
      // Upper end excluded.
      {VentanaDJ::DecretoCalculado, "2006/12", true},
      {VentanaDJ::DecretoCalculado, "2007/01", false},
      // Both ends included.
      {VentanaDJ::AcuerdoNomina, "2020/02", false},
      {VentanaDJ::AcuerdoNomina, "2020/03", true},
      {VentanaDJ::AcuerdoNomina, "2021/07", true},
      {VentanaDJ::AcuerdoNomina, "2021/07-1", false},
      // The voucher total's special contribution: one period.
      {VentanaDJ::AporteEspecialEnBoleta, "2005/07", true},
      {VentanaDJ::AporteEspecialEnBoleta, "2005/06", false},
      {VentanaDJ::AporteEspecialEnBoleta, "2005/08", false},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(periodosdj::En(c.ventana, QString(c.periodo)), c.dentro)
        << int(c.ventana) << " " << c.periodo;
}
