// A file from outside the program opened as such ("Externo=Si"): nothing is
// written beside it, a journal of another program beside it refuses it,
// tables that run the file's code when read refuse it, and a statement made
// never to end is interrupted with a message naming the file. Every open
// of a hostile file runs in a child process bounded in time and memory.
#include "platform/db/Conexion.h"
#include "platform/db/PorFilas.h"
#include "tests/support/Acotado.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db;

namespace {

// Every file built here holds this one row, so a read that succeeds counts "1" and comes back as
// "leído: 1".
const char *const kTablas = R"(
CREATE TABLE Empresa (idEmpresa TEXT(13), Nombre TEXT(50));
INSERT INTO Empresa VALUES ('30-71234567-1', 'ACME SA');
)";
// The recursive part has no condition that ends it, so counting or reading this view never
// finishes unless the connection stops it.
const char *const kSinFin =
    "CREATE VIEW SinFin AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT i FROM r";

// The optional Nombre is the path the connection names in its messages, which can differ from the
// file actually opened.
QString Cadena(const QString &archivo, const QString &nombre = QString()) {
  QString c = "Data Source='" + archivo + "';Externo=Si";
  if (!nombre.isEmpty()) c += ";Nombre='" + nombre + "'";
  return c;
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray Bytes(const QString &archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden files are listed too, so a dot-named file made beside the database is still seen, and
// sorting by name lets two listings be compared as lists.
QStringList Archivos(const QString &carpeta) {
  return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The text of the error `leer` throws on an outside connection to
// `archivo`, or "leído: <n>" with the value it returns.
QString Error(const QString &archivo, const std::function<QString(Conexion &)> &leer, const QString &nombre = {}) {
  // Only DbError is caught, from the open or from the read; any other exception leaves this
  // helper.
  try {
    Conexion cx;
    cx.Open(Cadena(archivo, nombre));
    // The prefix keeps a value that was read apart from an error text.
    return "leído: " + leer(cx);
  } catch (const DbError &e) {
    return e.Description;
  }
}

QString Contar(Conexion &cx, const QString &tabla) {
  Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = "SELECT count(*) FROM " + tabla;
  return c.Open().Value(0).toString();
}

TEST(ArchivoExterno, UnaConsultaSinFinSeDetieneConUnMensajeQueNombraElArchivo) {
  prueba::CarpetaTemporal dir;
  const QString archivo = dir.archivo("copia.djs");
  prueba::CrearBase(archivo, QString(kTablas) + kSinFin + ";");
  // This path does not exist; the stop message must name it rather than the copy that is really
  // open, and the prefix check proves that.
  const QString elegido = "/home/usuario/DJTARVIN.DJS";
  const QString detenida = "Se detuvo la lectura del archivo '" + elegido + "'";
  struct Caso {
    const char *titulo;
    std::function<QString(Conexion &)> leer;
  } casos[] = {
      {"contar", [](Conexion &cx) { return Contar(cx, "SinFin"); }},
      {"leer todo en memoria",
       [](Conexion &cx) {
         Comando c;
         c.ActiveConnection = &cx;
         // Each row carries a 100-character text, so holding every row in memory keeps growing
         // until the read is stopped.
         c.CommandText = "SELECT i, printf('%.*c', 100, 'x') FROM SinFin";
         return QString::number(c.Open().RecordCount());
       }},
      {"leer fila por fila",
       [](Conexion &cx) {
         // Descending order makes the engine gather every row before it can give the first one, so
         // the stop has to come before any row is returned.
         LecturaPorFilas f(cx, "SELECT i FROM SinFin ORDER BY i DESC");
         long n = 0;
         while (f.Siguiente()) ++n;
         return QString::number(n);
       }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    // The child's time and memory bounds catch a read that is not stopped, so such a read fails
    // the test instead of hanging it.
    const prueba::ResultadoAcotado r =
        prueba::EnProcesoAcotado(60, 1024, [&] { return Error(archivo, c.leer, elegido); });
    // termino false means the child was cut off by those bounds rather than by the connection's
    // own stop; ASSERT ends the loop at the first such case.
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.startsWith(detenida)) << r.texto.toStdString();
  }
  // The file's real tables are read as usual.
  EXPECT_EQ(Error(archivo, [](Conexion &cx) { return Contar(cx, "Empresa"); }), "leído: 1");
}

TEST(ArchivoExterno, SoloLasTablasComunesSonTablas) {
  prueba::CarpetaTemporal dir;
  const QString archivo = dir.archivo("tablas.mdb");
  prueba::CrearBase(archivo, QString(kTablas) + "CREATE VIEW Vista AS SELECT * FROM Empresa;");
  Conexion cx;
  cx.Open(Cadena(archivo));
  EXPECT_TRUE(cx.TablaReal("empresa"));
  EXPECT_FALSE(cx.TablaReal("Vista"));
  EXPECT_FALSE(cx.TablaReal("sqlite_master"));
  EXPECT_FALSE(cx.TablaReal("Falta"));
}

TEST(ArchivoExterno, LasTablasQueCorrenCodigoAlLeerseRechazanElArchivo) {
  prueba::CarpetaTemporal dir;
  struct Caso {
    const char *sql;
    QString tabla;  // empty: the file is read
  } casos[] = {
      {"CREATE TABLE Calculada (i, j AS (printf('%.*c', 900000000, 'x')))", "Calculada"},
      {"CREATE VIRTUAL TABLE Virtual USING fts5(a)", "Virtual"},
      {"CREATE TABLE Guardada (i, j AS (i * 2) STORED)", ""},
  };
  // Numbering the files gives each case a fresh file with only its own table added.
  int n = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.sql);
    const QString archivo = dir.archivo(QString("codigo%1.mdb").arg(++n));
    prueba::CrearBase(archivo, QString(kTablas) + c.sql + ";");
    // A computed column that builds a huge text, or a virtual table, must be refused before it is
    // read; a STORED column is only read back, so that file is accepted.
    const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(60, 1024, [&] {
      return Error(archivo, [&](Conexion &cx) { return Contar(cx, "Empresa"); });
    });
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    if (c.tabla.isEmpty())
      EXPECT_EQ(r.texto, "leído: 1");
    else
      EXPECT_EQ(r.texto, "El archivo '" + archivo + "' tiene tablas que corren código al leerlas (la tabla \"" +
                             c.tabla + "\" es virtual o tiene columnas calculadas), que ningún archivo de datos "
                             "del programa tiene: no se usó el archivo.");
  }
}

TEST(ArchivoExterno, UnDiarioDeOtroProgramaAlLadoRechazaElArchivoYNadaSeEscribeJuntoAEl) {
  prueba::CarpetaTemporal fuentes;
  // Built once, then copied or half-written into each case's own folder.
  const QString base = fuentes.archivo("base.mdb");
  prueba::CrearBase(base, kTablas);
  struct Caso {
    const char *titulo;
    std::function<void(const QString &)> preparar;
    const char *diario;  // the journal named in the refusal; null: the file is read
  } casos[] = {
      {"diario de una grabación a medias",
       [&](const QString &f) { prueba::CopiaAMitadDeGrabacion(base, f, false); }, "-journal"},
      {"diario vaciado por una grabación terminada",
       [&](const QString &f) {
         // A journal of zero bytes only, as a finished write leaves it, does not stop the file
         // from being read.
         QFile::copy(base, f);
         QFile j(f + "-journal");
         ASSERT_TRUE(j.open(QIODevice::WriteOnly));
         j.write(QByteArray(512, '\0'));
       },
       nullptr},
      {"WAL con cambios de otro programa", [&](const QString &f) { prueba::CopiaAMitadDeGrabacion(base, f, true); },
       "-wal"},
      {"WAL cerrado", [&](const QString &f) {
         QFile::copy(base, f);
         // The copy is switched to WAL mode and closed, so no pending changes are left beside it
         // and the file is read.
         prueba::CrearBase(f, "PRAGMA journal_mode = WAL");
       },
       nullptr},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    // Each case gets a folder of its own, so the listing taken before the open holds only that
    // case's files.
    prueba::CarpetaTemporal dir;
    const QString archivo = dir.archivo("DJTARVIN.DJS");
    c.preparar(archivo);
    // The names and bytes are taken before the open and compared after it: the open must not
    // create, remove or change any file there, including the other program's journal.
    const QStringList antes = Archivos(dir.ruta());
    const QByteArray bytes = Bytes(archivo);
    // The message names the chosen path for the file but the real path for the journal beside it.
    const QString r = Error(archivo, [](Conexion &cx) { return Contar(cx, "Empresa"); }, "/elegido/DJTARVIN.DJS");
    if (c.diario)
      EXPECT_EQ(r, externo::MensajeDiario("/elegido/DJTARVIN.DJS", archivo + c.diario));
    else
      EXPECT_EQ(r, "leído: 1");
    EXPECT_EQ(Archivos(dir.ruta()), antes) << "nothing made or removed beside the file";
    EXPECT_EQ(Bytes(archivo), bytes);
  }
  // The journal is named by its file name only; the folder it was found in does not appear.
  EXPECT_TRUE(externo::MensajeDiario("/elegido/DJTARVIN.DJS", "/x/DJTARVIN.DJS-journal")
                  .startsWith("Junto al archivo '/elegido/DJTARVIN.DJS' hay un diario de otro programa "
                              "('DJTARVIN.DJS-journal')"));
}

}  // namespace
