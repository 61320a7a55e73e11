// The backup and restore against what can really happen to the file: a
// program writing it meanwhile, a destination that is a file the program
// uses, an archive that would fill the disk, a database reached through a
// link, a compaction failing on a full disk and the work files of a killed
// run. Every outcome is read from the files through fresh connections.
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Conexion.h"
#include "platform/ui/Mensajes.h"
#include "platform/zip/Zip.h"
#include "maintenance/ui/frmResguardo.h"
#include "tests/support/Falla.h"
#include "tests/maintenance/Comun.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <cstdio>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using prueba::LeerArchivo;

// A raw connection of another program, closed at the end.
struct OtroPrograma {
  sqlite3 *db = nullptr;
  explicit OtroPrograma(const QString &base) { sqlite3_open(QFile::encodeName(base).constData(), &db); }
  ~OtroPrograma() { sqlite3_close(db); }
  int Sql(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

class ResguardoSeguroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::FijarEsperaBloqueo(300);
    f = std::make_unique<frmResguardo>(gSvrDatos());
    ASSERT_TRUE(prueba::Activar(f.get()));
  }
  void TearDown() override {
    f.reset();
    db::FijarEsperaBloqueo(5000);
    zipsvc::FijarLimiteExtraccion(0);
  }
  QLineEdit *Caja(const char *n) { return f->findChild<QLineEdit *>(n); }
  void Clic(const char *boton) { QTest::mouseClick(f->findChild<QPushButton *>(boton), Qt::LeftButton); }
  void Resguardar(const QString &destino, const QString &nombre) {
    Caja("TxtDestino")->setText(destino);
    Caja("txtNombre")->setText(nombre);
    ui::prueba::Limpiar();
    Clic("Aceptar");
  }
  void Restaurar(const QString &archivo) {
    QTabBar *barra = f->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    Caja("txtOrigenRes")->setText(archivo);
    ui::prueba::Limpiar();
    Clic("Aceptar");
  }
  QStringList Integridad(const QString &base) { return prueba::Columna(base, "PRAGMA integrity_check"); }

  prueba::ProgramaEnUso p;
  std::unique_ptr<frmResguardo> f;
};

// Another program in the middle of a write: with its pending pages already
// in the file the backup waits, then says the file is locked and writes no
// archive; with its changes still in its memory the archive holds the last
// committed state, sound, and restores.
TEST_F(ResguardoSeguroTest, BackupUnderAForeignWriterIsSoundOrRefused) {
  const QString zip = p.archivo("Resguardo/copia.zip");
  {
    OtroPrograma otro(p.base());
    ASSERT_EQ(otro.Sql("PRAGMA cache_size = 10; BEGIN EXCLUSIVE;"), SQLITE_OK);
    QString filas;
    for (int i = 0; i < 2000; ++i)
      filas += QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-%1-1', '%2');")
                   .arg(i, 8, 10, QChar('0')).arg(QString(40, 'X'));
    ASSERT_EQ(otro.Sql(filas.toUtf8().constData()), SQLITE_OK);
    Resguardar(p.archivo("Resguardo"), "copia.zip");
    ASSERT_FALSE(ui::prueba::Mensajes().isEmpty());
    EXPECT_EQ(ui::prueba::Mensajes().first().Texto,
              mantenimiento::MensajeFalla(mantenimiento::kBaseBloqueada));
    EXPECT_FALSE(QFile::exists(zip));
    otro.Sql("ROLLBACK");
  }
  {
    OtroPrograma otro(p.base());
    ASSERT_EQ(otro.Sql("BEGIN IMMEDIATE; INSERT INTO Empresa (idEmpresa, Nombre) VALUES "
                       "('30-99999999-1', 'SIN CONFIRMAR');"),
              SQLITE_OK);
    Resguardar(p.archivo("Resguardo"), "copia.zip");
    EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Resguardo Finalizado con exito.");
    otro.Sql("ROLLBACK");
  }
  ASSERT_TRUE(QFile::exists(zip));
  prueba::Ejecutar(p.base(), "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-11111111-1', 'DESPUES');");
  Restaurar(zip);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Restauración a  Finalizado con exito.");
  gSvrDatos().Desconectar();
  EXPECT_EQ(Integridad(p.base()), QStringList{"ok"});
  EXPECT_EQ(prueba::Columna(p.base(), "SELECT COUNT(*) FROM Empresa WHERE idEmpresa IN "
                                      "('30-99999999-1', '30-11111111-1')"),
            QStringList{"0"});
  EXPECT_EQ(prueba::Columna(p.archivo("DBTarvine.Bak"),
                            "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-11111111-1'"),
            QStringList{"DESPUES"});
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Resguardo"});
}

