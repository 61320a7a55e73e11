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

const char *const kEsquemaCeldas = R"(
CREATE TABLE Tipos (Id INTEGER PRIMARY KEY, Corto SHORT, Largo LONG, Grande BIGINT, Byte BYTE,
  Doble DOUBLE, Simple SINGLE, Moneda CURRENCY, Marca YESNO, Fecha DATETIME, Texto TEXT(255));
CREATE TABLE T (Id INTEGER PRIMARY KEY, Nombre TEXT(30) COLLATE ES, Importe DOUBLE);
INSERT INTO T VALUES (1, 'Uno', 10), (2, 'Dos', 20), (3, 'Tres', 30);
)";

class Celdas : public ::testing::Test {
 protected:
  void SetUp() override {
    archivo = dir.archivo("celdas.mdb");
    prueba::CrearBase(archivo, kEsquemaCeldas);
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

// A text put into a numeric field is read by the one rule of numbers (a
// decimal point or comma, blanks around): a text that is no finite number is
// a type mismatch, never a value made up from "nan" or "inf".
TEST_F(Celdas, UnTextoEnUnCampoNumericoSeLeeComoNumero) {
  struct Caso {
    const char *campo, *texto;
    QVariant valor;  // invalid: refused
  };
  const Caso casos[] = {
      {"Corto", " 12 ", QVariant::fromValue<qint16>(12)},
      {"Largo", "12,5", 12},  // halves to even, as the engine stores whole numbers
      {"Grande", "-7", qlonglong(-7)},
      {"Doble", "12,5", 12.5},
      {"Doble", "1.5e3", 1500.0},
      {"Moneda", "0,123456", 0.1235},
      {"Marca", "2", true},
      {"Corto", "nan", QVariant()},
      {"Grande", "nan", QVariant()},
      {"Grande", "inf", QVariant()},
      {"Byte", "-inf", QVariant()},
      {"Doble", "inf", QVariant()},
      {"Moneda", "1e999", QVariant()},
      {"Marca", "nan", QVariant()},
      {"Doble", "1.234,5", QVariant()},
      {"Largo", "12abc", QVariant()},
  };
  Recordset rs = Leer("SELECT * FROM Tipos");
  for (const Caso &c : casos) {
    rs.AddNew();
    if (c.valor.isValid()) {
      rs.SetValue(c.campo, QString(c.texto));
      EXPECT_EQ(Describir(rs.Value(c.campo)), Describir(c.valor)) << c.campo << " " << c.texto;
    } else {
      EXPECT_THROW(rs.SetValue(c.campo, QString(c.texto)), DbError) << c.campo << " " << c.texto;
    }
    rs.CancelUpdate();
  }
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

// A field copied from another recordset's field takes the value and type
// that setting it to the other's value gives, for every kind of source value
// into every type of field, and fails the same way; a text longer than the
// target's defined size (in characters, not bytes) is refused and the field
// keeps its value.
TEST(CopiarValor, DaLoMismoQueAsignarElValorLeido) {
  struct Fuente {
    int tipo;
    QVariant valor;
  };
  const Fuente fuentes[] = {
      {adInteger, 7},
      {adInteger, -3},
      {adInteger, 70000},
      {adInteger, 0},
      {adSmallInt, QVariant::fromValue<qint16>(-2)},
      {adBigInt, qlonglong(5000000000LL)},
      {adDouble, 2.5},
      {adDouble, -2.5},
      {adDouble, 1e20},
      {adDouble, 0.1234567},
      {adBoolean, true},
      {adBoolean, false},
      {adDate, QDate(2021, 8, 31)},
      {adVarWChar, QString("abc")},
      {adVarWChar, QString("12")},
      {adVarWChar, QString("")},
      {adVarWChar, QString("2021-08-31")},
      {adVarWChar, QString::fromUtf8("ñandú")},      // 5 characters, 7 bytes
      {adVarWChar, QString::fromUtf8("ñandúe")},     // 6 characters
      {adVarWChar, QString("abcdef")},               // 6 characters
      {adVarWChar, QString::fromUtf8("abcdefghijklmnopq")},  // in a block of its own
      {adVarWChar, QVariant()},                      // never set
      {adVarWChar, Null()},
  };
  const struct {
    int tipo;
    int ancho;
  } destinos[] = {{adSmallInt, 0}, {adInteger, 0}, {adBigInt, 0},  {adUnsignedTinyInt, 0},
                  {adDouble, 0},   {adSingle, 0},  {adCurrency, 0}, {adBoolean, 0},
                  {adDate, 0},     {adVarWChar, 5}, {adVarWChar, 0}, {adLongVarWChar, 0}};

  Recordset origen;
  for (const Fuente &f : fuentes) origen.AppendField(QString("f%1").arg(origen.FieldCount()), f.tipo);
  origen.Open();
  origen.AddNew();
  for (int j = 0; j < origen.FieldCount(); ++j)
    if (fuentes[j].valor.isValid()) origen.SetValue(j, fuentes[j].valor);
  origen.Update();

  Recordset asignado, copiado;
  for (Recordset *rs : {&asignado, &copiado}) {
    for (const auto &d : destinos) rs->AppendField(QString("d%1").arg(rs->FieldCount()), d.tipo, d.ancho);
    rs->Open();
    rs->AddNew();
  }
  int copias = 0;
  for (int j = 0; j < origen.FieldCount(); ++j) {
    for (int i = 0; i < copiado.FieldCount(); ++i) {
      const std::string caso = QString("%1 en el campo %2 (tipo %3, ancho %4)")
                                   .arg(Describir(origen.Value(j)))
                                   .arg(i)
                                   .arg(destinos[i].tipo)
                                   .arg(destinos[i].ancho)
                                   .toStdString();
      SCOPED_TRACE(caso);
      const QVariant previo = destinos[i].tipo == adVarWChar ? QVariant(QString("antes")) : Null();
      asignado.SetValue(i, previo);
      copiado.SetValue(i, previo);
      const QVariant antes = copiado.Value(i);
      QString fallaAsignado, fallaCopiado;
      try {
        asignado.SetValue(i, origen.Value(j));
      } catch (const DbError &e) {
        fallaAsignado = e.Description;
      }
      bool copio = false;
      try {
        copio = copiado.CopiarValor(i, origen, j);
      } catch (const DbError &e) {
        fallaCopiado = e.Description;
      }
      EXPECT_EQ(fallaCopiado, fallaAsignado);
      const QVariant v = origen.Value(j);
      const bool largo = destinos[i].ancho > 0 && v.typeId() == QMetaType::QString &&
                         v.toString().size() > destinos[i].ancho;
      if (!fallaCopiado.isEmpty()) continue;
      EXPECT_EQ(copio, !largo);
      if (largo) {
        EXPECT_EQ(Describir(copiado.Value(i)), Describir(antes));
      } else {
        EXPECT_EQ(Describir(copiado.Value(i)), Describir(asignado.Value(i)));
        ++copias;
      }
    }
  }
  EXPECT_GT(copias, origen.FieldCount());  // most pairs are copied, not refused
}
