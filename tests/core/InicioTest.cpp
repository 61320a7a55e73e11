// Start-up against temporary program folders and a temporary settings
// folder: the connection test, the settings values, the cleanup of
// declaration headers, the interest table and the order of the steps.
#include "core/Arranque.h"
#include "core/BaseDelPrograma.h"
#include "core/Entorno.h"
#include "core/Inicio.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "maintenance/ui/Mantenimiento.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Returns an empty array when the file cannot be opened, so an unreadable file compares equal to
// an empty one. Tests use it to show a database file stayed byte for byte as it was.
QByteArray Bytes(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from this helper when the file cannot be created; the
// test is marked failed, but the caller goes on.
void Escribir(const QString &ruta, const QByteArray &datos) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(datos);
}

// The engine's wait for a lock cut short while the object lives: a test that
// holds a lock for its whole run need not wait the usual five seconds.
struct EsperaBreve {
  // Default member initializers run before the constructor body. ms therefore holds the engine's
  // wait from before it is cut to 200, and the destructor puts that earlier value back.
  EsperaBreve() { FijarEsperaBloqueo(200); }
  ~EsperaBreve() { FijarEsperaBloqueo(ms); }
  EsperaBreve(const EsperaBreve &) = delete;
  EsperaBreve &operator=(const EsperaBreve &) = delete;
  int ms = EsperaBloqueo();
};

// Each test gets its own temporary settings folder (config) and program folder (programa). The
// fixture resets the process-wide state that start-up changes: the settings folder, the cached
// short date format, the hooks, the recorded messages and the two flags.
class InicioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    OlvidarFormatoFechaCorta();
    Ganchos() = GanchosPrograma();
    ui::prueba::Limpiar();
    // Zeroing both flags lets a test tell values set by start-up from values left by an earlier
    // test.
    gComprimir = gAutoBack = 0;
  }
  void TearDown() override {
    Ganchos() = GanchosPrograma();
    // Disconnects the shared data server so it does not keep this test's database open into the
    // next test.
    gSvrDatos().Desconectar();
    // An empty folder takes the settings off the temporary one.
    RegistroConfig::FijarCarpeta(QString());
    OlvidarFormatoFechaCorta();
  }

  // This is where the values of key software\Drakmor\DJK001 land inside the temporary folder.
  // SegundoArranqueLeeLosValores writes through GrabarConfig and reads back here, which ties the
  // two together.
  QString ArchivoConfig() const { return QDir(config.ruta()).filePath("Drakmor/DJK001.ini"); }
  QString ValorConfig(const QString &nombre) const {
    QSettings s(ArchivoConfig(), QSettings::IniFormat);
    // The default text "<no está>" keeps a missing value apart from a value stored as empty.
    return s.value(nombre, "<no está>").toString();
  }
  void GrabarConfig(const QString &nombre, const QString &valor) {
    ASSERT_TRUE(gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001",
                                                      nombre, valor));
  }
  // Runs SQL on the program folder's database.
  void Sql(const QString &sql) {
    // Each call opens its own connection, separate from the data server's, as another program
    // would.
    Conexion cx;
    cx.Open(prueba::CadenaPara(programa.archivo("DBTarvine.mdb")));
    cx.Execute(sql);
  }
  Recordset Leer(const QString &sql) {
    Conexion cx;
    cx.Open(prueba::CadenaPara(programa.archivo("DBTarvine.mdb")));
    Comando c;
    c.ActiveConnection = &cx;
    c.CommandText = sql;
    return c.Open();
  }
  bool HayTabla(const QString &nombre) {
    // SQLite compares text with '=' case-sensitively, so this finds only the exact spelling;
    // ExisteTabla is the case-blind check.
    return Leer("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '" + nombre + "'")
               .RecordCount() > 0;
  }

  // The connection test's message: its title, the file and why.
  void EsperarSinConexion(const QString &texto, const QString &carpeta, const QString &motivo) {
    // The message must be exactly three lines: the title, the full path of DBTarvine.mdb in the
    // given folder, and a reason that contains motivo.
    const QStringList lineas = texto.split('\n');
    ASSERT_EQ(lineas.size(), 3) << texto.toStdString();
    EXPECT_EQ(lineas[0], "Imposible Conectarse a la Base de Datos");
    EXPECT_EQ(lineas[1], QDir(carpeta).filePath("DBTarvine.mdb"));
    EXPECT_TRUE(lineas[2].contains(motivo)) << lineas[2].toStdString();
  }

  prueba::CarpetaTemporal config;
  prueba::CarpetaPrograma programa;
};

