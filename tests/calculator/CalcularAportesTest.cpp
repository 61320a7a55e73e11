// The contribution calculator: rates by period and flag, every amount to the
// last bit, the values it keeps from one employee to the next, and the
// extraordinary amounts by period.
//
// Expected amounts are written as the calculator's own products, in the same
// order, so that EXPECT_EQ pins the exact double.
#include "calculator/CalcularAportes.h"

#include <gtest/gtest.h>

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

constexpr const char *kPropia = "104356";

// ---------------------------------------------------------------------------
// Rates

struct CasoTasas {
  const char *periodo;
  double remu = 0;
  bool korvel = false;
  bool incapacitado = false;
  // Expected rates.
  double apos, cos, ansal;
  double art55, art58, art57;
  double p1273 = 0.081;
};

void PrintTo(const CasoTasas &c, std::ostream *os) {
  *os << c.periodo << " R " << c.remu << (c.korvel ? " especial" : "")
      << (c.incapacitado ? " incapacitado" : "");
}

class Tasas : public ::testing::TestWithParam<CasoTasas> {};

TEST_P(Tasas, PorPeriodoYMarcas) {
  const CasoTasas &c = GetParam();
  CalcularAportes calc;
  calc.I_Periodo = QString::fromLatin1(c.periodo);
  calc.I_RemuImponible = c.remu;
  calc.I_Korvel = c.korvel;
  calc.I_incapacitado = c.incapacitado;
  calc.Calcular();
  EXPECT_EQ(calc.P_APOS, c.apos);
  EXPECT_EQ(calc.P_COS, c.cos);
  EXPECT_EQ(calc.P_ANSAL_APO, c.ansal);
  EXPECT_EQ(calc.P_ART55, c.art55);
  EXPECT_EQ(calc.P_ART58, c.art58);
  EXPECT_EQ(calc.P_ART57, c.art57);
  EXPECT_EQ(calc.P_1273, c.p1273);
  EXPECT_EQ(calc.P_ADHERENTES, 0.015);
}

// Fund groups: first window, then "low" (R up to the threshold) and "high".
#define PRIMERA 0.027, 0.045, 0.1
#define BAJA 0.027, 0.054, 0.9
#define ALTA 0.0255, 0.051, 0.85

INSTANTIATE_TEST_SUITE_P(
    Ventanas, Tasas,
    ::testing::Values(
        // Fund windows and thresholds (strictly above the threshold is "high").
        CasoTasas{"1994/07", 5000, false, false, PRIMERA, 0.003, 0.015, 0.025},
        CasoTasas{"2002/03", 5000, false, false, PRIMERA, 0.003, 0.015, 0.025},
        CasoTasas{"2002/04", 1000, false, false, BAJA, 0.003, 0.015, 0.025},
        CasoTasas{"2002/04", 1000.01, false, false, ALTA, 0.003, 0.015, 0.025},
        CasoTasas{"2008/12", 2000, false, false, ALTA, 0.01, 0.015, 0.025},
        CasoTasas{"2009/01", 2000, false, false, BAJA, 0.01, 0.015, 0.025},
        CasoTasas{"2009/01", 2400, false, false, BAJA, 0.01, 0.015, 0.025},
        CasoTasas{"2009/01", 2400.5, false, false, ALTA, 0.01, 0.015, 0.025},
        CasoTasas{"9999/99", 1, false, false, BAJA, 0.02, 0.035, 0.03},
        // Art. 55 windows.
        CasoTasas{"2008/04", 0, false, false, BAJA, 0.003, 0.015, 0.025},
        CasoTasas{"2008/05", 0, false, false, BAJA, 0.01, 0.015, 0.025},
        CasoTasas{"2014/06", 0, false, false, BAJA, 0.01, 0.035, 0.025},
        CasoTasas{"2014/07", 0, false, false, BAJA, 0.02, 0.035, 0.025},
        // A longer text is compared whole: it falls between two windows and
        // keeps the base rate for Art. 55.
        CasoTasas{"2014/06-1", 0, false, false, BAJA, 0.003, 0.035, 0.025},
        // Art. 58 windows.
        CasoTasas{"2012/07", 0, false, false, BAJA, 0.01, 0.015, 0.025},
        CasoTasas{"2012/08", 0, false, false, BAJA, 0.01, 0.025, 0.025},
        CasoTasas{"2013/06", 0, false, false, BAJA, 0.01, 0.025, 0.025},
        CasoTasas{"2013/06-1", 0, false, false, BAJA, 0.01, 0.015, 0.025},
        CasoTasas{"2013/07", 0, false, false, BAJA, 0.01, 0.035, 0.025},
        // Art. 57.
        CasoTasas{"2015/06", 0, false, false, BAJA, 0.02, 0.035, 0.025},
        CasoTasas{"2015/06-1", 0, false, false, BAJA, 0.02, 0.035, 0.025},
        CasoTasas{"2015/07", 0, false, false, BAJA, 0.02, 0.035, 0.03},
        // The special employer's rows: Art. 58 at 0.015 whatever the period.
        CasoTasas{"2014/01", 0, true, false, BAJA, 0.01, 0.015, 0.025},
        CasoTasas{"2025/06", 0, true, false, BAJA, 0.02, 0.015, 0.03},
        // Disabled employee: no employer's fund rate, 0.027 on the decree sum.
        CasoTasas{"2005/07", 0, false, true, 0.027, 0, 0.9, 0.003, 0.015, 0.025, 0.027},
        CasoTasas{"2000/01", 0, false, true, 0.027, 0, 0.1, 0.003, 0.015, 0.025, 0.027}));

