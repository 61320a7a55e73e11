// The one replacement of a file and the safe copy: a finished file takes the
// target's name whole, or nothing changes and the failure names the file
// and the cause.
#include "platform/archivos/Archivos.h"
#include "platform/archivos/Reemplazo.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QByteArray Contenido(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

void Escribir(const QString &ruta, const QByteArray &datos) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(datos), datos.size());
}

QStringList Nombres(const QString &carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Over an old file or into a free name, the new file takes the name and
// its own name is gone; over a folder, nothing changes and the failure
// says which file and why.
TEST(Reemplazo, ElArchivoNuevoTomaElNombreONadaCambia) {
  const struct {
    const char *nombre;
    bool anterior;
    bool carpeta;  // a folder (not empty) has the target's name
  } casos[] = {{"sobre el anterior", true, false}, {"nombre libre", false, false}, {"sobre una carpeta", false, true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::CarpetaTemporal dir;
    const QString nuevo = dir.archivo(".DBTarvine.mdb.AbCdEf");
    const QString destino = dir.archivo("DBTarvine.mdb");
    Escribir(nuevo, "nuevo");
    if (c.anterior) Escribir(destino, "anterior");
    if (c.carpeta) {
      ASSERT_TRUE(QDir().mkpath(destino));
      Escribir(QDir(destino).filePath("dentro"), "x");
    }
    if (!c.carpeta) {
      archivos::Reemplazar(nuevo, destino);
      EXPECT_EQ(Contenido(destino), "nuevo");
      EXPECT_EQ(Nombres(dir.ruta()), QStringList{"DBTarvine.mdb"});
      continue;
    }
    try {
      archivos::Reemplazar(nuevo, destino);
      ADD_FAILURE() << "a folder was replaced";
    } catch (const archivos::FallaArchivo &f) {
      EXPECT_EQ(f.Description, "No se pudo reemplazar el archivo \"" + QDir::toNativeSeparators(destino) +
                                   "\": el nombre es el de una carpeta.");
      EXPECT_EQ(f.Causa, "el nombre es el de una carpeta");
      EXPECT_EQ(f.Number, SQLITE_CANTOPEN);
    }
    EXPECT_EQ(Contenido(nuevo), "nuevo");
    EXPECT_EQ(Nombres(destino), QStringList{"dentro"});
  }
}

// The safe copy copies a regular file whole, or throws the failure that
// names the file it could not read or write, and leaves the target as it
// was.
TEST(Reemplazo, LaCopiaSeguraCopiaEnteroOLoDice) {
  prueba::CarpetaTemporal dir;
  const QString origen = dir.archivo("origen.mdb");
  const QString destino = dir.archivo("DBTarvine.Bak");
  Escribir(origen, QByteArray(3 << 20, 'o'));
  ASSERT_TRUE(QDir().mkpath(dir.archivo("carpeta")));
  const struct {
    const char *nombre;
    QString desde, hasta, mensaje;
    int codigo;
  } casos[] = {
      {"copia", origen, destino, QString(), 0},
      {"origen que no está", dir.archivo("no.mdb"), destino,
       "No se pudo leer el archivo \"" + QDir::toNativeSeparators(dir.archivo("no.mdb")) + "\": el archivo no existe.",
       SQLITE_CANTOPEN},
      {"origen que es una carpeta", dir.archivo("carpeta"), destino,
       "No se pudo leer el archivo \"" + QDir::toNativeSeparators(dir.archivo("carpeta")) +
           "\": no es un archivo común.",
       SQLITE_IOERR},
      {"carpeta de destino que no está", origen, dir.archivo("no/DBTarvine.Bak"),
       "No se pudo escribir el archivo \"" + QDir::toNativeSeparators(dir.archivo("no/DBTarvine.Bak")) +
           "\": la carpeta no existe.",
       SQLITE_CANTOPEN},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    Escribir(destino, "anterior");
    QString mensaje;
    int codigo = 0;
    try {
      archivos::CopiarSeguro(c.desde, c.hasta);
    } catch (const db::DbError &e) {
      mensaje = e.Description;
      codigo = e.Number;
    }
    EXPECT_EQ(mensaje, c.mensaje);
    EXPECT_EQ(codigo, c.codigo);
    EXPECT_EQ(Contenido(destino), c.mensaje.isEmpty() ? Contenido(origen) : QByteArray("anterior"));
    EXPECT_EQ(Nombres(dir.ruta()), (QStringList{"DBTarvine.Bak", "carpeta", "origen.mdb"}));
  }
}

}  // namespace