// A backup whose copy the disk refuses (a file size limit, which holds for
// every user, stands for a full disk): the message names the copy and says
// the disk has no room, and nothing is left.
TEST_F(ResguardoSeguroTest, BackupOnAFullDiskNamesTheFileAndTheCause) {
  {
    const prueba::LimiteArchivo limite(rlim_t(QFileInfo(p.base()).size() / 2));
    ASSERT_TRUE(limite.Puesto());
    Resguardar(p.archivo("Resguardo"), "copia.zip");
  }
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  const QString mensaje = ui::prueba::UltimoMensaje();
  EXPECT_TRUE(mensaje.startsWith(mantenimiento::MensajeFalla(mantenimiento::kCopiaNoIntegra, "No se pudo tomar ")))
      << mensaje.toStdString();
  EXPECT_TRUE(mensaje.contains("'" + p.ruta() + "/.resguardo")) << mensaje.toStdString();
  EXPECT_TRUE(mensaje.contains("no hay espacio suficiente en el disco")) << mensaje.toStdString();
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// A destination that is a file the program uses (by name in the data
// folder in any letter case, or by a link) is refused before the question
// of an existing archive, and nothing is written.
TEST_F(ResguardoSeguroTest, BackupOntoAFileTheProgramUsesIsRefusedBeforeAnyQuestion) {
  for (const char *n : {"DBExport.MDB", "ACT001.MDB"}) prueba::EscribirArchivo(p.archivo(n), n);
  prueba::EscribirArchivo(p.archivo("DBTarvine.Bak"), "copia");
  prueba::CarpetaTemporal otra;
  ASSERT_TRUE(QFile::link(p.base(), otra.archivo("enlace.zip")));
  ASSERT_TRUE(QFile::link(p.ruta(), otra.archivo("datos")));
  struct Caso {
    QString destino, nombre;
  } casos[] = {{p.ruta(), "DBTarvine.mdb"},     {p.ruta(), "dbtarvine.MDB"},
               {p.ruta() + "/", "DBTarvine.Bak"}, {p.ruta(), "DBExport.MDB"},
               {p.ruta(), "ACT001.MDB"},         {p.ruta(), "TempMante.mdb"},
               {otra.ruta(), "enlace.zip"},      {otra.archivo("datos"), "DBTARVINE.MDB"},
               {p.archivo("Resguardo/.."), "DBTarvine.mdb"}};
  for (const Caso &c : casos) {
    gSvrDatos().Desconectar();
    const QByteArray antes = LeerArchivo(p.base());
    ui::prueba::SiguienteRespuesta(ui::vbYes);
    Resguardar(c.destino, c.nombre);
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1) << c.nombre.toStdString();
    EXPECT_TRUE(ui::prueba::UltimoMensaje().startsWith("No se puede guardar el resguardo como"))
        << ui::prueba::UltimoMensaje().toStdString();
    EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbCritical);
    gSvrDatos().Desconectar();
    EXPECT_EQ(LeerArchivo(p.base()), antes) << c.nombre.toStdString();
    EXPECT_EQ(prueba::Columna(p.base(), "SELECT Version FROM Parametros"), QStringList{"010010"});
  }
  EXPECT_EQ(LeerArchivo(p.archivo("DBTarvine.Bak")), "copia");
  EXPECT_EQ(LeerArchivo(p.archivo("DBExport.MDB")), "DBExport.MDB");
  EXPECT_EQ(prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.ruta(), p.ruta(), "DBTARVINE.mdb"); }),
            mantenimiento::kDestinoReservado);
  // A name beside them is an ordinary backup.
  Resguardar(p.ruta(), "DBTarvine.zip");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Resguardo Finalizado con exito.");
}

