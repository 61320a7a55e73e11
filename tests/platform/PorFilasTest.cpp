// Rows read and added one at a time: the same values a recordset reads, the
// same rows its batch writes.
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/PorFilas.h"
#include "tests/support/Prueba.h"

#include <QDate>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db;

namespace {

// Three tables. Tipos holds one row of typed values, one row of nulls, and one row whose numbers
// are stored as text ('12', '3.0', '2.5') with a date that carries a time. Lote and Alta have the
// same columns and defaults, so rows written each way can be compared. The trigger aborts any
// insert into Alta whose Texto is 'falla'.
const char *const kEsquemaPorFilas = R"(
CREATE TABLE Tipos (Id INTEGER PRIMARY KEY, Corto SHORT, Largo LONG, Byte BYTE, Doble DOUBLE,
  Simple SINGLE, Marca YESNO, Fecha DATETIME, Texto TEXT(255));
INSERT INTO Tipos VALUES (1, -5, 70000, 200, 1.25, 0.1, -1, '2021-08-31', 'PEÑA');
INSERT INTO Tipos VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO Tipos VALUES (3, '12', '3.0', 0, '2.5', 3, 0, '2019-01-02 10:11:12', '');
CREATE TABLE Lote (Id INTEGER PRIMARY KEY, Corto SHORT DEFAULT 7, Marca YESNO, Fecha DATETIME,
  Texto TEXT(30) DEFAULT 'x', Doble DOUBLE);
CREATE TABLE Alta (Id INTEGER PRIMARY KEY, Corto SHORT DEFAULT 7, Marca YESNO, Fecha DATETIME,
  Texto TEXT(30) DEFAULT 'x', Doble DOUBLE);
CREATE TRIGGER falla BEFORE INSERT ON Alta WHEN NEW.Texto = 'falla' BEGIN SELECT RAISE(ABORT, 'falla'); END;
)";

