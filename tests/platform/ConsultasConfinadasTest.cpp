// Stored queries come from the database file, which may come from anywhere:
// each runs only as one SELECT, INSERT, UPDATE or DELETE on the program's
// own database, while the program's own ATTACH and VACUUM INTO still work.
// And a write to a file another program replaced says so.
#include "platform/db/Compactacion.h"
#include "platform/db/Conexion.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace db;

namespace {

QString Uno(Conexion &cx, const QString &sql) {
  Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = sql;
  Recordset r = c.Open();
  return r.RecordCount() ? r.Value(0).toString() : QString();
}

class ConsultasConfinadas : public ::testing::Test {
 protected:
  void SetUp() override {
    base = dir.archivo("base.mdb");
    otra = dir.archivo("otra.mdb");
    fuera = dir.archivo("fuera/copia.db");
    QDir().mkpath(dir.archivo("fuera"));
    prueba::CrearBase(otra, "CREATE TABLE T (a); INSERT INTO T VALUES (7);");
    prueba::CrearBase(base, R"(
CREATE TABLE SysConsultas (Nombre TEXT PRIMARY KEY COLLATE NOCASE, Parametros TEXT, Sql TEXT);
CREATE TABLE Empresa (idEmpresa TEXT PRIMARY KEY, Nombre TEXT);
INSERT INTO Empresa VALUES ('30-1', 'UNO');
)");
    cx.Open(prueba::CadenaPara(base));
  }
  // Keeps `sql` as the stored query Q and runs it.
  void Correr(const QString &sql, bool conFilas) {
    Comando guardar;
    guardar.ActiveConnection = &cx;
    guardar.CommandText = "DELETE FROM SysConsultas";
    guardar.Execute();
    guardar.CommandText = "INSERT INTO SysConsultas VALUES ('Q', '', ?)";
    guardar.AppendParameter({"s", adVarWChar, adParamInput, 0, sql});
    guardar.Execute();
    Comando q;
    q.ActiveConnection = &cx;
    q.CommandText = "Q";
    q.CommandType = adCmdStoredProc;
    if (conFilas)
      q.Open();
    else
      q.Execute();
  }

  prueba::CarpetaTemporal dir;
  QString base, otra, fuera;
  Conexion cx;
};

TEST_F(ConsultasConfinadas, SoloLeenYEscribenLaBaseDelPrograma) {
  cx.Execute("ATTACH '" + otra + "' AS otra");  // the program's own ATTACH
  struct Caso {
    QString sql;
    const char *intento;  // empty: allowed
  } casos[] = {
      {"VACUUM INTO '" + fuera + "'", "VACUUM"},
      {"  /* x */ -- y\n vacuum into '" + fuera + "'", "VACUUM"},
      {"ATTACH '" + fuera + "' AS x", "ATTACH"},
      {"DETACH otra", "DETACH"},
      {"PRAGMA writable_schema = 1", "PRAGMA"},
      {"CREATE TABLE Nueva (a)", "CREATE"},
      {"DROP TABLE Empresa", "DROP"},
      {"BEGIN", "BEGIN"},
      {"DELETE FROM otra.T", "escribir en otra base de datos"},
      {"INSERT INTO otra.T VALUES (8)", "escribir en otra base de datos"},
      {"WITH x AS (SELECT 1) UPDATE otra.T SET a = 9", "escribir en otra base de datos"},
      {"SELECT * FROM Empresa WHERE idEmpresa IN (SELECT a FROM otra.T)", ""},
      {"INSERT INTO Empresa VALUES ('30-2', 'DOS')", ""},
      {"UPDATE Empresa SET Nombre = 'UNO SA' WHERE idEmpresa = '30-1'", ""},
      {"WITH x AS (SELECT '30-2' AS c) DELETE FROM main.Empresa WHERE idEmpresa IN (SELECT c FROM x)", ""},
  };
  for (const Caso &c : casos) {
    const bool conFilas = c.sql.trimmed().startsWith("SELECT");
    try {
      Correr(c.sql, conFilas);
      EXPECT_STREQ(c.intento, "") << c.sql.toStdString() << ": ran";
    } catch (const DbError &e) {
      EXPECT_STRNE(c.intento, "") << c.sql.toStdString() << ": " << e.Description.toStdString();
      EXPECT_TRUE(e.Description.startsWith("La consulta guardada 'Q' no se ejecutó"))
          << e.Description.toStdString();
      EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.intento))) << e.Description.toStdString();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(fuera));
  EXPECT_EQ(Uno(cx, "SELECT group_concat(a) FROM otra.T"), "7");
  EXPECT_EQ(Uno(cx, "SELECT group_concat(idEmpresa || ' ' || Nombre) FROM Empresa"), "30-1 UNO SA");
  EXPECT_EQ(Uno(cx, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Nueva'"), "0");
  cx.Execute("DETACH otra");  // the program's own statements are not confined

  Conexion fresca;
  fresca.Open(prueba::CadenaPara(base));
  EXPECT_EQ(Uno(fresca, "SELECT COUNT(*) FROM Empresa"), "1");
  EXPECT_EQ(Uno(fresca, "PRAGMA integrity_check"), "ok");
  cx.Close();
  Compactar(base, dir.archivo("trabajo.mdb"));  // the compaction's own VACUUM INTO
  EXPECT_EQ(Uno(fresca, "SELECT Nombre FROM Empresa"), "UNO SA");
}

// Another program compacted (renamed a new file over) the database while a
// connection had it open: the write says the file was replaced, not that the
// folder is read-only, and the new file holds nothing of it.
TEST_F(ConsultasConfinadas, EscribirEnUnArchivoReemplazadoLoDice) {
  EXPECT_EQ(Uno(cx, "SELECT Nombre FROM Empresa"), "UNO");
  Compactar(base, dir.archivo("trabajo.mdb"));
  try {
    cx.Execute("UPDATE Empresa SET Nombre = 'PERDIDO'");
    FAIL() << "the write to the replaced file succeeded";
  } catch (const DbError &e) {
    EXPECT_TRUE(e.Description.contains("fue reemplazada por otro programa")) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains("vuelva a abrirlo")) << e.Description.toStdString();
    EXPECT_FALSE(e.Description.contains("sólo lectura")) << e.Description.toStdString();
  }
  Conexion fresca;
  fresca.Open(prueba::CadenaPara(base));
  EXPECT_EQ(Uno(fresca, "SELECT Nombre FROM Empresa"), "UNO");
}

}  // namespace
