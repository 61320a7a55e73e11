/*
 * Builds the tests' file fixtures: a temporary folder filled with copies of the built program's
 * files, SQLite databases made from SQL text, SQL that swaps a table for a view that never ends,
 * and a database copied beside its journal while a write is still open. Each helper opens and
 * closes its own SQLite connection and reports failure by throwing std::runtime_error.
 */
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>

namespace prueba {

// The folder comes only from the environment; nothing here checks that the variable is set.
QString CarpetaProgramaConstruida() { return qEnvironmentVariable("DDJJ_PROGRAM_DIR"); }

CarpetaTemporal::CarpetaTemporal() {
  // QTemporaryDir makes the folder when constructed and is invalid when that failed; throwing
  // stops a test before it writes anywhere else.
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

// The default list goes through the other constructor.
CarpetaPrograma::CarpetaPrograma()
    : CarpetaPrograma({"DBTarvine.mdb", "DBExport.MDB", "ACT001.MDB", "tahelp.chm"}) {}

CarpetaPrograma::CarpetaPrograma(const QStringList &archivos) {
  const QDir origen(CarpetaProgramaConstruida());
  for (const QString &a : archivos) {
    const QString desde = origen.filePath(a);
    // A file the build did not produce is skipped, so the folder holds only what exists.
    if (!QFileInfo::exists(desde)) continue;
    const QString hasta = archivo(a);
    QFile::copy(desde, hasta);
    // The copy keeps the source's permissions, so owner read and write are set to let tests change
    // a file that shipped read-only.
    QFile(hasta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

QString SinGuardaNomina() {
  return "DROP TRIGGER Empleados_Declaracion; DROP TRIGGER Empleados_DeclaracionClave;";
}

void CrearBase(const QString &ruta, const QString &sql) {
  sqlite3 *db = nullptr;
  // With SQLITE_OPEN_CREATE a missing file is made; a failed open can still hand back a handle,
  // which is closed before throwing.
  if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot create " + ruta.toStdString());
  }
  char *err = nullptr;
  // sqlite3_exec runs the statements in order and stops at the first error, and statements before
  // it stay applied; `err` may be null, hence "?".
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    sqlite3_close(db);
    throw std::runtime_error("fixture SQL failed: " + m);
  }
  sqlite3_close(db);
}

// The path goes into the Data Source part of the string, with nothing else in it depending on the
// file.
QString CadenaPara(const QString &ruta) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;User ID=Admin;Data Source=" +
         ruta + ";Mode=Share Deny None;Jet OLEDB:Database Password=";
}

// For a table T with columns a and b the result is "DROP TABLE T; CREATE VIEW T AS ... SELECT i AS
// "a", i AS "b" FROM r;", so every column of row k holds k and a read of the view never reaches an
// end.
QString VistaSinFin(const QString &archivo, const QString &tabla) {
  QStringList cols;
  sqlite3 *db = nullptr;
  sqlite3_stmt *st = nullptr;
  sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      cols << "i AS \"" + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) + "\"";
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  // No columns means the table was not found or the file could not be read.
  if (cols.isEmpty()) throw std::runtime_error("no table " + tabla.toStdString() + " in " + archivo.toStdString());
  return QString("DROP TABLE %1; CREATE VIEW %1 AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL "
                 "SELECT i + 1 FROM r) SELECT %2 FROM r;")
      .arg(tabla, cols.join(", "));
}

void CopiaAMitadDeGrabacion(const QString &base, const QString &destino, bool wal) {
  // All writing happens on a copy beside `base`, so `base` is not touched; the leftover is removed
  // first because QFile::copy does not overwrite.
  const QString trabajo = base + ".escritor";
  QFile::remove(trabajo);
  if (!QFile::copy(base, trabajo)) throw std::runtime_error("cannot copy " + base.toStdString());
  sqlite3 *db = nullptr;
  sqlite3_open(QFile::encodeName(trabajo).constData(), &db);
  // In WAL mode the autocheckpoint is off so the committed insert stays in the "-wal" file;
  // otherwise a two-page cache and about a megabyte of rows inside a transaction that is never
  // committed force changed pages into the file while the journal holds the old ones.
  const char *sql = wal ? "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                          "CREATE TABLE Relleno (x); INSERT INTO Relleno VALUES (1)"
                        : "PRAGMA cache_size = 2; BEGIN; CREATE TABLE Relleno (x); "
                          "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 2000) "
                          "INSERT INTO Relleno SELECT printf('%.*c', 500, 'x') FROM r";
  const QString diario = trabajo + (wal ? "-wal" : "-journal");
  // Both files are copied while the connection is still open, because closing it would end the
  // write and change what the pair shows; an empty journal means the state wanted was not reached.
  const bool hecho = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK &&
                     QFileInfo(diario).size() > 0 && QFile::copy(trabajo, destino) &&
                     QFile::copy(diario, destino + (wal ? "-wal" : "-journal"));
  sqlite3_close(db);
  // The work file and its side files are removed whatever the outcome.
  for (const char *s : {"", "-journal", "-wal", "-shm"}) QFile::remove(trabajo + s);
  if (!hecho) throw std::runtime_error("cannot make a half-written copy of " + base.toStdString());
}

}  // namespace prueba
