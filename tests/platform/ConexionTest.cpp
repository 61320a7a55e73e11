// Connections, commands and stored queries over database files.
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Conexion.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace db;

namespace {

// The second company has NULL Alta and Tasa, which the tests rely on for nulls and coalesce, and a
// quote in its name, which the tests rely on for binding.
const char *kEsquema = R"(
CREATE TABLE SysConsultas (Nombre TEXT PRIMARY KEY COLLATE NOCASE, Parametros TEXT, Sql TEXT);
CREATE TABLE Empresa (idEmpresa TEXT(13) COLLATE NOCASE PRIMARY KEY, Razon TEXT(60) COLLATE NOCASE,
                      Activa BIT, Alta DATETIME, Tasa DOUBLE);
INSERT INTO Empresa VALUES ('30-10000001-2', 'Empresa de Prueba', 1, '2020-01-15', 1.5);
INSERT INTO Empresa VALUES ('30-70418263-1', 'O''Brien SA', 0, NULL, NULL);
INSERT INTO SysConsultas VALUES ('Empresa_T', 'pCuit TEXT(13)',
  'SELECT * FROM Empresa WHERE idEmpresa = :pCuit');
INSERT INTO SysConsultas VALUES ('Contar_T', 'pDesde TEXT(13), pTasa DOUBLE',
  'SELECT count(*) AS n FROM Empresa WHERE idEmpresa >= :pDesde AND coalesce(Tasa, 0) < :pTasa');
)";

}  // namespace

TEST(Conexion, AbreSoloBasesExistentesYNoCreaNada) {
  prueba::CarpetaTemporal dir;
  const QString faltante = dir.archivo("NoEsta.mdb");
  Conexion c;
  // Opening a missing file throws and does not create it.
  EXPECT_THROW(c.Open(prueba::CadenaPara(faltante)), DbError);
  EXPECT_FALSE(QFileInfo::exists(faltante));

  const QString texto = dir.archivo("Texto.mdb");
  QFile f(texto);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  // A 4096-byte text file is refused with the "no es una base de datos" message; the connection
  // stays closed and the file keeps its size.
  try {
    c.Open(prueba::CadenaPara(texto));
    FAIL() << "a text file opened as a database";
  } catch (const DbError &e) {
    EXPECT_TRUE(e.Description.contains("no es una base de datos")) << e.Description.toStdString();
  }
  EXPECT_EQ(c.State(), adStateClosed);
  EXPECT_EQ(QFileInfo(texto).size(), 4096);

  // A connection string with no Data Source cannot be opened.
  EXPECT_THROW(c.Open("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;"), DbError);

  // An empty file is refused too, although the engine alone would open a zero-length file as an
  // empty database, and the file is left at zero bytes.
  const QString vacio = dir.archivo("Vacio.mdb");
  QFile v(vacio);
  ASSERT_TRUE(v.open(QIODevice::WriteOnly));
  v.close();
  EXPECT_THROW(c.Open(prueba::CadenaPara(vacio)), DbError);
  EXPECT_EQ(QFileInfo(vacio).size(), 0);
}

TEST(Conexion, LeeCadenasConComillasYClavesEnCualquierCaja) {
  // Keys are read without regard to case and stored in lower case; a single-quoted value keeps its
  // inner semicolons and loses its quotes; an empty value still leaves its key present.
  const auto k = LeerCadenaConexion(
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/tmp/a b/DB.mdb;Mode=Share Deny None;"
      "Extended Properties=';COUNTRY=0;CP=1252;LANGID=0x0409';Jet OLEDB:Database Password=;");
  EXPECT_EQ(k.value("data source"), "/tmp/a b/DB.mdb");
  EXPECT_EQ(k.value("extended properties"), ";COUNTRY=0;CP=1252;LANGID=0x0409");
  EXPECT_EQ(k.value("mode"), "Share Deny None");
  EXPECT_TRUE(k.contains("jet oledb:database password"));
  EXPECT_EQ(k.value("jet oledb:database password"), "");
}

