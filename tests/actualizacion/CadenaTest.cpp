// The upgrade chain through start-up (Main without windows) on databases
// laid by older builds: the Version reached at each start, the notices, the
// reload from the update database and the steps that carry rows over.
#include "BasesViejas.h"
#include "core/Actualizacion.h"
#include "core/Arranque.h"
#include "core/BaseDelPrograma.h"
#include "core/Entorno.h"
#include "core/Inicio.h"
#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Acotado.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace actualizacion;
using prueba::Leer;
using prueba::Valor;

namespace {

// Each test gets a fresh settings folder and program folder. Base() and ACT001.MDB refer to files
// in that program folder.
class CadenaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    // The hooks are reset to the program's defaults, with the real update chain as the update
    // hook, so Main runs it.
    Ganchos() = GanchosPrograma();
    Ganchos().ActualizarBaseDatos = ActualizarBaseDatos;
    // Messages captured by an earlier test do not leak into this one.
    ui::prueba::Limpiar();
  }
  void TearDown() override {
    Ganchos() = GanchosPrograma();
    // The global server lets go of the file before the next test's folders are used.
    gSvrDatos().Desconectar();
    RegistroConfig::FijarCarpeta(QString());
    // The lock wait is restored because UnaConfirmacionFallidaNoGuardaElPaso lowers it to 100.
    db::FijarEsperaBloqueo(5000);
  }
  QString Base() const { return programa.archivo("DBTarvine.mdb"); }
  QString Texto(const QString &sql) const {
    const QVariant v = Valor(Base(), sql);
    // "<Null>" tells a NULL apart from an empty text.
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }
  QStringList Textos() const {
    QStringList t;
    for (const ui::MensajeMostrado &m : ui::prueba::Mensajes()) t << m.Texto;
    return t;
  }

  prueba::CarpetaTemporal config;
  prueba::CarpetaPrograma programa;
};