#undef PRIMERA
#undef BAJA
#undef ALTA

// ---------------------------------------------------------------------------
// Amounts of one employee on a fresh calculator

struct Entradas {
  const char *periodo = "2014/01";
  const char *actividad = "49";
  const char *codOS = kPropia;
  quint8 condicion = 1;
  QVariant monotributo = QVariant();  // Empty
  bool sindicato = true;
  bool korvel = false;
  bool incapacitado = false;
  qint16 adherentes = 0;
  double remu = 0;
  double remuZur = 0;
  double decreto = 0;
  double adicional = 0;
  double aumento = 0;
};

struct Salidas {
  double imp57 = 0;
  double aumento = 0;
  double imp58 = 0;
  double imp55 = 0;
  double imp1273 = 0;
  double apos = 0;
  double cos = 0;
  bool sinFondo = false;  // O_ImpAdicOS holds the integer 0
  double adicOS = 0;      // otherwise this double
  double adicional = 0;
  const char *codOS = kPropia;
};

struct CasoImportes {
  const char *nombre;
  Entradas e;
  Salidas s;
};

void Cargar(CalcularAportes &calc, const Entradas &e) {
  calc.I_Actividad = QString::fromLatin1(e.actividad);
  calc.I_Adherentes = e.adherentes;
  calc.I_CodOS = QString::fromLatin1(e.codOS);
  calc.I_incapacitado = e.incapacitado;
  calc.I_Monotributo = e.monotributo;
  calc.I_Sindicato = e.sindicato;
  calc.I_Korvel = e.korvel;
  calc.I_Periodo = QString::fromLatin1(e.periodo);
  calc.I_Condicion = e.condicion;
  calc.I_RemuImponible = e.remu;
  calc.I_RemuImponibleZUR = e.remuZur;
  calc.IO_Decreto = e.decreto;
  calc.IO_ImpAdicional = e.adicional;
  calc.IO_Aumento = e.aumento;
}

void Comprobar(const CalcularAportes &calc, const Salidas &s, double decreto) {
  EXPECT_EQ(calc.O_Imp57, s.imp57);
  EXPECT_EQ(calc.IO_Aumento, s.aumento);
  EXPECT_EQ(calc.O_Imp58, s.imp58);
  EXPECT_EQ(calc.O_Imp55, s.imp55);
  EXPECT_EQ(calc.O_Imp1273, s.imp1273);
  EXPECT_EQ(calc.O_ImpApOS, s.apos);
  EXPECT_EQ(calc.O_ImpCOS, s.cos);
  if (s.sinFondo) {
    EXPECT_EQ(calc.O_ImpAdicOS.typeId(), QMetaType::Short);
    EXPECT_EQ(calc.O_ImpAdicOS.value<qint16>(), 0);
  } else {
    EXPECT_EQ(calc.O_ImpAdicOS.typeId(), QMetaType::Double);
    EXPECT_EQ(calc.O_ImpAdicOS.toDouble(), s.adicOS);
  }
  EXPECT_EQ(calc.IO_ImpAdicional, s.adicional);
  EXPECT_EQ(calc.I_CodOS, QString::fromLatin1(s.codOS));
  EXPECT_EQ(calc.IO_Decreto, decreto);
}

