// Connections, commands and stored queries over database files.
#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace db;

namespace {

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
  EXPECT_THROW(c.Open(prueba::CadenaPara(faltante)), DbError);
  EXPECT_FALSE(QFileInfo::exists(faltante));

  const QString texto = dir.archivo("Texto.mdb");
  QFile f(texto);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  try {
    c.Open(prueba::CadenaPara(texto));
    FAIL() << "a text file opened as a database";
  } catch (const DbError &e) {
    EXPECT_TRUE(e.Description.contains("no es una base de datos")) << e.Description.toStdString();
  }
  EXPECT_EQ(c.State(), adStateClosed);
  EXPECT_EQ(QFileInfo(texto).size(), 4096);

  EXPECT_THROW(c.Open("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;"), DbError);

  const QString vacio = dir.archivo("Vacio.mdb");
  QFile v(vacio);
  ASSERT_TRUE(v.open(QIODevice::WriteOnly));
  v.close();
  EXPECT_THROW(c.Open(prueba::CadenaPara(vacio)), DbError);
  EXPECT_EQ(QFileInfo(vacio).size(), 0);
}

TEST(Conexion, LeeCadenasConComillasYClavesEnCualquierCaja) {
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
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["n"].toInt(), 2);

  s.Ejecutar("CREATE PROCEDURE CalcularX (pCuit Text(13)) AS SELECT Razon FROM Empresa WHERE "
             "idEmpresa = :pCuit",
             adCmdText, QVariant(), true);
  rs = s.ObtenerRecordset("CalcularX", true, adCmdStoredProc, QString("30-70418263-1"));
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Razon"].toString(), "O'Brien SA");

  s.Ejecutar("DROP PROCEDURE CalcularX", adCmdText, QVariant(), true);
  EXPECT_THROW(s.ObtenerRecordset("CalcularX", true, adCmdStoredProc, QString("x")), DbError);
  // A query that does not compile is not kept.
  EXPECT_THROW(s.Ejecutar("CREATE PROCEDURE Mala AS SELEC nada", adCmdText), DbError);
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
  EXPECT_EQ(s.State(), adStateClosed);
}