QByteArray Bytes(const QString &ruta) {
  QFile f(ruta);
  // An unreadable file gives an empty array.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds what one start must leave: the Version, the versionAFIP, and whether the update notice was
// the one message shown.
struct Arranque {
  const char *version;
  const char *versionAFIP;
  bool aviso;
};
// Describes one old database: the step it is rolled back to, the Version stored in it, whether it
// keeps the "010009" columns, and its starts in order.
struct CasoCadena {
  const char *nombre;
  QString version;
  QVariant guardada;
  bool columnas010009;
  std::vector<Arranque> arranques;
};

TEST_F(CadenaTest, CadaArranqueCorreUnGrupoHastaLaUltimaVersion) {
  // A QVariant holding nullptr makes LlevarAVersion store NULL.
  const QVariant nulo = QVariant::fromValue(nullptr);
  // In the "010001" case, the first start reloads and lands at 010007 with the notice; later
  // starts take one group each, and the fifth start stays at 010010. A schema at 010002 whose
  // Version is 010006, Null or blank lands at 010003 with the notice.
  const std::vector<CasoCadena> casos = {
      {"010001", "010001", {}, false, {{"010007", "31", true}, {"010008", "31", false}, {"010009", "32", false},
                              {"010010", "33", false}, {"010010", "33", false}}},
      {"010003", "010003", {}, false, {{"010007", "31", false}, {"010008", "31", false}, {"010009", "32", false},
                              {"010010", "33", false}}},
      {"010006", "010002", QString("010006"), false, {{"010003", "31", true}, {"010007", "31", false}, {"010008", "31", false},
                                        {"010009", "32", false}, {"010010", "33", false}}},
      {"Null", "010002", nulo, false, {{"010003", "31", true}, {"010007", "31", false}, {"010008", "31", false},
                                  {"010009", "32", false}, {"010010", "33", false}}},
      {"vacía", "010002", QString("  "), false, {{"010003", "31", true}, {"010007", "31", false}}},
      {"010008 con columnas de 010009", "010008", {}, true, {{"010009", "32", false}, {"010010", "33", false}}},
      {"010010", "010010", {}, false, {{"010010", "33", false}}},
  };
  for (const CasoCadena &c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case works on its own fresh folder.
    prueba::CarpetaPrograma carpeta;
    const QString base = carpeta.archivo("DBTarvine.mdb");
    prueba::LlevarAVersion(base, c.version, c.guardada, c.columnas010009);
    const int empresas = Valor(base, "SELECT COUNT(*) FROM Empresa").toInt();
    // The company rows are counted so every start can be checked not to lose any.
    ASSERT_GT(empresas, 0);
    for (size_t i = 0; i < c.arranques.size(); ++i) {
      SCOPED_TRACE(i + 1);
      // The messages are cleared per start, so each start's notices are checked alone.
      ui::prueba::Limpiar();
      // On failure, the last message shown explains why the start did not finish.
      ASSERT_EQ(Main(carpeta.ruta()), FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
      EXPECT_EQ(Valor(base, "SELECT Version FROM Parametros").toString(), c.arranques[i].version);
      EXPECT_EQ(Valor(base, "SELECT versionAFIP FROM Parametros").toString(), c.arranques[i].versionAFIP);
      // Every start leaves the same versionSistema.
      EXPECT_EQ(Valor(base, "SELECT versionSistema FROM Parametros").toString(), "001900000000");
      const auto &m = ui::prueba::Mensajes();
      if (c.arranques[i].aviso) {
        // When the notice is expected, it must be the only message.
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m[0].Texto, kMsgNecesitaActualizar);
        EXPECT_EQ(m[0].Titulo, kTituloActualizacion);
        EXPECT_EQ(m[0].Icono(), ui::vbInformation);
      } else {
        EXPECT_TRUE(m.isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
      }
      EXPECT_EQ(Valor(base, "SELECT COUNT(*) FROM Empresa").toInt(), empresas);
    }
    // The program's own steps come with the last numbered one.
    EXPECT_EQ(Valor(base, "PRAGMA user_version").toInt(),
              c.arranques.back().version == QLatin1String(kUltimaVersion) ? int(PasosPropios().size()) : 0);
    // Each contract row of the steps is there once.
    EXPECT_EQ(Valor(base, "SELECT COUNT(*) FROM AF_ModalidaddeContratacion WHERE idModalidaddeContratacion "
                          "IN (201,202,203,221,223)")
                  .toInt(),
              c.arranques.back().version >= QLatin1String("010009") ? 5 : 0);
  }
}

// From 010008, two starts reach 010010. Row 206, added by a step, must match the shipped row
// column by column, including its trailing blank.
TEST_F(CadenaTest, LasFilasDeContratoDeLosPasosTerminanComoSeEntregan) {
  prueba::LlevarAVersion(Base(), "010008");
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  db::Recordset rs = Leer(Base(),
                          "SELECT * FROM AF_ModalidaddeContratacion WHERE idModalidaddeContratacion = 206");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Value(1).toString(), "200912");
  EXPECT_EQ(rs.Value(2).toString(), "999999");
  EXPECT_EQ(rs.Value(3).toString(), "Puesto nuevo art 16 ley 26476 ") << "206 ends with a blank";
}

// Without the update file, start-up stops before any window. It shows three messages in order and
// leaves the file at 010001.
TEST_F(CadenaTest, SinArchivoDeActualizacionTerminaSinCambiarNada) {
  prueba::LlevarAVersion(Base(), "010001");
  ASSERT_TRUE(QFile::remove(programa.archivo("ACT001.MDB")));
  bool ventanas = false;
  // The callback records whether start-up went on to open windows.
  EXPECT_EQ(Main(programa.ruta(), [&] { ventanas = true; }), FinInicio::SinActualizacion);
  EXPECT_FALSE(ventanas);
  EXPECT_EQ(Textos(), (QStringList{kMsgNecesitaActualizar, kMsgNoExisteAct, kMsgImposible}));
  EXPECT_EQ(Texto("SELECT Version FROM Parametros"), "010001");
  // Ten rows is what the 010002 undo left in AF_Actividades.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM AF_Actividades"), "10");
}

TEST_F(CadenaTest, ElArchivoDeActualizacionSeEncuentraEnOtrasLetras) {
  prueba::LlevarAVersion(Base(), "010001");
  // Renaming the file to lower case checks that the lookup ignores letter case.
  ASSERT_TRUE(QFile::rename(programa.archivo("ACT001.MDB"), programa.archivo("act001.mdb")));
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
  // One start from 010001 reloads and reaches 010007, as in the chain cases.
  EXPECT_EQ(Texto("SELECT Version FROM Parametros"), "010007");
  const QString act = programa.archivo("act001.mdb");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM AF_Actividades"),
            Valor(act, "SELECT COUNT(*) FROM AF_Actividades").toString());
  // Locality 0, deleted by the 010002 undo, comes back with the reload.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM AF_LocalidadesGeograficas WHERE idLocalidadesGeograficas = 0"), "1");
}