void PrintTo(const CasoImportes &c, std::ostream *os) { *os << c.nombre; }

class Importes : public ::testing::TestWithParam<CasoImportes> {};

TEST_P(Importes, UnEmpleado) {
  const CasoImportes &c = GetParam();
  CalcularAportes calc;
  Cargar(calc, c.e);
  calc.Calcular();
  Comprobar(calc, c.s, c.e.decreto);
}

std::string NombreCaso(const ::testing::TestParamInfo<CasoImportes> &info) {
  return info.param.nombre;
}

const QVariant kNull = QVariant::fromValue(nullptr);

// Left-to-right products of the employee's fund contribution.
constexpr double ApOS(double a, double r, double adh, double ansal, double apos) {
  return (a * r * adh * ansal) + (apos * r);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Importes,
    ::testing::Values(
        // The worked example: two adherents, R 1000, 2009/07 (0.9 group).
        CasoImportes{"Adherentes2009",
                     {.periodo = "2009/07", .adherentes = 2, .remu = 1000},
                     {.apos = 54, .cos = 54}},
        // Three adherents at 2002/04, R 1234.56 (0.85 group): summing the
        // products in another order gives 78.7032, a different double.
        CasoImportes{"AdherentesIzquierdaADerecha",
                     {.periodo = "2002/04", .adherentes = 3, .remu = 1234.56, .adicional = 10},
                     {.apos = 78.70319999999998,
                      .cos = 0.051 * 1234.56,
                      .adicOS = 10 * 0.85,
                      .adicional = 10}},
        // A member with activity 49 in 2014/01: dues, Art. 58 and 55 from B,
        // fund amounts from R, the additional contribution's fund share.
        CasoImportes{"Socio49",
                     {.adherentes = 1, .remu = 12345.67, .remuZur = 20000.5, .adicional = 321.09},
                     {.imp57 = 20000.5 * 0.025,
                      .imp58 = 0.035 * 20000.5,
                      .imp55 = 0.01 * 20000.5,
                      .apos = ApOS(1, 12345.67, 0.015, 0.85, 0.0255),
                      .cos = 0.051 * 12345.67,
                      .adicOS = 321.09 * 0.85,
                      .adicional = 321.09}},
        CasoImportes{"Socio127",
                     {.periodo = "2016/03", .actividad = "127", .remu = 2000, .remuZur = 15000},
                     {.imp57 = 15000 * 0.03,
                      .imp58 = 0.035 * 15000,
                      .imp55 = 0.02 * 15000,
                      .apos = ApOS(0, 2000, 0.015, 0.9, 0.027),
                      .cos = 0.054 * 2000}},
        // The special employer's row: Art. 58 at 0.015 instead of 0.035.
        CasoImportes{"Korvel",
                     {.korvel = true, .remu = 3000, .remuZur = 7777.77},
                     {.imp57 = 7777.77 * 0.025,
                      .imp58 = 0.015 * 7777.77,
                      .imp55 = 0.01 * 7777.77,
                      .apos = ApOS(0, 3000, 0.015, 0.85, 0.0255),
                      .cos = 0.051 * 3000}},
        // Activities 26 and 47: dues and fund, no Art. 58 or 55.
        CasoImportes{"Actividad26",
                     {.actividad = "26", .remu = 3000, .remuZur = 4000},
                     {.imp57 = 4000 * 0.025,
                      .apos = ApOS(0, 3000, 0.015, 0.85, 0.0255),
                      .cos = 0.051 * 3000}},
        CasoImportes{"Actividad47NoSocio",
                     {.actividad = "47", .sindicato = false, .remu = 3000, .remuZur = 4000},
                     {.aumento = 4000 * 0.01,
                      .apos = ApOS(0, 3000, 0.015, 0.85, 0.0255),
                      .cos = 0.051 * 3000}},
        // Other activities (also "049": compared as exact text) get nothing
        // and lose the additional contribution.
        CasoImportes{"Actividad50",
                     {.actividad = "50", .adherentes = 2, .remu = 3000, .remuZur = 4000,
                      .decreto = 100, .adicional = 50, .aumento = 7},
                     {.sinFondo = true}},
        CasoImportes{"Actividad049",
                     {.actividad = "049", .remu = 3000, .remuZur = 4000, .adicional = 50},
                     {.sinFondo = true}},
        // Solidarity contribution of a non-member by period (B 1000).
        CasoImportes{"Solidario201306",
                     {.periodo = "2013/06", .actividad = "26", .sindicato = false, .remuZur = 1000, .aumento = 9},
                     {.apos = 0, .cos = 0}},
        CasoImportes{"Solidario201307",
                     {.periodo = "2013/07", .actividad = "26", .sindicato = false, .remuZur = 1000},
                     {.aumento = 10}},
        CasoImportes{"Solidario201406",
                     {.periodo = "2014/06", .actividad = "26", .sindicato = false, .remuZur = 1000},
                     {.aumento = 10}},
        CasoImportes{"Solidario201406Guion",
                     {.periodo = "2014/06-1", .actividad = "26", .sindicato = false, .remuZur = 1000, .aumento = 9},
                     {.aumento = 0}},
        CasoImportes{"Solidario201407",
                     {.periodo = "2014/07", .actividad = "26", .sindicato = false, .remuZur = 1000},
                     {.aumento = 20}},
        CasoImportes{"Solidario201612",
                     {.periodo = "2016/12", .actividad = "26", .sindicato = false, .remuZur = 1000},
                     {.aumento = 20}},
        CasoImportes{"Solidario201701",
                     {.periodo = "2017/01", .actividad = "26", .sindicato = false, .remuZur = 1000},
                     {.aumento = 30}},
        CasoImportes{"Solidario202504",
                     {.periodo = "2025/04", .actividad = "26", .sindicato = false, .remuZur = 1000},
                     {.aumento = 30}},
        CasoImportes{"Solidario202505",
                     {.periodo = "2025/05", .actividad = "26", .sindicato = false, .remuZur = 1234.5},
                     {.aumento = 1234.5 * 0.025}},
        // A member before 2013/07 keeps the value given; from 2013/07 it is 0.
        CasoImportes{"SocioAumentoPasa",
                     {.periodo = "2013/06", .remuZur = 1000, .aumento = 12.5},
                     {.imp57 = 1000 * 0.025, .aumento = 12.5, .imp58 = 0.025 * 1000,
                      .imp55 = 0.01 * 1000}},
        CasoImportes{"SocioAumentoCero",
                     {.periodo = "2013/07", .remuZur = 1000, .aumento = 12.5},
                     {.imp57 = 1000 * 0.025, .aumento = 0, .imp58 = 0.035 * 1000,
                      .imp55 = 0.01 * 1000}},
        // Agreement window 2020/04 to 2021/07 with a decree sum: from D.
        CasoImportes{"AcuerdoSocio",
                     {.periodo = "2020/04", .remuZur = 1000, .decreto = 500, .aumento = 4},
                     {.imp57 = 0.03 * 500, .aumento = 0, .imp58 = 0.035 * 1000,
                      .imp55 = 0.02 * 1000}},
        CasoImportes{"AcuerdoNoSocio",
                     {.periodo = "2020/04", .actividad = "47", .sindicato = false,
                      .remuZur = 1000, .decreto = 500},
                     {.aumento = 500 * 0.03}},
        CasoImportes{"AcuerdoUltimoMes",
                     {.periodo = "2021/07", .actividad = "26", .remuZur = 1000,
                      .decreto = 333.33},
                     {.imp57 = 0.03 * 333.33}},
        // Outside the window, or with no decree sum: from B.
        CasoImportes{"AcuerdoSinDecreto",
                     {.periodo = "2020/04", .actividad = "26", .remuZur = 1000},
                     {.imp57 = 1000 * 0.03}},
        CasoImportes{"AcuerdoAntes",
                     {.periodo = "2020/03", .actividad = "26", .sindicato = false,
                      .remuZur = 1000, .decreto = 500},
                     {.aumento = 1000 * 0.03}},
        CasoImportes{"AcuerdoDespues",
                     {.periodo = "2021/08", .actividad = "26", .remuZur = 1000, .decreto = 500},
                     {.imp57 = 1000 * 0.03}},
        // Decree sum: fund contribution on it before 2006/01 only.
        CasoImportes{"Decreto200507",
                     {.periodo = "2005/07", .actividad = "26", .remu = 800, .remuZur = 800,
                      .decreto = 123.45},
                     {.imp57 = 800 * 0.025,
                      .imp1273 = 123.45 * 0.081,
                      .apos = ApOS(0, 800, 0.015, 0.9, 0.027),
                      .cos = 0.054 * 800}},
        CasoImportes{"Decreto200601",
                     {.periodo = "2006/01", .actividad = "26", .remu = 800, .remuZur = 800,
                      .decreto = 123.45},
                     {.imp57 = 800 * 0.025,
                      .apos = ApOS(0, 800, 0.015, 0.9, 0.027),
                      .cos = 0.054 * 800}},
        // Disabled: no employer's contribution, 0.027 on the decree sum, the
        // employee's share unchanged.
        CasoImportes{"Incapacitado",
                     {.periodo = "2005/07", .actividad = "26", .incapacitado = true,
                      .adherentes = 1, .remu = 800, .remuZur = 800, .decreto = 123.45},
                     {.imp57 = 800 * 0.025,
                      .imp1273 = 123.45 * 0.027,
                      .apos = ApOS(1, 800, 0.015, 0.9, 0.027),
                      .cos = 0}},
        // Condition 2: the fund gets nothing and the code becomes "000000";
        // the union amounts are computed as usual.
        CasoImportes{"Condicion2",
                     {.condicion = 2, .remu = 5000, .remuZur = 5000, .adicional = 40},
                     {.imp57 = 5000 * 0.025,
                      .imp58 = 0.035 * 5000,
                      .imp55 = 0.01 * 5000,
                      .sinFondo = true,
                      .codOS = "000000"}},
        CasoImportes{"Condicion2OtroFondo",
                     {.codOS = "112103", .condicion = 2, .remuZur = 100},
                     {.imp57 = 100 * 0.025, .imp58 = 0.035 * 100, .imp55 = 0.01 * 100,
                      .sinFondo = true, .codOS = "000000"}},
        // Another fund code with condition 1: no fund amounts, code unchanged.
        CasoImportes{"OtroFondo",
                     {.codOS = "000000", .remu = 5000, .remuZur = 5000, .adicional = 40},
                     {.imp57 = 5000 * 0.025,
                      .imp58 = 0.035 * 5000,
                      .imp55 = 0.01 * 5000,
                      .sinFondo = true,
                      .codOS = "000000"}},
        // The self-employed mark: Null, Empty, False and 0 are not set.
        CasoImportes{"MonotributoNull",
                     {.monotributo = kNull, .remu = 5000, .adicional = 40},
                     {.apos = ApOS(0, 5000, 0.015, 0.85, 0.0255), .cos = 0.051 * 5000,
                      .adicOS = 40 * 0.85, .adicional = 40}},
        CasoImportes{"MonotributoVacio",
                     {.monotributo = QVariant(), .remu = 5000},
                     {.apos = ApOS(0, 5000, 0.015, 0.85, 0.0255), .cos = 0.051 * 5000}},
        CasoImportes{"MonotributoFalso",
                     {.monotributo = QVariant(false), .remu = 5000},
                     {.apos = ApOS(0, 5000, 0.015, 0.85, 0.0255), .cos = 0.051 * 5000}},
        CasoImportes{"MonotributoCero",
                     {.monotributo = QVariant(0), .remu = 5000},
                     {.apos = ApOS(0, 5000, 0.015, 0.85, 0.0255), .cos = 0.051 * 5000}},
        CasoImportes{"MonotributoUno",
                     {.monotributo = QVariant(1), .remu = 5000, .adicional = 40},
                     {.sinFondo = true}},
        CasoImportes{"MonotributoVerdadero",
                     {.monotributo = QVariant(true), .remu = 5000, .adicional = 40},
                     {.sinFondo = true}},
        CasoImportes{"MonotributoMenosUno",
                     {.monotributo = QVariant::fromValue<qint16>(-1), .remu = 5000},
                     {.sinFondo = true}}),
    NombreCaso);

