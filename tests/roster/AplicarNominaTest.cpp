// The one routine that applies imported rows to a declaration, without any
// import: rows handed by a small reader over a copy of the program's
// database, on a data server of its own.
#include "roster/AplicarNomina.h"

#include "calculator/CalcularAportes.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "platform/db/Recordset.h"
#include "tests/support/ProgresoVisto.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace aplicacion;

namespace {

constexpr const char *kCuitDestino = "30-71234567-1";
constexpr const char *kPeriodo = "2024/05";

// One row a reader hands: its columns, or a skipped row, or a refusal.
struct FilaDada {
  QVariantMap columnas;
  bool salteada = false;
  QString rechazo;
};

// A roster row of CUIL `cuil` with every column the table requires.
FilaDada Empleado(const QString &cuil, double base = 300000) {
  FilaDada f;
  f.columnas = {{"CUIL", cuil},
           {"Nombre", QString("EMPLEADO %1").arg(cuil)},
           {"CodigodeCondicion", 1},
           {"CodigodeModalidad", 8},
           {"CodigodeActividad", "49"},
           {"CodigodeObraSocial", "104356"},
           {"CodigodeSituacion", 1},
           {"CantidadHoras", 1},
           {"Sindicato", true},
           {"RemuneracionTotal", base},
           {"RemuneracionImponible4", base},
           {"RemuneracionZUR", base}};
  return f;
}

FilaDada Familiar(const QString &cuilTitular, int documento) {
  FilaDada f;
  f.columnas = {{"CUILTitular", cuilTitular},
           {"NroDocumento", documento},
           {"idTipoDocumento", "DU"},
           {"Nombre", "FAMILIAR"},
           {"idParentesco", 1},
           {"FechaNacimiento", QDate(2010, 1, 1)}};
  return f;
}

FilaDada Salteada() {
  FilaDada f;
  f.salteada = true;
  return f;
}

FilaDada Rechazada(const QString &texto) {
  FilaDada f;
  f.rechazo = texto;
  return f;
}

// The parameters for ACME's declaration `secuencia` of the period.
Parametros En(int secuencia) {
  Parametros p;
  p.cuit = kCuitDestino;
  p.periodo = kPeriodo;
  p.secuencia = qint16(secuencia);
  return p;
}

class FilasFijas : public Filas {
 public:
  explicit FilasFijas(QList<FilaDada> filas) : filas_(std::move(filas)) {}
  void Abrir(SvrDatos &) override { ++abiertas; }
  void Cerrar() override { ++cerradas; }
  long Cantidad() const override { return long(filas_.size()); }
  Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &) override {
    if (i_ >= filas_.size()) return Fin;
    const FilaDada &f = filas_[i_++];
    if (!f.rechazo.isEmpty()) throw Rechazo(f.rechazo);
    if (f.salteada) return Salteada;
    for (auto it = f.columnas.begin(); it != f.columnas.end(); ++it) fila.SetValue(it.key(), it.value());
    return Lista;
  }
  int abiertas = 0, cerradas = 0;

 private:
  QList<FilaDada> filas_;
  qsizetype i_ = 0;
};