TEST_F(CadenaTest, UnaRecargaQueFallaAMitadNoCambiaNingunaTabla) {
  prueba::LlevarAVersion(Base(), "010001");
  // The last of the four tables cannot be read: a text in its LONG key.
  prueba::Ejecutar(programa.archivo("ACT001.MDB"),
                   "UPDATE AF_LocalidadesGeograficas SET idLocalidadesGeograficas = 'x' WHERE rowid = 5");
  // The zone description is recorded before the start; it is the one set by the 010002 undo.
  const QString zona = Texto("SELECT Descripcion FROM AF_Zonas_Geograficas WHERE rowid = 1");
  EXPECT_EQ(Main(programa.ruta()), FinInicio::SinActualizacion);
  // Three messages are expected: the notice, the refusal with its reason, and the closing message.
  ASSERT_EQ(ui::prueba::Mensajes().size(), 3);
  // The refusal, then why.
  EXPECT_TRUE(ui::prueba::Mensajes()[1].Texto.startsWith(QString::fromUtf8(kMsgNoEsPosible) + "\n\n"));
  EXPECT_TRUE(ui::prueba::Mensajes()[1].Texto.contains("idLocalidadesGeograficas"));
  EXPECT_EQ(ui::prueba::Mensajes()[1].Icono(), ui::vbCritical);
  EXPECT_EQ(ui::prueba::Mensajes()[2].Texto, kMsgImposible);
  EXPECT_EQ(Texto("SELECT Version FROM Parametros"), "010001");
  // None of the four tables changed: the first one still has its ten rows, the zone keeps its
  // description, and the localities are not emptied.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM AF_Actividades"), "10") << "the first table was not replaced";
  EXPECT_EQ(Texto("SELECT Descripcion FROM AF_Zonas_Geograficas WHERE rowid = 1"), zona);
  EXPECT_GT(Texto("SELECT COUNT(*) FROM AF_LocalidadesGeograficas").toInt(), 100) << "nor emptied";
}