TEST_F(InicioTest, SinBaseTerminaSinTocarNada) {
  // An empty file list gives a program folder with no database in it.
  prueba::CarpetaPrograma vacia(QStringList{});
  bool ventanas = false;
  bool ganchos = false;
  // A hook that records its call shows whether start-up got as far as the update check.
  Ganchos().VerificarActualizacion = [&](bool) { ganchos = true; };
  // The second argument to Main is the step that opens the windows; it must not run when the
  // connection test fails.
  EXPECT_EQ(Main(vacia.ruta(), [&] { ventanas = true; }), FinInicio::SinConexion);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  const ui::MensajeMostrado &m = ui::prueba::Mensajes().first();
  EsperarSinConexion(m.Texto, vacia.ruta(), "No se encuentra el archivo");
  EXPECT_EQ(m.Botones, ui::vbOKOnly);  // an OK button and no icon
  EXPECT_FALSE(ventanas);
  EXPECT_FALSE(ganchos);
  EXPECT_FALSE(QFile::exists(ArchivoConfig()));                     // nothing written
  EXPECT_TRUE(QDir(vacia.ruta()).entryList(QDir::Files).isEmpty());  // no database created
}

TEST_F(InicioTest, ArchivoQueNoEsBaseTermina) {
  prueba::CarpetaPrograma otra(QStringList{});
  const QByteArray basura = "Esto no es una base de datos, es un texto cualquiera.\n";
  {
    QFile f(otra.archivo("DBTarvine.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(basura.repeated(200));
  }
  // A file with the right name that is not a database ends like a missing file, with SinConexion;
  // only the reason differs.
  EXPECT_EQ(Main(otra.ruta()), FinInicio::SinConexion);
  EsperarSinConexion(ui::prueba::UltimoMensaje(), otra.ruta(), "no es una base de datos válida");
  EXPECT_FALSE(QFile::exists(ArchivoConfig()));
  QFile f(otra.archivo("DBTarvine.mdb"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), basura.repeated(200));  // left as it was
}

// Another program holds the database exclusively (in the middle of writing
// it): the connection test fails as for a missing file.
TEST_F(InicioTest, BaseBloqueadaTermina) {
  // Declared first, so the short wait stays in force until otro is closed at the end of the test.
  const EsperaBreve espera;
  Conexion otro;
  otro.Open(prueba::CadenaPara(programa.archivo("DBTarvine.mdb")));
  // Exclusive locking mode, BEGIN EXCLUSIVE and a pending write keep the file locked against every
  // other connection until the ROLLBACK below. The DELETE is never committed.
  otro.Execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
               "DELETE FROM DeclaracionesJuradas WHERE CUIT IS NULL");
  bool ventanas = false;
  EXPECT_EQ(Main(programa.ruta(), [&] { ventanas = true; }), FinInicio::SinConexion);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EsperarSinConexion(ui::prueba::Mensajes().first().Texto, programa.ruta(), "está bloqueada por otro programa");
  EXPECT_FALSE(ventanas);
  EXPECT_FALSE(QFile::exists(ArchivoConfig()));
  // Rolling back releases the lock and undoes the delete, leaving the shipped database unchanged.
  otro.Execute("ROLLBACK");
}

TEST_F(InicioTest, ArchivoVacioNoEsBase) {
  prueba::CarpetaPrograma otra(QStringList{});
  {
    // Opening for writing and closing at once leaves a zero-byte file under the database's name.
    QFile f(otra.archivo("DBTarvine.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  bool ventanas = false;
  EXPECT_EQ(Main(otra.ruta(), [&] { ventanas = true; }), FinInicio::SinConexion);
  EsperarSinConexion(ui::prueba::UltimoMensaje(), otra.ruta(), "vacío");
  EXPECT_FALSE(ventanas);
  EXPECT_FALSE(QFile::exists(ArchivoConfig()));
  // SQLite treats an empty file as a new database, so any table made in it would grow the file; a
  // size of zero shows nothing was created.
  EXPECT_EQ(QFileInfo(otra.archivo("DBTarvine.mdb")).size(), 0);  // no tables made in it
}

// An SQLite file that is not the program's database (a foreign one, one
// holding only a Parametros row, one missing a column) is named and refused
// before start-up writes anything into it; the shipped one passes.
TEST_F(InicioTest, BaseQueNoEsDelProgramaTerminaSinEscribirNada) {
  // Each case pairs SQL that builds a small SQLite file with the reason start-up must give for
  // refusing it: no Parametros table; a Parametros row but no SysConsultas table; a Parametros
  // table with no row.
  struct Caso {
    const char *sql;
    const char *motivo;
  } casos[] = {
      {"CREATE TABLE Otra (a); INSERT INTO Otra VALUES (1);", "no tiene la tabla Parametros"},
      {"CREATE TABLE Parametros (Version, versionAFIP, versionSistema);"
       "INSERT INTO Parametros VALUES ('010010', '33', '');",
       "no tiene la tabla SysConsultas"},
      {"CREATE TABLE Parametros (Version, versionAFIP, versionSistema);", "no tiene su fila"},
  };
  for (const Caso &c : casos) {
    // A fresh empty folder for each case keeps one case's file from affecting the next.
    prueba::CarpetaPrograma otra(QStringList{});
    prueba::CrearBase(otra.archivo("DBTarvine.mdb"), c.sql);
    const QByteArray antes = Bytes(otra.archivo("DBTarvine.mdb"));
    // Messages are cleared for each case because the count check below expects only this case's
    // single message.
    ui::prueba::Limpiar();
    bool ventanas = false;
    EXPECT_EQ(Main(otra.ruta(), [&] { ventanas = true; }), FinInicio::BaseAjena) << c.sql;
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    const QString texto = ui::prueba::Mensajes().first().Texto;
    EXPECT_TRUE(texto.startsWith("El archivo " + otra.archivo("DBTarvine.mdb") +
                                 " no es una base de datos de este programa"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(c.motivo)) << texto.toStdString();
    EXPECT_FALSE(ventanas);
    // The data server lets go of the file before its bytes are read, so equality then shows
    // nothing was written.
    gSvrDatos().Desconectar();
    EXPECT_EQ(Bytes(otra.archivo("DBTarvine.mdb")), antes) << c.sql;
  }
  // The shipped database less one column of one table.
  Sql("ALTER TABLE Pagos DROP COLUMN Fecha");
  EXPECT_EQ(Main(programa.ruta()), FinInicio::BaseAjena);
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains("a la tabla Pagos le falta la columna Fecha"));
  // No interest table appears, so the refusal came before that step.
  EXPECT_FALSE(HayTabla("Interes"));
}

// The upkeep's work folders and files left by a killed run go at the next
// start, once the upkeep's hooks are connected as the program connects them;
// the database's own journal stays for the engine.
TEST_F(InicioTest, ArranqueBorraLosArchivosDeTrabajoDeUnaCorridaInterrumpida) {
  // Without this the upkeep's clean-up hook is not connected, and the leftovers would stay.
  ConectarGanchosMantenimiento(gSvrDatos());
  // The nested folder checks that the work folder is removed with its contents, not only when it
  // is empty.
  QDir(programa.ruta()).mkpath(".restaurarQwE123/sub");
  Escribir(programa.archivo(".restaurarQwE123/DBTarvine.mdb"), "a medias");
  Escribir(programa.archivo("TempMante.mdb"), "a medias");
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  EXPECT_FALSE(QFileInfo::exists(programa.archivo(".restaurarQwE123")));
  EXPECT_FALSE(QFileInfo::exists(programa.archivo("TempMante.mdb")));
}

TEST_F(InicioTest, PrimerArranqueGrabaLosValores) {
  bool ventanas = false;
  EXPECT_EQ(Main(programa.ruta(), [&] { ventanas = true; }), FinInicio::Listo);
  EXPECT_TRUE(ventanas);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  // On a first start every value is written: the program's version, Path and Comprimir as 1,
  // AutoBack as 0. The two flags take the same values.
  EXPECT_EQ(ValorConfig("Version"), "001900000000");
  EXPECT_EQ(ValorConfig("Path"), "1");
  EXPECT_EQ(ValorConfig("Comprimir"), "1");
  EXPECT_EQ(ValorConfig("AutoBack"), "0");
  EXPECT_EQ(gComprimir, 1);
  EXPECT_EQ(gAutoBack, 0);
  EXPECT_EQ(SufijoVersion, "r3");
  EXPECT_EQ(FormatoFechaCorta(), "dd/MM/yyyy");

  const Entorno &e = gEntorno();
  EXPECT_EQ(e.idSistema, "DJK001");
  EXPECT_EQ(e.BasedeDatos, "DBTARVINE");
  EXPECT_EQ(e.UsuarioBaseDatos, "Admin");
  EXPECT_EQ(e.Version, "001900000000");
  // The path is stored with the platform's native separators, hence toNativeSeparators.
  EXPECT_EQ(e.path, QDir::toNativeSeparators(programa.ruta()));
  EXPECT_EQ(e.ClaveUsuarioBaseDatos, "");
  // The connection string keeps its provider form, with the data source between the fixed head and
  // an empty password. LeerCadenaConexion parses it, and its keys are looked up in lower case to
  // give back the full database path.
  EXPECT_TRUE(e.CadenaConexion.startsWith(
      "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;User ID=Admin;Data Source="));
  EXPECT_TRUE(e.CadenaConexion.endsWith(";Jet OLEDB:Database Password=;Jet OLEDB:Global Partial Bulk Ops=2"));
  EXPECT_EQ(gSvrDatos().cConexion, e.CadenaConexion);
  EXPECT_EQ(LeerCadenaConexion(e.CadenaConexion).value("data source"),
            programa.archivo("DBTarvine.mdb"));
}

TEST_F(InicioTest, SegundoArranqueLeeLosValores) {
  struct Caso {
    QString comprimir, autoback;
    quint8 zip, backup;
  };
  // Each case gives the stored Comprimir and AutoBack texts and the flags expected. Only the exact
  // text "1" sets a flag; "yes", "si", empty, and "1" with a space on either side all give 0.
  const QList<Caso> casos = {
      {"1", "1", 1, 1}, {"0", "0", 0, 0}, {"", "", 0, 0}, {"yes", "si", 0, 0}, {" 1", "1 ", 0, 0},
  };
  for (const Caso &c : casos) {
    GrabarConfig("Comprimir", c.comprimir);
    GrabarConfig("AutoBack", c.autoback);
    // An older version is stored in each round, so the check below shows start-up rewrites it to
    // its own.
    GrabarConfig("Version", "000100000000");
    ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
    EXPECT_EQ(gComprimir, c.zip) << c.comprimir.toStdString();
    EXPECT_EQ(gAutoBack, c.backup) << c.autoback.toStdString();
    // Read values are kept as they were; the version is written every time.
    EXPECT_EQ(ValorConfig("Comprimir"), c.comprimir);
    EXPECT_EQ(ValorConfig("AutoBack"), c.autoback);
    EXPECT_EQ(ValorConfig("Version"), "001900000000");
  }
}

TEST_F(InicioTest, ValoresQueNoSePuedenGrabarDejanLasBanderasEnCero) {
  // The settings file cannot be written (a folder stands in its place).
  ASSERT_TRUE(QDir().mkpath(ArchivoConfig()));
  EXPECT_FALSE(gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001",
                                                     "Comprimir", "1"));
  QString v;
  EXPECT_FALSE(gRegistroConfig().LeerValorRegistro(HKEY_LOCAL_MACHINE, "Software\\Drakmor\\DJK001",
                                                   "Comprimir", v));
  // Start-up still completes. The flags stay 0 instead of taking the value 1 a first start writes,
  // as PrimerArranqueGrabaLosValores shows.
  EXPECT_EQ(Main(programa.ruta()), FinInicio::Listo);
  EXPECT_EQ(gComprimir, 0);
  EXPECT_EQ(gAutoBack, 0);
}

// Code another program put into the database (a trigger that empties the
// companies when a declaration is saved or deleted, a view, an index of its
// own, a shipped trigger rewritten) is removed with a notice that names it
// before start-up writes anything: the clean-up of headers without a key
// deletes one and fires nothing. The shipped objects stay.
TEST_F(InicioTest, QuitaElCodigoAjenoDeLaBaseSinEjecutarlo) {
  // A header with no CUIT, which the start-up clean-up deletes. The AFTER DELETE trigger below
  // would empty Empresa if it were still in place when that delete runs.
  Sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (NULL, '2024/02', 0)");
  // Fires when a declaration is inserted; the final insert of this test checks that it is gone.
  Sql("CREATE TRIGGER Vaciar AFTER INSERT ON DeclaracionesJuradas BEGIN DELETE FROM Empresa; END");
  Sql("CREATE TRIGGER AlBorrar AFTER DELETE ON DeclaracionesJuradas BEGIN DELETE FROM Empresa; END");
  Sql("CREATE VIEW Empresas AS SELECT * FROM Empresa");
  Sql("CREATE INDEX Empresa_Nombre ON Empresa (lower(Nombre))");
  // The shipped trigger is dropped and recreated under its own name with another body, so the
  // check must compare definitions, not only names.
  Sql("DROP TRIGGER Empleados_DeclaracionClave");
  Sql("CREATE TRIGGER Empleados_DeclaracionClave BEFORE UPDATE ON Empleados BEGIN SELECT 1; END");
  // The company count is taken before start-up; it must be the same after both the clean-up and
  // the final insert.
  const long empresas = Leer("SELECT * FROM Empresa").RecordCount();
  ASSERT_GT(empresas, 0);
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  // The notice lists the objects in the order the test created them, each with its kind, in a
  // single message with an exclamation icon.
  EXPECT_EQ(ui::prueba::Mensajes().first().Texto,
            "La base de datos " + programa.archivo("DBTarvine.mdb") +
                " tenía código que no es de este programa y se quitó sin ejecutarlo (el disparador \"Vaciar\", "
                "el disparador \"AlBorrar\", la vista \"Empresas\", el índice \"Empresa_Nombre\", el disparador "
                "\"Empleados_DeclaracionClave\"). Si otro programa lo agregó, ese programa puede no funcionar como "
                "antes con esta base.");
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbExclamation);
  // Disconnect before reading through a separate connection.
  gSvrDatos().Desconectar();
  EXPECT_EQ(Leer("SELECT * FROM DeclaracionesJuradas WHERE CUIT IS NULL").RecordCount(), 0);
  EXPECT_EQ(Leer("SELECT * FROM Empresa").RecordCount(), empresas);
  QStringList objetos;
  // Collects every non-table object with stored SQL, sorted by name. SQLite's automatic indexes
  // have NULL sql and are left out.
  for (Recordset rs = Leer("SELECT name FROM sqlite_master WHERE type <> 'table' AND sql IS NOT NULL ORDER BY name");
       !rs.Eof(); rs.MoveNext())
    objetos << rs.Value(0).toString();
  QStringList entregados;
  // The expected set is the shipped objects less the rewritten trigger, which was removed and not
  // put back.
  for (const basedatos::ObjetoEsquema &o : basedatos::ObjetosEntregados())
    if (o.nombre != "Empleados_DeclaracionClave") entregados << o.nombre;
  entregados.sort();
  EXPECT_EQ(objetos, entregados);
  // Saving a declaration leaves the companies alone.
  Sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-10000001-2', '2024/05', 0)");
  EXPECT_EQ(Leer("SELECT * FROM Empresa").RecordCount(), empresas);
}

// While another program holds the file's write lock the foreign code cannot
// be removed: start-up ends with a message naming the file and why, and
// nothing of the file was written or run.
TEST_F(InicioTest, ElCodigoAjenoQueNoSePuedeQuitarTerminaSinUsarLaBase) {
  // Declared first, so the short lock wait holds for the whole test.
  const EsperaBreve espera;
  Sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (NULL, '2024/02', 0)");
  Sql("CREATE TRIGGER AlBorrar AFTER DELETE ON DeclaracionesJuradas BEGIN DELETE FROM Empresa; END");
  const QByteArray antes = Bytes(programa.archivo("DBTarvine.mdb"));
  Conexion otro;
  otro.Open(prueba::CadenaPara(programa.archivo("DBTarvine.mdb")));
  // BEGIN IMMEDIATE takes the write lock at once but still lets others read. Start-up can
  // therefore read the schema and find the trigger, but cannot drop it.
  otro.Execute("BEGIN IMMEDIATE");
  bool ventanas = false;
  EXPECT_EQ(Main(programa.ruta(), [&] { ventanas = true; }), FinInicio::BaseAjena);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  const QString texto = ui::prueba::Mensajes().first().Texto;
  EXPECT_TRUE(texto.startsWith("La base de datos " + programa.archivo("DBTarvine.mdb") +
                               " tiene código que no es de este programa y no se pudo quitar: "))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("bloqueada")) << texto.toStdString();
  EXPECT_TRUE(texto.endsWith(" El programa termina sin usarla.")) << texto.toStdString();
  EXPECT_FALSE(ventanas);
  // Roll back and close before comparing bytes, so the other connection leaves the file as it was.
  otro.Execute("ROLLBACK");
  otro.Close();
  gSvrDatos().Desconectar();
  EXPECT_EQ(Bytes(programa.archivo("DBTarvine.mdb")), antes);
}

TEST_F(InicioTest, BorraLosEncabezadosSinClave) {
  // Four headers: one with a full key and three that each lack one part, CUIT, Periodo or
  // Secuencia. Start-up must delete exactly those three.
  Sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES "
      "('30-10000001-2', '2024/01', 0), (NULL, '2024/02', 0), ('30-10000001-2', NULL, 0), "
      "('30-10000001-2', '2024/03', NULL);"
      // A roster row an older program left under that header, which the
      // database refuses today.
      "DROP TRIGGER Empleados_Declaracion;"
      "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-10000001-2', '2024/03', NULL, "
      "'20-12345678-6')");
  // The trigger is recreated from the shipped texts after the roster insert, so it does not check
  // the row already stored.
  Sql(nominadj::DisparadoresNomina().constFirst());
  const long antes = Leer("SELECT * FROM DeclaracionesJuradas").RecordCount();
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  // The count falls by exactly 3, and the full-key header for 2024/01 remains.
  EXPECT_EQ(Leer("SELECT * FROM DeclaracionesJuradas").RecordCount(), antes - 3);
  EXPECT_EQ(Leer("SELECT * FROM DeclaracionesJuradas WHERE CUIT IS NULL OR Periodo IS NULL OR "
                 "Secuencia IS NULL")
                .RecordCount(),
            0);
  EXPECT_EQ(Leer("SELECT * FROM DeclaracionesJuradas WHERE Periodo = '2024/01'").RecordCount(), 1);
  // Their roster rows are not touched.
  EXPECT_EQ(Leer("SELECT * FROM Empleados WHERE Periodo = '2024/03'").RecordCount(), 1);
}

