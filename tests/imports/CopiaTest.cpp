// The roster copy without windows: which rows go, the four columns that
// follow period rules, the target's old roster replaced in one batch, and
// an empty source that changes nothing.
#include "BaseImportar.h"
#include "calculator/CalcularAportes.h"
#include "calculator/RemuneracionMinima.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "imports/CopiaDJ.h"
#include "platform/db/Ado.h"
#include "tests/support/ProgresoVisto.h"

#include <map>

using namespace importaciones;
using prueba::kAcme;

namespace {

// Source rows: CUIL, situation, hours, start date; every row has
// RemuneracionImponible4 100 (F: 10,000,000), RemuneracionImponible5 11,
// AumentoSalario 22 and RemuneracionZUR 33.
const char *const kFilas[][4] = {
    {"A", "1", "1", "'2015-01-01 00:00:00'"},  {"B", "1", "0", "'2019-08-12 00:00:00'"},
    {"C", "2", "1", "'2015-01-01 00:00:00'"},  {"D", "7", "1", "'2015-01-01 00:00:00'"},
    {"E", "NULL", "1", "'2015-01-01 00:00:00'"}, {"F", "1", "0", "NULL"},
    {"G", "1", "1", "'1901-01-01 00:00:00'"},
};

using Valores = std::map<QString, double>;

class CopiaTest : public prueba::BaseImportar {
 protected:
  void Fuente(const PedidoCopia &p) {
    Sql("DELETE FROM Empleados");
    QString sql;
    for (const auto &f : kFilas)
      sql += Empleado(kAcme, p.periodoFuente, p.secuenciaFuente, f[0],
                      "Nombre, CodigodeSituacion, CantidadHoras, FechaAlta, CodigodeCondicion, CodigodeActividad, "
                      "RemuneracionImponible4, RemuneracionImponible5, AumentoSalario, RemuneracionZUR, "
                      "idSituacionRevistaSSS",
                      QString("'N %1', %2, %3, %4, 1, 49, %5, 11, 22, 33, 1")
                          .arg(f[0], f[1], f[2], f[3], QString(f[0]) == "F" ? "10000000" : "100"));
    // The target's old roster.
    sql += Empleado(kAcme, p.periodoDestino, p.secuenciaDestino, "Z", "Nombre", "'VIEJO'");
    Sql(sql);
  }
  ResultadoCopia Copiar(const PedidoCopia &p, progreso::Progreso *a = nullptr) {
    gSvrDatos().Desconectar();
    return CopiarNomina(gSvrDatos(), calc, p, a);
  }
  Valores Columna(const PedidoCopia &p, const QString &col) {
    Valores v;
    for (const QString &f : Filas(QString("SELECT CUIL, %1 FROM Empleados WHERE Periodo = '%2' AND Secuencia = %3")
                                      .arg(col, p.periodoDestino)
                                      .arg(p.secuenciaDestino)))
      v[f.section('|', 0, 0)] = f.section('|', 1).toDouble();
    return v;
  }
  double Extra(const QString &pt, bool completa) { return calc.SacaImporteExtraordinario2008(pt, completa); }