class AplicarNominaTest : public ::testing::Test {
 protected:
  void SetUp() override { Preparar(); }
  // A fresh copy of the program's database with the fixture's rows.
  void Preparar() {
    svr.Desconectar();
    carpeta = std::make_unique<prueba::CarpetaPrograma>();
    base = carpeta->archivo("DBTarvine.mdb");
    ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
    // Declaration 0 with two employees and a family member; declaration 1
    // with one employee.
    prueba::CrearBase(base, QString(R"(
INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('%1', 'ACME SA', 1);
INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '%2', 0), ('%1', '%2', 1);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES
  ('%1', '%2', 0, '20-22222222-2', 'PEREZ'), ('%1', '%2', 0, '20-11111111-1', 'ALVAREZ'),
  ('%1', '%2', 1, '20-33333333-3', 'GOMEZ');
INSERT INTO Familiares (CUILTitular, NroDocumento, idTipoDocumento, Nombre, idParentesco)
  VALUES ('20-22222222-2', 40000000, 'DU', 'HIJA', 3);
)")
                                  .arg(kCuitDestino, kPeriodo));
    svr.cConexion = prueba::CadenaPara(base);
  }
  void TearDown() override { svr.Desconectar(); }

  // Rows of a query on the file, on a connection of its own, each row's
  // values joined by "|".
  QStringList Filas(const QString &sql) {
    SvrDatos otro;
    otro.cConexion = prueba::CadenaPara(base);
    db::Recordset rs = otro.ObtenerRecordset(sql, true, db::adCmdText);
    QStringList r;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList valores;
      for (int i = 0; i < rs.FieldCount(); ++i) valores << rs.Value(i).toString();
      r << valores.join('|');
    }
    return r;
  }
  // Everything the routine can write.
  QStringList Todo() {
    return Filas("SELECT * FROM Empresa ORDER BY 1") + Filas("SELECT * FROM DeclaracionesJuradas ORDER BY 1, 2, 3") +
           Filas("SELECT * FROM Empleados ORDER BY 1, 2, 3, 4") + Filas("SELECT * FROM Familiares ORDER BY 1, 2");
  }
  QStringList Cuils(int secuencia) {
    return Filas(QString("SELECT CUIL FROM Empleados WHERE Secuencia = %1 ORDER BY CUIL").arg(secuencia));
  }
  void Ejecutar(const QString &sql) {
    SvrDatos otro;
    otro.cConexion = prueba::CadenaPara(base);
    otro.Ejecutar(sql, db::adCmdText);
    otro.Desconectar();
  }

  std::unique_ptr<prueba::CarpetaPrograma> carpeta;
  QString base;
  SvrDatos svr;
  CalcularAportes calc;
};

// The parameters, one case each: what the roster of each declaration and
// the family members end as.
TEST_F(AplicarNominaTest, SusParametrosDecidenQueSeBorraYDondeSeEscribe) {
  struct Caso {
    const char *titulo;
    std::function<Parametros()> parametros;
    QList<FilaDada> nomina;
    QList<FilaDada> familiares;
    int secuencia;                   // the result's
    QStringList cuils0, cuils1, cuils2;  // each declaration's roster after
    long empleados, familiaresAgregados;
  };
  const QList<Caso> casos = {
      {"rows added to a roster that keeps its rows",
       [] { return En(0); },
       {Empleado("20-44444444-4")},
       {},
       0,
       {"20-11111111-1", "20-22222222-2", "20-44444444-4"},
       {"20-33333333-3"},
       {},
       1,
       0},
      {"the roster deleted first, only that declaration's",
       [] {
         Parametros p = En(0);
         p.borrar = Borrar::Nomina;
         return p;
       },
       {Empleado("20-44444444-4"), Salteada(), Empleado("20-55555555-5")},
       {},
       0,
       {"20-44444444-4", "20-55555555-5"},
       {"20-33333333-3"},
       {},
       2,
       0},
      {"a new declaration takes the next sequence",
       [] {
         Parametros p = En(0);
         p.declaracionNueva = true;
         return p;
       },
       {Empleado("20-44444444-4")},
       {},
       2,
       {"20-11111111-1", "20-22222222-2"},
       {"20-33333333-3"},
       {"20-44444444-4"},
       1,
       0},
      {"family members stored already, or given twice, are added once",
       [] { return En(1); },
       {},
       {Familiar("20-22222222-2", 40000000), Familiar("20-33333333-3", 41000000),
        Familiar(" 20-33333333-3", 41000000), Salteada()},
       1,
       {"20-11111111-1", "20-22222222-2"},
       {"20-33333333-3"},
       {},
       0,
       1},
      {"an empty source changes nothing when the parameters say so",
       [] {
         Parametros p = En(0);
         p.borrar = Borrar::Nomina;
         p.sinFilasNoCambia = true;
         return p;
       },
       {},
       {},
       0,
       {"20-11111111-1", "20-22222222-2"},
       {"20-33333333-3"},
       {},
       0,
       0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    Preparar();
    FilasFijas nomina(c.nomina), familiares(c.familiares);
    const Resultado r = AplicarFilas(svr, calc, c.parametros(), &nomina, &familiares);
    EXPECT_EQ(r.secuencia, c.secuencia);
    EXPECT_EQ(r.empleados, c.empleados);
    EXPECT_EQ(r.familiares, c.familiaresAgregados);
    EXPECT_EQ(r.sinFilas, c.nomina.isEmpty() && c.parametros().sinFilasNoCambia);
    EXPECT_EQ(Cuils(0), c.cuils0);
    EXPECT_EQ(Cuils(1), c.cuils1);
    EXPECT_EQ(Cuils(2), c.cuils2);
    EXPECT_EQ(nomina.cerradas > 0, nomina.abiertas > 0) << "a reader opened is closed";
  }
}

// Every row written is recomputed: the contributions come from the
// calculator, with the options the reader gives, and the reader sees the
// computed row before it is added.
TEST_F(AplicarNominaTest, CadaFilaSeRecalculaConLasOpcionesDelLector) {
  class ConAumento : public FilasFijas {
   public:
    using FilasFijas::FilasFijas;
    Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &op) override {
      op.aumentoSalario = [](const CalcularAportes &) { return QVariant(123.0); };
      return FilasFijas::Siguiente(fila, op);
    }
    void Calculada(db::Recordset &fila) override { aportes << fila.Value("ImpArt57").toDouble(); }
    QList<double> aportes;
  };
  ConAumento nomina({Empleado("20-44444444-4", 300000), Empleado("20-55555555-5", 600000)});
  AplicarFilas(svr, calc, En(1), &nomina);
  const QStringList filas =
      Filas("SELECT CUIL, ImpArt57, AumentoSalario FROM Empleados WHERE Secuencia = 1 "
            "AND CUIL IN ('20-44444444-4', '20-55555555-5') ORDER BY CUIL");
  ASSERT_EQ(filas.size(), 2);
  ASSERT_EQ(nomina.aportes.size(), 2);
  EXPECT_GT(nomina.aportes[0], 0) << "the contributions are computed";
  EXPECT_DOUBLE_EQ(nomina.aportes[1], 2 * nomina.aportes[0]) << "from each row's own base";
  EXPECT_EQ(filas[0], "20-44444444-4|" + QString::number(nomina.aportes[0]) + "|123");
  EXPECT_EQ(filas[1], "20-55555555-5|" + QString::number(nomina.aportes[1]) + "|123");
}