TEST_F(InicioTest, CreaLaTablaDeInteresesConSusSeisFilas) {
  // The table is dropped first, so this start has to create it.
  if (HayTabla("Interes")) Sql("DROP TABLE Interes");
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  Recordset rs = Leer("SELECT * FROM Interes");
  ASSERT_EQ(rs.FieldCount(), 5);
  const QStringList columnas = {"Id", "FechaDesde", "FechaHasta", "PorcentajeMensual", "PorcentajeDia"};
  // Column names come back in creation order.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rs.FieldDef(i).Name, columnas[i]);
  struct Fila {
    int id;
    QDate desde, hasta;
    double mensual, dia;
  };
  // Six periods in a row, each starting the day after the previous one ends. Each daily rate is
  // the monthly rate over 30, cut short: 3.76 / 30 = 0.125333… is stored as 0.1253333.
  // EXPECT_DOUBLE_EQ therefore needs those stored digits, not the exact quotient.
  const Fila filas[6] = {
      {1, {2004, 9, 1}, {2006, 6, 30}, 1.5, 0.05},
      {2, {2006, 7, 1}, {2010, 12, 31}, 2, 0.066666666},
      {3, {2011, 1, 1}, {2019, 2, 28}, 3, 0.1},
      {4, {2019, 3, 1}, {2019, 3, 31}, 4.5, 0.15},
      {5, {2019, 4, 1}, {2019, 6, 30}, 3.76, 0.1253333},
      {6, {2019, 7, 1}, {2019, 12, 31}, 4.73, 0.157666666},
  };
  ASSERT_EQ(rs.RecordCount(), 6);
  rs.MoveFirst();
  for (const Fila &f : filas) {  // in the order they were stored
    // Lower-case names find mixed-case columns, so the field lookup ignores case.
    EXPECT_EQ(rs["id"].toInt(), f.id);
    EXPECT_EQ(rs["fechadesde"].toDate(), f.desde) << f.id;
    EXPECT_EQ(rs["fechahasta"].toDate(), f.hasta) << f.id;
    EXPECT_DOUBLE_EQ(rs["PorcentajeMensual"].toDouble(), f.mensual);
    EXPECT_DOUBLE_EQ(rs["PorcentajeDia"].toDouble(), f.dia);
    rs.MoveNext();
  }
  // A second start finds it and adds nothing.
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  EXPECT_EQ(Leer("SELECT * FROM Interes").RecordCount(), 6);
}