// ---------------------------------------------------------------------------
// State from one employee to the next

TEST(EstadoEntreEmpleados, LasEntradasNoEscritasConservanElValorAnterior) {
  CalcularAportes calc;
  // First employee: condition 2 on the special employer's row.
  Cargar(calc, {.periodo = "2014/01", .condicion = 2, .korvel = true, .remu = 3000,
                .remuZur = 1000, .adicional = 40});
  calc.Calcular();
  EXPECT_EQ(calc.I_CodOS, QStringLiteral("000000"));
  EXPECT_EQ(calc.IO_ImpAdicional, 0);

  // Second employee: the caller writes only condition, bases and the
  // additional contribution. The code "000000" and the special employer's
  // mark stay, so the fund gets nothing and Art. 58 is still at 0.015.
  calc.I_Condicion = 1;
  calc.I_RemuImponible = 3000;
  calc.I_RemuImponibleZUR = 2000;
  calc.IO_ImpAdicional = 40;
  calc.Calcular();
  EXPECT_EQ(calc.I_CodOS, QStringLiteral("000000"));
  EXPECT_EQ(calc.O_Imp58, 0.015 * 2000);
  EXPECT_EQ(calc.O_ImpApOS, 0);
  EXPECT_EQ(calc.O_ImpAdicOS.typeId(), QMetaType::Short);
  EXPECT_EQ(calc.IO_ImpAdicional, 0);

  // Third: a non-member in 2014/01 gets B x 0.01; the fourth, a member
  // before 2013/07, passes that value through because nobody wrote it.
  calc.I_CodOS = QString::fromLatin1(kPropia);
  calc.I_Korvel = false;
  calc.I_Sindicato = false;
  calc.Calcular();
  EXPECT_EQ(calc.IO_Aumento, 2000 * 0.01);
  EXPECT_EQ(calc.O_Imp58, 0.035 * 2000);
  calc.I_Sindicato = true;
  calc.I_Periodo = QStringLiteral("2013/06");
  calc.Calcular();
  EXPECT_EQ(calc.IO_Aumento, 2000 * 0.01);
  EXPECT_EQ(calc.O_Imp57, 2000 * 0.025);
}