// An archive whose entry would grow past what an extraction may write is
// refused with its own code: nothing of it stays, the live file and the
// safety copy are as they were.
TEST_F(ResguardoSeguroTest, ArchiveLargerThanTheExtractionLimitIsRefused) {
  prueba::EscribirArchivo(p.archivo("DBTarvine.Bak"), "copia");
  prueba::EscribirZip(p.archivo("bomba.zip"), {{"DBTarvine.mdb", QByteArray(16 << 20, '\0')}});
  zipsvc::FijarLimiteExtraccion(1 << 20);
  const QByteArray antes = LeerArchivo(p.base());
  Restaurar(p.archivo("bomba.zip"));
  EXPECT_EQ(ui::prueba::UltimoMensaje(), mantenimiento::MensajeFalla(zipsvc::kZipDemasiadoGrande));
  gSvrDatos().Desconectar();
  EXPECT_EQ(LeerArchivo(p.base()), antes);
  EXPECT_EQ(LeerArchivo(p.archivo("DBTarvine.Bak")), "copia");
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// A live file damaged past the engine's reading is what a restore is for:
// it is replaced, and kept as it was in the safety copy.
TEST_F(ResguardoSeguroTest, RestoreOverADamagedLiveFileKeepsItAsTheSafetyCopy) {
  ASSERT_EQ(prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.ruta(), p.archivo("Resguardo"), "r.zip"); }), 0);
  const QByteArray danado = QByteArray("esto no es una base de datos").repeated(100);
  prueba::EscribirArchivo(p.base(), danado);
  Restaurar(p.archivo("Resguardo/r.zip"));
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Restauración a  Finalizado con exito.");
  gSvrDatos().Desconectar();
  EXPECT_EQ(Integridad(p.base()), QStringList{"ok"});
  EXPECT_EQ(LeerArchivo(p.archivo("DBTarvine.Bak")), danado);
}

// A database reached through a link: the compaction and the restore write
// the link's target, and the link stays a link.
TEST_F(ResguardoSeguroTest, CompactionAndRestoreWriteThroughALinkedDatabase) {
  prueba::CarpetaTemporal real;
  const QString destino = real.archivo("real.mdb");
  ASSERT_TRUE(QFile::rename(p.base(), destino));
  ASSERT_TRUE(QFile::link(destino, p.base()));
  prueba::Ejecutar(destino, "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME SA');");
  ASSERT_EQ(prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.ruta(), p.archivo("Resguardo"), "r.zip"); }), 0);
  prueba::Ejecutar(destino, "UPDATE Empresa SET Nombre = 'CAMBIADA'; DELETE FROM AF_Actividades;");

  mantenimiento::Compactar(p.ruta());
  EXPECT_TRUE(QFileInfo(p.base()).isSymLink());
  EXPECT_EQ(prueba::Columna(destino, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"),
            QStringList{"CAMBIADA"});
  EXPECT_EQ(prueba::Columna(destino, "SELECT COUNT(*) FROM AF_Actividades"), QStringList{"0"});
  EXPECT_FALSE(QFile::exists(real.archivo("TempMante.mdb")));

  Restaurar(p.archivo("Resguardo/r.zip"));
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Restauración a  Finalizado con exito.");
  gSvrDatos().Desconectar();
  EXPECT_TRUE(QFileInfo(p.base()).isSymLink());
  EXPECT_EQ(QFileInfo(p.base()).symLinkTarget(), destino);
  EXPECT_EQ(prueba::Columna(destino, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"),
            QStringList{"ACME SA"});
  EXPECT_EQ(prueba::Columna(p.archivo("DBTarvine.Bak"),
                            "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"),
            QStringList{"CAMBIADA"});
}

// A compaction on a disk that refuses the compact copy past a size (a file
// size limit, which holds for every user, in place of a full disk): with no
// room for the copy it fails as a write the disk refused (the engine says
// "disk full" for ENOSPC only, an I/O error for the limit) and the database
// is as it was; with room for it it works (the copy becomes the database).
// Either way the database is sound and no "TempMante.mdb" is left, nor its
// journal: a database larger than the engine's page cache makes the engine
// write the copy's pages before its end, under a journal that a failed
// write leaves behind.
TEST_F(ResguardoSeguroTest, CompactionOnAFullDiskLeavesNoWorkFile) {
  const QString grande = p.archivo("grande.mdb");
  ASSERT_TRUE(QFile::copy(p.base(), grande));
  prueba::Ejecutar(grande, "CREATE TABLE Relleno (x BLOB);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
                           "INSERT INTO Relleno SELECT randomblob(500) FROM n;"
                           "DELETE FROM Relleno WHERE rowid % 2 = 0;");
  const qint64 chica = QFileInfo(p.base()).size(), mayor = QFileInfo(grande).size();
  ASSERT_GT(mayor, 4 << 20) << "larger than the engine's page cache";
  struct Caso {
    QString base;
    rlim_t limite;
    bool falla;
  } casos[] = {{p.base(), rlim_t(chica / 4), true},
               {p.base(), rlim_t(2 * chica), false},
               {grande, rlim_t(mayor / 8), true},
               {grande, rlim_t(2 * mayor), false}};
  const QString carpeta = p.archivo("chico");
  for (const Caso &c : casos) {
    SCOPED_TRACE(QFileInfo(c.base).fileName().toStdString() + " " + std::to_string(c.limite));
    QDir(carpeta).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QFile::copy(c.base, p.archivo("chico/DBTarvine.mdb")));
    const QByteArray antes = LeerArchivo(p.archivo("chico/DBTarvine.mdb"));
    try {
      const prueba::LimiteArchivo limite(c.limite);
      ASSERT_TRUE(limite.Puesto());
      mantenimiento::Compactar(carpeta);
      EXPECT_FALSE(c.falla) << "the compaction did not fail";
    } catch (const db::DbError &e) {
      EXPECT_TRUE(c.falla) << e.Description.toStdString();
      EXPECT_TRUE((e.Number & 0xff) == SQLITE_FULL || (e.Number & 0xff) == SQLITE_IOERR)
          << e.Description.toStdString();
      EXPECT_TRUE(e.Description.contains("el archivo no cambió")) << e.Description.toStdString();
      EXPECT_EQ(LeerArchivo(p.archivo("chico/DBTarvine.mdb")), antes);
    }
    EXPECT_EQ(Integridad(p.archivo("chico/DBTarvine.mdb")), QStringList{"ok"});
    EXPECT_EQ(QDir(p.archivo("chico")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"DBTarvine.mdb"});
  }
}