TEST_F(InicioTest, EncuentraLaTablaEnOtrasLetras) {
  if (HayTabla("Interes")) Sql("DROP TABLE Interes");
  // A table named INTERES in capitals with one foreign row. Start-up must take it as the interest
  // table, add no rows and give no warning.
  Sql("CREATE TABLE INTERES (Id LONG, FechaDesde DATETIME, FechaHasta DATETIME, PorcentajeMensual "
      "DOUBLE, PorcentajeDia DOUBLE); INSERT INTO INTERES VALUES (9, '2020-01-01', '2020-12-31', 1, 0.1)");
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  Recordset rs = Leer("SELECT * FROM Interes");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["Id"].toInt(), 9);

  // ExisteTabla trims spaces and ignores case but matches the whole name, so "Intereses" is not
  // taken for Interes.
  EXPECT_TRUE(ExisteTabla("interes"));
  EXPECT_TRUE(ExisteTabla("  INTERES "));
  EXPECT_TRUE(ExisteTabla("empleados"));
  EXPECT_FALSE(ExisteTabla("Intereses"));
}

TEST_F(InicioTest, ErroresDeLaTablaDeIntereses) {
  // The check cannot open the database: its description, critical icon, false.
  gEntorno().CadenaConexion = prueba::CadenaPara(config.archivo("no-esta.mdb"));
  EXPECT_FALSE(ExisteTabla("Interes"));
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbCritical);
  // The failed check did not create the file it tried to open.
  EXPECT_FALSE(QFile::exists(config.archivo("no-esta.mdb")));

  // The creation stops at a failing statement and shows nothing.
  ui::prueba::Limpiar();
  gEntorno().CadenaConexion = prueba::CadenaPara(programa.archivo("DBTarvine.mdb"));
  if (HayTabla("Interes")) Sql("DROP TABLE Interes");
  // "CREATE TABLA" is not valid SQL, so the creation fails quietly and leaves no table.
  EXPECT_FALSE(CrearTablaInteres("CREATE TABLA Interes (Id LONG)"));
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_FALSE(HayTabla("Interes"));
  EXPECT_TRUE(CrearTablaInteres(kCrearTablaInteres));
  // With the table present, creation answers false and the rows stay at six, so nothing is
  // inserted twice.
  EXPECT_FALSE(CrearTablaInteres(kCrearTablaInteres));  // already there
  EXPECT_EQ(Leer("SELECT * FROM Interes").RecordCount(), 6);
}