TEST(EstadoEntreEmpleados, SinVentanaDeFondoQuedanLasTasasAnteriores) {
  // A new calculator holds no fund rates: a period before 1994/07 gives 0.
  CalcularAportes nuevo;
  Cargar(nuevo, {.periodo = "1990/01", .adherentes = 2, .remu = 5000, .adicional = 10});
  nuevo.Calcular();
  EXPECT_EQ(nuevo.P_APOS, 0);
  EXPECT_EQ(nuevo.P_COS, 0);
  EXPECT_EQ(nuevo.P_ANSAL_APO, 0);
  EXPECT_EQ(nuevo.O_ImpApOS, 0);
  EXPECT_EQ(nuevo.O_ImpCOS, 0);
  EXPECT_EQ(nuevo.O_ImpAdicOS.typeId(), QMetaType::Double);
  EXPECT_EQ(nuevo.O_Imp1273, 0);  // decree sum 0

  // After an employee of 2010 above the threshold, the 0.85 group stays for
  // periods no window holds, also for a lower base.
  CalcularAportes calc;
  Cargar(calc, {.periodo = "2010/01", .remu = 5000});
  calc.Calcular();
  struct {
    const char *periodo;
    double imp1273;
  } const sinVentana[] = {
      {"1990/01", 10 * 0.081}, {"2002/03-1", 10 * 0.081}, {"", 10 * 0.081}, {"9999/99-1", 0}};
  for (const auto &[periodo, imp1273] : sinVentana) {
    SCOPED_TRACE(periodo);
    Cargar(calc, {.periodo = periodo, .adherentes = 2, .remu = 100, .decreto = 10,
                  .adicional = 10});
    calc.Calcular();
    EXPECT_EQ(calc.P_APOS, 0.0255);
    EXPECT_EQ(calc.P_COS, 0.051);
    EXPECT_EQ(calc.P_ANSAL_APO, 0.85);
    EXPECT_EQ(calc.O_ImpApOS, ApOS(2, 100, 0.015, 0.85, 0.0255));
    EXPECT_EQ(calc.O_ImpCOS, 0.051 * 100);
    EXPECT_EQ(calc.O_ImpAdicOS.toDouble(), 10 * 0.85);
    EXPECT_EQ(calc.O_Imp1273, imp1273);
  }

  // A disabled employee sets the employer's rate to 0; a period without
  // fund window keeps that 0 for the next employee, who is not disabled.
  Cargar(calc, {.periodo = "2010/01", .incapacitado = true, .remu = 5000});
  calc.Calcular();
  Cargar(calc, {.periodo = "1993/12", .remu = 5000});
  calc.Calcular();
  EXPECT_EQ(calc.P_COS, 0);
  EXPECT_EQ(calc.O_ImpCOS, 0);
  EXPECT_EQ(calc.P_1273, 0.081);
}