TEST_F(ResguardoSeguroTest, WorkFilesOfAKilledRunGoAtTheNextClean) {
  QDir(p.ruta()).mkpath(".restaurarAbC123");
  QDir(p.ruta()).mkpath(".resguardoXyZ789");
  prueba::EscribirArchivo(p.archivo(".restaurarAbC123/DBTarvine.mdb"), "a medias");
  prueba::EscribirArchivo(p.archivo(".restaurarAbC123/DBTarvine.mdb-journal"), "diario");
  prueba::EscribirArchivo(p.archivo("TempMante.mdb"), "a medias");
  prueba::EscribirArchivo(p.archivo("TempMante.mdb-journal"), "diario");
  prueba::EscribirArchivo(p.archivo("DBTarvine.mdb-journal"), "");
  prueba::EscribirArchivo(p.archivo(".restaurar.txt"), "del usuario");
  mantenimiento::LimpiarArchivosDeTrabajo(p.ruta());
  EXPECT_EQ(QDir(p.ruta()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{".restaurar.txt", "ACT001.MDB", "DBExport.MDB", "DBTarvine.mdb",
                         "DBTarvine.mdb-journal", "tahelp.chm"}));
}

// A restore that links the live file into its work folder as
// "DBTarvine.anterior", then renames the restored file over the live one,
// then that name to "DBTarvine.Bak". Stopped at each point, the next clean
// leaves the live file as it is and a safety copy that is the old file, or
// the one there was.
TEST_F(ResguardoSeguroTest, ARestoreStoppedBetweenItsRenamesEndsWithTheOldFileAsTheSafetyCopy) {
  struct Caso {
    const char *nombre;
    bool reemplazada;  // the restored file had already taken the live file's place
    const char *copiaEsperada;
  };
  const Caso casos[] = {{"antes de reemplazar", false, "copia vieja"},
                        {"entre los dos nombres", true, "base vieja"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString viva = p.archivo("DBTarvine.mdb"), copia = p.archivo("DBTarvine.Bak");
    QFile::remove(viva);
    prueba::EscribirArchivo(viva, "base vieja");
    prueba::EscribirArchivo(copia, "copia vieja");
    QDir(p.ruta()).mkpath(".restaurarQw3rty");
    const QString anterior = p.archivo(".restaurarQw3rty/DBTarvine.anterior");
    ASSERT_TRUE(archivos::Enlazar(viva, anterior));
    if (c.reemplazada) {
      prueba::EscribirArchivo(p.archivo(".restaurarQw3rty/DBTarvine.mdb"), "base restaurada");
      ASSERT_EQ(std::rename(QFile::encodeName(p.archivo(".restaurarQw3rty/DBTarvine.mdb")).constData(),
                            QFile::encodeName(viva).constData()),
                0);
    }
    mantenimiento::LimpiarArchivosDeTrabajo(p.ruta());
    EXPECT_EQ(LeerArchivo(viva), c.reemplazada ? QByteArray("base restaurada") : QByteArray("base vieja"));
    EXPECT_EQ(LeerArchivo(copia), QByteArray(c.copiaEsperada));
    EXPECT_FALSE(archivos::MismoArchivo(viva, copia));
    EXPECT_FALSE(QFileInfo::exists(p.archivo(".restaurarQw3rty")));
  }
}

}  // namespace
