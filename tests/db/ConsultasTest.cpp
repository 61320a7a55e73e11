// The stored queries of the program's database, run through the data server
// as the program runs them, on a small roster: a declaration whose employees
// mix full and half day (one with no working time), the own fund and another,
// a union member, a non-member and one whose union flag is empty, flags
// imported as -1, and family members shared with another declaration.
#include "BasesDatos.h"

#include <gtest/gtest.h>

using namespace db;
using namespace pruebadb;

namespace {

const char *kFixture = R"(
INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-70000000-7', 'OTRA SA');
INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES
  ('30-10000001-2', '2024/03', 0), ('30-10000001-2', '2024/03', 1),
  ('30-10000001-2', '2024/04', 0), ('30-70000000-7', '2024/03', 0);

-- Declaration A: 30-10000001-2, 2024/03, sequence 0.
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, Sindicato,
  Monotributo, CodigodeObraSocial, CodigodeActividad, ImpArt57, ImpArt58, ImpArt55, ImpApOS,
  ImpCOS, Imp1273, ImpAdicOS, RemuneracionImponible4, RemuneracionImponible5, RemuneracionZUR,
  ControlImportacionAFIP, AumentoSalario) VALUES
 ('30-10000001-2', '2024/03', 0, '20-11111111-2', 'UNO', 1, 1, 0, '104356', 49,
  30, 35, 20, 27, 54, 0, 0.5, 900, 100, 1000, 0, NULL),
 ('30-10000001-2', '2024/03', 0, '20-22222222-3', 'DOS', NULL, NULL, -1, '000000', 49,
  0, 0, 0, 0, 0, 0, 0, 500, 50, 500, -1, NULL),
 ('30-10000001-2', '2024/03', 0, '27-33333333-4', 'TRES', 0, -1, 0, '104356', 47,
  12.5, NULL, 0, 10, 20, 0, NULL, 350, NULL, 400, 0, NULL);

-- Declaration B, the rectification: an employee of A and another one.
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, CantidadHoras, Sindicato, Monotributo,
  CodigodeObraSocial, CodigodeActividad, ImpArt57, RemuneracionZUR, AumentoSalario) VALUES
 ('30-10000001-2', '2024/03', 1, '20-11111111-2', 1, 1, 0, '104356', 49, 30, 1000, 10),
 ('30-10000001-2', '2024/03', 1, '20-44444444-5', 1, 0, 0, '104356', 49, 0, 800, NULL);

-- Another company's declaration of the same period.
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, CantidadHoras, Sindicato,
  CodigodeObraSocial, CodigodeActividad, ImpArt57, RemuneracionZUR) VALUES
 ('30-70000000-7', '2024/03', 0, '20-22222222-3', 1, 1, '104356', 49, 99, 9999);

INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre, idParentesco) VALUES
 ('20-11111111-2', 1, 'HIJA DE UNO', 2),
 ('20-11111111-2', 2, 'ESPOSA DE UNO', 1),
 ('27-33333333-4', 3, 'HIJO DE TRES', 2),
 ('20-44444444-5', 4, 'HIJO DE CUATRO', 2),
 ('20-99999999-9', 5, 'DE NADIE', 2);
)";

class BaseDatosConsultas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(b.existe(kPrograma));
    prueba::CrearBase(b.ruta(kPrograma), kFixture);
  }

  // The declaration's key as the declarations form passes it: three fields
  // of its row.
  QVariantList Clave(const QString &cuit, const QString &periodo, int secuencia) {
    decl = b.leer(kPrograma, QString("SELECT * FROM DeclaracionesJuradas WHERE CUIT = '%1' AND "
                                     "Periodo = '%2' AND Secuencia = %3")
                                 .arg(cuit, periodo)
                                 .arg(secuencia));
    EXPECT_EQ(decl.RecordCount(), 1);
    decl.MoveFirst();
    return {QVariant::fromValue(decl.Field("CUIT")), QVariant::fromValue(decl.Field("Periodo")),
            QVariant::fromValue(decl.Field("Secuencia"))};
  }

  Bases b;
  Recordset decl;
};