TEST(EstadoEntreEmpleados, CadaCalculoEscribeTodasLasSalidas) {
  CalcularAportes calc;
  Cargar(calc, {.periodo = "2005/07", .adherentes = 1, .remu = 900, .remuZur = 900,
                .decreto = 50, .adicional = 20});
  calc.Calcular();
  ASSERT_NE(calc.O_ImpApOS, 0);
  ASSERT_NE(calc.O_Imp1273, 0);
  ASSERT_EQ(calc.O_ImpAdicOS.typeId(), QMetaType::Double);
  // The next employee has another activity: every output back to 0, the
  // additional contribution's share to the integer 0.
  calc.I_Actividad = QStringLiteral("50");
  calc.Calcular();
  Comprobar(calc, {.sinFondo = true}, 50);
}

// An amount that does not fit in a double stops the computation with an
// overflow; the amounts computed before it keep their values.
TEST(Desborde, ProductoFueraDeRango) {
  CalcularAportes calc;
  Cargar(calc, {.adherentes = 2, .remu = 1e308, .remuZur = 100});
  calc.O_ImpApOS = -1;
  EXPECT_THROW(calc.Calcular(), std::overflow_error);
  EXPECT_EQ(calc.O_Imp57, 100 * 0.025);
  EXPECT_EQ(calc.O_Imp58, 0.035 * 100);
  EXPECT_EQ(calc.O_ImpApOS, -1);
}