class PorFilas : public ::testing::Test {
 protected:
  // Each test gets a new file built from the schema and a connected server, so no write from one
  // test reaches another.
  void SetUp() override {
    archivo = dir.archivo("filas.mdb");
    prueba::CrearBase(archivo, kEsquemaPorFilas);
    s.cConexion = prueba::CadenaPara(archivo);
    s.Conectar();
  }
  void TearDown() override { s.Desconectar(); }
  // Each row as the engine holds it: every value's storage class and text.
  QStringList Crudas(const char *tabla) {
    QStringList r;
    // Opens the file on a read-only connection of its own, outside the server, so what shows is
    // what the engine stored and not what the recordset layer converts.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, QByteArray("SELECT * FROM ").append(tabla).append(" ORDER BY Id").constData(), -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList fila;
      // Starts at column 1 to leave out Id. Each value is written as its SQLite storage class (1
      // integer, 2 float, 3 text, 5 null) and its text. A null gives a null text pointer, which
      // reads as empty, hence "5:".
      for (int i = 1; i < sqlite3_column_count(st); ++i)
        fila << QString::number(sqlite3_column_type(st, i)) + ":" +
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
      r << fila.join('|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
  }
  prueba::CarpetaTemporal dir;
  QString archivo;
  SvrDatos s;
};

TEST_F(PorFilas, LaLecturaDaLosValoresYLosErroresDeUnRecordset) {
  // With 1 bound, Id >= 1 picks all three rows, the same as the query without a parameter, so both
  // can be walked in step.
  const QString sql = "SELECT * FROM Tipos WHERE Id >= ? ORDER BY Id";
  const QString todas = "SELECT * FROM Tipos ORDER BY Id";
  const Recordset todo = s.ObtenerRecordset(todas, false, adCmdText);
  LecturaPorFilas f(s.Conexion(), sql, {1});
  ASSERT_EQ(f.Fila().FieldCount(), todo.FieldCount());
  for (int i = 0; i < todo.FieldCount(); ++i) EXPECT_EQ(f.Fila().FieldDef(i).Type, todo.FieldDef(i).Type);
  Recordset rs = todo.Clone();
  long filas = 0;
  for (rs.MoveFirst(); f.Siguiente(); rs.MoveNext(), ++filas) {
    ASSERT_FALSE(rs.Eof());
    for (int i = 0; i < rs.FieldCount(); ++i) {
      SCOPED_TRACE(QString("fila %1, %2").arg(filas).arg(rs.FieldDef(i).Name).toStdString());
      // The type is compared as well as the value, so row 3's numbers stored as text and row 2's
      // nulls must come out with the recordset's own types.
      EXPECT_EQ(f.Fila().Value(i).metaType(), rs.Value(i).metaType());
      EXPECT_EQ(f.Fila().Value(i), rs.Value(i));
    }
  }
  EXPECT_EQ(filas, 3);
  EXPECT_FALSE(f.Siguiente()) << "the end stays the end";

  // A value that does not fit its column: the same message, at its row.
  s.Ejecutar("UPDATE Tipos SET Corto = 40000 WHERE Id = 3", adCmdText);
  QString mensaje;
  try {
    s.ObtenerRecordset(todas, false, adCmdText);
  } catch (const DbError &e) {
    mensaje = e.Description;
  }
  ASSERT_FALSE(mensaje.isEmpty());
  // The row-by-row read starts without error and rows 1 and 2 come through. The failure only comes
  // at the third row, with the recordset's message.
  LecturaPorFilas g(s.Conexion(), sql, {1});
  EXPECT_TRUE(g.Siguiente());
  EXPECT_TRUE(g.Siguiente());
  try {
    g.Siguiente();
    ADD_FAILURE() << "the third row does not fit";
  } catch (const DbError &e) {
    EXPECT_EQ(e.Description, mensaje);
  }
}

TEST_F(PorFilas, UnaAltaGrabaLaFilaComoElLoteYLaVacia) {
  // Rows with different fields given: a field never set takes its default.
  const QList<QVariantMap> filas = {
      {{"Corto", 1}, {"Marca", true}, {"Fecha", QDate(2021, 8, 31)}, {"Texto", "PEÑA"}, {"Doble", 0.1}},
      {{"Marca", false}, {"Doble", QVariant()}},
      {{"Corto", QVariant::fromValue(nullptr)}, {"Texto", QVariant::fromValue(nullptr)}},
  };
  // 0 = 1 gives an empty recordset with Lote's columns. The rows are added to it, then written as
  // one batch once it is attached again.
  Recordset lote = s.ObtenerRecordset("SELECT * FROM Lote WHERE 0 = 1", false, adCmdText);
  for (const QVariantMap &f : filas) {
    lote.AddNew();
    for (auto it = f.begin(); it != f.end(); ++it) lote.SetValue(it.key(), it.value());
    lote.Update();
  }
  s.ReconectarRs(lote);
  lote.UpdateBatch();
  {
    Transaccion t(s);
    AltaPorFilas alta(s.Conexion(), "Alta");
    for (const QVariantMap &f : filas) {
      for (auto it = f.begin(); it != f.end(); ++it) alta.Fila().SetValue(it.key(), it.value());
      // Agregar writes the buffered row and then clears every field, so a field left unset in the
      // next row reads null rather than the previous value.
      alta.Agregar();
      for (int i = 0; i < alta.Fila().FieldCount(); ++i)
        EXPECT_TRUE(IsNull(alta.Fila().Value(i))) << "emptied for the next row";
    }
    // A failing row: the engine's message, the row as it was.
    alta.Fila().SetValue("Texto", "falla");
    // The trigger aborts this insert. The buffer keeps its values so the row can be corrected and
    // added again.
    EXPECT_THROW(alta.Agregar(), DbError);
    EXPECT_EQ(alta.Fila().Value("Texto").toString(), "falla");
    alta.Fila().SetValue("Texto", "otra");
    alta.Agregar();
    t.Confirmar();
  }
  const QStringList escritas = Crudas("Alta");
  // The three rows plus "otra". The aborted row was never written.
  ASSERT_EQ(escritas.size(), 4);
  // Same storage class and text per value as the batch wrote, including explicit nulls and
  // defaults.
  EXPECT_EQ(escritas.mid(0, 3), Crudas("Lote"));
  // true is stored as the integer -1 and the date as the text '2021-08-31'.
  EXPECT_EQ(escritas[0], "1:1|1:-1|3:2021-08-31|3:PEÑA|2:0.1");
  // Corto and Texto were never set and took their defaults 7 and 'x'. Fecha has no default and the
  // empty QVariant for Doble is written as null.
  EXPECT_EQ(escritas[1], "1:7|1:0|5:|3:x|5:");
}

}  // namespace