const QStringList kColumnasCalcularDJ = {
    "CUIT", "Periodo", "Secuencia", "PersonalJC", "PersonalMJ", "PersonalZUR",
    "PersonalMonotributo", "PersonalOS", "AporteArt57", "AporteArt58", "AporteArt55",
    "AportesOS_Personales", "AportesOS_Contribuciones", "Aporte1273", "AporteAdicional",
    "RemuImponible1273", "RemuImponibleZUR", "RemuImponibleOS", "RemuImponible", "Control",
    "aumento"};

TEST_F(BaseDatosConsultas, CalcularDJSumaLaNominaDeLaDeclaracion) {
  Recordset r = b.consulta("CalcularDJ", Clave("30-10000001-2", "2024/03", 0));
  QStringList cols;
  for (int i = 0; i < r.FieldCount(); ++i) cols << r.FieldDef(i).Name;
  EXPECT_EQ(cols, kColumnasCalcularDJ);
  ASSERT_EQ(r.RecordCount(), 1);
  r.MoveFirst();

  struct Esperado {
    const char *columna;
    QVariant valor;  // invalid: Null
  };
  const QList<Esperado> esperados = {
      {"CUIT", "30-10000001-2"},
      {"Periodo", "2024/03"},
      {"Secuencia", 0},
      {"PersonalJC", 1},           // UNO
      {"PersonalMJ", 2},           // DOS (no working time) and TRES (half day)
      {"PersonalZUR", 2},          // UNO (1) and TRES (-1); DOS's empty flag is no member
      {"PersonalMonotributo", 1},  // DOS (-1)
      {"PersonalOS", 2},           // UNO and TRES have fund 104356
      {"AporteArt57", 42.5},
      {"AporteArt58", 35.0},       // TRES's empty amount adds nothing
      {"AporteArt55", 20.0},
      {"AportesOS_Personales", 37.0},
      {"AportesOS_Contribuciones", 74.0},
      {"Aporte1273", 0.0},
      {"AporteAdicional", 0.5},
      {"RemuImponible1273", 100.0},  // own fund's RemuneracionImponible5: 100 + empty
      {"RemuImponibleZUR", 1400.0},  // union base of the members: 1000 + 400
      {"RemuImponibleOS", 1250.0},   // own fund's RemuneracionImponible4: 900 + 350
      {"RemuImponible", 1500.0},     // union base of activity 49: 1000 + 500
      {"Control", 1},                // DOS imported with incomplete data (-1)
      {"aumento", QVariant()},       // no extraordinary amount at all
  };
  for (const auto &e : esperados) {
    SCOPED_TRACE(e.columna);
    const QVariant v = r.Value(e.columna);
    if (!e.valor.isValid()) {
      EXPECT_TRUE(IsNull(v)) << v.toString().toStdString();
    } else if (e.valor.metaType().id() == QMetaType::Double) {
      EXPECT_DOUBLE_EQ(v.toDouble(), e.valor.toDouble());
    } else {
      EXPECT_EQ(v.toString(), e.valor.toString());
    }
  }
}

TEST_F(BaseDatosConsultas, CalcularDJSeparaDeclaracionesYNoDevuelveFilaSinNomina) {
  Recordset r = b.consulta("CalcularDJ", Clave("30-10000001-2", "2024/03", 1));
  ASSERT_EQ(r.RecordCount(), 1);
  r.MoveFirst();
  EXPECT_EQ(r.Value("PersonalJC").toInt(), 2);
  EXPECT_EQ(r.Value("PersonalMJ").toInt(), 0);
  EXPECT_DOUBLE_EQ(r.Value("aumento").toDouble(), 10.0);  // 10 + empty
  EXPECT_DOUBLE_EQ(r.Value("RemuImponible").toDouble(), 1800.0);
  EXPECT_DOUBLE_EQ(r.Value("RemuImponibleZUR").toDouble(), 1000.0);

  Recordset otra = b.consulta("CalcularDJ", Clave("30-70000000-7", "2024/03", 0));
  ASSERT_EQ(otra.RecordCount(), 1);
  otra.MoveFirst();
  EXPECT_DOUBLE_EQ(otra.Value("AporteArt57").toDouble(), 99.0);

  // A declaration without roster rows answers no row.
  EXPECT_EQ(b.consulta("CalcularDJ", Clave("30-10000001-2", "2024/04", 0)).RecordCount(), 0);
}

