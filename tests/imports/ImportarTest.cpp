// The import of an exchange file into the program's database: the company,
// the next sequence, the recomputed roster, the declaration's row and the
// family members, all in one transaction; the refusals before writing.
#include "BaseImportar.h"
#include "calculator/CalcularAportes.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "declarations/TotalesDJ.h"
#include "imports/ImportarDJS.h"
#include "imports/ReconocerDJS.h"
#include "roster/CalculoFila.h"
#include "tests/support/ProgresoVisto.h"

#include <QFile>
#include <QFileInfo>

using namespace importaciones;
using prueba::kAcme;
using prueba::kEspecial;
using prueba::kHoy;
using prueba::kVersion;

namespace {

class ImportarTest : public prueba::BaseImportar {
 protected:
  void SetUp() override {
    BaseImportar::SetUp();
    ConDeclaracion();
    archivo_ = Generar(origen.ruta());
  }
  // The generated file, changed by `sql`, read as the import reads it.
  OrigenDJS Fuente(const QString &sql = QString()) {
    const QString f = origen.archivo(QString("variante%1.djs").arg(++variantes_));
    QFile::copy(archivo_, f);
    if (!sql.isEmpty()) prueba::CrearBase(f, sql);
    try {
      return LeerOrigenDJS(f);
    } catch (const db::DbError &e) {
      ADD_FAILURE() << e.Description.toStdString();
      return OrigenDJS();
    }
  }
  prueba::Importacion Importar(const OrigenDJS &o, prueba::ProgresoVisto *a = nullptr) {
    gSvrDatos().Desconectar();
    return prueba::Intentar([&] { return ImportarDesdeDJS(gSvrDatos(), o, calc, kVersion, kHoy, a); });
  }
  QString Uno(const QString &sql) {
    const QStringList f = Filas(sql);
    return f.isEmpty() ? QString() : f.first();
  }