TEST_F(InicioTest, LosGanchosVanEnSuLugar) {
  Sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (NULL, '2024/02', 0)");
  if (HayTabla("Interes")) Sql("DROP TABLE Interes");
  QStringList orden;
  // Each hook records its name; the list compared at the end fixes their order.
  Ganchos().LimpiarArchivosDeTrabajo = [&](const QString &carpeta) {
    orden << "trabajo";
    EXPECT_EQ(carpeta, programa.ruta());
  };
  Ganchos().VerificarActualizacion = [&](bool silencioso) {
    // A bool passed to arg prints as a number, so a silent check shows as "version 1".
    orden << QString("version %1").arg(silencioso);
    // Before the cleanup: the header without key is still there.
    EXPECT_EQ(Leer("SELECT * FROM DeclaracionesJuradas WHERE CUIT IS NULL").RecordCount(), 1);
    EXPECT_EQ(ValorConfig("Comprimir"), "1");  // after the settings values
  };
  Ganchos().ActualizarBaseDatos = [&] {
    orden << "esquema";
    EXPECT_EQ(Leer("SELECT * FROM DeclaracionesJuradas WHERE CUIT IS NULL").RecordCount(), 0);
    EXPECT_FALSE(HayTabla("Interes"));
    return true;
  };
  Ganchos().ActualizarIntereses = [&] {
    orden << "intereses";
    EXPECT_TRUE(HayTabla("Interes"));
  };
  ASSERT_EQ(Main(programa.ruta(), [&] { orden << "ventanas"; }), FinInicio::Listo);
  // The hooks run in this order: work-file clean-up; the silent update check, after the settings
  // values and before the header clean-up; the schema update, after that clean-up; the interest
  // update, once the table exists; then the windows.
  EXPECT_EQ(orden, QStringList({"trabajo", "version 1", "esquema", "intereses", "ventanas"}));
}