// A hostile update database (a view in place of one of its tables, a query
// that never ends; a journal of another program beside it): the start-up,
// bounded in a child process, ends with the reload refused, saying why and
// naming the file, and the database untouched.
TEST_F(CadenaTest, UnArchivoDeActualizacionHostilSeRechazaSinColgarElArranque) {
  struct Caso {
    const char *titulo;
    std::function<void(const QString &)> preparar;  // on ACT001.MDB
    std::function<QString(const QString &)> motivo;  // of ACT001.MDB
  } casos[] = {
      {"una vista en la primera tabla",
       [](const QString &act) { prueba::Ejecutar(act, prueba::VistaSinFin(act, "AF_Actividades")); },
       [](const QString &act) -> QString {
         // A view in a table's place counts as that table missing.
         return "Al archivo de actualización '" + act + "' le falta la tabla \"AF_Actividades\".";
       }},
      {"una vista en la última tabla",
       [](const QString &act) { prueba::Ejecutar(act, prueba::VistaSinFin(act, "AF_LocalidadesGeograficas")); },
       [](const QString &act) -> QString {
         return "Al archivo de actualización '" + act + "' le falta la tabla \"AF_LocalidadesGeograficas\".";
       }},
      {"un diario de otro programa al lado",
       [](const QString &act) {
         // The original file is moved aside, and a copy left in mid-write takes its name, with a
         // journal beside it.
         const QString copia = act + ".copia";
         QFile::rename(act, copia);
         prueba::CopiaAMitadDeGrabacion(copia, act, false);
       },
       [](const QString &act) -> QString { return db::externo::MensajeDiario(act, act + "-journal"); }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    prueba::CarpetaPrograma programa;
    const QString base = programa.archivo("DBTarvine.mdb");
    const QString act = programa.archivo("ACT001.MDB");
    prueba::LlevarAVersion(base, "010001");
    c.preparar(act);
    // The row count is taken before the start, to compare after it.
    const QString actividades = Valor(base, "SELECT COUNT(*) FROM AF_Actividades").toString();
    // The global server holds no open connection when the bounded run begins.
    gSvrDatos().Desconectar();
    // The run reports how start-up ended and every message as one '|'-joined text, so a single
    // string is compared.
    const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(60, 1024, [&] {
      const FinInicio fin = Main(programa.ruta());
      QStringList t{fin == FinInicio::SinActualizacion ? "SinActualizacion" : "otro fin"};
      for (const ui::MensajeMostrado &m : ui::prueba::Mensajes()) t << m.Texto;
      return t.join('|');
    });
    // termino is false when the run did not finish within its bounds, that is, when start-up hung.
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    EXPECT_EQ(r.texto, QStringList({"SinActualizacion", kMsgNecesitaActualizar,
                                    QString::fromUtf8(kMsgNoEsPosible) + "\n\n" + c.motivo(act), kMsgImposible})
                           .join('|'));
    EXPECT_EQ(Valor(base, "SELECT Version FROM Parametros").toString(), "010001");
    EXPECT_EQ(Valor(base, "SELECT COUNT(*) FROM AF_Actividades").toString(), actividades);
  }
}

// A Parametros table with no row must never be upgraded, whether through start-up or through the
// chain called directly.
TEST_F(CadenaTest, ParametrosSinSuFilaNoSeActualiza) {
  prueba::LlevarAVersion(Base(), "010003");
  prueba::Ejecutar(Base(), "DELETE FROM Parametros");
  // Start-up's check of the file already refuses it; the chain on its own
  // refuses it too.
  EXPECT_NE(Main(programa.ruta()), FinInicio::Listo);
  ui::prueba::Limpiar();
  gSvrDatos().Desconectar();
  // The global server is pointed at the file so the chain reads it without going through start-up.
  gSvrDatos().cConexion = prueba::CadenaPara(Base());
  EXPECT_FALSE(ActualizarBaseDatos());
  EXPECT_EQ(Textos(), QStringList{kMsgImposible});
  // The first column of 010004 was not added, so nothing of the chain ran.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM pragma_table_info('Empleados') WHERE name = 'AF_TipoOperacion'"), "0");
}

// Two payments written at 010003 must survive the upgrade; the Fecha column added later reads Null
// for both.
TEST_F(CadenaTest, LosPagosEmitidosEnLaVersion010003SeConservan) {
  prueba::LlevarAVersion(Base(), "010003");
  prueba::Ejecutar(Base(),
                   "INSERT INTO Pagos (idPago, idTipoPago, Cuit, Periodo, Secuencia, Deuda, Capital, Interes) "
                   "VALUES (7, 'P', '30-12345678-1', '2009/01', 0, 10.5, 10, 0.5), "
                   "(9, 'I', '30-12345678-1', '2009/02', 1, 20, 19, 1)");
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  // After the upgrade, Pagos has 13 columns.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM pragma_table_info('Pagos')"), "13");
  db::Recordset rs = Leer(Base(), "SELECT idPago, idTipoPago, Deuda, Fecha FROM Pagos ORDER BY idPago");
  ASSERT_EQ(rs.RecordCount(), 2);
  rs.MoveFirst();
  EXPECT_EQ(rs.Value(0).toInt(), 7);
  EXPECT_EQ(rs.Value(1).toString(), "P");
  EXPECT_DOUBLE_EQ(rs.Value(2).toDouble(), 10.5);
  EXPECT_TRUE(rs.Value(3).isNull());
  rs.MoveNext();
  EXPECT_EQ(rs.Value(0).toInt(), 9);
}

// The 010008 step copies RemuneracionImponible4 into RemuneracionZUR only for periods before
// "2009/02". The period texts compare as strings, so "2009/01" is copied and "2009/02" stays Null.
TEST_F(CadenaTest, El010008CopiaLaBaseDelSindicatoAntesDeFebrero2009) {
  prueba::LlevarAVersion(Base(), "010007");
  prueba::Ejecutar(Base(), "DELETE FROM Empleados");
  for (const char *periodo : {"2008/12", "2009/01", "2009/02", "2010/05"})
    prueba::Ejecutar(Base(), QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, RemuneracionImponible4) "
                                     "VALUES ('30-12345678-1', '%1', 0, '20-1-1', 123.25)")
                                 .arg(periodo));
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  db::Recordset rs = Leer(Base(), "SELECT Periodo, RemuneracionZUR FROM Empleados ORDER BY Periodo");
  ASSERT_EQ(rs.RecordCount(), 4);
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    SCOPED_TRACE(rs.Value(0).toString().toStdString());
    if (rs.Value(0).toString() < "2009/02") {
      EXPECT_DOUBLE_EQ(rs.Value(1).toDouble(), 123.25);
    } else {
      EXPECT_TRUE(rs.Value(1).isNull());
    }
  }
}