  CalcularAportes calc;
  QString archivo_;
  int variantes_ = 0;
};

TEST_F(ImportarTest, UnaDeclaracionNuevaEnOtraBase) {
  const OrigenDJS o = Fuente();
  UsarOtraBase();
  prueba::ProgresoVisto a;
  const prueba::Importacion r = Importar(o, &a);
  ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
  EXPECT_EQ(r.secuencia, 0);
  // The company's step, the pass over the three employees, the roster's
  // step, the pass over the three family members.
  EXPECT_EQ(a.Resumen(), "Paso 0 OK, Total 4, Valor 1..3, Valor 0, Paso 1 OK, Total 4, Valor 1..3, Valor 0");

  // The company with its twelve columns, and nothing more.
  EXPECT_EQ(Uno("SELECT idEmpresa, Nombre, Domicilio, Localidad, NroKOLT, ExportaAFIP, PagaAsignaciones, "
                "Web FROM Empresa WHERE idEmpresa = '30-71234567-1'"),
            "30-71234567-1|ACME SA|Calle 1|Rosario|123|-1|0|NULL");
  // The roster: the file's values, AumentoSalario and RemuneracionZUR kept,
  // every row recomputed.
  EXPECT_EQ(Filas("SELECT CUIL, Secuencia, Nombre, RemuneracionImponible4, RemuneracionZUR, AumentoSalario, "
                  "Sindicato, ImpArt57 > 0, ImpArt58 > 0 FROM Empleados ORDER BY CUIL"),
            (QStringList{"20-11111111-2|0|ANA|250000.0|240000.0|7.5|-1|1|1",
                         "20-22222222-3|0|BETO|120000.0|110000.0|3.25|0|0|1",
                         "20-33333333-4|0|CARLA|80000.0|80000.0|0.0|-1|1|1"}));
  // The declaration: the running version, today, totals of the new roster;
  // the family members this import adds are counted.
  EXPECT_EQ(Uno("SELECT CUIT, Periodo, Secuencia, vTDJ, date(FechaPresentacion), CantidaddeFamiliares, "
                "AporteArt57 = (SELECT SUM(ImpArt57) FROM Empleados), "
                "round(AporteOS_Contribuciones, 2) = round((SELECT SUM(ImpCOS) + SUM(ImpAdicOS) FROM Empleados), 2) "
                "FROM DeclaracionesJuradas"),
            QString("30-71234567-1|2019/10|0|%1|2026-12-14|3|1|1").arg(kVersion));
  EXPECT_EQ(Filas("SELECT CUILTitular, NroDocumento, Nombre FROM Familiares ORDER BY NroDocumento"),
            (QStringList{"20-11111111-2|1|HIJO A", "20-11111111-2|2|HIJA A", "20-33333333-4|3|HIJO C"}));

  // A second import of the same file: sequence 1, the company unchanged,
  // no member twice, the stored members counted.
  Sql("UPDATE Empresa SET Domicilio = 'Otra 2'");
  const prueba::Importacion r2 = Importar(o);
  ASSERT_TRUE(r2.importada) << r2.mensaje.toStdString();
  EXPECT_EQ(r2.secuencia, 1);
  EXPECT_EQ(Filas("SELECT Domicilio FROM Empresa WHERE idEmpresa = '30-71234567-1'"), QStringList{"Otra 2"});
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM Familiares"), "3");
  EXPECT_EQ(Uno("SELECT CantidaddeFamiliares FROM DeclaracionesJuradas WHERE Secuencia = 1"), "3");
}

TEST_F(ImportarTest, LaSecuenciaEsLaSiguienteLibreHasta255) {
  const OrigenDJS o = Fuente();
  // The source database already holds 2019/10-1; add 5.
  Sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/10', 5)").arg(kAcme));
  prueba::Importacion r = Importar(o);
  ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
  EXPECT_EQ(r.secuencia, 6);
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM Empleados WHERE Secuencia = 6"), "3");

  Sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/10', 255)").arg(kAcme));
  const QStringList antes = Todo();
  r = Importar(o);
  EXPECT_FALSE(r.importada);
  EXPECT_EQ(r.mensaje, "La empresa 30-71234567-1 ya tiene una declaración del período 2019/10 con la "
                       "secuencia 255: no se puede agregar otra.");
  EXPECT_EQ(Todo(), antes);
}

// Roster rows left without their declaration (written before the database
// refused them, and kept) hold keys of the period: the import takes the
// next sequence free of them too, and the rows stay as they were. With no
// sequence free up to 255 it says so in Spanish and writes nothing.
TEST_F(ImportarTest, LasFilasSinDeclaracionNoTrabanLaSecuencia) {
  const OrigenDJS o = Fuente();
  const struct {
    QList<int> declaraciones;
    QList<int> huerfanas;
    int secuencia;  // -1: refused
  } casos[] = {
      {{}, {0}, 1},
      {{0}, {1, 2, 4}, 3},
      {{250}, {251, 252, 253, 254, 255}, -1},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.huerfanas));
    UsarOtraBase();
    QString sql = prueba::SinGuardaNomina();
    for (const int s : c.declaraciones)
      sql += QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/10', %2);")
                 .arg(kAcme)
                 .arg(s);
    // The file's own CUILs, so that a row written onto their key would clash.
    for (const int s : c.huerfanas)
      sql += QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) "
                     "VALUES ('%1', '2019/10', %2, '20-11111111-2', 'HUERFANA');")
                 .arg(kAcme)
                 .arg(s);
    Sql(sql + nominadj::DisparadoresNomina().join(";\n") + ";");
    const QStringList antes = Todo();
    const prueba::Importacion r = Importar(o);
    EXPECT_EQ(Filas("SELECT Secuencia FROM Empleados WHERE Nombre = 'HUERFANA' ORDER BY 1").size(),
              c.huerfanas.size())
        << "the rows without declaration stay";
    if (c.secuencia < 0) {
      EXPECT_FALSE(r.importada);
      EXPECT_EQ(r.mensaje, QString("La empresa %1 no tiene una secuencia libre en el período 2019/10: las "
                                   "secuencias hasta la 255 están tomadas por declaraciones o por filas de nómina "
                                   "de declaraciones que ya no están. No se puede agregar otra declaración de ese "
                                   "período.")
                               .arg(kAcme));
      EXPECT_EQ(Todo(), antes);
      continue;
    }
    ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
    EXPECT_EQ(r.secuencia, c.secuencia);
    EXPECT_EQ(Uno(QString("SELECT COUNT(*) FROM Empleados WHERE Secuencia = %1").arg(c.secuencia)), "3");
    EXPECT_EQ(Uno(QString("SELECT COUNT(*) FROM DeclaracionesJuradas WHERE Secuencia = %1").arg(c.secuencia)), "1");
  }
}

