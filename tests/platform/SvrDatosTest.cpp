// The data server: connection handling, binding rules, statements and the
// batch write-back.
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "tests/support/Prueba.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Each test gets a fresh DBTarvine.mdb with a stored-query table, whose rows hold a name, the
// declared parameters and the SQL. It also gets five employees that share CUIT, Periodo and
// Secuencia, so their keys differ only by CUIL.
class SvrDatosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archivo = dir.archivo("DBTarvine.mdb");
    prueba::CrearBase(archivo, R"(
CREATE TABLE SysConsultas (Nombre TEXT PRIMARY KEY COLLATE NOCASE, Parametros TEXT, Sql TEXT);
CREATE TABLE Empleados (CUIT TEXT(13) COLLATE NOCASE, Periodo TEXT(7) COLLATE NOCASE,
  Secuencia SHORT, CUIL TEXT(13) COLLATE NOCASE, Nombre TEXT(40) COLLATE NOCASE,
  Remuneracion DOUBLE, PRIMARY KEY (CUIT, Periodo, Secuencia, CUIL));
INSERT INTO SysConsultas VALUES ('Empleados_T',
  'pCuit TEXT(13), pPeriodo TEXT(7), pCuil TEXT(13), pSecuencia SHORT',
  'SELECT * FROM Empleados WHERE CUIT = :pCuit AND Periodo = :pPeriodo AND Secuencia = :pSecuencia ORDER BY CUIL');
INSERT INTO SysConsultas VALUES ('Borrar_A', 'pValor INTEGER', 'DELETE FROM Empleados WHERE 0 = 1');
)");
    QString ins;
    // Row i gets CUIL 20-0000000i-1, Nombre "Empleado i" and Remuneracion i*1000+0.5, e.g. 3000.5
    // for i = 3. CUILs therefore sort in the order of i.
    for (int i = 1; i <= 5; ++i)
      ins += QString("INSERT INTO Empleados VALUES ('30-10000001-2', '2024/05', 0, '20-0000000%1-1', "
                     "'Empleado %1', %2);")
                 .arg(i)
                 .arg(i * 1000 + 0.5);
    // The second call runs on the same file and adds the rows to the tables made above.
    prueba::CrearBase(archivo, ins);
    // Only the string is set; each test decides when to connect.
    s.cConexion = prueba::CadenaPara(archivo);
  }

  prueba::CarpetaTemporal dir;
  QString archivo;
  SvrDatos s;
};

}  // namespace

TEST_F(SvrDatosTest, ConectarNoReabreNiCambiaLaCadena) {
  s.Conectar();
  EXPECT_EQ(s.State(), adStateOpen);
  const QString antes = s.cConexion;
  // Once the server is open, Conectar with another string neither reopens it nor replaces
  // cConexion. Disconnecting twice is allowed.
  s.Conectar(prueba::CadenaPara(dir.archivo("otra.mdb")));
  EXPECT_EQ(s.cConexion, antes);
  s.Desconectar();
  s.Desconectar();
  EXPECT_EQ(s.State(), adStateClosed);

  SvrDatos vacio;
  // With no string set and none given, Conectar throws.
  EXPECT_THROW(vacio.Conectar(), DbError);
  // A given string is kept once it opened.
  vacio.Conectar(s.cConexion);
  EXPECT_EQ(vacio.cConexion, s.cConexion);
}