// A new declaration: its row is written before its roster, its totals last
// on its stored row, and a sequence past 255 is refused before anything.
TEST_F(AplicarNominaTest, UnaDeclaracionNuevaSeEscribePrimeroYSusTotalesAlFinal) {
  Parametros p = En(0);
  p.declaracionNueva = true;
  int vistas = -1;
  p.totales = [&](db::Recordset &d, int secuencia) {
    vistas = int(Filas("SELECT COUNT(*) FROM Empleados WHERE Secuencia = 2").size());
    d.SetValue("PersonalJC", 7);
    EXPECT_EQ(secuencia, 2);
  };
  FilasFijas nomina({Empleado("20-44444444-4")});
  AplicarFilas(svr, calc, p, &nomina);
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(Filas(QString("SELECT Secuencia, PersonalJC FROM DeclaracionesJuradas WHERE Secuencia = 2")),
            QStringList{"2|7"});

  Ejecutar(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '%2', 255)")
               .arg(kCuitDestino, kPeriodo));
  svr.Desconectar();
  const QStringList antes = Todo();
  FilasFijas otra({Empleado("20-66666666-6")});
  try {
    AplicarFilas(svr, calc, p, &otra);
    ADD_FAILURE() << "a sequence past 255 was taken";
  } catch (const Rechazo &e) {
    EXPECT_EQ(e.Description, QString("La empresa %1 ya tiene una declaración del período %2 con la secuencia 255: "
                                     "no se puede agregar otra.")
                                 .arg(kCuitDestino, kPeriodo));
  }
  EXPECT_EQ(Todo(), antes);
}

