// The roster without its window: a ModeloEmpleados over a copy of the
// program's database, on a data server of its own.
#include "roster/ModeloEmpleados.h"

#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace db;
using namespace empleados;

namespace {

constexpr const char *kCuit = "30-71234567-1";
const QDate kHoy(2024, 6, 10);

class ModeloEmpleadosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = carpeta.archivo("DBTarvine.mdb");
    ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
    prueba::CrearBase(base, QString(R"(
INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('%1', 'ACME SA', 1);
INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/05', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES ('%1', '2024/05', 0, '20-22222222-2', 'PEREZ');
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES ('%1', '2024/05', 0, '20-11111111-1', 'ALVAREZ');
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/05', 1);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES ('%1', '2024/05', 1, '20-33333333-3', 'GOMEZ');
)").arg(kCuit));
    svr.cConexion = prueba::CadenaPara(base);
  }
  void TearDown() override { svr.Desconectar(); }

  // A roster model of ACME's declaration of `periodo`, read.
  std::unique_ptr<ModeloEmpleados> Modelo(const QString &periodo = "2024/05", bool exporta = true) {
    auto m = std::make_unique<ModeloEmpleados>(svr);
    m->Declaracion = {kCuit, periodo, 0, exporta};
    m->Leer();
    return m;
  }

  // What the file holds, on a connection of its own.
  QVariant EnBase(const QString &sql) {
    SvrDatos otro;
    otro.cConexion = prueba::CadenaPara(base);
    Recordset rs = otro.ObtenerRecordset(sql, true, adCmdText);
    return rs.RecordCount() == 0 ? QVariant() : rs.Value(0);
  }

  // Every required column of the current row filled.
  static void Completar(Recordset &l) {
    const QList<QPair<const char *, QVariant>> valores = {
        {"CodigodeCondicion", 1}, {"CodigodeModalidad", 8},  {"CUIL", "20-44444444-4"},
        {"Nombre", "LOPEZ"},      {"idTipoDocumento", "DU"}, {"NroDocumento", 44444444},
        {"Calle", "MITRE"},       {"Localidad", "ROSARIO"},  {"CodigoPostal", "2000"},
        {"Sexo", "M"},            {"FechaNacimiento", QDate(1990, 1, 2)},
        {"idEstadoCivil", 1},     {"idNacionalidad", 1}};
    for (const auto &[columna, valor] : valores) l.SetValue(columna, valor);
  }

  // The save refused for the missing declaration, with its message.
  static void GrabarRechazado(ModeloEmpleados &m) {
    try {
      m.Grabar();
      ADD_FAILURE() << "saved without its declaration";
    } catch (const DbError &e) {
      EXPECT_EQ(e.Description, kMsgDeclaracionEliminada);
    }
  }

  static CamposAportes Campos() {
    CamposAportes c;
    c.actividad = "49";
    c.obraSocial = "104356";
    c.condicion = "1";
    c.sindicato = true;
    c.baseOS = 250000;
    c.baseZUR = 250000;
    return c;
  }

  prueba::CarpetaPrograma carpeta;
  QString base;
  SvrDatos svr;
};

TEST_F(ModeloEmpleadosTest, LeeLaNominaDeSuDeclaracionPorCuil) {
  auto m = Modelo();
  ASSERT_EQ(m->Lista().RecordCount(), 2);
  m->Lista().MoveFirst();
  EXPECT_EQ(m->Lista().Value("CUIL").toString(), "20-11111111-1");
  EXPECT_TRUE(m->HayFila());
  // A declaration without rows has none: nothing blank is there to save.
  auto vacia = Modelo("2024/04");
  EXPECT_EQ(vacia->Lista().RecordCount(), 0);
  EXPECT_FALSE(vacia->HayFila());
  EXPECT_EQ(vacia->RequeridoSinValor(), nullptr);
}