TEST_F(CadenaTest, LasDosFormasDeCalcularDJ) {
  const QString entregada = Valor(Base(), "SELECT Sql FROM SysConsultas WHERE Nombre = 'CalcularDJ'").toString();
  // The shipped query text must equal the one generated for "010008".
  EXPECT_EQ(SqlCalcularDJ("010008"), entregada) << "generated from db/consultas.sql";
  EXPECT_EQ(ParametrosCalcularDJ(),
            Valor(Base(), "SELECT Parametros FROM SysConsultas WHERE Nombre = 'CalcularDJ'").toString());
  // The file goes back to 010002 with two employees of the same company, period and sequence.
  prueba::LlevarAVersion(Base(), "010002");
  prueba::Ejecutar(Base(), "DELETE FROM Empleados");
  prueba::Ejecutar(Base(),
                   "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Sindicato, CodigodeActividad, "
                   "RemuneracionImponible4, CantidadHoras) VALUES "
                   "('30-1', '2008/05', 0, '20-1', -1, 49, 100, NULL), ('30-1', '2008/05', 0, '20-2', 0, 49, 50, -1)");
  // The first start reaches 010007, where CalcularDJ takes its "010003" form.
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);  // to "010007": the "010003" form
  const QString anterior = Texto("SELECT Sql FROM SysConsultas WHERE Nombre = 'CalcularDJ'");
  EXPECT_EQ(anterior, SqlCalcularDJ("010003"));
  EXPECT_EQ(anterior.count("RemuneracionImponible4"), entregada.count("RemuneracionImponible4") + 2)
      << "rows 17 and 19 take the union base from RemuneracionImponible4";
  // The two forms differ only in which column feeds the union base.
  EXPECT_EQ(QString(anterior).replace("RemuneracionImponible4", "RemuneracionZUR"),
            QString(entregada).replace("RemuneracionImponible4", "RemuneracionZUR"));

  // Runs the stored CalcularDJ for CUIT "30-1", period "2008/05" and sequence 0, passed as a
  // 16-bit integer.
  auto Totales = [&] {
    SvrDatos svr;
    svr.cConexion = prueba::CadenaPara(Base());
    db::Recordset rs = svr.ObtenerRecordset("CalcularDJ", true, db::adCmdStoredProc,
                                            QVariantList{QString("30-1"), QString("2008/05"), QVariant::fromValue(qint16(0))});
    return rs;
  };
  db::Recordset rs = Totales();
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(rs.Value("RemuImponibleZUR").toDouble(), 100);
  // The overall base of 150 is 100 + 50, the two employees' RemuneracionImponible4.
  EXPECT_DOUBLE_EQ(rs.Value("RemuImponible").toDouble(), 150);
  EXPECT_EQ(rs.Value("PersonalMJ").toInt(), 1) << "a Null CantidadHoras counts as half day";
  EXPECT_TRUE(rs.Value("aumento").isNull());

  // The second start reaches 010008, which brings the shipped query and the backfilled column.
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);  // "010008": the union base column
  EXPECT_EQ(Texto("SELECT Sql FROM SysConsultas WHERE Nombre = 'CalcularDJ'"), entregada);
  rs = Totales();
  EXPECT_DOUBLE_EQ(rs.Value("RemuImponibleZUR").toDouble(), 100) << "backfilled before 2009/02";
}

