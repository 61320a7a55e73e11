// The recordset's compact rows: every type goes through its cells and the
// file unchanged, and a changed row keeps the original of each field it
// changed, from the first change on.
#include "core/SvrDatos.h"
#include "tests/support/Prueba.h"

#include <QDateTime>
#include <cfloat>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db;

namespace {

const char *const kEsquema = R"(
CREATE TABLE Tipos (Id INTEGER PRIMARY KEY, Corto SHORT, Largo LONG, Grande BIGINT, Byte BYTE,
  Doble DOUBLE, Simple SINGLE, Moneda CURRENCY, Marca YESNO, Fecha DATETIME, Texto TEXT(255));
CREATE TABLE T (Id INTEGER PRIMARY KEY, Nombre TEXT(30) COLLATE ES, Importe DOUBLE);
INSERT INTO T VALUES (1, 'Uno', 10), (2, 'Dos', 20), (3, 'Tres', 30);
)";

class Celdas : public ::testing::Test {
 protected:
  void SetUp() override {
    archivo = dir.archivo("celdas.mdb");
    prueba::CrearBase(archivo, kEsquema);
    s.cConexion = prueba::CadenaPara(archivo);
  }
  void TearDown() override { s.Desconectar(); }
  Recordset Leer(const QString &sql) {
    Recordset rs = s.ObtenerRecordset(sql, false, adCmdText);
    s.ReconectarRs(rs);
    return rs;
  }
  int Otro(const char *sql) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return rc;
  }
  prueba::CarpetaTemporal dir;
  QString archivo;
  SvrDatos s;
};

struct CasoTipo {
  const char *campo;
  QVariant valor;
};

QString Describir(const QVariant &v) {
  return QString("%1 (%2)").arg(v.toString(), QString::fromLatin1(v.metaType().name()));
}

TEST_F(Celdas, CadaTipoVaYVuelveSinCambios) {
  const QString acentos = QString::fromUtf8("Ñandú Álvarez Ibáñez, Güemes");
  const QString largo255 = QString(254, QChar(0x00E1)) + QChar('z');  // 255 characters, 509 bytes
  const QDateTime conHora(QDate(1850, 3, 4), QTime(23, 59, 59), Qt::UTC);
  const CasoTipo casos[] = {
      {"Corto", QVariant::fromValue<qint16>(32767)},
      {"Corto", QVariant::fromValue<qint16>(-32768)},
      {"Largo", 2147483647},
      {"Largo", int(-2147483647 - 1)},
      {"Grande", qlonglong(9007199254740992LL)},
      {"Grande", qlonglong(-9007199254740992LL)},
      {"Byte", 255},
      {"Byte", 0},
      {"Doble", DBL_MAX},
      {"Doble", -DBL_MAX},
      {"Doble", DBL_MIN},
      {"Simple", double(FLT_MAX)},
      {"Simple", double(-FLT_MAX)},
      {"Moneda", 922337203685477.0},
      {"Moneda", -922337203685477.0},
      {"Marca", true},
      {"Marca", false},
      {"Fecha", QDate(1800, 1, 1)},
      {"Fecha", QDate(1899, 12, 30)},
      {"Fecha", QDate(2150, 12, 31)},
      {"Fecha", QDate(9999, 12, 31)},
      {"Fecha", QDate(100, 1, 1)},
      {"Fecha", conHora},
      {"Texto", acentos},
      {"Texto", largo255},
      {"Texto", QString::fromUtf8("ñandúes")},       // 9 characters, 11 bytes: inside the cell
      {"Texto", QString::fromUtf8("abcdefghijklmn")}, // 14 bytes: the most a cell holds
      {"Texto", QString::fromUtf8("abcdefghijklmnñ")},// 16 bytes: in a block
      {"Texto", QString("")},
  };
  const char *campos[] = {"Corto", "Largo", "Grande", "Byte", "Doble", "Simple", "Moneda", "Marca", "Fecha", "Texto"};

  Recordset rs = Leer("SELECT * FROM Tipos");
  int id = 0;
  for (const CasoTipo &c : casos) {
    rs.AddNew();
    rs.SetValue("Id", ++id);
    rs.SetValue(c.campo, c.valor);
    // In memory: the same value and type, and every other field Null.
    EXPECT_EQ(Describir(rs.Value(c.campo)), Describir(c.valor)) << c.campo;
    rs.Update();
  }
  rs.AddNew();  // a row of Nulls
  rs.SetValue("Id", ++id);
  for (const char *campo : campos) rs.SetValue(campo, Null());
  rs.UpdateBatch();

  // Read back from the file by a fresh recordset.
  Recordset leido = Leer("SELECT * FROM Tipos ORDER BY Id");
  ASSERT_EQ(leido.RecordCount(), id);
  for (const CasoTipo &c : casos) {
    EXPECT_EQ(Describir(leido.Value(c.campo)), Describir(c.valor)) << c.campo;
    for (const char *campo : campos) {
      if (qstrcmp(campo, c.campo) != 0) {
        EXPECT_TRUE(IsNull(leido.Value(campo))) << campo;
      }
    }
    leido.MoveNext();
  }
  for (const char *campo : campos) EXPECT_TRUE(IsNull(leido.Value(campo))) << campo;

  // Each value found again by a filter on its own field, and the row
  // located by its originals when it is changed.
  for (const CasoTipo &c : casos) {
    leido.SetFilter(Criterio::Una(c.campo, "=", c.valor));
    EXPECT_GE(leido.RecordCount(), 1) << c.campo << " " << Describir(c.valor).toStdString();
  }
  leido.ClearFilter();
  for (leido.MoveFirst(); !leido.Eof(); leido.MoveNext()) leido.SetValue("Texto", "cambiado");
  leido.UpdateBatch();
  EXPECT_EQ(Leer("SELECT * FROM Tipos WHERE Texto = 'cambiado'").RecordCount(), id);
}

