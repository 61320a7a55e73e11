/*
 * Tests of merging a SICOSS roster file into one declaration's Empleados rows. Each test seeds
 * rows through the BaseAFIP fixture, builds file lines with LineaEmpleado, parses them and calls
 * ImportarSicoss, then reads columns back with SQL. The cases cover deleting, updating and adding
 * rows by CUIL, a repeated CUIL, fields that depend on the period, a special employer, the
 * rollback after a failed insert, a round trip through the export, and a declaration deleted while
 * the merge runs.
 */
#include "BaseAFIP.h"
#include "calculator/CalcularAportes.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "payroll_files/ArchivoAFIP.h"
#include "payroll_files/ArchivoAFIPImportacion.h"
#include "platform/db/Ado.h"
#include "tests/support/ProgresoVisto.h"

using namespace archivo_afip;

namespace prueba {
namespace {

class ImportacionSicoss : public BaseAFIP {
 protected:
  // The bytes are parsed as a file named NOMINA.TXT and the declaration for the period, sequence
  // and CUIT is created before the merge. The returned counts of deleted, updated and added rows
  // come from ImportarSicoss.
  ResultadoImportacion Importar(const QByteArray &archivo, const QString &periodo,
                                const QString &cuit = kEmpresa, qint16 secuencia = 0) {
    const NominaSicoss nomina = LeerContenidoSicoss(archivo, "NOMINA.TXT");
    Declaracion(periodo, secuencia, cuit);
    return ImportarSicoss(gSvrDatos(), cuit, periodo, secuencia, nomina, calc);
  }
  // CUILs are written with dashes, as the rows store them; the file lines carry the same 11 digits
  // without dashes.
  QVariant Columna(const QString &cuil, const QString &columna, const QString &periodo,
                   const QString &cuit = kEmpresa) {
    return EnBase(QString("SELECT %1 FROM Empleados WHERE CUIT = '%2' AND Periodo = '%3' AND "
                          "CUIL = '%4'")
                      .arg(columna, cuit, periodo, cuil));
  }
  QStringList Cuils(const QString &periodo) {
    QStringList r;
    // One row is fetched per query with LIMIT 1 OFFSET i, and the loop stops at the first invalid
    // value EnBase returns. The result is therefore sorted by CUIL.
    for (int i = 0;; ++i) {
      const QVariant v = EnBase(QString("SELECT CUIL FROM Empleados WHERE CUIT = '%1' AND "
                                        "Periodo = '%2' ORDER BY CUIL LIMIT 1 OFFSET %3")
                                    .arg(kEmpresa, periodo)
                                    .arg(i));
      if (!v.isValid()) return r;
      r << v.toString();
    }
  }
  // One calculator is shared by every import of a test, including the repeated import after a
  // failure.
  CalcularAportes calc;
};

TEST_F(ImportacionSicoss, BorraActualizaYAgregaPorCuil) {
  const QString p = "2021/08";
  Empleado(p, 0, "20-00000001-1",
           "Nombre, CantidadHoras, Sindicato, Monotributo, ControlImportacionAFIP, Calle, AF_SAC, "
           "idSituacionRevistaSSS, CodigodeActividad",
           "'VIEJO', 0, 0, -1, 0, 'SAN MARTIN', 55, 5, 47");
  Empleado(p, 0, "20-00000002-1", "Nombre", "'NO ESTA'");
  Empleado(p, 0, "20-00000003-1", "Nombre, Sindicato", "'TRES', 0");
  Empleado("2021/07", 0, "20-00000002-1", "Nombre", "'OTRO PERIODO'");
  const QByteArray archivo = LineaEmpleado("20000000011", "UNO NUEVO") + "\r\n" +
                             LineaEmpleado("20000000031", "TRES PRIMERA") + "\r\n" +
                             LineaEmpleado("20000000091", "NUEVA", "127", "000000500.00") + "\r\n" +
                             LineaEmpleado("20000000031", "TRES SEGUNDA", "049", "000002000.00") +
                             "\r\n";
  // Rows 1 and 3 existed and row 2 is not in the file, so 1 row is deleted. The lines for 1, 3 and
  // 3 give 3 updates, the repeated CUIL counting twice, and CUIL 9 gives 1 added row.
  const ResultadoImportacion r = Importar(archivo, p);
  EXPECT_EQ(r.borradas, 1);
  EXPECT_EQ(r.actualizadas, 3);
  EXPECT_EQ(r.agregadas, 1);
  EXPECT_EQ(Cuils(p), (QStringList{"20-00000001-1", "20-00000003-1", "20-00000009-1"}));
  EXPECT_EQ(Filas("2021/07"), 1);  // other declarations untouched

  // An updated row: the file's columns, and every other as it was.
  const QString uno = "20-00000001-1";
  // The lines built without the last two arguments give activity 49, a total of 1000, a ZUR base
  // of 900 and a base of 800, as checked here.
  EXPECT_EQ(Columna(uno, "Nombre", p).toString().trimmed(), "UNO NUEVO");
  EXPECT_EQ(Columna(uno, "CodigodeActividad", p).toInt(), 49);
  EXPECT_EQ(Columna(uno, "RemuneracionTotal", p).toDouble(), 1000);
  EXPECT_EQ(Columna(uno, "RemuneracionZUR", p).toDouble(), 900);
  EXPECT_EQ(Columna(uno, "RemuneracionImponible4", p).toDouble(), 800);
  // These columns are not in the file and keep the seeded values: hours 0, not a member,
  // Monotributo -1, the street, 55 and situation 5.
  EXPECT_EQ(Columna(uno, "Conyuge", p).toInt(), 0);
  EXPECT_EQ(Columna(uno, "CantidadHoras", p).toInt(), 0);
  EXPECT_EQ(Columna(uno, "Sindicato", p).toInt(), 0);
  EXPECT_NE(Columna(uno, "Monotributo", p).toInt(), 0);
  EXPECT_EQ(Columna(uno, "ControlImportacionAFIP", p).toInt(), 0);
  EXPECT_EQ(Columna(uno, "Calle", p).toString(), "SAN MARTIN");
  EXPECT_EQ(Columna(uno, "AF_SAC", p).toDouble(), 55);
  EXPECT_EQ(Columna(uno, "idSituacionRevistaSSS", p).toInt(), 5);
  // A repeated CUIL ends with the later line's values.
  EXPECT_EQ(Columna("20-00000003-1", "Nombre", p).toString().trimmed(), "TRES SEGUNDA");
  EXPECT_EQ(Columna("20-00000003-1", "RemuneracionTotal", p).toDouble(), 2000);
  // A new row.
  const QString nueva = "20-00000009-1";
  // A new row starts full time, as a union member and marked as imported.
  EXPECT_EQ(Columna(nueva, "CantidadHoras", p).toInt(), 1);
  EXPECT_NE(Columna(nueva, "Sindicato", p).toInt(), 0);
  EXPECT_EQ(Columna(nueva, "Monotributo", p).toInt(), 0);
  EXPECT_NE(Columna(nueva, "ControlImportacionAFIP", p).toInt(), 0);
  EXPECT_EQ(Columna(nueva, "CodigodeActividad", p).toInt(), 127);
  EXPECT_EQ(Columna(nueva, "RemuneracionImponible5", p).toDouble(), 0);
  EXPECT_EQ(Columna(nueva, "Incapacitado", p).toInt(), 0);

  // The new row's contributions are the calculator's for its values.
  CalcularAportes c;
  c.I_Actividad = "127";
  c.I_Condicion = 1;
  c.I_CodOS = "104356";
  c.I_Sindicato = true;
  c.I_Periodo = p;
  c.I_RemuImponible = 800;
  c.I_RemuImponibleZUR = 900;
  c.Calcular();
  ASSERT_GT(c.O_Imp57, 0);
  EXPECT_EQ(Columna(nueva, "ImpArt57", p).toDouble(), c.O_Imp57);
  EXPECT_EQ(Columna(nueva, "ImpArt58", p).toDouble(), c.O_Imp58);
  EXPECT_EQ(Columna(nueva, "ImpApOS", p).toDouble(), c.O_ImpApOS);
  EXPECT_EQ(Columna(nueva, "ImpCOS", p).toDouble(), c.O_ImpCOS);
}

TEST_F(ImportacionSicoss, NominaVaciaUnaFilaPorCuil) {
  const QByteArray archivo = LineaEmpleado("20000000011", "PRIMERA") + "\r\n" +
                             LineaEmpleado("20000000021", "OTRA") + "\r\n" +
                             LineaEmpleado("20000000011", "ULTIMA") + "\r\n";
  const ResultadoImportacion r = Importar(archivo, "2021/08");
  // On an empty roster the first line for CUIL 1 adds a row and the third line updates that row,
  // giving 2 added rows, 1 update and the last line's name.
  EXPECT_EQ(r.agregadas, 2);
  EXPECT_EQ(r.actualizadas, 1);
  EXPECT_EQ(Cuils("2021/08"), (QStringList{"20-00000001-1", "20-00000002-1"}));
  EXPECT_EQ(Columna("20-00000001-1", "Nombre", "2021/08").toString().trimmed(), "ULTIMA");
}

TEST_F(ImportacionSicoss, AumentoYDecretoSegunElPeriodo) {
  struct Caso {
    const char *periodo;
    double aumentoJC, aumentoMJ;  // -1: the calculator's IO_Aumento
    double decretoJC, decretoMJ;
  } casos[] = {
      {"2011/03", -1, -1, 0, 0},    {"2011/04", 100, 50, 0, 0},
      {"2012/07", 80, 40, 0, 0},    {"2012/08", -1, -1, 0, 0},
      {"2019/10", -1, -1, 1000, 500}, {"2019/11", -1, -1, 0, 0},
      {"2019/12", -1, -1, 1000, 500}, {"2020/01", -1, -1, 1000, 500},
      {"2021/08", -1, -1, 0, 0},
  };
  // Each period is its own declaration, so the rows seeded for one case never meet the next. For
  // example, 2011/04 expects increases of 100 and 50, and 2019/10 a decree of 1000 full time and
  // 500 part time.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.periodo);
    // A part-time row that is no union member; the file brings a new one
    // (full time, member).
    Empleado(c.periodo, 0, "20-00000001-1", "CantidadHoras, Sindicato, RemuneracionImponible5",
             "0, 0, 777");
    Importar(LineaEmpleado("20000000011", "MEDIA") + "\r\n" + LineaEmpleado("20000000021", "NUEVA"),
             c.periodo);
    // IO_Aumento for a non-member of activity 49 with a union base of 900.
    CalcularAportes aparte;
    aparte.I_Actividad = "49";
    aparte.I_Condicion = 1;
    aparte.I_CodOS = "104356";
    aparte.I_Periodo = c.periodo;
    aparte.I_RemuImponible = 800;
    aparte.I_RemuImponibleZUR = 900;
    aparte.Calcular();
    // The non-member's expected increase is worked out again for each period, with the same bases
    // the file line carries.
    const double noSocio = aparte.IO_Aumento;
    EXPECT_EQ(Columna("20-00000002-1", "AumentoSalario", c.periodo).toDouble(),
              c.aumentoJC < 0 ? 0 : c.aumentoJC);  // a member gets no IO_Aumento
    EXPECT_EQ(Columna("20-00000001-1", "AumentoSalario", c.periodo).toDouble(),
              c.aumentoMJ < 0 ? noSocio : c.aumentoMJ);
    EXPECT_EQ(Columna("20-00000002-1", "RemuneracionImponible5", c.periodo).toDouble(), c.decretoJC);
    EXPECT_EQ(Columna("20-00000001-1", "RemuneracionImponible5", c.periodo).toDouble(), c.decretoMJ);
  }
  // From 2013/07 a non-member's increase is there to see.
  EXPECT_GT(Columna("20-00000001-1", "AumentoSalario", "2021/08").toDouble(), 0);
}

// Under the special employer, the row with situation 98 gets the same ImpArt58 as the row with
// situation 1, and its 98 survives the update.
TEST_F(ImportacionSicoss, ElEmpleadorEspecialSeCalculaSinSuAcuerdo) {
  const QString p = "2019/10";
  Empleado(p, 0, "20-00000001-1", "idSituacionRevistaSSS", "98", kEspecial);
  Empleado(p, 0, "20-00000002-1", "idSituacionRevistaSSS", "1", kEspecial);
  const QByteArray archivo = LineaEmpleado("20000000011", "MARCADO") + "\r\n" +
                             LineaEmpleado("20000000021", "COMUN") + "\r\n";
  Importar(archivo, p, kEspecial);
  const double marcado = Columna("20-00000001-1", "ImpArt58", p, kEspecial).toDouble();
  EXPECT_GT(marcado, 0);
  EXPECT_EQ(marcado, Columna("20-00000002-1", "ImpArt58", p, kEspecial).toDouble());
  EXPECT_EQ(Columna("20-00000001-1", "idSituacionRevistaSSS", p, kEspecial).toInt(), 98);
}

TEST_F(ImportacionSicoss, UnaFallaAlGrabarDejaLaNominaComoEstaba) {
  const QString p = "2021/08";
  Empleado(p, 0, "20-00000001-1", "Nombre", "'QUEDA'");
  Empleado(p, 0, "20-00000002-1", "Nombre", "'NO SE BORRA'");
  // The trigger aborts only the insert of CUIL 9, after the update of CUIL 1 and the deletion of
  // CUIL 2 have been tried.
  Sql("CREATE TRIGGER rechazo BEFORE INSERT ON Empleados WHEN NEW.CUIL = '20-00000009-1' "
      "BEGIN SELECT RAISE(ABORT, 'rechazada'); END;");
  const QByteArray archivo = LineaEmpleado("20000000011", "CAMBIADO") + "\r\n" +
                             LineaEmpleado("20000000091", "NUEVA") + "\r\n";
  EXPECT_THROW(Importar(archivo, p), db::DbError);
  // The throw leaves the roster as it was: row 2 is not deleted and row 1 keeps its name, so the
  // whole merge is undone as one unit.
  EXPECT_EQ(Cuils(p), (QStringList{"20-00000001-1", "20-00000002-1"}));
  EXPECT_EQ(Columna("20-00000001-1", "Nombre", p).toString(), "QUEDA");
  Sql("DROP TRIGGER rechazo;");
  // The same import again, on the same calculator, goes through.
  Importar(archivo, p);
  EXPECT_EQ(Cuils(p), (QStringList{"20-00000001-1", "20-00000009-1"}));
}

TEST_F(ImportacionSicoss, UnArchivoExportadoVuelveConSusCuilsYNombres) {
  const QString p = "2019/10";
  Empleado(p, 0, "20-12345678-3", "Nombre, CodigodeObraSocial, CodigodeActividad, RemuneracionTotal",
           "'PEÑA JOSÉ', '104356', 49, 1500.25");
  Empleado(p, 0, "27-23456789-0", "Nombre, CodigodeObraSocial, CodigodeActividad",
           "'MÜLLER ÑUSTA', '104356', 127");
  Empleado(p, 0, "23-34567890-9", "Nombre, CodigodeObraSocial, CodigodeActividad",
           "'FUERA DEL SINDICATO', '104356', 48");
  const QString ruta = trabajo.archivo("TASIJP.TXT");
  // Three rows go out to the file and two come back into sequence 1. The accented names survive
  // the file's encoding, and the total of 1500.25 keeps its two decimals.
  ASSERT_EQ(ExportarArchivoAFIP(gSvrDatos(), kEmpresa, p, 0, ruta).filas, 3);
  const NominaSicoss nomina = LeerArchivoSicoss(ruta);
  Declaracion(p, 1);
  ImportarSicoss(gSvrDatos(), kEmpresa, p, 1, nomina, calc);
  EXPECT_EQ(Filas(p, 1), 2);
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE Secuencia = 1 AND CUIL = '20-12345678-3'")
                .toString()
                .trimmed(),
            "PEÑA JOSÉ");
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE Secuencia = 1 AND CUIL = '27-23456789-0'")
                .toString()
                .trimmed(),
            "MÜLLER ÑUSTA");
  EXPECT_EQ(EnBase("SELECT RemuneracionTotal FROM Empleados WHERE Secuencia = 1 AND "
                   "CUIL = '20-12345678-3'")
                .toDouble(),
            1500.25);
}

