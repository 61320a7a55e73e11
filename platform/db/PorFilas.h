// Work over more rows than memory should hold, one row at a time, with one
// prepared statement each way: a query read row by row, and rows added to
// one table row by row. The row is a recordset of one row, so the rules
// that read and set fields of a recordset (the roster's recomputation)
// work on it unchanged; its values are read and written exactly as a
// recordset reads them and as UpdateBatch writes a new row.
//
// Neither opens a transaction: a caller that adds many rows does it inside
// one (core/Transaccion.h), and lets both objects go before it commits.
#pragma once

#include "Recordset.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>

struct sqlite3_stmt;

namespace db {

class Conexion;
struct Fila;
struct LecturaColumnas;

class LecturaPorFilas {
 public:
  // Prepares the one statement `sql` on `cx` with `valores` bound by
  // position. The fields are the statement's columns, typed as Comando::Open
  // types them (a column without a declared type is read by its value).
  LecturaPorFilas(Conexion &cx, const QString &sql, const QVariantList &valores = {});
  ~LecturaPorFilas();
  LecturaPorFilas(const LecturaPorFilas &) = delete;
  LecturaPorFilas &operator=(const LecturaPorFilas &) = delete;

  // Reads the next row into Fila(); false after the last. A value that does
  // not fit its column's type throws DbError naming the column, as a
  // recordset's read does.
  bool Siguiente();
  // The current row, the recordset's only one.
  const Recordset &Fila() const { return fila_; }
  // Runs the statement again from its first row with `valores` bound.
  void Reiniciar(const QVariantList &valores);

 private:
  Conexion &cx_;
  sqlite3_stmt *st_ = nullptr;
  Recordset fila_;
  db::Fila *celdas_ = nullptr;
  std::unique_ptr<LecturaColumnas> columnas_;
  bool fin_ = false;
};

class AltaPorFilas {
 public:
  // Rows of table `tabla` of `cx`: Fila() has its columns as fields.
  AltaPorFilas(Conexion &cx, const QString &tabla);
  ~AltaPorFilas();
  AltaPorFilas(const AltaPorFilas &) = delete;
  AltaPorFilas &operator=(const AltaPorFilas &) = delete;

  // The new row to fill; every field starts as never set.
  Recordset &Fila() { return fila_; }
  // Adds the row as UpdateBatch adds a new one (a field never set takes its
  // column's default), then empties it for the next. A failure throws
  // DbError with the engine's message and leaves the row as it was.
  void Agregar();

 private:
  sqlite3_stmt *Sentencia(const QByteArray &forma, const QList<int> &dados);

  Conexion &cx_;
  QString tabla_;
  Recordset fila_;
  db::Fila *celdas_ = nullptr;
  QHash<QByteArray, sqlite3_stmt *> sentencias_;  // one for each set of given fields
  QList<int> dados_;
  QByteArray forma_;
};

}  // namespace db