TEST_F(Celdas, LosOriginalesSonLosDeCadaCampoCambiado) {
  // Cancel: only the fields of the cancelled edit go back.
  Recordset rs = Leer("SELECT * FROM T ORDER BY Id");
  rs.SetValue("Nombre", "Uno bis");
  rs.Update();
  rs.SetValue("Importe", 11.5);
  rs.SetValue("Nombre", "Uno ter");
  rs.CancelUpdate();
  EXPECT_EQ(rs.Value("Nombre").toString(), "Uno bis");
  EXPECT_EQ(rs.Value("Importe").toDouble(), 10.0);
  EXPECT_EQ(rs.OriginalValue("Nombre").toString(), "Uno");
  EXPECT_EQ(rs.Status(), adRecModified);
  // An edit of an unchanged row, cancelled: the row is unchanged again.
  rs.MoveNext();
  rs.SetValue("Importe", 21.0);
  rs.CancelUpdate();
  EXPECT_EQ(rs.Status(), adRecUnmodified);
  EXPECT_EQ(rs.PendingCount(), 1);

  // A second edit keeps the first original: the row is found as it was read.
  rs.MoveFirst();
  rs.SetValue("Nombre", "Uno cuarto");
  rs.Update();
  EXPECT_EQ(rs.OriginalValue("Nombre").toString(), "Uno");
  EXPECT_EQ(rs.OriginalValue("Importe").toDouble(), 10.0);
  rs.UpdateBatch();
  EXPECT_EQ(rs.OriginalValue("Nombre").toString(), "Uno cuarto");
  EXPECT_EQ(Leer("SELECT * FROM T WHERE Nombre = 'Uno cuarto' AND Importe = 10").RecordCount(), 1);

  // A conflict after an edit: the same field changed by another program
  // fails the batch and keeps the row pending with its original.
  rs.MoveLast();
  rs.SetValue("Importe", 31.0);
  rs.SetValue("Importe", 32.0);
  ASSERT_EQ(Otro("UPDATE T SET Importe = 99 WHERE Id = 3"), SQLITE_OK);
  EXPECT_THROW(rs.UpdateBatch(), DbError);
  EXPECT_EQ(rs.PendingCount(), 1);
  EXPECT_EQ(rs.OriginalValue("Importe").toDouble(), 30.0);
  rs.CancelBatch();
  rs.MoveLast();
  EXPECT_EQ(rs.Value("Importe").toDouble(), 30.0);
  // Another field changed by the other program: both changes stay.
  rs.MoveLast();
  rs.SetValue("Nombre", "Tres bis");
  rs.UpdateBatch();
  EXPECT_EQ(Leer("SELECT * FROM T WHERE Nombre = 'Tres bis' AND Importe = 99").RecordCount(), 1);
}

}  // namespace