TEST_F(ImportarTest, UnCuilRepetidoSeRechazaAntesDeGrabar) {
  const OrigenDJS o = Fuente("UPDATE EmpleadosDJ SET CUIL = '20-11111111-2' WHERE Nombre = 'CARLA'");
  UsarOtraBase();
  const QStringList antes = Todo();
  prueba::ProgresoVisto a;
  const prueba::Importacion r = Importar(o, &a);
  EXPECT_FALSE(r.importada);
  EXPECT_EQ(r.mensaje, "El archivo tiene dos empleados con el CUIL 20-11111111-2: no se importó nada.");
  EXPECT_EQ(a.Resumen(), "") << "refused before any step";
  EXPECT_EQ(Todo(), antes);
}

// The file's CUILs are checked row by row, keeping hashes: the answer is
// the one the whole list gives (trimmed, upper case, the first CUIL seen a
// second time).
TEST(RechazoCuilRepetido, FilaAFilaComoConLaListaEntera) {
  const QStringList casos[] = {
      {},
      {"20-1", "20-2", "20-3"},
      {"20-1", " 20-2", "20-3", "20-2 "},
      {"20-a", "20-9", "20-A", "20-9"},
      {"20-5", "20-6", "20-6", "20-5"},
      {"", "20-1", ""},
  };
  for (const QStringList &cuils : casos) {
    SCOPED_TRACE(cuils.join(',').toStdString());
    int pasadas = 0;
    const QString r = RechazoCuilRepetido([&](const std::function<void(const QVariant &)> &cuil) {
      ++pasadas;
      for (const QString &c : cuils) cuil(c);
    });
    EXPECT_EQ(r, RechazoCuilRepetido(cuils));
    EXPECT_EQ(pasadas, r.isEmpty() ? 1 : 2);
  }
  EXPECT_EQ(RechazoCuilRepetido(casos[3]), "El archivo tiene dos empleados con el CUIL 20-A: no se importó nada.");
}

TEST_F(ImportarTest, UnCuilRepetidoConBlancosSeRechazaComoElMismo) {
  const OrigenDJS o = Fuente("UPDATE EmpleadosDJ SET CUIL = ' 20-11111111-2 ' WHERE Nombre = 'CARLA'");
  UsarOtraBase();
  const QStringList antes = Todo();
  const prueba::Importacion r = Importar(o);
  EXPECT_FALSE(r.importada);
  EXPECT_EQ(r.mensaje, "El archivo tiene dos empleados con el CUIL 20-11111111-2: no se importó nada.");
  EXPECT_EQ(Todo(), antes);
}

TEST_F(ImportarTest, UnaFallaAMitadNoDejaNadaYElReintentoTomaLaMismaSecuencia) {
  const OrigenDJS o = Fuente();
  UsarOtraBase();
  for (const char *tabla : {"DeclaracionesJuradas", "Familiares"}) {
    SCOPED_TRACE(tabla);
    Sql(QString("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END").arg(tabla));
    const QStringList antes = Todo();
    prueba::ProgresoVisto a;
    const prueba::Importacion r = Importar(o, &a);
    EXPECT_FALSE(r.importada);
    EXPECT_TRUE(r.mensaje.startsWith("No se pudo importar la declaración jurada; no se grabó nada.")) << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.contains("disco lleno")) << r.mensaje.toStdString();
    EXPECT_FALSE(a.Listo(kPasoEmpresa)) << "the OK labels are cleared";
    EXPECT_FALSE(a.Listo(kPasoEmpleados));
    EXPECT_EQ(a.Resumen().section(", ", -3), "Paso 0 no, Paso 1 no, Valor 0") << "the bar emptied last";
    EXPECT_EQ(Todo(), antes);
    Sql("DROP TRIGGER falla");
  }
  const prueba::Importacion r = Importar(o);
  ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
  EXPECT_EQ(r.secuencia, 0);
}

TEST_F(ImportarTest, RemuneracionZURDelArchivoSoloConTreintaYSieteColumnas) {
  const OrigenDJS o = Fuente("ALTER TABLE EmpleadosDJ DROP COLUMN RemuneracionZUR");
  UsarOtraBase();
  ASSERT_TRUE(Importar(o).importada);
  EXPECT_EQ(Filas("SELECT RemuneracionZUR FROM Empleados ORDER BY CUIL"),
            (QStringList{"250000.0", "120000.0", "80000.0"}));
}