TEST_F(BaseDatosConsultas, CalcularFamiliaresCuentaLosFamiliaresDeLaNomina) {
  struct Caso {
    const char *cuit;
    const char *periodo;
    int secuencia;
    int familiares;
  };
  const QList<Caso> casos = {
      {"30-10000001-2", "2024/03", 0, 3},  // two of UNO, one of TRES
      {"30-10000001-2", "2024/03", 1, 3},  // two of UNO, one of CUATRO
      {"30-70000000-7", "2024/03", 0, 0},  // DOS has none
      {"30-10000001-2", "2024/04", 0, 0},  // no roster
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(c.cuit, c.periodo).arg(c.secuencia).toStdString());
    Recordset r = b.consulta("CalcularFamiliares", Clave(c.cuit, c.periodo, c.secuencia));
    const int n = r.RecordCount() == 0 ? 0 : (r.MoveFirst(), r.Value(0).toInt());
    EXPECT_EQ(n, c.familiares);
  }
}

// The totals go into the declaration row as the declarations form writes
// them; the count of self-employed employees lands in a column whose
// in-memory copy must also take the contributions voucher's Code 128 text.
TEST_F(BaseDatosConsultas, LaDeclaracionGuardaLosTotalesYSuCopiaTomaElCodigoDeBarras) {
  Recordset r = b.consulta("CalcularDJ", Clave("30-10000001-2", "2024/03", 0));
  r.MoveFirst();
  SvrDatos &s = b.servidor(kPrograma);
  decl.SetValue("FechaPresentacion", QDate(2024, 4, 10));
  for (const char *c : {"PersonalMJ", "PersonalJC", "PersonalOS", "PersonalZUR",
                        "PersonalMonotributo", "AporteArt57", "RemuImponible"})
    decl.SetValue(c, r.Value(c));
  decl.SetValue("ControlImportacionAFIP", r.Value("Control"));
  decl.SetValue("AporteEspecial", r.Value("aumento"));
  decl.Update();
  s.ReconectarRs(decl);
  decl.UpdateBatch(adAffectAll);
  s.DesconectarRs(decl);

  Recordset g = b.leer(kPrograma,
                       "SELECT * FROM DeclaracionesJuradas WHERE CUIT = '30-10000001-2' AND "
                       "Periodo = '2024/03' AND Secuencia = 0");
  g.MoveFirst();
  EXPECT_EQ(g.Value("PersonalMJ").toInt(), 2);
  EXPECT_EQ(g.Value("PersonalMonotributo").toInt(), 1);
  EXPECT_DOUBLE_EQ(g.Value("AporteArt57").toDouble(), 42.5);
  EXPECT_EQ(g.Value("ControlImportacionAFIP").toInt(), 1);
  EXPECT_TRUE(IsNull(g.Value("AporteEspecial")));
  EXPECT_EQ(g.Value("FechaPresentacion").toDate(), QDate(2024, 4, 10));

  // Start C, a few digit pairs, the checksum and Stop: characters 200-211 included.
  const QString codigo = QString::fromUtf8("\xC3\x92") + "R^" + QString(QChar(200)) + QString(QChar(211));
  Recordset copia = g.Clone();
  copia.SetValue("PersonalMonotributo", codigo);
  EXPECT_EQ(copia.Value("PersonalMonotributo").toString(), codigo);
}

