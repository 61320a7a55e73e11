// The backup and restore window driven as a user drives it: the round trip,
// the restores that fail without touching the live file, the default name,
// the chooser's path and an archive that is already there.
#include "core/BaseDelPrograma.h"
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "maintenance/ui/frmResguardo.h"
#include "tests/maintenance/Comun.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using prueba::LeerArchivo;

class ResguardoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mantenimiento::FijarReloj([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 15, 7)); });
    prueba::Ejecutar(p.base(), "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME SA');");
    f = std::make_unique<frmResguardo>(gSvrDatos());
    ASSERT_TRUE(prueba::Activar(f.get()));
  }
  void TearDown() override {
    f.reset();
    mantenimiento::FijarReloj(nullptr);
  }

  QLineEdit *Caja(const char *n) { return f->findChild<QLineEdit *>(n); }
  void Clic(const char *boton) { QTest::mouseClick(f->findChild<QPushButton *>(boton), Qt::LeftButton); }
  void Pestana(int i) {
    QTabBar *barra = f->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    ASSERT_EQ(f->SSTab1->currentIndex(), i);
  }
  QString Nombre() { return prueba::Columna(p.base(), "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'").value(0); }
  // Restores the archive `nombre`.zip of a copy of the live database changed
  // by `sql`; returns the live file's bytes before.
  QByteArray RestaurarCopiaCon(const QString &nombre, const QString &sql) {
    gSvrDatos().Desconectar();
    const QString copia = p.archivo(nombre + ".mdb");
    QFile::remove(copia);
    EXPECT_TRUE(QFile::copy(p.base(), copia));
    prueba::Ejecutar(copia, sql);
    prueba::EscribirZip(p.archivo(nombre + ".zip"), {{"DBTarvine.mdb", LeerArchivo(copia)}});
    const QByteArray antes = LeerArchivo(p.base());
    Restaurar(p.archivo(nombre + ".zip"));
    return antes;
  }
  // A refused restore left the live file (`antes`) and the safety copy
  // written by the test as they were.
  void NadaCambio(const QByteArray &antes) {
    gSvrDatos().Desconectar();
    EXPECT_EQ(LeerArchivo(p.base()), antes);
    EXPECT_EQ(LeerArchivo(p.archivo("DBTarvine.Bak")), "los datos de antes de la última restauración");
    EXPECT_EQ(Nombre(), "ACME SA");
  }
  // Chooses the archive on the restore tab and starts.
  void Restaurar(const QString &archivo) {
    Pestana(1);
    ui::prueba::SiguienteArchivo(archivo);
    Clic("Command3");
    ASSERT_EQ(Caja("txtOrigenRes")->text(), archivo);
    ui::prueba::Limpiar();
    Clic("Aceptar");
  }

  prueba::ProgramaEnUso p;
  std::unique_ptr<frmResguardo> f;
};

TEST_F(ResguardoTest, LoadProposesTheDefaultNameInTheResguardoFolder) {
  EXPECT_EQ(f->windowTitle(), "Copia de Seguridad");
  EXPECT_EQ(f->SSTab1->currentIndex(), 0);
  EXPECT_EQ(Caja("txtorigen")->text(), p.ruta());
  EXPECT_FALSE(Caja("txtorigen")->isEnabled());
  EXPECT_EQ(Caja("txtNombre")->text(), "DT20260302_07.Zip");
  EXPECT_EQ(Caja("TxtDestino")->text(), p.ruta() + "/Resguardo");
  EXPECT_EQ(Caja("txtOrigenRes")->text(), "");
  EXPECT_EQ(Caja("txtDestinoRes")->text(), p.ruta());
}

TEST_F(ResguardoTest, BackupThenRestoreBringsTheChangedRowBack) {
  Clic("Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Resguardo Finalizado con exito.");
  const QString archivo = p.ruta() + "/Resguardo/DT20260302_07.Zip";
  ASSERT_TRUE(QFile::exists(archivo)) << "the missing Resguardo folder is created";
  EXPECT_EQ(prueba::EntradasZip(archivo), QStringList{"DBTarvine.mdb"});
  EXPECT_EQ(gSvrDatos().State(), db::adStateOpen) << "the connection is opened again";

  gSvrDatos().Desconectar();
  prueba::Ejecutar(p.base(), "UPDATE Empresa SET Nombre = 'CAMBIADA' WHERE idEmpresa = '30-71234567-1';");
  Restaurar(archivo);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Restauración a  Finalizado con exito.");
  EXPECT_EQ(Nombre(), "ACME SA");
  // The safety copy is a consistent copy of the file as it was (taken
  // through the engine: the same data, not the same bytes).
  EXPECT_EQ(prueba::Columna(p.archivo("DBTarvine.Bak"),
                            "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"),
            QStringList{"CAMBIADA"});
  EXPECT_EQ(prueba::Columna(p.archivo("DBTarvine.Bak"), "PRAGMA integrity_check"), QStringList{"ok"});
  EXPECT_TRUE(f->isVisible()) << "the window stays open";
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Resguardo"})
      << "no work folder is left";
}