// The special employer's row marked 98 is computed under its agreement up
// to 2022/06 only: against the same row unmarked, Art. 58 differs there and
// not a month later.
TEST_F(ImportarTest, ElAcuerdoDelEmpleadorEspecialHasta202206) {
  auto art58 = [&](const char *periodo, int situacion, const char *cuit) {
    const OrigenDJS o = Fuente(QString("UPDATE Empresa SET idEmpresa = '%1';"
                                       "UPDATE Declaracionesjuradas SET Periodo = '%2';"
                                       "UPDATE EmpleadosDJ SET idSituacionRevistaSSS = %3")
                                   .arg(cuit, periodo)
                                   .arg(situacion));
    UsarOtraBase();
    const prueba::Importacion r = Importar(o);
    EXPECT_TRUE(r.importada) << r.mensaje.toStdString();
    return Filas("SELECT ImpArt58 FROM Empleados ORDER BY CUIL");
  };
  EXPECT_NE(art58("2022/06", 98, kEspecial), art58("2022/06", 1, kEspecial));
  EXPECT_EQ(art58("2022/07", 98, kEspecial), art58("2022/07", 1, kEspecial));
  EXPECT_EQ(art58("2022/06", 98, kAcme), art58("2022/06", 1, kAcme));
}

// A ".DJZ" as "&Generar" writes it, of a roster computed and totalled as
// the roster and declarations forms leave it, gives in another database the
// same roster and the same totals (the family count apart: it counts the
// members stored before the import).
TEST_F(ImportarTest, UnDJZGeneradoDaLaMismaNominaYLosMismosTotalesEnOtraBase) {
  gSvrDatos().Desconectar();
  SvrDatos &svr = gSvrDatos();
  {
    db::Recordset rs = svr.ObtenerRecordset("SELECT * FROM Empleados", false, db::adCmdText);
    CalcularAportes c;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      empleados::CalcularFilaEmpleado(rs, c, "2019/10");
      rs.Update();
    }
    Grabar(svr, rs);
    const QVariantMap t = declaraciones::CalcularTotales(svr, kAcme, "2019/10", 1, kHoy);
    db::Recordset d = svr.ObtenerRecordset("SELECT * FROM DeclaracionesJuradas", false, db::adCmdText);
    for (auto it = t.begin(); it != t.end(); ++it) d.SetValue(it.key(), it.value());
    d.Update();
    Grabar(svr, d);
  }
  const QString roster =
      "SELECT CUIT, Periodo, CUIL, Nombre, NroDocumento, julianday(FechaAlta), CantidadHoras, Sindicato, "
      "idSituacionRevistaSSS, CodigodeSituacion, CodigodeCondicion, CodigodeActividad, CodigodeObraSocial, "
      "RemuneracionTotal, RemuneracionImponible4, RemuneracionImponible5, RemuneracionZUR, AumentoSalario, "
      "AporteAdicionaldeOS, ImpArt57, ImpArt58, ImpArt55, Imp1273, ImpApOS, ImpCOS, ImpAdicOS "
      "FROM Empleados ORDER BY CUIL";
  const QString totales =
      "SELECT CUIT, Periodo, PersonalMJ, PersonalJC, PersonalOS, PersonalZUR, PersonalMonotributo, "
      "RemuImponible, RemuImponibleOS, RemuImponibleZUR, RemuImponible1273, AporteOS_Personales, "
      "AporteOS_Contribuciones, Aporte1273, AporteArt57, AporteArt58, AporteArt55, AporteEspecial "
      "FROM DeclaracionesJuradas";
  const QStringList nominaOrigen = Filas(roster), totalesOrigen = Filas(totales);
  ASSERT_EQ(nominaOrigen.size(), 3);

  const QString djz = Generar(origen.ruta(), true);
  UsarOtraBase();
  importaciones::CarpetaTrabajoDJ trabajo(carpeta.ruta());
  const Reconocimiento r = ReconocerOrigen(origen.ruta(), QFileInfo(djz).fileName(), trabajo);
  ASSERT_EQ(r.tipo, TipoOrigen::DJS);
  ASSERT_TRUE(Importar(r.djs).importada);
  EXPECT_EQ(Filas(roster), nominaOrigen);
  EXPECT_EQ(Filas(totales), totalesOrigen);
}

}  // namespace