TEST_F(InicioTest, UnPasoDeEsquemaFallidoTermina) {
  if (HayTabla("Interes")) Sql("DROP TABLE Interes");
  bool intereses = false, ventanas = false;
  // A schema hook that returns false ends start-up with SinActualizacion, before the interest
  // table, the interest hook or the windows.
  Ganchos().ActualizarBaseDatos = [] { return false; };
  Ganchos().ActualizarIntereses = [&] { intereses = true; };
  EXPECT_EQ(Main(programa.ruta(), [&] { ventanas = true; }), FinInicio::SinActualizacion);
  EXPECT_FALSE(intereses);
  EXPECT_FALSE(ventanas);
  EXPECT_FALSE(HayTabla("Interes"));
}

TEST_F(InicioTest, CarpetaConPuntoYComaYBaseEnOtrasLetras) {
  prueba::CarpetaTemporal raiz;
  // The folder name holds a semicolon, a space and single quotes, characters that have meaning
  // inside a connection string.
  const QString carpeta = QDir(raiz.ruta()).filePath("Mis;Programas 'DDJJ'");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  // The copy is named in capitals; start-up must find it and keep that spelling as the data
  // source.
  ASSERT_TRUE(QFile::copy(programa.archivo("DBTarvine.mdb"), QDir(carpeta).filePath("DBTARVINE.MDB")));
  EXPECT_EQ(Main(carpeta), FinInicio::Listo);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  // Parsing the string gives the path back whole, so the semicolon in it was quoted.
  EXPECT_EQ(LeerCadenaConexion(gEntorno().CadenaConexion).value("data source"),
            QDir(carpeta).filePath("DBTARVINE.MDB"));
}