  CalcularAportes calc;
};

PedidoCopia Pedido(const char *ps, int sps, const char *pt, int spt) {
  return {kAcme, ps, sps, pt, quint8(spt)};
}

TEST_F(CopiaTest, FilasYColumnasSegunLosPeriodos) {
  const double min1910 = SacaRemuneracionMinima("2019/10");
  ASSERT_GT(min1910, 100);
  struct Caso {
    PedidoCopia p;
    const char *columna;
    Valores esperado;  // the target's whole roster, by CUIL
  } casos[] = {
      // Another period: situations 2 and 7 and a Null one stay out; a
      // half-day base below the minimum is raised.
      {Pedido("2019/09", 0, "2019/10", 0), "RemuneracionImponible4",
       {{"A", 100}, {"B", min1910}, {"F", 10000000}, {"G", 100}}},
      // Up to 2019/09, the extraordinary amount for who started before
      // 12 August 2019 (the empty date 1901 counts as earlier; none: 0).
      {Pedido("2019/09", 0, "2019/10", 0), "RemuneracionImponible5",
       {{"A", Extra("2019/10", true)}, {"B", 0}, {"F", 0}, {"G", Extra("2019/10", true)}}},
      {Pedido("2019/11", 0, "2020/01", 0), "RemuneracionImponible5", {{"A", 0}, {"B", 0}, {"F", 0}, {"G", 0}}},
      {Pedido("2020/05", 0, "2020/06", 0), "RemuneracionImponible5", {{"A", 11}, {"B", 11}, {"F", 11}, {"G", 11}}},
      // The same period: 2 and 7 go too, nothing is raised, and a
      // rectification keeps the raise of 2008/06.
      {Pedido("2008/06", 0, "2008/06", 1), "RemuneracionImponible4",
       {{"A", 100}, {"B", 100}, {"C", 100}, {"D", 100}, {"F", 10000000}, {"G", 100}}},
      {Pedido("2008/06", 0, "2008/06", 1), "AumentoSalario",
       {{"A", 22}, {"B", 22}, {"C", 22}, {"D", 22}, {"F", 22}, {"G", 22}}},
      {Pedido("2008/06", 1, "2008/06", 0), "AumentoSalario",
       {{"A", Extra("2008/06", true)}, {"B", Extra("2008/06", false)}, {"C", Extra("2008/06", true)},
        {"D", Extra("2008/06", true)}, {"F", Extra("2008/06", false)}, {"G", Extra("2008/06", true)}}},
      {Pedido("2007/02", 0, "2007/03", 0), "AumentoSalario", {{"A", 0}, {"B", 0}, {"F", 0}, {"G", 0}}},
      {Pedido("2006/07", 0, "2006/08", 0), "AumentoSalario", {{"A", 22}, {"B", 22}, {"F", 22}, {"G", 22}}},
      // The union base before 2009/02 is the source's unraised base.
      {Pedido("2008/12", 0, "2009/01", 0), "RemuneracionZUR", {{"A", 100}, {"B", 100}, {"F", 10000000}, {"G", 100}}},
      {Pedido("2009/02", 0, "2009/03", 0), "RemuneracionZUR", {{"A", 33}, {"B", 33}, {"F", 33}, {"G", 33}}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(QString(c.p.periodoFuente + "-" + QString::number(c.p.secuenciaFuente) + " -> " + c.p.periodoDestino +
                  "-" + QString::number(c.p.secuenciaDestino) + " " + c.columna)
                     .toStdString());
    Fuente(c.p);
    const ResultadoCopia r = Copiar(c.p);
    EXPECT_FALSE(r.fuenteVacia);
    EXPECT_EQ(r.leidas, 7);
    EXPECT_EQ(r.copiadas, long(c.esperado.size()));
    const Valores v = Columna(c.p, c.columna);
    ASSERT_EQ(v.size(), c.esperado.size()) << "the old row Z is gone, the filtered rows never came";
    for (const auto &[cuil, valor] : c.esperado) EXPECT_NEAR(v.at(cuil), valor, 0.005) << cuil.toStdString();
  }
}

TEST_F(CopiaTest, DesdeJulioDe2013ElAumentoEsElDeLaCalculadora) {
  const PedidoCopia p = Pedido("2014/04", 0, "2014/05", 0);
  Fuente(p);
  Sql("UPDATE Empleados SET AumentoSalario = 12345.67");
  ASSERT_FALSE(Copiar(p).fuenteVacia);
  for (const auto &[cuil, valor] : Columna(p, "AumentoSalario")) EXPECT_NE(valor, 12345.67) << cuil.toStdString();
  // Every copied row was recomputed, the other columns copied by name.
  EXPECT_EQ(Filas("SELECT CUIL, Nombre, CUIT, ImpArt57 IS NOT NULL FROM Empleados WHERE Periodo = '2014/05' ORDER BY CUIL"),
            (QStringList{"A|N A|30-71234567-1|1", "B|N B|30-71234567-1|1", "F|N F|30-71234567-1|1",
                         "G|N G|30-71234567-1|1"}));
}

TEST_F(CopiaTest, FuenteVaciaNoCambiaNadaYTodoFiltradoDejaLaNominaVacia) {
  PedidoCopia p = Pedido("2019/09", 0, "2019/10", 0);
  Fuente(p);
  const QStringList antes = Filas("SELECT * FROM Empleados ORDER BY CUIL");
  PedidoCopia vacia = Pedido("2018/01", 0, "2019/10", 0);
  const ResultadoCopia r = Copiar(vacia);
  EXPECT_TRUE(r.fuenteVacia);
  EXPECT_EQ(Filas("SELECT * FROM Empleados ORDER BY CUIL"), antes);

  Sql("UPDATE Empleados SET CodigodeSituacion = 2 WHERE Periodo = '2019/09'");
  prueba::ProgresoVisto a;
  const ResultadoCopia r2 = Copiar(p, &a);
  EXPECT_EQ(r2.copiadas, 0);
  EXPECT_EQ(a.Resumen(), "Total 8, Valor 1..7, Valor 0") << "every source row counts, copied or not";
  EXPECT_TRUE(Filas("SELECT * FROM Empleados WHERE Periodo = '2019/10'").isEmpty());
}

TEST_F(CopiaTest, UnaFallaAlGrabarDejaLaNominaQueHabia) {
  const PedidoCopia p = Pedido("2019/09", 0, "2019/10", 0);
  Fuente(p);
  Sql("CREATE TRIGGER falla BEFORE INSERT ON Empleados WHEN NEW.CUIL = 'G' BEGIN SELECT RAISE(ABORT, 'falla'); END");
  const QStringList antes = Filas("SELECT * FROM Empleados ORDER BY CUIL");
  EXPECT_THROW(Copiar(p), db::DbError);
  EXPECT_EQ(Filas("SELECT * FROM Empleados ORDER BY CUIL"), antes);
}

// The rows are read while the new ones are added: a declaration copied onto
// itself would delete its own source first, so it is refused, untouched.
TEST_F(CopiaTest, UnaDeclaracionNoSeCopiaSobreSiMisma) {
  const PedidoCopia p = Pedido("2019/09", 0, "2019/10", 0);
  Fuente(p);
  const QStringList antes = Filas("SELECT * FROM Empleados ORDER BY Periodo, CUIL");
  EXPECT_THROW(Copiar(Pedido("2019/09", 0, "2019/09", 0)), db::DbError);
  EXPECT_EQ(Filas("SELECT * FROM Empleados ORDER BY Periodo, CUIL"), antes);
}

// An empty health-fund base of a half-day row copied into another period
// stays empty, and its contributions are computed on nothing, as the
// recomputation does; a base below the minimum is still raised.
TEST_F(CopiaTest, UnaBaseVaciaDeMediaJornadaQuedaVaciaEnOtroPeriodo) {
  const PedidoCopia p = Pedido("2019/09", 0, "2019/10", 0);
  Fuente(p);
  Sql("UPDATE Empleados SET CodigodeObraSocial = '104356'; "
      "UPDATE Empleados SET RemuneracionImponible4 = NULL WHERE CUIL = 'F'");
  ASSERT_EQ(Copiar(p).copiadas, 4);
  EXPECT_EQ(Filas("SELECT CUIL, RemuneracionImponible4 IS NULL, ImpApOS = 0 FROM Empleados "
                  "WHERE Periodo = '2019/10' AND CUIL IN ('B', 'F') ORDER BY CUIL"),
            (QStringList{"B|0|0", "F|1|1"}));
  const double minimo = SacaRemuneracionMinima("2019/10");
  EXPECT_NEAR(Columna(p, "RemuneracionImponible4").at("B"), minimo, 0.005);
  EXPECT_NEAR(Columna(p, "ImpApOS").at("B"), minimo * 0.0255, 0.005);
}

// Run with the database's guard and once more without it (another program
// dropped its triggers): the copy's own check of the declaration refuses.
class CopiaGuardaTest : public CopiaTest, public ::testing::WithParamInterface<bool> {};

// Another program deleted the target declaration, with its roster, before
// the copy: nothing is written under it, and the failure is the roster
// form's message.
TEST_P(CopiaGuardaTest, UnaDeclaracionDeDestinoBorradaNoRecibeLaCopia) {
  const PedidoCopia p = Pedido("2019/09", 0, "2019/10", 0);
  if (!GetParam()) Sql(prueba::SinGuardaNomina());
  Fuente(p);
  Sql("BEGIN; DELETE FROM Empleados WHERE Periodo = '2019/10'; "
      "DELETE FROM DeclaracionesJuradas WHERE Periodo = '2019/10'; COMMIT;");
  const QStringList antes = Filas("SELECT * FROM Empleados ORDER BY CUIL");
  try {
    Copiar(p);
    ADD_FAILURE() << "copied under a deleted declaration";
  } catch (const db::DbError &e) {
    EXPECT_EQ(e.Description, kMsgDeclaracionEliminada);
  }
  EXPECT_EQ(Filas("SELECT * FROM Empleados ORDER BY CUIL"), antes);
  EXPECT_TRUE(Filas("SELECT * FROM Empleados WHERE Periodo = '2019/10'").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Guarda, CopiaGuardaTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &i) {
  return std::string(i.param ? "ConDisparadores" : "SinDisparadores");
});

}  // namespace