TEST_F(CadenaTest, UnPasoPropioNuevoCorreUnaSolaVez) {
  int corridas = 0;
  // An extra own step is pushed onto the global list. It is popped right after the two runs, so
  // the checks below and later tests see the shipped count.
  PasosPropios().push_back({"prueba", [&](SvrDatos &svr) {
                              ++corridas;
                              svr.Ejecutar("CREATE TABLE PasoDePrueba (Id LONG)", db::adCmdText);
                            }});
  // The step the running program knows beyond the shipped count: start-up
  // runs it once, and the chain run again finds nothing left to do.
  EXPECT_EQ(Main(programa.ruta()), FinInicio::Listo);
  EXPECT_TRUE(ActualizarBaseDatos());
  PasosPropios().pop_back();
  EXPECT_EQ(corridas, 1);
  // user_version is one above the list size after the pop, because the extra step ran.
  EXPECT_EQ(Texto("PRAGMA user_version"), QString::number(PasosPropios().size() + 1));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM sqlite_master WHERE name = 'PasoDePrueba'"), "1");
}

// A user_version above the program's own step count marks a newer program's file. The file must be
// refused with one message naming both counts, and its bytes must stay the same.
TEST_F(CadenaTest, UnaBaseDeUnProgramaMasNuevoSeRechazaSinCambiarla) {
  prueba::Ejecutar(Base(), "PRAGMA user_version = 7");
  QFile f(Base());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray antes = f.readAll();
  f.close();
  EXPECT_EQ(Main(programa.ruta()), FinInicio::SinActualizacion);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  const QString m = ui::prueba::Mensajes()[0].Texto;
  EXPECT_TRUE(m.contains("más reciente") && m.contains(" 7") && m.contains(" " + QString::number(PasosPropios().size()))) << m.toStdString();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), antes) << "nothing changed";
}