// ---------------------------------------------------------------------------
// Extraordinary amounts by period

struct CasoExtra {
  const char *periodo;
  double completa;
  double parcial;
};

TEST(ImporteExtraordinario, PorPeriodoYJornada) {
  const std::vector<CasoExtra> casos = {
      {"2008/04", 0, 0},       {"2008/05", 29.72, 15.42}, {"2008/06", 29.72, 15.42},
      {"2008/07", 32.34, 16.76}, {"2008/08", 35, 18.12},  {"2008/09", 0, 0},
      {"2009/07", 3.5, 1.75},  {"2009/08", 5.6, 2.8},     {"2009/09", 8.75, 4.37},
      {"2009/10", 0, 0},       {"2010/04", 0, 0},         {"2010/05", 100, 100},
      {"2010/12", 100, 100},   {"2011/02", 100, 100},     {"2011/03", 0, 0},
      {"2011/04", 100, 50},    {"2011/05", 200, 100},     {"2011/09", 200, 100},
      {"2011/10", 300, 150},   {"2011/11", 200, 100},     {"2012/01", 200, 100},
      {"2012/02", 100, 50},    {"2012/03", 0, 0},         {"2012/07", 80, 40},
      {"2019/10", 1000, 500},  {"2019/11", 0, 0},         {"2019/12", 1000, 500},
      {"2020/01", 1000, 500},  {"2020/02", 0, 0},         {"", 0, 0},
      // A single period matches only its own text; a range holds the texts
      // between its bounds.
      {"2008/05-1", 0, 0},     {"2010/05-1", 100, 100},   {"2012/01-1", 0, 0},
  };
  const CalcularAportes calc;
  for (const CasoExtra &c : casos) {
    SCOPED_TRACE(c.periodo);
    const QString p = QString::fromLatin1(c.periodo);
    EXPECT_EQ(calc.SacaImporteExtraordinario2008(p, true), c.completa);
    EXPECT_EQ(calc.SacaImporteExtraordinario2008(p, false), c.parcial);
  }
}

}  // namespace