TEST(Conexion, ListaLasTablasConSuTipo) {
  prueba::CarpetaTemporal dir;
  const QString f = dir.archivo("DB.mdb");
  // The view is added so that all three kinds appear: TABLE, VIEW, and SysConsultas as SYSTEM
  // TABLE.
  prueba::CrearBase(f, QString(kEsquema) + "CREATE VIEW Vista AS SELECT * FROM Empresa;");
  Conexion c;
  c.Open(prueba::CadenaPara(f));
  Recordset rs = c.OpenSchemaTables();
  QMap<QString, QString> tipos;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    tipos[rs["TABLE_NAME"].toString()] = rs["TABLE_TYPE"].toString();
  EXPECT_EQ(tipos.value("Empresa"), "TABLE");
  EXPECT_EQ(tipos.value("Vista"), "VIEW");
  EXPECT_EQ(tipos.value("SysConsultas"), "SYSTEM TABLE");
}

TEST(Comando, ConsultasGuardadasSeCreanBorranYEjecutanConParametrosDeclarados) {
  prueba::CarpetaTemporal dir;
  const QString f = dir.archivo("DB.mdb");
  prueba::CrearBase(f, kEsquema);
  SvrDatos s;
  s.cConexion = prueba::CadenaPara(f);

  // Declared parameters filled by position from values that create none.
  Recordset rs = s.ObtenerRecordset("Contar_T", true, adCmdStoredProc,
                                    QVariantList{QString("30-0"), QString("2")});
  // Contar_T declares pDesde TEXT(13) and pTasa DOUBLE, so "2" is read as the number 2. Both ids
  // are at or above "30-0", and Tasa 1.5 and coalesce(NULL, 0) = 0 are both below 2, which gives n
  // = 2.
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["n"].toInt(), 2);

  s.Ejecutar("CREATE PROCEDURE CalcularX (pCuit Text(13)) AS SELECT Razon FROM Empresa WHERE "
             "idEmpresa = :pCuit",
             adCmdText, QVariant(), true);
  // The new stored query is found by name and filled from one value.
  rs = s.ObtenerRecordset("CalcularX", true, adCmdStoredProc, QString("30-70418263-1"));
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Razon"].toString(), "O'Brien SA");

  s.Ejecutar("DROP PROCEDURE CalcularX", adCmdText, QVariant(), true);
  // After DROP the name is gone and calling it throws.
  EXPECT_THROW(s.ObtenerRecordset("CalcularX", true, adCmdStoredProc, QString("x")), DbError);
  // A query that does not compile is not kept.
  EXPECT_THROW(s.Ejecutar("CREATE PROCEDURE Mala AS SELEC nada", adCmdText), DbError);
  // The failed CREATE left no query named Mala.
  EXPECT_THROW(s.ObtenerRecordset("Mala", true, adCmdStoredProc), DbError);
}

TEST(Comando, LeeTiposNulosYFechas) {
  prueba::CarpetaTemporal dir;
  const QString f = dir.archivo("DB.mdb");
  prueba::CrearBase(f, kEsquema);
  SvrDatos s;
  s.cConexion = prueba::CadenaPara(f);
  Recordset rs = s.ObtenerRecordset("SELECT * FROM Empresa ORDER BY idEmpresa", true, adCmdText);
  ASSERT_EQ(rs.RecordCount(), 2);
  // TEXT(13) gives a DefinedSize of 13; BIT reads as adBoolean with a bool value; field names
  // match in any case.
  EXPECT_EQ(rs.FieldDef(rs.FieldIndex("idEmpresa")).DefinedSize, 13);
  EXPECT_EQ(rs.FieldDef(rs.FieldIndex("Activa")).Type, adBoolean);
  EXPECT_EQ(rs["Activa"].metaType().id(), QMetaType::Bool);
  EXPECT_TRUE(rs["activa"].toBool());
  EXPECT_EQ(rs["Alta"].toDate(), QDate(2020, 1, 15));
  EXPECT_DOUBLE_EQ(rs["TASA"].toDouble(), 1.5);
  rs.MoveNext();
  EXPECT_TRUE(IsNull(rs["Tasa"]));
  EXPECT_TRUE(IsNull(rs["Alta"]));
  EXPECT_FALSE(rs["Activa"].toBool());
  // Reading the recordset does not leave the data server's connection open.
  EXPECT_EQ(s.State(), adStateClosed);
}