// A failure in the middle leaves the database as it was: a refused row, a
// row the table refuses, a failing total, a declaration deleted by another
// program before the transaction began (also in a file another program
// took the database's guard from: the routine's own check refuses then). A
// refusal comes as it was thrown, anything else with the parameters' texts
// around it (the deleted declaration's message alone); the steps are undone
// and the bar emptied.
TEST_F(AplicarNominaTest, UnaFallaEnElMedioDejaLaBaseComoEstaba) {
  struct Caso {
    const char *titulo;
    QList<FilaDada> nomina;
    bool falloEnTotales;
    bool borrarDeclaracion;
    QString mensaje;  // exact, or the start when it ends with "…"
    bool esRechazo;
    bool sinGuarda;  // the roster's triggers dropped
  };
  FilaDada sinNombre = Empleado("20-66666666-6");
  sinNombre.columnas["CodigodeCondicion"] = 300;  // outside the calculator's 0-255
  const QString eliminada = QString::fromUtf8(kMsgDeclaracionEliminada);
  const QList<Caso> casos = {
      {"a row the reader refuses", {Empleado("20-44444444-4"), Rechazada("Línea 2: no sirve.")}, false, false,
       "Línea 2: no sirve.", true, false},
      {"a row the recomputation refuses", {Empleado("20-44444444-4"), sinNombre}, false, false, "ANTES …", false,
       false},
      {"a total that fails", {Empleado("20-44444444-4")}, true, false, "ANTES falla de totales DESPUES", false,
       false},
      {"the declaration deleted meanwhile", {Empleado("20-44444444-4")}, false, true, eliminada, false, false},
      {"the declaration deleted meanwhile, without the database's guard", {Empleado("20-44444444-4")}, false, true,
       eliminada, false, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    Preparar();
    if (c.sinGuarda) prueba::CrearBase(base, prueba::SinGuardaNomina());
    if (c.borrarDeclaracion)
      Ejecutar(QString("DELETE FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Secuencia = 0").arg(kCuitDestino));
    const QStringList antes = Todo();
    Parametros p = En(0);
    p.borrar = Borrar::Nomina;
    p.empresa = [](SvrDatos &s) { s.Ejecutar("UPDATE Empresa SET Nombre = 'OTRA'", db::adCmdText); };
    p.antesDeLaFalla = "ANTES ";
    p.despuesDeLaFalla = " DESPUES";
    if (c.falloEnTotales) p.totales = [](db::Recordset &, int) { throw db::DbError("falla de totales"); };
    FilasFijas nomina(c.nomina);
    FilasFijas familiares({Familiar("20-44444444-4", 42000000)});
    prueba::ProgresoVisto avance;
    QString mensaje;
    bool rechazo = false;
    try {
      AplicarFilas(svr, calc, p, &nomina, &familiares, &avance);
      ADD_FAILURE() << "it worked";
    } catch (const Rechazo &e) {
      rechazo = true;
      mensaje = e.Description;
    } catch (const db::DbError &e) {
      mensaje = e.Description;
    }
    if (c.mensaje.endsWith(QString::fromUtf8("…")))
      EXPECT_TRUE(mensaje.startsWith(c.mensaje.chopped(1)) && mensaje.endsWith(" DESPUES")) << mensaje.toStdString();
    else
      EXPECT_EQ(mensaje, c.mensaje);
    EXPECT_EQ(rechazo, c.esRechazo);
    EXPECT_EQ(Todo(), antes);
    EXPECT_EQ(avance.Ultimo(), 0) << "the bar is emptied";
    if (!c.esRechazo) {
      EXPECT_FALSE(avance.Listo(kPasoEmpresa) || avance.Listo(kPasoEmpleados));
    }
    EXPECT_EQ(nomina.cerradas > 0, true) << "the reader is closed also on a failure";
    // The same routine works once the cause is gone: nothing was left open.
    FilasFijas bien({Empleado("20-77777777-7")});
    if (!c.borrarDeclaracion) {
      Parametros q = En(0);
      q.borrar = Borrar::Nomina;
      AplicarFilas(svr, calc, q, &bien);
      EXPECT_EQ(Cuils(0), QStringList{"20-77777777-7"});
    }
  }
}

// The progress: a pass over the roster rows read (skipped ones included)
// and one over the family members, the company and roster steps.
TEST_F(AplicarNominaTest, InformaUnaPasadaPorTablaYLosPasos) {
  Parametros p = En(1);
  p.empresa = [](SvrDatos &) {};
  FilasFijas nomina({Empleado("20-44444444-4"), Salteada(), Empleado("20-55555555-5")});
  FilasFijas familiares({Familiar("20-44444444-4", 42000000)});
  prueba::ProgresoVisto avance;
  AplicarFilas(svr, calc, p, &nomina, &familiares, &avance);
  EXPECT_EQ(avance.Resumen(), "Paso 0 OK, Total 4, Valor 1..3, Valor 0, Paso 1 OK, Total 2, Valor 1, Valor 0");
}

}  // namespace
