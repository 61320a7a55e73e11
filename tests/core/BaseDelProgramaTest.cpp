// The one description of the program's schema matches the shipped database
// exactly, so the check of a file cannot drift from what the program ships.
#include "core/BaseDelPrograma.h"
#include "tests/mantenimiento/Comun.h"

#include "platform/db/Ado.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(BaseDelPrograma, ElEsquemaEsperadoEsElDeLaBaseEntregada) {
  prueba::CarpetaPrograma programa;
  const QString base = programa.archivo("DBTarvine.mdb");
  ASSERT_EQ(prueba::Columna(base, "SELECT Version FROM Parametros"), QStringList{basedatos::kPasoEntregado});
  QStringList esperadas, tablas;
  for (const basedatos::TablaEsperada &t : basedatos::EsquemaEsperado(basedatos::kPasoEntregado)) {
    esperadas << t.nombre;
    EXPECT_EQ(prueba::Columna(base, "SELECT name FROM pragma_table_info('" + t.nombre + "')"), t.columnas)
        << t.nombre.toStdString();
  }
  tablas = prueba::Columna(base, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  EXPECT_EQ(tablas, esperadas);
  EXPECT_NO_THROW(basedatos::ComprobarBaseDelPrograma(base));
  EXPECT_TRUE(basedatos::EsBaseDelPrograma(base));
}

// A file that is not the program's database is refused with the message
// the user sees, naming the file and why; the yes/no check agrees.
TEST(BaseDelPrograma, LoQueNoEsLaBaseSeRechazaDiciendoPorQue) {
  prueba::CarpetaTemporal carpeta;
  const QString vacio = carpeta.archivo("vacio.mdb"), basura = carpeta.archivo("basura.mdb"),
                ajena = carpeta.archivo("ajena.mdb"), sinFila = carpeta.archivo("sinfila.mdb");
  {
    QFile f(vacio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QFile g(basura);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    ASSERT_EQ(g.write(QByteArray(4096, 'x')), 4096);
  }
  prueba::CrearBase(ajena, "CREATE TABLE Otra (a);");
  prueba::CrearBase(sinFila, "CREATE TABLE Parametros (Version, versionAFIP, versionSistema);");
  const struct {
    QString archivo;
    const char *motivo;
  } casos[] = {
      {carpeta.archivo("no.mdb"), "no existe"},
      {carpeta.ruta(), "no existe"},  // a folder
      {vacio, "está vacío"},
      {basura, "no se puede abrir"},
      {ajena, "no tiene la tabla Parametros"},
      {sinFila, "la tabla Parametros no tiene su fila"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.motivo);
    QString mensaje;
    try {
      basedatos::ComprobarBaseDelPrograma(c.archivo);
    } catch (const db::DbError &e) {
      mensaje = e.Description;
    }
    const QString inicio = "El archivo " + QDir::toNativeSeparators(c.archivo) +
                           " no es una base de datos de este programa (" + QString::fromUtf8(c.motivo);
    EXPECT_TRUE(mensaje.startsWith(inicio)) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.endsWith(").")) << mensaje.toStdString();
    EXPECT_FALSE(basedatos::EsBaseDelPrograma(c.archivo));
  }
}

}  // namespace