// Run with the database's guard and once more without it (another program
// dropped its triggers): the merge's own check of the declaration refuses.
class ImportacionSicossGuarda : public ImportacionSicoss, public ::testing::WithParamInterface<bool> {};

// Another program deletes the declaration, with its roster, while the lines
// are merged (outside the transaction): nothing is written under it, and the
// failure is the roster form's message.
TEST_P(ImportacionSicossGuarda, UnaDeclaracionBorradaMientrasSeFusionaNoRecibeNada) {
  const QString p = "2021/08";
  // The false case drops the database's triggers, so only the merge's own check of the declaration
  // is left to refuse.
  if (!GetParam()) Sql(SinGuardaNomina());
  Empleado(p, 0, "20-00000001-1", "Nombre", "'VIEJO'");
  const QByteArray archivo =
      LineaEmpleado("20000000011", "UNO NUEVO") + "\r\n" + LineaEmpleado("20000000091", "NUEVA") + "\r\n";
  const NominaSicoss nomina = LeerContenidoSicoss(archivo, "NOMINA.TXT");
  bool borrada = false;
  ProgresoVisto avance;
  // When the first line is reported done, the declaration and its rows are deleted in a
  // transaction of their own; `borrada` keeps this to once.
  avance.alValor = [&](long hechas) {
    if (hechas != 1 || borrada) return;
    borrada = true;
    Sql(QString("BEGIN; DELETE FROM Empleados WHERE CUIT = '%1' AND Periodo = '%2'; "
                "DELETE FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '%2'; COMMIT;")
            .arg(kEmpresa, p));
  };
  try {
    ImportarSicoss(gSvrDatos(), kEmpresa, p, 0, nomina, calc, &avance);
    ADD_FAILURE() << "merged under a deleted declaration";
  } catch (const db::DbError &e) {
    // The merge must fail with the roster form's message for a deleted declaration, not with any
    // other error.
    EXPECT_EQ(e.Description, kMsgDeclaracionEliminada);
  }
  gSvrDatos().Desconectar();
  EXPECT_TRUE(borrada);
  // No rows remain for the period, so neither the update of CUIL 1 nor the insert of CUIL 9
  // landed.
  EXPECT_EQ(Filas(p), 0);
}

// The two instances are named after the parameter: ConDisparadores for true and SinDisparadores
// for false.
INSTANTIATE_TEST_SUITE_P(Guarda, ImportacionSicossGuarda, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "ConDisparadores" : "SinDisparadores");
                         });

}  // namespace
}  // namespace prueba