TEST_F(ModeloEmpleadosTest, LasListasSeBuscanPorConsultaOPorTabla) {
  auto m = Modelo();
  m->AbrirAuxiliares();
  for (const char *nombre : {"PM_Parentesco_TT", "pm_parentesco", "AF_Regimen_TT"})
    EXPECT_EQ(m->Auxiliar(nombre).State(), adStateOpen) << nombre;
  EXPECT_EQ(m->Auxiliar("AF_Actividades").State(), adStateOpen);
  EXPECT_NE(m->Auxiliar("Inexistente").State(), adStateOpen);
  // The tax agency's lists only for a company that exports.
  auto sinAFIP = Modelo("2024/05", false);
  sinAFIP->AbrirAuxiliares();
  EXPECT_NE(sinAFIP->Auxiliar("AF_Regimen_TT").State(), adStateOpen);
  EXPECT_EQ(sinAFIP->Auxiliar("AF_Condicion_TT").State(), adStateOpen);
}

TEST_F(ModeloEmpleadosTest, UnaFilaNuevaTraeSusValoresIniciales) {
  struct Caso {
    const char *periodo;
    bool exporta;
    bool extraordinario;  // the part-time extraordinary amount
  } casos[] = {{"2024/05", true, false}, {"2024/05", false, false}, {"2012/07", true, true},
               {"2008/05", false, true}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.periodo) + (c.exporta ? " exporta" : ""));
    auto m = Modelo(c.periodo, c.exporta);
    m->Agregar(kHoy);
    const Recordset &l = m->Lista();
    EXPECT_EQ(l.Value("CUIT").toString(), kCuit);
    EXPECT_EQ(l.Value("Periodo").toString(), c.periodo);
    EXPECT_EQ(l.Value("Secuencia").toInt(), 0);
    EXPECT_EQ(l.Value("CodigodeActividad").toInt(), 49);
    EXPECT_EQ(l.Value("CodigodeSituacion").toInt(), 1);
    EXPECT_EQ(l.Value("CodigodeObraSocial").toString(), "104356");
    EXPECT_EQ(l.Value("FechaAlta").toDate(), kHoy);
    EXPECT_EQ(!SinValor(l.Value("AumentoSalario")), c.extraordinario);
    if (c.extraordinario) {
      EXPECT_GT(l.Value("AumentoSalario").toDouble(), 0);
    }
    for (const char *af : {"AF_Situacion1", "AF_Dia1", "AF_TipoEmpresa", "AF_Regimen"}) {
      EXPECT_EQ(!SinValor(l.Value(af)), c.exporta) << af;
      if (c.exporta) {
        EXPECT_EQ(l.Value(af).toInt(), 1) << af;
      }
    }
    for (const char *af : {"AF_ProvinciaLocalidad", "AF_CodigodeSiniestrado"})
      EXPECT_EQ(!SinValor(l.Value(af)), c.exporta) << af;
  }
}

TEST_F(ModeloEmpleadosTest, ElControlPideLosRequeridosEnOrden) {
  auto m = Modelo();
  m->Agregar(kHoy);
  Recordset &l = m->Lista();
  // The defaults give the health fund, the situation, the activity and the
  // entry date: the condition is the first one missing.
  const CampoRequerido *falta = m->RequeridoSinValor();
  ASSERT_NE(falta, nullptr);
  EXPECT_STREQ(falta->columna, "CodigodeCondicion");
  EXPECT_STREQ(falta->descripcion, "Condición");
  Completar(l);
  EXPECT_EQ(m->RequeridoSinValor(), nullptr);
  // A blank text counts as no value, as a Null does.
  for (const QVariant &vacio : {QVariant(QString("  ")), QVariant(Null())}) {
    l.SetValue("Calle", vacio);
    falta = m->RequeridoSinValor();
    ASSERT_NE(falta, nullptr);
    EXPECT_STREQ(falta->descripcion, "Domicilio");
  }
  l.SetValue("Calle", "MITRE");
  l.SetValue("FechaAlta", Null());
  ASSERT_NE(m->RequeridoSinValor(), nullptr);
  EXPECT_STREQ(m->RequeridoSinValor()->columna, "FechaAlta");
}

