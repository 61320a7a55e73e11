// The data layer under failures and hostile callers: a batch that fails
// leaves the file as it was and its rows pending, a row someone else changed
// is a conflict, transactions nest and survive a close, reads never change
// a number, commands do exactly one thing, and the Spanish order.
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Compactacion.h"
#include "platform/db/RecordsetInterno.h"
#include "tests/support/Prueba.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db;

namespace {

// A second program on the same file, through the engine's own calls.
class OtroPrograma {
 public:
  explicit OtroPrograma(const QString &archivo) {
    sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~OtroPrograma() {
    sqlite3_finalize(lectura_);
    sqlite3_close_v2(db_);
  }
  int Ejecutar(const char *sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  // A read left open in the middle of its rows: the file stays shared.
  void LecturaAbierta() {
    sqlite3_prepare_v2(db_, "SELECT * FROM T", -1, &lectura_, nullptr);
    ASSERT_EQ(sqlite3_step(lectura_), SQLITE_ROW);
  }
  void TerminarLectura() {
    sqlite3_finalize(lectura_);
    lectura_ = nullptr;
  }

 private:
  sqlite3 *db_ = nullptr;
  sqlite3_stmt *lectura_ = nullptr;
};

class GrabacionSegura : public ::testing::Test {
 protected:
  void SetUp() override {
    FijarEsperaBloqueo(50);
    archivo = dir.archivo("datos.mdb");
    s.Desconectar();
    QFile::remove(archivo);
    prueba::CrearBase(archivo, R"(
CREATE TABLE SysConsultas (Nombre TEXT PRIMARY KEY COLLATE NOCASE, Parametros TEXT, Sql TEXT);
CREATE TABLE T (Id INTEGER PRIMARY KEY, Nombre TEXT(30) COLLATE ES, Importe DOUBLE);
INSERT INTO T VALUES (1, 'Uno', 10), (2, 'Dos', 20), (3, 'Tres', 30);
CREATE TRIGGER RechazaFalla BEFORE UPDATE ON T WHEN NEW.Nombre = 'FALLA'
  BEGIN SELECT RAISE(ABORT, 'nombre rechazado'); END;
CREATE TABLE K (Flag LONG, S SINGLE, F DATETIME, Nombre TEXT(20));
INSERT INTO K VALUES (-1, 0.1, '2024-05-01 10:30:00', 'igual'), (-1, 0.1, '2024-05-01 10:30:00', 'igual'),
  (0, 2.5, '2024-05-02', 'otra');
INSERT INTO SysConsultas VALUES ('T_Por_Nombre', 'pNombre TEXT(30), pImporte DOUBLE',
  'SELECT * FROM T WHERE Nombre = :pNombre AND Importe = :pImporte');
INSERT INTO SysConsultas VALUES ('Valor_A', 'pValor TEXT(10)', 'SELECT 1');
)");
    s.cConexion = prueba::CadenaPara(archivo);
  }
  void TearDown() override {
    s.Desconectar();
    FijarEsperaBloqueo(5000);
  }

  // The file's contents read by a fresh connection.
  QString Contenido(const QString &sql = "SELECT Id, Nombre, Importe FROM T ORDER BY Id") {
    Conexion cx;
    cx.Open(prueba::CadenaPara(archivo));
    Comando c;
    c.ActiveConnection = &cx;
    c.CommandText = sql;
    Recordset r = c.Open();
    QStringList filas;
    for (; !r.Eof(); r.MoveNext()) {
      QStringList f;
      for (int i = 0; i < r.FieldCount(); ++i) f << r.Value(i).toString();
      filas << f.join('|');
    }
    return filas.join('\n');
  }
  QByteArray Huella() {
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  }
  Recordset Leer(const QString &sql = "SELECT * FROM T ORDER BY Id") {
    Recordset rs = s.ObtenerRecordset(sql, false, adCmdText);
    s.ReconectarRs(rs);
    return rs;
  }
  prueba::CarpetaTemporal dir;
  QString archivo;
  SvrDatos s;
};

// ---------------------------------------------------------------------------
// A batch that fails: the file as it was, the rows pending, no transaction
// left open, and a retry that works survives the close.

struct CausaDeFalla {
  const char *nombre;
  // Makes the batch fail; returns what removes the cause before the retry.
  std::function<std::function<void()>(OtroPrograma &, Recordset &)> preparar;
};

TEST_F(GrabacionSegura, UnLoteQueFallaNoDejaNadaAMedias) {
  const CausaDeFalla causas[] = {
      {"error de un disparador",
       [](OtroPrograma &, Recordset &rs) -> std::function<void()> {
         rs.MoveFirst();
         rs.MoveNext();
         rs.SetValue("Nombre", "FALLA");
         return [&rs] {
           rs.MoveFirst();
           rs.MoveNext();
           rs.SetValue("Nombre", "Dos bis");
         };
       }},
      {"clave repetida",
       [](OtroPrograma &, Recordset &rs) -> std::function<void()> {
         rs.AddNew();
         rs.SetValue("Id", 2);
         rs.SetValue("Nombre", "Choca");
         rs.Update();
         return [&rs] {
           rs.MoveLast();
           rs.SetValue("Id", 4);
         };
       }},
      {"otro programa escribe al empezar",
       [](OtroPrograma &otro, Recordset &) -> std::function<void()> {
         EXPECT_EQ(otro.Ejecutar("BEGIN IMMEDIATE"), SQLITE_OK);
         return [&otro] { otro.Ejecutar("ROLLBACK"); };
       }},
      {"otro programa lee al confirmar",
       [](OtroPrograma &otro, Recordset &) -> std::function<void()> {
         otro.LecturaAbierta();
         return [&otro] { otro.TerminarLectura(); };
       }},
  };
  for (const auto &causa : causas) {
    SCOPED_TRACE(causa.nombre);
    SetUp();  // a fresh file for each cause
    const QString antes = Contenido();
    const QByteArray huella = Huella();
    Recordset rs = Leer();
    rs.MoveFirst();
    rs.SetValue("Nombre", "Uno cambiado");
    rs.Update();
    rs.MoveLast();
    rs.Delete();
    OtroPrograma otro(archivo);
    auto quitar = causa.preparar(otro, rs);
    const long pendientes = rs.PendingCount();
    EXPECT_THROW(rs.UpdateBatch(), DbError);
    EXPECT_FALSE(s.Conexion().EnTransaccion());
    EXPECT_EQ(rs.PendingCount(), pendientes);
    quitar();
    EXPECT_EQ(Contenido(), antes);
    EXPECT_EQ(Huella(), huella);

    rs.UpdateBatch();
    EXPECT_EQ(rs.PendingCount(), 0);
    s.Desconectar();
    const QString despues = Contenido();
    EXPECT_TRUE(despues.contains("1|Uno cambiado|10")) << despues.toStdString();
    EXPECT_FALSE(despues.contains("3|Tres")) << despues.toStdString();
  }
}

// ---------------------------------------------------------------------------
// Conflicts

TEST_F(GrabacionSegura, OtroCambioLaMismaColumnaEsConflictoYOtraColumnaSeConserva) {
  Recordset rs = Leer();
  OtroPrograma otro(archivo);
  ASSERT_EQ(otro.Ejecutar("UPDATE T SET Nombre = 'Del otro' WHERE Id = 1"), SQLITE_OK);
  ASSERT_EQ(otro.Ejecutar("UPDATE T SET Importe = 99 WHERE Id = 2"), SQLITE_OK);

  rs.MoveFirst();
  rs.SetValue("Nombre", "Mío");
  try {
    rs.UpdateBatch();
    FAIL() << "a row changed by someone else was overwritten";
  } catch (const DbError &e) {
    EXPECT_TRUE(e.Description.contains("'T'")) << e.Description.toStdString();
  }
  EXPECT_EQ(rs.PendingCount(), 1);
  EXPECT_TRUE(Contenido().contains("1|Del otro|10"));
  rs.CancelBatch();

  // Another column: both changes stay.
  rs.MoveFirst();
  rs.MoveNext();
  rs.SetValue("Nombre", "Dos mío");
  rs.UpdateBatch();
  EXPECT_TRUE(Contenido().contains("2|Dos mío|99")) << Contenido().toStdString();
}

TEST_F(GrabacionSegura, TablaSinClaveSeActualizaPorFila) {
  const QString sql = "SELECT Flag, S, F, Nombre FROM K";
  // The stored values as they are, not as the recordset reads them.
  const QString guardado = "SELECT Flag, S || '', F || '', Nombre FROM K ORDER BY rowid";
  Recordset rs = Leer(sql);
  ASSERT_EQ(rs.RecordCount(), 3);
  // The second of two identical rows, a -1 flag, a SINGLE and a date with a time.
  rs.MoveFirst();
  rs.MoveNext();
  rs.SetValue("Nombre", "segunda");
  rs.SetValue("Flag", 0);
  rs.SetValue("S", 0.5);
  rs.SetValue("F", QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC));
  rs.UpdateBatch();
  EXPECT_EQ(Contenido(guardado).toStdString(),
            "-1|0.1|2024-05-01 10:30:00|igual\n0|0.5|2024-06-01 08:00:00|segunda\n0|2.5|2024-05-02|otra");

  // A change to the first row after the write finds it again, and deleting
  // one of the rows deletes that row alone.
  rs.MoveFirst();
  rs.SetValue("Nombre", "primera");
  rs.MoveLast();
  rs.Delete();
  rs.UpdateBatch();
  EXPECT_EQ(Contenido("SELECT Nombre FROM K ORDER BY rowid").toStdString(), "primera\nsegunda");

  // A row added and then changed in a later batch.
  rs.AddNew();
  rs.SetValue("Nombre", "nueva");
  rs.UpdateBatch();
  rs.SetValue("Flag", true);
  rs.UpdateBatch();
  EXPECT_EQ(Contenido("SELECT Nombre, Flag FROM K ORDER BY rowid").toStdString(), "primera|-1\nsegunda|0\nnueva|-1");
}

// ---------------------------------------------------------------------------
// Transactions

TEST_F(GrabacionSegura, TransaccionesAnidadasYCierreDuranteLaTransaccion) {
  {
    Transaccion afuera(s);
    s.Ejecutar("INSERT INTO T VALUES (10, 'Afuera', 1)", adCmdText, QVariant(), true);
    EXPECT_EQ(s.State(), adStateOpen);  // the close waits for the transaction
    {
      Transaccion adentro(s);
      s.Ejecutar("INSERT INTO T VALUES (11, 'Adentro', 1)", adCmdText);
    }  // rolled back alone
    {
      Transaccion confirmada(s);
      s.Ejecutar("INSERT INTO T VALUES (12, 'Confirmada', 1)", adCmdText);
      confirmada.Confirmar();
    }
    s.Desconectar();
    EXPECT_EQ(s.State(), adStateOpen);
    afuera.Confirmar();
    EXPECT_EQ(s.State(), adStateClosed);
  }
  EXPECT_EQ(Contenido("SELECT Nombre FROM T WHERE Id >= 10 ORDER BY Id").toStdString(), "Afuera\nConfirmada");

  // Left without Confirmar, by an exception: nothing stays.
  try {
    Transaccion t(s);
    s.Ejecutar("INSERT INTO T VALUES (20, 'Perdida', 1)", adCmdText, QVariant(), true);
    throw std::runtime_error("falla a mitad");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(s.State(), adStateClosed);
  EXPECT_EQ(Contenido("SELECT count(*) FROM T WHERE Id = 20").toStdString(), "0");
}

TEST_F(GrabacionSegura, LoteDentroDeUnaTransaccionCuentaSoloSiSeConfirma) {
  Recordset rs = Leer();
  rs.MoveFirst();
  rs.SetValue("Nombre", "Cambiado");
  rs.MoveLast();
  rs.Delete();
  rs.AddNew();
  rs.SetValue("Nombre", "Nueva");
  rs.Update();
  {
    Transaccion t(s);
    rs.UpdateBatch();
    EXPECT_EQ(rs.PendingCount(), 0);
  }  // rolled back: the rows are pending again, the file as it was
  EXPECT_EQ(rs.PendingCount(), 3);
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_EQ(Contenido().toStdString(), "1|Uno|10\n2|Dos|20\n3|Tres|30");
  {
    Transaccion t(s);
    rs.UpdateBatch();
    t.Confirmar();
  }
  EXPECT_EQ(rs.PendingCount(), 0);
  // The deleted row's number is free again for the new one.
  EXPECT_EQ(Contenido().toStdString(), "1|Cambiado|10\n2|Dos|20\n3|Nueva|");
}

// A rolled-back batch gives each row back as it stood before the batch,
// even a row changed again after it, and a new row its empty counter.
TEST_F(GrabacionSegura, DeshacerElLoteDevuelveLasFilasComoEstabanAntes) {
  Recordset rs = Leer();
  rs.MoveFirst();
  rs.SetValue("Nombre", "Cambiado");
  rs.AddNew();
  rs.SetValue("Nombre", "Nueva");
  rs.Update();
  {
    Transaccion t(s);
    rs.UpdateBatch();
    rs.MoveLast();
    EXPECT_EQ(rs.Value("Id").toInt(), 4);
    rs.MoveFirst();
    rs.SetValue("Nombre", "Otra vez");
    rs.SetValue("Importe", 11.0);
    rs.Update();
  }
  EXPECT_EQ(rs.PendingCount(), 2);
  rs.MoveFirst();
  EXPECT_EQ(rs.Value("Nombre").toString(), "Cambiado");
  EXPECT_EQ(rs.Value("Importe").toDouble(), 10.0);
  EXPECT_EQ(rs.OriginalValue("Nombre").toString(), "Uno");
  EXPECT_EQ(rs.OriginalValue("Importe").toDouble(), 10.0);
  rs.MoveLast();
  EXPECT_TRUE(SinValor(rs.Value("Id")));
  rs.UpdateBatch();
  EXPECT_EQ(Contenido().toStdString(), "1|Cambiado|10\n2|Dos|20\n3|Tres|30\n4|Nueva|");
}

// ---------------------------------------------------------------------------
// Hostile inputs: each gives its message and changes nothing.

TEST_F(GrabacionSegura, EntradasHostilesDanSuMensajeYNoCambianNada) {
  prueba::CrearBase(archivo, R"(
CREATE TABLE N (Corto SHORT, Largo LONG, Byte BYTE, Texto TEXT(5));
)");
  struct Caso {
    const char *nombre;
    std::function<void()> hacer;
    const char *mensaje;
  };
  const auto leer = [this](const char *sql) {
    return [this, sql] {
      prueba::CrearBase(archivo, "DELETE FROM N; " + QString::fromLatin1(sql));
      s.ObtenerRecordset("SELECT * FROM N", false, adCmdText);
    };
  };
  const Caso casos[] = {
      {"SHORT 40000", leer("INSERT INTO N (Corto) VALUES (40000)"), "'Corto' de la tabla 'N'"},
      {"SHORT 0.5", leer("INSERT INTO N (Corto) VALUES (0.5)"), "'Corto' de la tabla 'N'"},
      {"LONG 5000000000", leer("INSERT INTO N (Largo) VALUES (5000000000)"), "'Largo' de la tabla 'N'"},
      {"BYTE -1", leer("INSERT INTO N (Byte) VALUES (-1)"), "'Byte' de la tabla 'N'"},
      {"LONG 'abc'", leer("INSERT INTO N (Largo) VALUES ('abc')"), "'abc'"},
      {"varias sentencias",
       [this] { s.Ejecutar("UPDATE T SET Nombre = 'x'; DELETE FROM T", adCmdText); },
       "más de una sentencia"},
      {"varias sentencias al leer",
       [this] { s.ObtenerRecordset("SELECT * FROM T; DELETE FROM T", false, adCmdText); },
       "más de una sentencia"},
      {"faltan valores",
       [this] { s.ObtenerRecordset("T_Por_Nombre", false, adCmdStoredProc, QString("Uno")); },
       "'T_Por_Nombre' espera 2 valores y recibió 1"},
      {"lista de otra clase",
       [this] {
         s.ObtenerRecordset("T_Por_Nombre", false, adCmdStoredProc, QStringList{"Uno", "10"});
       },
       "'T_Por_Nombre'"},
      {"resultado no entero", [this] { s.Ejecutar("Valor_A", adCmdStoredProc, QVariantList{"12.7"}); },
       "'Valor_A' no devolvió un número entero"},
      {"archivo bloqueado",
       [this] {
         OtroPrograma otro(archivo);
         otro.Ejecutar("BEGIN EXCLUSIVE");
         otro.Ejecutar("UPDATE T SET Importe = 0");
         s.ObtenerRecordset("T_Por_Nombre", false, adCmdStoredProc, QVariantList{"Uno", 10});
       },
       "está bloqueada por otro programa"},
      {"sólo lectura",
       [this] {
         s.Desconectar();
         s.cConexion = prueba::CadenaPara(archivo).replace("Mode=Share Deny None", "Mode=Read");
         s.Ejecutar("UPDATE T SET Importe = 0", adCmdText);
       },
       "sólo lectura"},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    s.Desconectar();
    s.cConexion = prueba::CadenaPara(archivo);
    const QString antes = Contenido();
    try {
      caso.hacer();
      ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
      EXPECT_TRUE(e.Description.contains(QString::fromUtf8(caso.mensaje))) << e.Description.toStdString();
    }
    EXPECT_EQ(Contenido(), antes);
  }
  // The engine's own text follows the Spanish message.
  s.Desconectar();
  s.cConexion = prueba::CadenaPara(archivo).replace("Mode=Share Deny None", "Mode=Read");
  try {
    s.Ejecutar("DELETE FROM T", adCmdText);
    FAIL();
  } catch (const DbError &e) {
    EXPECT_TRUE(e.Description.contains("(Motor de base de datos: attempt to write a readonly database)"))
        << e.Description.toStdString();
  }
}

// ---------------------------------------------------------------------------
// Spanish order and flags, in memory and in SQL alike.

TEST_F(GrabacionSegura, OrdenCastellanoEnMemoriaYEnSql) {
  s.Ejecutar("DELETE FROM T", adCmdText);
  const QStringList nombres{"Nuñez", "Ñandú", "Alvarez", "Ávila", "Oso", "José", "Álvarez", "Jose", "ávila"};
  int id = 1;
  for (const QString &n : nombres)
    s.Ejecutar("INSERT INTO T (Id, Nombre) VALUES (?, ?)", adCmdText,
               QVariantList{QString::number(id++), n});

  const std::string esperado = "Alvarez Álvarez Ávila ávila Jose José Nuñez Ñandú Oso";
  auto nombresDe = [](Recordset rs) {
    QStringList r;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) r << rs.Value("Nombre").toString();
    return r.join(' ').toStdString();
  };
  EXPECT_EQ(nombresDe(s.ObtenerRecordset("SELECT * FROM T ORDER BY Nombre, Id", false, adCmdText)),
            esperado);
  Recordset rs = s.ObtenerRecordset("SELECT * FROM T", false, adCmdText);
  rs.SetSort("Nombre");
  // "ávila" and "Ávila" are equal under the rule: the sort keeps their reading order.
  EXPECT_EQ(nombresDe(rs), esperado);

  // Equality ignores case, accented capitals included; accents stay distinct.
  EXPECT_EQ(s.ObtenerRecordset("SELECT * FROM T WHERE Nombre = 'ÁVILA'", false, adCmdText).RecordCount(), 2);
  EXPECT_EQ(s.ObtenerRecordset("SELECT * FROM T WHERE Nombre = 'jose'", false, adCmdText).RecordCount(), 1);
  rs.SetFilter("Nombre = 'ÁVILA'");
  EXPECT_EQ(rs.RecordCount(), 2);
  rs.SetFilter("Nombre = 'jose'");
  EXPECT_EQ(rs.RecordCount(), 1);
  rs.ClearFilter();
  rs.MoveFirst();
  EXPECT_TRUE(rs.Find("Nombre = 'ñandú'"));
  EXPECT_EQ(rs.Value("Id").toInt(), 2);
}

TEST_F(GrabacionSegura, VerdaderoSeGuardaComoMenosUno) {
  Recordset rs = Leer("SELECT Flag, Nombre FROM K");
  rs.MoveLast();
  rs.SetValue("Flag", true);
  rs.UpdateBatch();
  EXPECT_EQ(Contenido("SELECT Flag FROM K WHERE Nombre = 'otra'").toStdString(), "-1");
  // A flag given to a command is stored the same way.
  for (bool valor : {false, true}) {
    Comando c;
    c.ActiveConnection = &s.Conexion();
    c.CommandText = valor ? "UPDATE K SET Flag = ? WHERE Nombre = 'otra'"
                          : "UPDATE K SET Flag = ? WHERE Nombre = 'igual'";
    c.AppendParameter({"p", adBoolean, adParamInput, 0, valor});
    c.Execute();
  }
  EXPECT_EQ(Contenido("SELECT Flag FROM K WHERE Nombre = 'otra'").toStdString(), "-1");
  for (const char *filtro : {"Flag = -1", "Flag = True"}) {
    Recordset r = s.ObtenerRecordset("SELECT Flag, Nombre FROM K", false, adCmdText);
    r.SetFilter(QString::fromLatin1(filtro));
    ASSERT_EQ(r.RecordCount(), 1) << filtro;
    EXPECT_EQ(r.Value("Nombre").toString(), "otra");
  }
}

}  // namespace

namespace {

TEST_F(GrabacionSegura, CompactarReemplazaElArchivoPorSuCopiaCompacta) {
  QString relleno = "BEGIN;";
  for (int i = 100; i < 2100; ++i)
    relleno += QString("INSERT INTO T VALUES (%1, '%2', 0);").arg(i).arg(QString(200, 'x'));
  prueba::CrearBase(archivo, relleno + "COMMIT;");
  prueba::CrearBase(archivo, "DELETE FROM T WHERE Id >= 100");
  const QString antes = Contenido();
  const qint64 tamanio = QFileInfo(archivo).size();
  const QString intermedio = dir.archivo("compacta.tmp");
  prueba::CrearBase(intermedio, "CREATE TABLE Vieja (x)");  // an old one is replaced

  Compactar(archivo, intermedio);
  EXPECT_LT(QFileInfo(archivo).size(), tamanio / 4);
  EXPECT_EQ(Contenido(), antes);
  EXPECT_FALSE(QFileInfo::exists(intermedio)) << "the work file became the database";
  const auto permisos = QFileInfo(archivo).permissions();
  EXPECT_TRUE(permisos.testFlags(QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_FALSE(permisos & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
  EXPECT_FALSE(QFileInfo::exists(archivo + ".compactando"));
  // The new file is a whole database, with the collation its columns declare.
  EXPECT_EQ(Contenido("SELECT Nombre FROM T WHERE Nombre = 'UNO'").toStdString(), "Uno");

  // A failure leaves the file as it was.
  const QByteArray huella = Huella();
  try {
    Compactar(archivo, dir.archivo("no/existe/compacta.tmp"));
    FAIL() << "no error";
  } catch (const DbError &e) {
    EXPECT_NE(e.Number, 0);
    EXPECT_TRUE(e.Description.startsWith("No se pudo compactar")) << e.Description.toStdString();
  }
  EXPECT_EQ(Huella(), huella);
}

}  // namespace

namespace {

// Finds by a code, bookmarks and a sorted clone keep up with the edits made
// after they were first used.
TEST_F(GrabacionSegura, BusquedasMarcadoresYClonesSiguenLosCambios) {
  prueba::CrearBase(archivo, R"(
CREATE TABLE C (CUIL TEXT(13) COLLATE NOCASE PRIMARY KEY, Nombre TEXT(30) COLLATE ES);
INSERT INTO C VALUES ('20-3', 'Tres'), ('20-1', 'Uno'), ('20-2', 'Dos');
)");
  Recordset rs = Leer("SELECT * FROM C");
  Recordset clon = rs.Clone();
  clon.SetSort("CUIL");
  auto orden = [](Recordset r) {
    QStringList l;
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) l << r.Value("CUIL").toString();
    return l.join(' ').toStdString();
  };
  rs.MoveFirst();
  ASSERT_TRUE(rs.Find(Condicion{"CUIL", "=", QString("20-2")}));
  EXPECT_EQ(rs.Value("Nombre").toString(), "Dos");
  const qint64 marcaDos = rs.Bookmark();
  rs.SetValue("CUIL", "20-9");
  rs.Update();
  rs.MoveFirst();
  EXPECT_FALSE(rs.Find(Condicion{"CUIL", "=", QString("20-2")}));
  EXPECT_TRUE(rs.Eof());
  rs.MoveFirst();
  ASSERT_TRUE(rs.Find(Condicion{"CUIL", "=", QString("20-9")}));
  // From a row past the only match: none.
  rs.MoveNext();
  EXPECT_FALSE(rs.Find(Condicion{"CUIL", "=", QString("20-9")}));

  rs.AddNew();
  rs.SetValue("CUIL", "20-0");
  rs.SetValue("Nombre", "Cero");
  rs.Update();
  // The clone saw the new row, in its place; an edited row stays where the
  // sort put it until the sort is set again.
  EXPECT_EQ(orden(clon), "20-0 20-1 20-9 20-3");
  rs.MoveFirst();
  ASSERT_TRUE(rs.Find(Condicion{"CUIL", "=", QString("20-0")}));

  rs.MoveFirst();
  rs.Delete();  // "20-3"
  rs.SetBookmark(marcaDos);
  EXPECT_EQ(rs.Value("Nombre").toString(), "Dos");
  clon.SetSort("CUIL");
  EXPECT_EQ(orden(clon), "20-0 20-1 20-9");
  rs.UpdateBatch();
  EXPECT_EQ(Contenido("SELECT CUIL FROM C ORDER BY CUIL").toStdString(), "20-0\n20-1\n20-9");
}

// A find by a code ignores letter case, accented letters too, in the index
// made while reading and after an edit.
TEST_F(GrabacionSegura, BusquedaPorCodigoSinDistinguirMayusculas) {
  prueba::CrearBase(archivo, R"(
CREATE TABLE C (CUIL TEXT(13) COLLATE NOCASE PRIMARY KEY, Nombre TEXT(30) COLLATE ES);
INSERT INTO C VALUES ('ab-1', 'Uno'), ('ÑA-2', 'Dos'), ('20-3', 'Tres');
)");
  Recordset rs = Leer("SELECT * FROM C");
  const auto hallado = [&rs](const QString &cuil) -> std::string {
    rs.MoveFirst();
    return rs.Find(Condicion{"CUIL", "=", cuil}) ? rs.Value("Nombre").toString().toStdString() : "";
  };
  EXPECT_EQ(hallado("AB-1"), "Uno");
  EXPECT_EQ(hallado(QString::fromUtf8("ña-2")), "Dos");
  EXPECT_EQ(hallado("20-3"), "Tres");
  rs.MoveLast();
  rs.SetValue("CUIL", "Cd-4");
  rs.Update();
  EXPECT_EQ(hallado("cD-4"), "Tres");
  EXPECT_EQ(hallado("20-3"), "");
}

}  // namespace
