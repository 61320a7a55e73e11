// The roster recalculation routines and the standard recomputation of a
// stored row, on rows of the program's database: which columns each routine
// writes for which period and row, the rows the calculator cannot take, and
// the end message.
#include "BaseNomina.h"

#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "roster/CalculoFila.h"
#include "upgrade/RecalculoNomina.h"

#include <QVariantList>

using namespace versiondj;
using prueba::kAcme;

namespace {

const QString kFin = QString::fromUtf8(kConversionFinalizada);

class RecalculoTest : public prueba::BaseNomina {
 protected:
  void Correr(const Rutina &r, const QString &periodo, const QString &cuit = kAcme) {
    Recalcular(gSvrDatos(), r, cuit, periodo, 0);
  }
  void Nomina(const QString &sql) {
    Sql("DELETE FROM Empleados;\n" + sql);
    ui::prueba::Limpiar();
  }
  // The period's extraordinary amount from the calculator's table.
  static double Extra(const QString &periodo, bool completa) {
    return CalcularAportes().SacaImporteExtraordinario2008(periodo, completa);
  }
  // The row of that CUIL read as the routines read it.
  db::Recordset Leer(const QString &cuil) {
    return gSvrDatos().ObtenerRecordset("SELECT * FROM Empleados WHERE CUIL = ?", true,
                                        db::adCmdText, QVariantList{cuil});
  }
};

const Rutina *const kAumentos[] = {&rutinas::RecalcularAumentoSalario,
                                   &rutinas::RecalcularAumentoSalario2,
                                   &rutinas::RecalcularAumentoSalario3};
const Rutina *const kReglaB[] = {&rutinas::RecalcularEmpleadosDJ2, &rutinas::RecalcularEmpleadosDJ3,
                                 &rutinas::RecalcularEmpleadosDJ4, &rutinas::RecalcularEmpleadosDJ5,
                                 &rutinas::RecalcularEmpleadosDJ6};

// Full time is CantidadHoras = 1 exactly; 0, Null and 8 are part-time.
TEST_F(RecalculoTest, LaJornadaCompletaEligeElImporte) {
  for (const Rutina *r : kAumentos) {
    for (const char *p : {"2008/05", "2019/10"}) {
      SCOPED_TRACE(std::string(r->nombre) + " " + p);
      Nomina(Fila(p, "1", {{"CantidadHoras", "1"}}) + Fila(p, "0", {{"CantidadHoras", "0"}}) +
             Fila(p, "N", {{"CantidadHoras", "NULL"}}) + Fila(p, "8", {{"CantidadHoras", "8"}}));
      Correr(*r, p);
      const double completa = QString(p) == "2008/05" ? 29.72 : 1000;
      const double media = QString(p) == "2008/05" ? 15.42 : 500;
      EXPECT_DOUBLE_EQ(Num("1", "AumentoSalario"), completa);
      for (const char *c : {"0", "N", "8"}) EXPECT_DOUBLE_EQ(Num(c, "AumentoSalario"), media) << c;
      EXPECT_DOUBLE_EQ(Num("1", "ImpArt57"), 123);  // nothing else changes
      EXPECT_EQ(Textos(), QStringList{kFin});
    }
  }
}

TEST_F(RecalculoTest, Extraordinario2008EscribeElAumentoYElArt55) {
  Nomina(Fila("2008/05", "A49", {{"RemuneracionImponible5", "55"}}) +
         Fila("2008/05", "A47", {{"CodigodeActividad", "47"}, {"CantidadHoras", "0"}}));
  Correr(rutinas::RecalcularExtraordinario2008, "2008/05");
  EXPECT_DOUBLE_EQ(Num("A49", "ImpArt55"), 10);  // 1 % of the union base
  EXPECT_DOUBLE_EQ(Num("A49", "AumentoSalario"), 29.72);
  EXPECT_DOUBLE_EQ(Num("A47", "ImpArt55"), 0);
  EXPECT_DOUBLE_EQ(Num("A47", "AumentoSalario"), 15.42);
  for (const char *c : {"ImpArt57", "ImpArt58", "Imp1273", "ImpApOS", "ImpCOS", "ImpAdicOS"})
    EXPECT_DOUBLE_EQ(Num("A49", c), 123) << c;
  EXPECT_DOUBLE_EQ(Num("A49", "RemuneracionImponible5"), 55);
  EXPECT_EQ(Textos(), QStringList{kFin});
}

// Rule A writes the period's amount only within its windows, the last one
// open-ended; the routine shows no message.
TEST_F(RecalculoTest, LaReglaAEscribeSoloEnSusVentanas) {
  const struct {
    const char *periodo;
    bool escribe;
  } casos[] = {{"2009/06", false}, {"2009/07", true},  {"2011/03", false}, {"2012/02", true},
               {"2012/03", false}, {"2012/06", false}, {"2012/07", true},  {"2012/08", true},
               {"2019/10", true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.periodo);
    Nomina(Fila(c.periodo, "C") + Fila(c.periodo, "M", {{"CantidadHoras", "0"}}));
    Correr(rutinas::RecalcularEmpleadosDJ, c.periodo);
    EXPECT_DOUBLE_EQ(Num("C", "AumentoSalario"), c.escribe ? Extra(c.periodo, true) : 777);
    EXPECT_DOUBLE_EQ(Num("M", "AumentoSalario"), c.escribe ? Extra(c.periodo, false) : 777);
    EXPECT_NE(Num("C", "ImpArt57"), 123);  // recomputed all the same
    EXPECT_TRUE(Textos().isEmpty());
  }
  EXPECT_GT(Extra("2012/02", true), 0);
  EXPECT_GT(Extra("2012/07", true), 0);
  EXPECT_EQ(Extra("2012/08", true), 0);
}

// Rule B: rule A before 2013/07, then the union's extra amount of the row
// (1 % of the union base for a non-member of activity 49 in 2013/07, 0 for a
// member).
TEST_F(RecalculoTest, LaReglaBTomaElAumentoDesde2013_07) {
  for (const Rutina *r : kReglaB) {
    SCOPED_TRACE(r->nombre);
    Nomina(Fila("2013/06", "A"));
    Correr(*r, "2013/06");
    EXPECT_DOUBLE_EQ(Num("A", "AumentoSalario"), Extra("2013/06", true));
    Nomina(Fila("2013/07", "NoSocio") + Fila("2013/07", "Socio", {{"Sindicato", "-1"}}));
    Correr(*r, "2013/07");
    EXPECT_DOUBLE_EQ(Num("NoSocio", "AumentoSalario"), 10);
    EXPECT_DOUBLE_EQ(Num("Socio", "AumentoSalario"), 0);
    EXPECT_DOUBLE_EQ(Num("Socio", "ImpArt57"), 25);  // 2.5 % dues of a member
    EXPECT_DOUBLE_EQ(Num("NoSocio", "ImpArt58"), 35);
    EXPECT_EQ(Textos(), QStringList{kFin});
  }
}

TEST_F(RecalculoTest, LaRecomputacionDeUnaFila) {
  Nomina(Fila("2015/01", "Cond2", {{"CodigodeCondicion", "2"}, {"AporteAdicionaldeOS", "50"}}) +
         Fila("2015/01", "Nulos", {{"RemuneracionImponible5", "NULL"},
                                   {"AporteAdicionaldeOS", "NULL"},
                                   {"CantidaddeAdherentes", "NULL"}}) +
         Fila("2015/01", "SinCodigos", {{"CodigodeActividad", "NULL"},
                                        {"CodigodeCondicion", "NULL"},
                                        {"CodigodeObraSocial", "NULL"},
                                        {"Sindicato", "NULL"},
                                        {"Incapacitado", "NULL"},
                                        {"Monotributo", "NULL"}}));
  Correr(rutinas::RecalcularEmpleadosDJ2, "2015/01");
  EXPECT_EQ(Col("Cond2", "CodigodeObraSocial").toString(), "000000");
  for (const char *c : {"AporteAdicionaldeOS", "ImpApOS", "ImpCOS", "Imp1273", "ImpAdicOS"})
    EXPECT_DOUBLE_EQ(Num("Cond2", c), 0) << c;
  for (const char *c : {"RemuneracionImponible5", "AporteAdicionaldeOS"}) {
    EXPECT_FALSE(db::SinValor(Col("Nulos", c))) << c;
    EXPECT_DOUBLE_EQ(Num("Nulos", c), 0) << c;
  }
  EXPECT_GT(Num("Nulos", "ImpApOS"), 0);
  // Null codes and flags are neutral: no union activity, no fund.
  for (const char *c : {"ImpArt57", "ImpArt58", "ImpArt55", "ImpApOS", "ImpCOS"})
    EXPECT_DOUBLE_EQ(Num("SinCodigos", c), 0) << c;
  EXPECT_EQ(Col("SinCodigos", "CodigodeObraSocial").toString(), "");
  EXPECT_TRUE(db::SinValor(Col("SinCodigos", "CodigodeCondicion")));  // not written
}

// The special employer's marked row gets the period's ordinary Art. 58 rate
// in the upgrade; a caller that sets the option gets the agreement's rate.
TEST_F(RecalculoTest, ElEmpleadorEspecialConLaTasaComun) {
  Nomina(Fila("2020/01", "K", {{"idSituacionRevistaSSS", "98"}}, prueba::kEspecial));
  Correr(rutinas::RecalcularEmpleadosDJ2, "2020/01", prueba::kEspecial);
  EXPECT_DOUBLE_EQ(Num("K", "ImpArt58"), 35);
  db::Recordset rs = Leer("K");
  CalcularAportes calc;
  empleados::OpcionesFila op;
  op.korvel = true;
  empleados::CalcularFilaEmpleado(rs, calc, "2020/01", op);
  EXPECT_DOUBLE_EQ(rs.Value("ImpArt58").toDouble(), 15);
}

TEST_F(RecalculoTest, LasOpcionesDeLaRecomputacion) {
  Nomina(Fila("2012/01", "S1", {{"Sindicato", "-1"}, {"RemuneracionImponible5", "500"}}) +
         Fila("2012/01", "S2", {{"Sindicato", "-1"}, {"Monotributo", "NULL"}}));
  CalcularAportes calc;
  // A fixed-sum amount in place of the row's, and the extra amount given
  // before Calcular (a member's is left as it is before 2013/07).
  db::Recordset rs = Leer("S1");
  empleados::OpcionesFila op;
  op.decretoEntrada = 0.0;
  op.aumentoEntrada = 42.0;
  op.aumentoSalario = [](const CalcularAportes &c) { return c.IO_Aumento; };
  empleados::CalcularFilaEmpleado(rs, calc, "2012/01", op);
  EXPECT_DOUBLE_EQ(rs.Value("RemuneracionImponible5").toDouble(), 0);
  EXPECT_DOUBLE_EQ(rs.Value("AumentoSalario").toDouble(), 42);
  // Without them: the row's amount, IO_Aumento as the last row left it, the
  // self-employed flag as stored, and AumentoSalario not written.
  db::Recordset rs2 = Leer("S2");
  empleados::CalcularFilaEmpleado(rs2, calc, "2012/01");
  EXPECT_EQ(calc.IO_Aumento, 42);
  EXPECT_TRUE(db::IsNull(calc.I_Monotributo));
  EXPECT_DOUBLE_EQ(rs2.Value("AumentoSalario").toDouble(), 777);
  EXPECT_DOUBLE_EQ(rs2.Value("RemuneracionImponible5").toDouble(), 0);
}

// The half-day floor: the union base takes the remuneration from before it,
// the fund amounts from after it.
TEST_F(RecalculoTest, Ley26474) {
  const QString p = "2009/03";
  Nomina(Fila(p, "Media", {{"CantidadHoras", "0"}}) +
         Fila(p, "Media1400", {{"CantidadHoras", "0"}, {"RemuneracionImponible4", "1400"}}) +
         Fila(p, "Completa", {{"RemuneracionImponible4", "1000"}}) +
         Fila(p, "Completa1400", {{"RemuneracionImponible4", "1400"}}) +
         Fila(p, "HorasNulas", {{"CantidadHoras", "NULL"}}) +
         Fila(p, "BaseNula", {{"CantidadHoras", "0"}, {"RemuneracionImponible4", "NULL"}}) +
         Fila(p, "Otra", {{"RemuneracionZUR", "5"}, {"RemuneracionImponible4", "2000"}}));
  Correr(rutinas::RecalcularLey26474, p);
  EXPECT_DOUBLE_EQ(Num("Media", "RemuneracionZUR"), 1000);
  EXPECT_DOUBLE_EQ(Num("Media", "RemuneracionImponible4"), 1400);
  EXPECT_DOUBLE_EQ(Num("Media", "ImpApOS"), Num("Completa1400", "ImpApOS"));
  EXPECT_DOUBLE_EQ(Num("Media", "ImpCOS"), Num("Completa1400", "ImpCOS"));
  EXPECT_GT(Num("Media", "ImpApOS"), Num("Completa", "ImpApOS"));
  for (const char *c : {"Media1400", "Completa", "HorasNulas"})
    EXPECT_DOUBLE_EQ(Num(c, "RemuneracionImponible4"), QString(c) == "Media1400" ? 1400 : 1000) << c;
  EXPECT_TRUE(db::SinValor(Col("BaseNula", "RemuneracionZUR")));
  EXPECT_TRUE(db::SinValor(Col("BaseNula", "RemuneracionImponible4")));
  EXPECT_DOUBLE_EQ(Num("Otra", "RemuneracionZUR"), 2000);
  EXPECT_DOUBLE_EQ(Num("Otra", "ImpArt57"), 123);
  EXPECT_DOUBLE_EQ(Num("Otra", "AumentoSalario"), 777);
  EXPECT_EQ(Textos(), QStringList{kFin});
}

// Decree 665: hired before 12/08/2019 (the empty date 01/01/1901 too) gets
// the period's amount; on that day or later, or without a date, 0.
TEST_F(RecalculoTest, Decreto665) {
  auto filas = [&](const QString &p) -> QString {
    return Fila(p, "C11", {{"FechaAlta", "'2019-08-11 00:00:00'"}}) +
           Fila(p, "M11", {{"FechaAlta", "'2019-08-11 00:00:00'"}, {"CantidadHoras", "0"}}) +
           Fila(p, "C12", {{"FechaAlta", "'2019-08-12 00:00:00'"}}) +
           Fila(p, "CNula", {{"FechaAlta", "NULL"}, {"RemuneracionImponible5", "9"}}) +
           Fila(p, "C1901", {{"FechaAlta", "'1901-01-01 00:00:00'"}});
  };
  Nomina(filas("2019/10"));
  Correr(rutinas::RecalcularDecreto665, "2019/10");
  const struct {
    const char *cuil;
    double monto;
  } casos[] = {{"C11", 1000}, {"M11", 500}, {"C12", 0}, {"CNula", 0}, {"C1901", 1000}};
  for (const auto &c : casos) EXPECT_DOUBLE_EQ(Num(c.cuil, "RemuneracionImponible5"), c.monto) << c.cuil;
  EXPECT_EQ(Textos(), QStringList{kFin});
  Nomina(filas("2019/11"));
  Correr(rutinas::RecalcularDecreto665, "2019/11");
  for (const auto &c : casos) EXPECT_DOUBLE_EQ(Num(c.cuil, "RemuneracionImponible5"), 0) << c.cuil;
}

TEST_F(RecalculoTest, Acuerdo223) {
  for (const char *p : {"2020/03", "2020/04", "2021/01"}) {
    SCOPED_TRACE(p);
    Nomina(Fila(p, "A", {{"RemuneracionImponible5", "50"}}));
    Correr(rutinas::RecalcularAcuerdo223, p);
    EXPECT_DOUBLE_EQ(Num("A", "RemuneracionImponible5"), QString(p) == "2020/03" ? 50 : 0);
    EXPECT_EQ(Textos(), QStringList{kFin});
  }
}

// An empty roster: nothing to write; the end message all the same, but
// RecalcularEmpleadosDJ is silent.
TEST_F(RecalculoTest, UnaNominaVacia) {
  const Rutina *todas[] = {
      &rutinas::RecalcularExtraordinario2008, &rutinas::RecalcularLey26474,
      &rutinas::RecalcularAumentoSalario,     &rutinas::RecalcularAumentoSalario2,
      &rutinas::RecalcularAumentoSalario3,    &rutinas::RecalcularEmpleadosDJ,
      &rutinas::RecalcularEmpleadosDJ2,       &rutinas::RecalcularEmpleadosDJ3,
      &rutinas::RecalcularEmpleadosDJ4,       &rutinas::RecalcularEmpleadosDJ5,
      &rutinas::RecalcularEmpleadosDJ6,       &rutinas::RecalcularDecreto665,
      &rutinas::RecalcularAcuerdo223};
  // Another declaration's row is not touched.
  Nomina(Fila("2020/05", "Otra"));
  for (const Rutina *r : todas) {
    SCOPED_TRACE(r->nombre);
    ui::prueba::Limpiar();
    Correr(*r, "2020/04");
    if (r == &rutinas::RecalcularEmpleadosDJ) {
      EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
      continue;
    }
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    const ui::MensajeMostrado &m = ui::prueba::Mensajes().first();
    EXPECT_EQ(m.Texto, kFin);
    EXPECT_EQ(m.Botones, ui::vbInformation | ui::vbOKOnly);
    EXPECT_EQ(m.Titulo, ui::kTituloAplicacion);
  }
  EXPECT_DOUBLE_EQ(Num("Otra", "ImpArt57"), 123);
  EXPECT_DOUBLE_EQ(Num("Otra", "RemuneracionImponible5"), 0);
}

// A row the calculator cannot take stops the run before its write: no row
// of the run is saved, and the error names the CUIL.
TEST_F(RecalculoTest, UnaFilaQueNoSePuedeCalcularDetieneLaCorrida) {
  const struct {
    const Rutina *rutina;
    const char *columna;
    const char *valor;
  } casos[] = {{&rutinas::RecalcularEmpleadosDJ2, "CodigodeCondicion", "300"},
               {&rutinas::RecalcularEmpleadosDJ2, "CodigodeCondicion", "-1"},
               {&rutinas::RecalcularLey26474, "CodigodeCondicion", "256"},
               {&rutinas::RecalcularDecreto665, "FechaAlta", "'ayer'"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.rutina->nombre) + " " + c.valor);
    Nomina(Fila("2019/10", "20-11111111-2") +
           Fila("2019/10", "20-22222222-3", {{c.columna, c.valor}}));
    try {
      Correr(*c.rutina, "2019/10");
      ADD_FAILURE() << "no error";
    } catch (const db::DbError &e) {
      EXPECT_TRUE(e.Description.contains("20-22222222-3")) << e.Description.toStdString();
    }
    EXPECT_DOUBLE_EQ(Num("20-11111111-2", "ImpApOS"), 123);
    EXPECT_DOUBLE_EQ(Num("20-11111111-2", "RemuneracionImponible5"), 0);
    EXPECT_DOUBLE_EQ(Num("20-11111111-2", "RemuneracionZUR"), 1000);
    EXPECT_TRUE(Textos().isEmpty());
  }
}

}  // namespace