TEST_F(SvrDatosTest, ArmarParametrosSigueLasReglasDeCadaTipo) {
  struct Caso {
    const char *nombre;
    QVariant args;
    QList<QPair<QString, int>> esperados;  // name, type
    QList<int> tamanios;
  };
  // List items are named Param0, Param1 and so on, in order. A text becomes adVarChar sized by its
  // length (13, 7, 11). A qint16 becomes adInteger and a quint8 adTinyInt, both with size 0. A
  // lone text is named "id", while a lone qint16 still gets Param0. A Campo brings its own name,
  // type and size.
  const QList<Caso> casos = {
      {"lista de textos y entero",
       QVariantList{QString("30-10000001-2"), QString("2024/05"), QString("20000000011"),
                    QVariant::fromValue<qint16>(2)},
       {{"Param0", adVarChar}, {"Param1", adVarChar}, {"Param2", adVarChar}, {"Param3", adInteger}},
       {13, 7, 11, 0}},
      {"byte", QVariantList{QVariant::fromValue<quint8>(7)}, {{"Param0", adTinyInt}}, {0}},
      {"texto solo", QString("30-10000001-2"), {{"id", adVarChar}}, {13}},
      {"entero corto solo", QVariant::fromValue<qint16>(4), {{"Param0", adInteger}}, {0}},
      {"campo", QVariant::fromValue(Campo{"Periodo", adVarWChar, 7, QString("2024/05")}),
       {{"Periodo", adVarWChar}}, {7}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Comando cmd;
    SvrDatos::ArmarParametros(cmd, c.args);
    const auto &ps = cmd.Parameters();
    ASSERT_EQ(ps.size(), c.esperados.size());
    for (int i = 0; i < ps.size(); ++i) {
      EXPECT_EQ(ps[i].Name, c.esperados[i].first);
      EXPECT_EQ(ps[i].Type, c.esperados[i].second);
      EXPECT_EQ(ps[i].Size, c.tamanios[i]);
      EXPECT_EQ(ps[i].Direction, adParamInput);
    }
  }
  // Values that create no parameter fill the query's declared ones in order.
  Recordset filas = s.ObtenerRecordset("SELECT CUIT, Periodo, CUIL FROM Empleados", true, adCmdText);
  s.Conectar();
  Comando cmd;
  cmd.ActiveConnection = &s.Conexion();
  cmd.CommandText = "Empleados_T";
  cmd.CommandType = adCmdStoredProc;
  // The Field values and the plain 0 add no parameters of their own. They fill Empleados_T's
  // declared pCuit, pPeriodo, pCuil and pSecuencia in order, so the first takes the current
  // (first) row's CUIT and the last takes 0.
  SvrDatos::ArmarParametros(cmd, QVariantList{QVariant::fromValue(filas.Field("CUIT")),
                                              QVariant::fromValue(filas.Field("Periodo")),
                                              QVariant::fromValue(filas.Field("CUIL")), 0});
  ASSERT_EQ(cmd.Parameters().size(), 4);
  EXPECT_EQ(cmd.Parameter(0).Name, "pCuit");
  EXPECT_EQ(cmd.Parameter(0).Value.toString(), "30-10000001-2");
  EXPECT_EQ(cmd.Parameter(3).Value.toInt(), 0);
}

TEST_F(SvrDatosTest, ConsultaGuardadaConListaDeTextosYEntero) {
  // pCuil is declared but unused in the SQL, so "x" filters nothing and all five rows match.
  Recordset rs = s.ObtenerRecordset(
      "Empleados_T", false, adCmdStoredProc,
      QVariantList{QString("30-10000001-2"), QString("2024/05"), QString("x"),
                   QVariant::fromValue<qint16>(0)});
  EXPECT_EQ(rs.RecordCount(), 5);
  EXPECT_EQ(s.State(), adStateOpen);  // not asked to disconnect
  // The recordset comes back detached even though the server stays connected.
  EXPECT_EQ(rs.ActiveConnection(), nullptr);
}

TEST_F(SvrDatosTest, EjecutarDevuelveFilasAfectadasOElPrimerParametro) {
  // With the last argument true the server disconnects afterwards. CUILs ...1 to ...3 fall at or
  // below the bound, so 3 rows.
  EXPECT_EQ(s.Ejecutar("DELETE FROM Empleados WHERE CUIL <= '20-00000003-1'", adCmdText,
                       QVariant(), true),
            3);
  EXPECT_EQ(s.State(), adStateClosed);
  // The quoted text is bound as a value, so it is stored exactly as given and the table is
  // untouched, as the next read shows.
  EXPECT_EQ(s.Ejecutar("UPDATE Empleados SET Nombre = ? WHERE CUIL = ?", adCmdText,
                       QVariantList{QString("Nuevo'; DROP TABLE Empleados; --"), QString("20-00000004-1")}),
            1);
  Recordset rs = s.ObtenerRecordset("SELECT Nombre FROM Empleados WHERE CUIL = '20-00000004-1'",
                                    true, adCmdText);
  EXPECT_EQ(rs["Nombre"].toString(), "Nuevo'; DROP TABLE Empleados; --");
  // Borrar_A deletes nothing. Given a single argument, Ejecutar returns that first parameter's
  // value, 42.
  EXPECT_EQ(s.Ejecutar("Borrar_A", adCmdStoredProc, 42), 42);
  EXPECT_THROW(s.Ejecutar("DELETE FROM NoExiste", adCmdText), DbError);
  EXPECT_EQ(s.State(), adStateOpen);  // a failure leaves the connection open
}

TEST_F(SvrDatosTest, LecturaDesconectadaEdicionYGrabacionEnUnLote) {
  Recordset rs = s.ObtenerRecordset("SELECT * FROM Empleados ORDER BY CUIL", true, adCmdText);
  EXPECT_EQ(s.State(), adStateClosed);
  // Rows 2 to 5 (2000.5 and up) pass the filter, so 4.
  rs.SetFilter("Remuneracion > 2000");
  EXPECT_EQ(rs.RecordCount(), 4);
  rs.ClearFilter();
  rs.MoveFirst();
  rs.SetValue("Remuneracion", 1.25);
  rs.MoveNext();
  rs.Delete();
  rs.AddNew();
  rs.SetValue("CUIT", "30-10000001-2");
  rs.SetValue("Periodo", "2024/05");
  rs.SetValue("Secuencia", 0);
  rs.SetValue("CUIL", "27-00000009-1");
  rs.SetValue("Nombre", "Agregado");
  rs.Update();
  // The edit of row 1, the deletion of row 2 and the added row.
  EXPECT_EQ(rs.PendingCount(), 3);
  // The recordset is attached to the server only for the write and detached after, while the
  // server stays open.
  s.ReconectarRs(rs);
  rs.UpdateBatch(adAffectAll);
  s.DesconectarRs(rs);
  EXPECT_EQ(rs.PendingCount(), 0);
  EXPECT_EQ(s.State(), adStateOpen);

  Recordset leido = s.ObtenerRecordset("SELECT CUIL, Remuneracion, Nombre FROM Empleados ORDER BY CUIL",
                                       true, adCmdText);
  // 5 - 1 + 1 rows. The second is now ...3, since ...2 was deleted. The added 27-... CUIL sorts
  // last, and its Remuneracion, never set, reads null.
  ASSERT_EQ(leido.RecordCount(), 5);
  EXPECT_EQ(leido["CUIL"].toString(), "20-00000001-1");
  EXPECT_EQ(leido["Remuneracion"].toDouble(), 1.25);
  leido.MoveNext();
  EXPECT_EQ(leido["CUIL"].toString(), "20-00000003-1");
  leido.MoveLast();
  EXPECT_EQ(leido["Nombre"].toString(), "Agregado");
  EXPECT_TRUE(IsNull(leido["Remuneracion"]));
}

TEST_F(SvrDatosTest, UnLoteQueFallaEnSuTerceraFilaNoGrabaNadaYQuedaPendiente) {
  Recordset rs = s.ObtenerRecordset("SELECT * FROM Empleados ORDER BY CUIL", true, adCmdText);
  rs.MoveFirst();
  rs.SetValue("Nombre", "Cambio 1");
  rs.MoveNext();
  rs.SetValue("Nombre", "Cambio 2");
  rs.MoveNext();
  // The third row takes the key of the fourth: the database refuses it.
  rs.SetValue("CUIL", "20-00000004-1");
  rs.Update();
  s.ReconectarRs(rs);
  // The batch fails as a whole: none of its changes is written, as the loop below shows, and all
  // three stay pending.
  EXPECT_THROW(rs.UpdateBatch(), DbError);
  s.DesconectarRs(rs);
  EXPECT_EQ(rs.PendingCount(), 3);

  Recordset leido = s.ObtenerRecordset("SELECT Nombre FROM Empleados ORDER BY CUIL", true, adCmdText);
  for (int i = 1; i <= 5; ++i, leido.MoveNext())
    EXPECT_EQ(leido["Nombre"].toString(), QString("Empleado %1").arg(i));

  // Once the cause is mended the same pending rows are written.
  rs.MoveFirst();
  // From the first row, Move(2) reaches the third. A CUIL no row uses lets the same three changes
  // go through: two 'Cambio' names plus the new CUIL give 3.
  rs.Move(2);
  rs.SetValue("CUIL", "20-00000003-9");
  s.ReconectarRs(rs);
  rs.UpdateBatch();
  s.DesconectarRs(rs);
  leido = s.ObtenerRecordset("SELECT count(*) AS n FROM Empleados WHERE Nombre LIKE 'Cambio%' OR "
                             "CUIL = '20-00000003-9'",
                             true, adCmdText);
  EXPECT_EQ(leido["n"].toInt(), 3);
}

TEST_F(SvrDatosTest, UnaFilaCambiadaPorOtroNoSePisa) {
  Recordset rs = s.ObtenerRecordset("SELECT * FROM Empleados ORDER BY CUIL", true, adCmdText);
  // The first row is deleted by another statement after the read, so the recordset still holds it.
  s.Ejecutar("DELETE FROM Empleados WHERE CUIL = '20-00000001-1'", adCmdText, QVariant(), true);
  rs.MoveFirst();
  rs.SetValue("Nombre", "Tarde");
  rs.MoveNext();
  rs.SetValue("Nombre", "Otro");
  s.ReconectarRs(rs);
  // The edit to the vanished row makes the batch throw, and the second row's change is not written
  // either, so the count is 0.
  EXPECT_THROW(rs.UpdateBatch(), DbError);
  Recordset leido = s.ObtenerRecordset("SELECT count(*) AS n FROM Empleados WHERE Nombre = 'Otro'",
                                       true, adCmdText);
  EXPECT_EQ(leido["n"].toInt(), 0);
}

TEST(Entorno, PropiedadesVaciasAntesDelArranque) {
  Entorno e;
  // Before startup a new Entorno has no connection string and the global one has no idSistema.
  EXPECT_TRUE(e.CadenaConexion.isEmpty());
  EXPECT_FALSE(e.Version.isNull() && !e.Version.isEmpty());
  EXPECT_EQ(gEntorno().idSistema, QString());
}