TEST_F(BaseDatosConsultas, LasConsultasDeClaveBuscanPorSusParametros) {
  // Empleados_T: CUIL, CUIT, period and sequence, in this order, as the
  // roster's CUIL check passes them (three texts and a 16-bit number).
  auto empleados = [&](const char *cuil, const char *cuit, const char *periodo, qint16 sec) {
    return b.consulta("Empleados_T", QVariantList{QString(cuil), QString(cuit), QString(periodo),
                                                  QVariant::fromValue<qint16>(sec)})
        .RecordCount();
  };
  EXPECT_EQ(empleados("20-11111111-2", "30-10000001-2", "2024/03", 0), 1);
  EXPECT_EQ(empleados("20-11111111-2", "30-10000001-2", "2024/03", 1), 1);
  EXPECT_EQ(empleados("20-44444444-5", "30-10000001-2", "2024/03", 0), 0);
  EXPECT_EQ(empleados("20-22222222-3", "30-70000000-7", "2024/03", 0), 1);
  EXPECT_EQ(empleados("20-22222222-3", "30-70000000-7", "2024/04", 0), 0);

  // Empresa_T: the CUIT as one text.
  EXPECT_EQ(b.consulta("Empresa_T", QString("30-10000001-2")).RecordCount(), 1);
  EXPECT_EQ(b.consulta("Empresa_T", QString("30-70000000-7")).RecordCount(), 1);
  EXPECT_EQ(b.consulta("Empresa_T", QString("30-99999999-9")).RecordCount(), 0);

  // EMPRESA_TT: every company with Empresa's columns in its order, in the
  // same order on every call.
  Recordset e = b.consulta("EMPRESA_TT");
  EXPECT_EQ(e.RecordCount(), 2);
  EXPECT_EQ(Nombres([&] {
              QList<CampoDef> c;
              for (int i = 0; i < e.FieldCount(); ++i) c << e.FieldDef(i);
              return c;
            }()),
            Nombres(b.columnas(kPrograma, "Empresa")));
  EXPECT_EQ(Filas(e), Filas(b.consulta("EMPRESA_TT")));
}

// Every lookup query answers its key first and the description the forms
// show beside the code.
TEST_F(BaseDatosConsultas, LasConsultasDeCodigosDevuelvenClaveYDescripcion) {
  struct Caso {
    const char *nombre;
    bool conPeriodo;
    const char *clave;
    const char *descripcion;
  };
  const QList<Caso> casos = {
      {"AF_Actividades_TT", true, "idActividad", "Descripcion"},
      {"AF_ObraSociales_TT", true, "idObraSocial", "Descripcion"},
      {"AF_SituaciondeRevista_TT", true, "CodigodeSituacion", "Descripcion"},
      {"AF_SituaciondeRevista_TT_CBO", true, "CodigodeSituacion", "Descripcion"},
      {"AF_ModalidaddeContratacion_TT", true, "idModalidaddeContratacion", "Descripcion"},
      {"AF_Condicion_TT", true, "idCondicion", "Descripcion"},
      {"AF_LocalidadesGeograficas_TT", true, "idLocalidadesGeograficas", "Descripcion"},
      {"AF_Regimen_TT", true, "CodRegimen", "Descripcion"},
      {"AF_Siniestrados_TT", true, "CodigodeSiniestrado", "Descripcion"},
      {"AF_TiposEmpleador_TT", true, "CodTipoEmpleador", "Descripcion"},
      {"PM_MotivoBaja_TT", false, "idMotivoBaja", "Nombre"},
      {"PM_Nacionalidad_TT", false, "idNacionalidad", "Nombre"},
      {"PM_Parentesco_TT", false, "idParentesco", "Nombre"},
      {"PM_EstadoCivil_TT", false, "idEstadoCivil", "Nombre"},
      {"PM_TipoDocumento_TT", false, "idTipoDocumento", "Nombre"},
      {"PM_ART_TT", false, "idART", "Nombre"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    // The roster passes the period as six digits, year and month.
    Recordset r = c.conPeriodo ? b.consulta(c.nombre, QString("202403")) : b.consulta(c.nombre);
    ASSERT_GE(r.FieldCount(), 2);
    EXPECT_EQ(r.FieldDef(0).Name, c.clave);
    EXPECT_GE(r.FieldIndex(c.descripcion), 1);
    EXPECT_GT(r.RecordCount(), 0);
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
      EXPECT_FALSE(SinValor(r.Value(0)));
      EXPECT_FALSE(r.Value(c.descripcion).toString().trimmed().isEmpty());
    }
  }
  // Choosing a locality also gives its zone.
  Recordset l = b.consulta("AF_LocalidadesGeograficas_TT", QString("202403"));
  EXPECT_GE(l.FieldIndex("CodigodeZona"), 0);
}

}  // namespace