// A refused restore touches neither the live file nor the safety copy,
// which may hold the only copy of the data before an earlier restore.
TEST_F(ResguardoTest, FailedRestoresLeaveTheLiveFileAndTheSafetyCopyAsTheyWere) {
  const QByteArray base = LeerArchivo(p.base());
  prueba::EscribirZip(p.archivo("sin.zip"), {{"otra.mdb", base}});
  prueba::EscribirZip(p.archivo("crc.zip"), {{"DBTarvine.mdb", base}}, true);
  prueba::DanarBytes(p.archivo("crc.zip"), base.mid(base.size() / 2, 64));
  prueba::EscribirZip(p.archivo("texto.zip"), {{"DBTarvine.mdb", "esto no es una base de datos"}});
  // The program's database with its last page damaged (a page of a table,
  // or of a value too long for its page: either way a link that leads
  // nowhere): its header and schema read fine, the engine's check fails.
  QByteArray danada = base;
  const int pagina = (uchar(base[16]) << 8 | uchar(base[17])) == 1 ? 65536 : (uchar(base[16]) << 8 | uchar(base[17]));
  danada.replace(danada.size() - pagina, 4, QByteArray(4, '\xff'));
  prueba::EscribirZip(p.archivo("danada.zip"), {{"DBTarvine.mdb", danada}});
  const QString fuera = "fuera-" + QFileInfo(p.ruta()).fileName();
  prueba::EscribirZip(p.archivo("fuera.zip"), {{"../" + fuera, base}});
  prueba::CrearBase(p.archivo("ajena.mdb"), "CREATE TABLE Otra (a);");
  prueba::EscribirZip(p.archivo("ajena.zip"), {{"DBTarvine.mdb", LeerArchivo(p.archivo("ajena.mdb"))}});
  // A file holding only a Parametros row is no database of the program.
  prueba::CrearBase(p.archivo("parametros.mdb"),
                    "CREATE TABLE Parametros (Version, versionAFIP, versionSistema);"
                    "INSERT INTO Parametros VALUES ('010010', '33', '');");
  prueba::EscribirZip(p.archivo("parametros.zip"),
                      {{"DBTarvine.mdb", LeerArchivo(p.archivo("parametros.mdb"))}});
  prueba::EscribirArchivo(p.archivo("DBTarvine.Bak"), "los datos de antes de la última restauración");
  struct Caso {
    const char *archivo;
    qint32 codigo;
  } casos[] = {{"sin.zip", 5},       {"crc.zip", 6},   {"texto.zip", 102}, {"danada.zip", 102},
               {"fuera.zip", 5},     {"ajena.zip", 104}, {"parametros.zip", 104}};
  for (const Caso &c : casos) {
    gSvrDatos().Desconectar();
    const QByteArray antes = LeerArchivo(p.base());
    Restaurar(p.archivo(c.archivo));
    EXPECT_EQ(ui::prueba::UltimoMensaje(), mantenimiento::MensajeFalla(c.codigo)) << c.archivo;
    gSvrDatos().Desconectar();
    EXPECT_EQ(LeerArchivo(p.base()), antes) << c.archivo;
    EXPECT_EQ(LeerArchivo(p.archivo("DBTarvine.Bak")), "los datos de antes de la última restauración")
        << c.archivo;
    EXPECT_FALSE(QFile::exists(QDir(p.ruta()).filePath("../" + fuera)));
  }
  EXPECT_EQ(mantenimiento::MensajeFalla(5),
            "Proceso Cancelado. Error #  5 a ocurrido. Descripcion: El archivo comprimido no "
            "contiene el archivo pedido.");
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{})
      << "no work folder is left";
}

// A database a newer program wrote (a later schema step, or more of its own
// steps than this program knows) is not put in place: the message names its
// versions and this program's, and the live file keeps every byte.
TEST_F(ResguardoTest, ADatabaseOfANewerProgramIsNotRestored) {
  struct Caso {
    const char *version;
    int pasosPropios;
  } casos[] = {{"010011", basedatos::kPasosPropiosEntregados},
               {"999999", basedatos::kPasosPropiosEntregados},
               {"010010", basedatos::kPasosPropiosEntregados + 1}};
  prueba::EscribirArchivo(p.archivo("DBTarvine.Bak"), "los datos de antes de la última restauración");
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.pasosPropios));
    const QByteArray antes = RestaurarCopiaCon(
        "nueva",
        QString("UPDATE Parametros SET Version = '%1'; PRAGMA user_version = %2;").arg(c.version).arg(c.pasosPropios));
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::UltimoMensaje(),
              QString("Proceso Cancelado. Error #  108 a ocurrido. Descripcion: La base de datos del resguardo fue "
                      "actualizada por una versión más reciente del sistema (la base está en la versión \"%1\", "
                      "actualización %2; esta versión del sistema conoce hasta la versión \"010010\", "
                      "actualización %3). Instale la versión más reciente del sistema para trabajar con ella.")
                  .arg(c.version)
                  .arg(c.pasosPropios)
                  .arg(basedatos::kPasosPropiosEntregados));
    NadaCambio(antes);
  }
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{})
      << "no work folder is left";
}

