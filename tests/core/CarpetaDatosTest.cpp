// The user's data folder: laid from the shipped files on the first run, the
// user's database kept through a rebuild that ships a new one, the read-only
// shipped files refreshed, everything the user's alone.
#include "core/CarpetaDatos.h"
#include "platform/db/Conexion.h"
#include "tests/support/Disco.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

int Empresas(const QString &base, const QString &nombre) {
  db::Conexion cx;
  cx.Open(prueba::CadenaPara(base));
  db::Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = QString("SELECT COUNT(*) FROM Empresa WHERE Nombre = '%1'").arg(nombre);
  return c.Open().Value(0).toInt();
}

QByteArray Contenido(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CarpetaDatos, PrimeraEjecucionYRecompilacionConservanLosDatos) {
  prueba::CarpetaPrograma entrega;  // the shipped files, as the build lays them
  ASSERT_TRUE(QFile::exists(entrega.archivo("DBTarvine.mdb")));
  prueba::CarpetaTemporal hogar;
  const QString carpeta = QDir(hogar.ruta()).filePath("datos/Tarvine");
  const QDir datos(carpeta);

  // First run: the folder is made and every shipped file laid, the user's.
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(entrega.ruta(), carpeta));
  for (const QString &a : datos::ArchivosDelUsuario() + datos::ArchivosEntregados()) {
    ASSERT_TRUE(QFileInfo(datos.filePath(a)).isFile()) << a.toStdString();
    EXPECT_EQ(QFileInfo(datos.filePath(a)).permissions() & 0x0077, 0) << a.toStdString();
  }
  EXPECT_EQ(QFileInfo(carpeta).permissions() & 0x0077, 0);

  // The user adds a company.
  prueba::CrearBase(datos.filePath("DBTarvine.mdb"),
                    "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME SA');");
  ASSERT_EQ(Empresas(datos.filePath("DBTarvine.mdb"), "ACME SA"), 1);

  // A rebuild ships new databases: the next run keeps the user's and
  // refreshes the read-only ones.
  prueba::CrearBase(entrega.archivo("DBTarvine.mdb"), "CREATE TABLE Cambio (x INTEGER);");
  prueba::CrearBase(entrega.archivo("DBExport.MDB"), "CREATE TABLE Cambio (x INTEGER);");
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(entrega.ruta(), carpeta));
  EXPECT_EQ(Empresas(datos.filePath("DBTarvine.mdb"), "ACME SA"), 1);
  EXPECT_NE(Contenido(datos.filePath("DBTarvine.mdb")), Contenido(entrega.archivo("DBTarvine.mdb")));
  EXPECT_EQ(Contenido(datos.filePath("DBExport.MDB")), Contenido(entrega.archivo("DBExport.MDB")));
  EXPECT_EQ(Contenido(datos.filePath("ACT001.MDB")), Contenido(entrega.archivo("ACT001.MDB")));
  EXPECT_FALSE(QFile::exists(datos.filePath("DBExport.MDB.nuevo")));

  // A database the user keeps under other letters is the same database.
  ASSERT_TRUE(QFile::rename(datos.filePath("DBTarvine.mdb"), datos.filePath("DBTARVINE.MDB")));
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(entrega.ruta(), carpeta));
  EXPECT_FALSE(QFile::exists(datos.filePath("DBTarvine.mdb")));
}

// A folder that is already there (a shared one the user names) keeps its
// mode; the files the program lays in it are still the user's alone.
TEST(CarpetaDatos, UnaCarpetaExistenteConservaSuModo) {
  prueba::CarpetaPrograma entrega;
  prueba::CarpetaTemporal hogar;
  const QString carpeta = hogar.archivo("compartida");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  const auto modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(carpeta, modo));
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(entrega.ruta(), carpeta));
  EXPECT_EQ(QFileInfo(carpeta).permissions() & 0x0077, modo & 0x0077) << "not forced to 0700";
  for (const QString &a : datos::ArchivosDelUsuario() + datos::ArchivosEntregados())
    EXPECT_EQ(QFileInfo(QDir(carpeta).filePath(a)).permissions() & 0x0077, 0) << a.toStdString();
}

TEST(CarpetaDatos, LaVariableDeEntornoEligeLaCarpetaYUnaFallaSeExplica) {
  prueba::CarpetaTemporal t;
  const QByteArray antes = qgetenv("TARVINE_DATOS");
  qputenv("TARVINE_DATOS", t.archivo("otra").toUtf8());
  EXPECT_EQ(datos::CarpetaDatosUsuario(), t.archivo("otra"));
  qputenv("TARVINE_DATOS", antes);

  // A file where the folder should be.
  QFile f(t.archivo("ocupado"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  prueba::CarpetaPrograma entrega;
  try {
    datos::PrepararCarpetaDatos(entrega.ruta(), t.archivo("ocupado"));
    ADD_FAILURE() << "laid the files into a file";
  } catch (const db::DbError &e) {
    EXPECT_TRUE(e.Description.contains("carpeta de datos")) << e.Description.toStdString();
  }
}

// A data folder on a disk that refuses the files (full, read-only, or not
// the user's to write): the message names the file that could not be laid,
// where it goes, and why, and no file of the run stays there.
TEST(CarpetaDatos, UnDiscoQueRechazaLosArchivosDiceCualDondeYPorQue) {
  prueba::CarpetaPrograma entrega;
  prueba::CarpetaTemporal hogar;
  const QString carpeta = hogar.archivo("datos");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  struct Caso {
    prueba::Disco disco;
    const char *causa;
  } casos[] = {
      {prueba::Disco::Lleno, "no hay espacio suficiente en el disco; libere espacio o elija otra carpeta"},
      {prueba::Disco::SoloLectura, "el disco es de sólo lectura"},
      {prueba::Disco::SinPermiso, "no tiene permiso para escribir en la carpeta"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(prueba::NombreDisco(c.disco));
    const std::string r = prueba::EnDisco(c.disco, carpeta, [&] {
      QString mensaje = "sin falla";
      try {
        datos::PrepararCarpetaDatos(entrega.ruta(), carpeta);
      } catch (const db::DbError &e) {
        mensaje = e.Description;
      }
      const QStringList quedan = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      return QString(mensaje + "\n" + quedan.join(", ")).toStdString();
    });
    if (prueba::SinDisco(r)) GTEST_SKIP() << r;
    EXPECT_EQ(QString::fromStdString(r),
              QString("No se pudo escribir el archivo \"%1\": %2.\n").arg(QDir(carpeta).filePath("DBTarvine.mdb"), c.causa));
  }
}

}  // namespace
