// The one description of the program's schema matches the shipped database
// exactly, so the check of a file cannot drift from what the program ships.
#include "core/BaseDelPrograma.h"
#include "core/NominaDeDeclaracion.h"
#include "tests/maintenance/Comun.h"

#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"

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
  // Its triggers, views and indexes are the accepted ones, the guard's
  // triggers among them.
  db::Conexion cx;
  cx.Open(prueba::CadenaPara(base));
  EXPECT_TRUE(basedatos::ObjetosAjenos(cx).isEmpty());
  EXPECT_EQ(prueba::Columna(base, "SELECT COUNT(*) FROM sqlite_master WHERE type <> 'table' AND sql IS NOT NULL"),
            QStringList{QString::number(basedatos::ObjetosEntregados().size())});
  EXPECT_EQ(nominadj::DisparadoresNomina(),
            prueba::Columna(base, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Empleados' "
                                  "ORDER BY name"));
}

// A message names objects read from a file: at most five, each name cut
// short and without control characters, then how many more there are.
TEST(BaseDelPrograma, LosObjetosAjenosSeNombranAcotados) {
  QList<basedatos::ObjetoEsquema> objetos = {{"trigger", QString(70, 'a') + "\nb", "x"},
                                             {"view", "v", "x"},
                                             {"index", "i", "x"}};
  EXPECT_EQ(basedatos::NombrarObjetos(objetos),
            "el disparador \"" + QString(60, 'a') + "…\", la vista \"v\", el índice \"i\"");
  objetos[0].nombre = "con\tsalto\n";
  for (int i = 0; i < 5; ++i) objetos.append({"trigger", QString("t%1").arg(i), "x"});
  EXPECT_EQ(basedatos::NombrarObjetos(objetos),
            "el disparador \"con?salto?\", la vista \"v\", el índice \"i\", el disparador \"t0\", "
            "el disparador \"t1\" y 3 más");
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