TEST_F(ModeloEmpleadosTest, CalculaAntesDeControlarYLosImportesQuedanEnLaFila) {
  auto m = Modelo();
  m->Agregar(kHoy);
  // The check then stops the save (the personal data are missing), but the
  // amounts are in the row already: the same the calculator gives.
  const CampoRequerido *falta = m->CalcularYControlar(Campos());
  ASSERT_NE(falta, nullptr);
  CalcularAportes calc;
  CargarEntradas(calc, Campos(), "2024/05");
  calc.Calcular();
  const Recordset &l = m->Lista();
  ASSERT_GT(calc.O_Imp57, 0);
  EXPECT_DOUBLE_EQ(l.Value("ImpArt57").toDouble(), calc.O_Imp57);
  EXPECT_DOUBLE_EQ(l.Value("ImpArt58").toDouble(), calc.O_Imp58);
  EXPECT_DOUBLE_EQ(l.Value("ImpApOS").toDouble(), calc.O_ImpApOS);
  EXPECT_DOUBLE_EQ(l.Value("ImpCOS").toDouble(), calc.O_ImpCOS);
  // Without the union box the union amount goes.
  CamposAportes sin = Campos();
  sin.sindicato = false;
  Completar(m->Lista());
  EXPECT_EQ(m->CalcularYControlar(sin), nullptr);
  EXPECT_DOUBLE_EQ(l.Value("ImpArt57").toDouble(), 0);
}

TEST_F(ModeloEmpleadosTest, GrabaLaFilaNuevaEnLaDeclaracion) {
  auto m = Modelo();
  m->Agregar(kHoy);
  Completar(m->Lista());
  m->Calcular(Campos());
  m->Grabar();
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE CUIL = '20-44444444-4' AND CUIT = '" +
                   QString(kCuit) + "' AND Periodo = '2024/05' AND Secuencia = 0")
                .toString(),
            "LOPEZ");
  EXPECT_GT(EnBase("SELECT ImpArt58 FROM Empleados WHERE CUIL = '20-44444444-4'").toDouble(), 0);
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados WHERE Periodo = '2024/05' AND Secuencia = 0").toInt(), 3);
}

// Run with the database's guard and once more without it (another program
// dropped its triggers): the save's own check of the declaration refuses.
class ModeloEmpleadosGuardaTest : public ModeloEmpleadosTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModeloEmpleadosGuardaTest, SinSuDeclaracionNoGrabaNadaYLaFilaQuedaPendiente) {
  if (!GetParam()) prueba::CrearBase(base, prueba::SinGuardaNomina());
  auto m = Modelo();
  m->Agregar(kHoy);
  Completar(m->Lista());
  // Another program deletes the declaration meanwhile.
  prueba::CrearBase(base, "DELETE FROM DeclaracionesJuradas;");
  GrabarRechazado(*m);
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados WHERE CUIL = '20-44444444-4'").toInt(), 0);
  // The row is still pending: once the declaration is back it is written.
  prueba::CrearBase(base, QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) "
                                  "VALUES ('%1', '2024/05', 0);")
                              .arg(kCuit));
  m->Grabar();
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados WHERE CUIL = '20-44444444-4'").toInt(), 1);
}

// Only the declaration is deleted: its rows stay and the database refuses
// neither an update nor a deletion of them, so the save's own check is what
// refuses both, with nothing written and the changes still pending.
TEST_F(ModeloEmpleadosTest, SinSuDeclaracionNoCambiaNiBorraFilasGuardadas) {
  auto m = Modelo();
  Recordset &l = m->Lista();
  l.MoveFirst();
  l.SetValue("Nombre", "OTRO");
  l.MoveLast();
  l.Delete();
  prueba::CrearBase(base, "DELETE FROM DeclaracionesJuradas WHERE Periodo = '2024/05' AND Secuencia = 0;");
  GrabarRechazado(*m);
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE CUIL = '20-11111111-1'").toString(), "ALVAREZ");
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados WHERE Periodo = '2024/05' AND Secuencia = 0").toInt(), 2);
  prueba::CrearBase(base, QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) "
                                  "VALUES ('%1', '2024/05', 0);")
                              .arg(kCuit));
  m->Grabar();
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE CUIL = '20-11111111-1'").toString(), "OTRO");
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados WHERE CUIL = '20-22222222-2'").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Guarda, ModeloEmpleadosGuardaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "ConDisparadores" : "SinDisparadores");
                         });

}  // namespace