// What the stored Version and own-step count of a file do at start: a later
// step (six digits above the last one known) or more own steps is a newer
// program's file, refused untouched; any other value that is no step goes
// back through the reload to "010003", as the oldest files do.
TEST_F(CadenaTest, UnaVersionPosteriorSeRechazaYUnaDesconocidaVuelveA010003) {
  const QVariant nulo = QVariant::fromValue(nullptr);
  struct Caso {
    const char *nombre;
    QVariant guardada;
    int pasosPropios;
    bool rechazada;
    const char *queda;  // the Version after one start
  };
  // N is the shipped own-step count. A file with more than N own steps is a newer program's file.
  const int N = basedatos::kPasosPropiosEntregados;
  // " 010011 " is refused; the message shows it trimmed, but the stored value keeps its blanks.
  // Full-width digits, letters and wrong lengths are no step, and neither is "010006", so these go
  // back to 010003.
  const Caso casos[] = {
      {"010011", QString("010011"), N, true, "010011"},
      {"999999", QString("999999"), 0, true, "999999"},
      {"con blancos", QString(" 010011 "), N, true, " 010011 "},
      {"más pasos propios", QString("010006"), N + 1, true, "010006"},
      {"la última", QString("010010"), N, false, "010010"},
      {"letras", QString("01001A"), N, false, "010003"},
      {"cinco cifras", QString("10011"), N, false, "010003"},
      {"siete cifras", QString("0100110"), N, false, "010003"},
      {"cifras anchas", QString::fromUtf8("０１００１１"), N, false, "010003"},
      {"vacía", QString(""), N, false, "010003"},
      {"Null", nulo, N, false, "010003"},
      {"010006", QString("010006"), N, false, "010003"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::CarpetaPrograma carpeta;
    const QString base = carpeta.archivo("DBTarvine.mdb");
    {
      db::Conexion cx;
      cx.Open(prueba::CadenaPara(base));
      sqlite3_stmt *st = nullptr;
      // A bound parameter stores the value exactly, including blanks and NULL.
      ASSERT_EQ(sqlite3_prepare_v2(cx.handle(), "UPDATE Parametros SET Version = ?1", -1, &st, nullptr), SQLITE_OK);
      const QByteArray v = c.guardada.toString().toUtf8();
      if (c.guardada.isNull())
        sqlite3_bind_null(st, 1);
      else
        sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
      sqlite3_finalize(st);
      // A header without its key, which start-up deletes from the program's
      // own files: a newer program's file keeps it.
      ASSERT_EQ(sqlite3_exec(cx.handle(),
                             QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES "
                                     "(NULL, '2024/02', 0); PRAGMA user_version = %1")
                                 .arg(c.pasosPropios)
                                 .toUtf8()
                                 .constData(),
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    // The file's bytes are taken before the start, to show that a refused file is untouched.
    const QByteArray antes = Bytes(base);
    ui::prueba::Limpiar();
    const FinInicio fin = Main(carpeta.ruta());
    // The connection is released before the file is read again.
    gSvrDatos().Desconectar();
    const auto &m = ui::prueba::Mensajes();
    if (c.rechazada) {
      EXPECT_EQ(fin, FinInicio::SinActualizacion);
      ASSERT_EQ(m.size(), 1);
      EXPECT_EQ(m[0].Icono(), ui::vbCritical);
      EXPECT_EQ(m[0].Titulo, kTituloActualizacion);
      // The message names the file's trimmed Version, the file's own-step count and the shipped
      // count.
      const QString esperado = QString("La base de datos fue actualizada por una versión más reciente del sistema "
                                       "(la base está en la versión \"%1\", actualización %2; esta versión del "
                                       "sistema conoce hasta la versión \"010010\", actualización %3). Instale la "
                                       "versión más reciente del sistema para trabajar con ella.")
                                   .arg(c.guardada.toString().trimmed())
                                   .arg(c.pasosPropios)
                                   .arg(basedatos::kPasosPropiosEntregados);
      EXPECT_EQ(m[0].Texto, esperado);
      EXPECT_EQ(Bytes(base), antes) << "the file is left as it was";
    } else {
      EXPECT_EQ(fin, FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
      // Only a file that ends at a Version other than the last one got the update notice.
      const bool desconocida = QLatin1String(c.queda) != QLatin1String(kUltimaVersion);
      EXPECT_EQ(Textos(), desconocida ? QStringList{kMsgNecesitaActualizar} : QStringList{});
      EXPECT_EQ(Valor(base, "SELECT versionSistema FROM Parametros").toString(), "001900000000");
    }
    const QVariant v = Valor(base, "SELECT Version FROM Parametros");
    EXPECT_EQ(v.isNull() ? QString("<Null>") : v.toString(), QString::fromLatin1(c.queda));
  }
}

// Redeclaring a column must keep its rows, in rowid order, along with the other columns'
// declarations and the table's index.
TEST_F(CadenaTest, UnaColumnaRedeclaradaConservaFilasEIndices) {
  const QString filas = "SELECT group_concat(idLocalidadesGeograficas || ':' || CodigodeZona, ',') "
                        "FROM (SELECT * FROM AF_LocalidadesGeograficas ORDER BY rowid)";
  const QString antes = Texto(filas);
  SvrDatos svr;
  svr.cConexion = prueba::CadenaPara(Base());
  // The callback ignores the old declaration and always returns the SHORT one.
  auto corto = [](const QString &) { return QStringLiteral("idLocalidadesGeograficas SHORT"); };
  EXPECT_TRUE(RedeclararColumna(svr, "AF_LocalidadesGeograficas", "idLocalidadesGeograficas", corto));
  // The second call changes nothing and returns false, because the column is already declared so.
  EXPECT_FALSE(RedeclararColumna(svr, "AF_LocalidadesGeograficas", "idLocalidadesGeograficas", corto))
      << "already declared so";
  EXPECT_FALSE(RedeclararColumna(svr, "AF_LocalidadesGeograficas", "NoEsta", corto));
  // The connection is closed before the file is read through other connections.
  svr.Desconectar();
  EXPECT_EQ(Texto("SELECT type FROM pragma_table_info('AF_LocalidadesGeograficas') "
                  "WHERE name = 'idLocalidadesGeograficas'"),
            "SHORT");
  EXPECT_EQ(Texto("SELECT type FROM pragma_table_info('AF_LocalidadesGeograficas') WHERE name = 'CodigodeZona'"),
            "TEXT(2)");
  EXPECT_EQ(Texto(filas), antes);
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM sqlite_master WHERE name = 'AF_LocalidadesGeograficas_id'"), "1");
  // No object whose name contains "declarada" is left behind.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%declarada%'"), "0");
}

// The program's own step list, the shipped file's user_version and its Version must agree.
TEST_F(CadenaTest, LaCuentaDePasosPropiosEsLaDeLaBaseEntregada) {
  EXPECT_EQ(int(PasosPropios().size()), basedatos::kPasosPropiosEntregados);
  EXPECT_EQ(Valor(Base(), "PRAGMA user_version").toInt(), basedatos::kPasosPropiosEntregados);
  EXPECT_EQ(QLatin1String(kUltimaVersion), Valor(Base(), "SELECT Version FROM Parametros").toString());
}

TEST_F(CadenaTest, UnaConfirmacionFallidaNoGuardaElPaso) {
  prueba::LlevarAVersion(Base(), "010009");
  // A 100 ms lock wait makes the blocked commit fail quickly; TearDown restores 5000.
  db::FijarEsperaBloqueo(100);
  // Another program reading the file: the step's commit cannot take it.
  sqlite3 *lector = nullptr;
  ASSERT_EQ(sqlite3_open(Base().toUtf8().constData(), &lector), SQLITE_OK);
  // An open read transaction keeps the step's commit from taking the file.
  ASSERT_EQ(sqlite3_exec(lector, "BEGIN; SELECT COUNT(*) FROM Parametros;", nullptr, nullptr, nullptr), SQLITE_OK);
  const FinInicio fin = Main(programa.ruta());
  // The reader ends before the checks, so they can read the file.
  sqlite3_exec(lector, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(lector);
  EXPECT_EQ(fin, FinInicio::SinActualizacion);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), kMsgImposible);
  // Nothing of the 010010 step was kept: Version, column and contract row are all as before.
  EXPECT_EQ(Texto("SELECT Version FROM Parametros"), "010009");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM pragma_table_info('Empleados') WHERE name = 'AF_Remuneracion9'"), "0");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM AF_ModalidaddeContratacion WHERE idModalidaddeContratacion = 206"), "0");
}

}  // namespace