// A backup whose database carries code of its own (a trigger that empties
// the companies when a declaration is saved, a view, an index, a shipped
// trigger rewritten to guard nothing) is not put in place: the message names
// the archive and the object, and the live file keeps every byte.
TEST_F(ResguardoTest, ADatabaseCarryingCodeOfItsOwnIsNotRestored) {
  struct Caso {
    const char *sql;
    const char *objeto;
  } casos[] = {
      {"CREATE TRIGGER Vaciar AFTER INSERT ON DeclaracionesJuradas BEGIN DELETE FROM Empresa; END",
       "el disparador \"Vaciar\""},
      {"CREATE VIEW Todas AS SELECT * FROM Empresa", "la vista \"Todas\""},
      {"CREATE INDEX Empresa_Nombre ON Empresa (Nombre)", "el índice \"Empresa_Nombre\""},
      {"DROP TRIGGER Empleados_Declaracion; CREATE TRIGGER Empleados_Declaracion BEFORE INSERT ON Empleados "
       "WHEN 0 BEGIN SELECT 1; END",
       "el disparador \"Empleados_Declaracion\""},
      // Its type in capitals and its text stored as bytes: the engine still
      // makes the trigger.
      {"CREATE TRIGGER Oculto AFTER INSERT ON DeclaracionesJuradas BEGIN DELETE FROM Empresa; END; "
       "PRAGMA writable_schema = ON; "
       "UPDATE sqlite_master SET type = 'TRIGGER', sql = CAST(sql AS BLOB) WHERE name = 'Oculto'; "
       "PRAGMA writable_schema = OFF",
       "el disparador \"Oculto\""},
  };
  prueba::EscribirArchivo(p.archivo("DBTarvine.Bak"), "los datos de antes de la última restauración");
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.sql);
    const QByteArray antes = RestaurarCopiaCon("ajena", c.sql);
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::UltimoMensaje(),
              QString("Proceso Cancelado. Error #  104 a ocurrido. Descripcion: La base de datos del resguardo %1 "
                      "tiene código que no es de este programa (%2), que se ejecutaría al usarla: no se restauró "
                      "nada. Elija un resguardo hecho por este programa.")
                  .arg(p.archivo("ajena.zip"), QString::fromUtf8(c.objeto)));
    NadaCambio(antes);
  }
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{})
      << "no work folder is left";
}

TEST_F(ResguardoTest, RestoreWithoutAnArchiveAsksForOne) {
  Pestana(1);
  const QByteArray antes = LeerArchivo(p.base());
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Ingrese el archivo a restaurar.");
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbCritical);
  EXPECT_FALSE(QFile::exists(p.archivo("DBTarvine.Bak")));
  gSvrDatos().Desconectar();
  EXPECT_EQ(LeerArchivo(p.base()), antes);
}

TEST_F(ResguardoTest, ChosenPathSplitsAtItsLastSlashAndAnExistingArchiveIsReplacedOnlyOnYes) {
  QDir().mkpath(p.archivo("Copias"));
  ui::prueba::SiguienteArchivo("");
  Clic("Command1");
  EXPECT_EQ(Caja("txtNombre")->text(), "DT20260302_07.Zip") << "cancelled: nothing changes";
  ui::prueba::SiguienteArchivo(p.archivo("Copias/lunes.zip"));
  Clic("Command1");
  EXPECT_EQ(Caja("TxtDestino")->text(), p.archivo("Copias"));
  EXPECT_EQ(Caja("txtNombre")->text(), "lunes.zip");

  // The database file in another letter case is found; the entry keeps its name.
  gSvrDatos().Desconectar();
  QFile::rename(p.base(), p.archivo("DBTARVINE.mdb"));
  gSvrDatos().cConexion = prueba::CadenaPara(p.archivo("DBTARVINE.mdb"));
  prueba::EscribirArchivo(p.archivo("Copias/lunes.zip"), "copia anterior");
  ui::prueba::Limpiar();
  Clic("Aceptar");  // the question's default is No
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones,
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
  EXPECT_EQ(LeerArchivo(p.archivo("Copias/lunes.zip")), "copia anterior");

  ui::prueba::SiguienteRespuesta(ui::vbYes);
  Clic("Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Resguardo Finalizado con exito.");
  EXPECT_EQ(prueba::EntradasZip(p.archivo("Copias/lunes.zip")), QStringList{"DBTarvine.mdb"});
}

// The message says the code's text, then which file could not be written
// and why.
TEST_F(ResguardoTest, BackupThatCannotWriteShowsTheFailureMessage) {
  prueba::EscribirArchivo(p.archivo("ocupado"), "un archivo, no una carpeta");
  Caja("TxtDestino")->setText(p.archivo("ocupado"));
  Caja("txtNombre")->setText("lunes.zip");
  Clic("Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(),
            QString("Proceso Cancelado. Error #  2 a ocurrido. Descripcion: No se pudo escribir el archivo "
                    "comprimido. No se pudo escribir el archivo \"" +
                    p.archivo("ocupado/lunes.zip") + "\": la carpeta no existe."));
}

}  // namespace