TEST_F(InicioTest, LaClaveDeLaBaseEsUnaOpcion) {
  // The database password comes from the settings option; a semicolon in it must survive into the
  // connection string and back out.
  GrabarConfig(kOpcionClaveBase, "secreta;1");
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo);
  EXPECT_EQ(gEntorno().ClaveUsuarioBaseDatos, "secreta;1");
  EXPECT_EQ(LeerCadenaConexion(gEntorno().CadenaConexion).value("jet oledb:database password"),
            "secreta;1");
}

TEST_F(InicioTest, SinFormatoDeFechaAvisaYSigue) {
  OlvidarFormatoFechaCorta();
  // When the system already uses the required pattern there is nothing to apply and no notice, so
  // the test cannot show the failure.
  if (QLocale::system().dateFormat(QLocale::ShortFormat).toLower() == "dd/mm/yyyy")
    GTEST_SKIP() << "the system's own pattern is already the required one";
  // The regional settings cannot be written (a folder in the file's place).
  ASSERT_TRUE(QDir().mkpath(QDir(config.ruta()).filePath("Drakmor/Control Panel/International.ini")));
  EXPECT_EQ(Main(programa.ruta()), FinInicio::Listo);
  ASSERT_FALSE(ui::prueba::Mensajes().isEmpty());
  const ui::MensajeMostrado &m = ui::prueba::Mensajes().first();
  EXPECT_EQ(m.Texto, "No se pudo aplicar el formato de fecha requerido.");
  // The buttons hold the exclamation flag together with OK only.
  EXPECT_EQ(m.Botones, ui::vbExclamation | ui::vbOKOnly);
  EXPECT_EQ(ValorConfig("Version"), "001900000000");  // start-up went on
}

}  // namespace