namespace {

// Checks that ComprobarBaseDelPrograma and EsBaseDelPrograma agree on each file. A file rolled
// back whole to any step passes. A file missing one column of its step fails, and so does one
// whose stored Version claims a step its schema lacks, such as 010009 labelled 010010.
TEST(EsquemaPorPasoTest, UnaBaseEnUnPasoAnteriorPasaElControlYUnaIncompletaNo) {
  struct Caso {
    const char *version;
    const char *guardada;
    const char *quitar;  // a column of that step taken away, or nullptr
    bool esDelPrograma;
  };
  const Caso casos[] = {
      {"010001", nullptr, nullptr, true},
      {"010003", nullptr, nullptr, true},
      {"010005", nullptr, nullptr, true},
      {"010008", nullptr, nullptr, true},
      {"010002", "010006", nullptr, true},
      {"010010", nullptr, nullptr, true},
      {"010003", nullptr, "Empleados DROP COLUMN AumentoSalario", false},
      {"010004", nullptr, "Pagos DROP COLUMN Fecha", false},
      {"010010", nullptr, "Empleados DROP COLUMN AF_HorasTrabajadas", false},
      {"010009", "010010", nullptr, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.version) + " " + (c.quitar ? c.quitar : ""));
    prueba::CarpetaPrograma carpeta({"DBTarvine.mdb"});
    const QString base = carpeta.archivo("DBTarvine.mdb");
    prueba::LlevarAVersion(base, c.version, c.guardada ? QVariant(QString(c.guardada)) : QVariant());
    if (c.quitar) prueba::Ejecutar(base, QString("ALTER TABLE ") + c.quitar);
    QString motivo;
    try {
      basedatos::ComprobarBaseDelPrograma(base);
    } catch (const db::DbError &e) {
      // The error's description is the reason the check gives; it stays empty when the file
      // passes.
      motivo = e.Description;
    }
    EXPECT_EQ(motivo.isEmpty(), c.esDelPrograma) << motivo.toStdString();
    EXPECT_EQ(basedatos::EsBaseDelPrograma(base), c.esDelPrograma);
  }
}

}  // namespace