// Statements with values bound by position, and the first column of a
// query's rows as texts: what the program's own work files (the exchange
// file, the check of a database) are read and written with.
TEST(Conexion, SentenciasConValoresYTextosDeUnaColumna) {
  prueba::CarpetaTemporal dir;
  const QString base = dir.archivo("base.mdb");
  prueba::CrearBase(base, kEsquema);
  Conexion c;
  c.Open(prueba::CadenaPara(base));
  // ?1 and ?2 bind by their number, not by the order they appear in; the result is the count of
  // changed rows, and 0 when nothing matches.
  EXPECT_EQ(c.Execute("UPDATE Empresa SET Tasa = ?2 WHERE idEmpresa = ?1", {"30-70418263-1", 2.25}), 1);
  EXPECT_EQ(c.Execute("UPDATE Empresa SET Tasa = ?1 WHERE idEmpresa = 'nadie'", {1}), 0);
  // A value with a quote is bound, never pasted into the text.
  EXPECT_EQ(c.Textos("SELECT idEmpresa FROM Empresa WHERE Razon = ?1", {"O'Brien SA"}),
            QStringList{"30-70418263-1"});
  // A null reads as an empty text; numbers as the engine writes them.
  EXPECT_EQ(c.Textos("SELECT Alta FROM Empresa ORDER BY idEmpresa"), (QStringList{"2020-01-15", ""}));
  EXPECT_EQ(c.Textos("SELECT Tasa FROM Empresa ORDER BY idEmpresa"), (QStringList{"1.5", "2.25"}));
  EXPECT_EQ(c.Textos("SELECT name FROM pragma_table_info(?1)", {"Nada"}), QStringList{});

  struct Caso {
    const char *nombre;
    std::function<void()> correr;
  } fallas[] = {
      {"dos sentencias", [&] { c.Execute("DELETE FROM Empresa; DELETE FROM SysConsultas", {}); }},
      {"tabla que no existe", [&] { c.Textos("SELECT x FROM NoEsta"); }},
      {"clave repetida",
       [&] { c.Execute("INSERT INTO Empresa (idEmpresa) VALUES (?1)", {"30-10000001-2"}); }},
  };
  // Each case throws DbError. The count that follows, still 2, shows that the text with two
  // statements deleted nothing.
  for (const Caso &f : fallas) {
    SCOPED_TRACE(f.nombre);
    EXPECT_THROW(f.correr(), DbError);
  }
  EXPECT_EQ(c.Textos("SELECT count(*) FROM Empresa"), QStringList{"2"});
  c.Close();
  // After Close, both reading and executing throw.
  EXPECT_THROW(c.Textos("SELECT 1"), DbError);
  EXPECT_THROW(c.Execute("SELECT 1", {}), DbError);
}

// A transaction on a connection of its own (not the data server's): it
// commits only with Confirmar, rolls back on the way out otherwise, and an
// inner one undoes only its own work.
TEST(Conexion, TransaccionSobreUnaConexionCualquiera) {
  prueba::CarpetaTemporal dir;
  const QString base = dir.archivo("base.mdb");
  prueba::CrearBase(base, kEsquema);
  Conexion c;
  c.Open(prueba::CadenaPara(base));
  auto razones = [&] {
    Conexion otra;
    // A separate read-only connection sees only committed data, so it shows what each transaction
    // really left.
    otra.Open(prueba::CadenaPara(base) + ";Mode=Read");
    return otra.Textos("SELECT Razon FROM Empresa ORDER BY idEmpresa");
  };
  const QStringList antes = razones();
  try {
    // The exception leaves the scope without Confirmar, so the transaction rolls back and the
    // connection is no longer in one.
    Transaccion t(c);
    c.Execute("UPDATE Empresa SET Razon = 'Perdida'");
    throw std::runtime_error("falla a mitad");
  } catch (const std::runtime_error &) {
  }
  EXPECT_FALSE(c.EnTransaccion());
  EXPECT_EQ(razones(), antes);
  {
    Transaccion t(c);
    c.Execute("UPDATE Empresa SET Razon = 'Uno' WHERE idEmpresa = '30-10000001-2'");
    {
      // The inner transaction ends without Confirmar, so only its own change is undone; the outer
      // one commits "Uno", and the other row stays "O'Brien SA".
      Transaccion adentro(c);
      c.Execute("UPDATE Empresa SET Razon = 'Deshecha'");
    }
    t.Confirmar();
  }
  EXPECT_EQ(razones(), (QStringList{"Uno", "O'Brien SA"}));
}

