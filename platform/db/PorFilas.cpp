/*
 * Moves rows one at a time between SQLite and a recordset that holds a single row. LecturaPorFilas
 * prepares and binds a query once and describes its columns as the recordset's fields. On each
 * Siguiente it steps the statement and overwrites that one row's cells in place. AltaPorFilas
 * opens an empty result of the table to get its fields and adds one new row for the caller to
 * fill. On each Agregar it inserts only the fields that were set, reusing one prepared statement
 * for each set of fields, and then empties the row.
 */
#include "PorFilas.h"

#include "ComandoInterno.h"
#include "RecordsetInterno.h"

#include <QStringList>
#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------------------
// LecturaPorFilas

LecturaPorFilas::LecturaPorFilas(Conexion &cx, const QString &sql, const QVariantList &valores)
    : cx_(cx), columnas_(std::make_unique<LecturaColumnas>()) {
  Preparada p;
  PrepararUna(cx, sql, &p);
  for (int i = 0; i < valores.size(); ++i) EnlazarValor(cx, p.st, i + 1, valores[i]);
  RecordsetDatos &d = fila_.datos_();
  DescribirColumnas(cx, p.st, 0, d, *columnas_, nullptr);
  // This is the one row whose cells every Siguiente overwrites; it is marked unmodified so that it
  // reads as a row read from the database.
  celdas_ = d.NuevaFila();
  celdas_->estado = adRecUnmodified;
  fila_.Open();
  // st_ starts null, so this swap gives it the statement only after binding and describing have
  // returned, and p is left holding null.
  std::swap(st_, p.st);
}

void LecturaPorFilas::Reiniciar(const QVariantList &valores) {
  // A reset rewinds the statement but does not clear its bindings, so a parameter not listed in
  // valores keeps its earlier value.
  sqlite3_reset(st_);
  for (int i = 0; i < valores.size(); ++i) EnlazarValor(cx_, st_, i + 1, valores[i]);
  fin_ = false;
}

LecturaPorFilas::~LecturaPorFilas() { sqlite3_finalize(st_); }

bool LecturaPorFilas::Siguiente() {
  if (fin_) return false;  // stepped again, the engine would start over
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_DONE) {
    fin_ = true;
    return false;
  }
  if (rc != SQLITE_ROW) cx_.Fallar(rc);
  // Values land in the same cells each time, so the previous row's values are gone once this
  // returns.
  LeerCeldas(st_, *columnas_, fila_.datos_(), celdas_->v);
  return true;
}

// ---------------------------------------------------------------------------
// AltaPorFilas

AltaPorFilas::AltaPorFilas(Conexion &cx, const QString &tabla) : cx_(cx), tabla_(tabla) {
  Comando c;
  c.ActiveConnection = &cx;
  // The condition matches no row but still gives the recordset the table's columns as fields.
  c.CommandText = "SELECT * FROM " + Id(tabla) + " WHERE 0 = 1";
  fila_ = c.Open();
  fila_.AddNew();
  // AddNew appended the new row last; celdas_ points at it so Agregar can read and empty its cells
  // directly.
  celdas_ = fila_.datos_().filas.back().get();
}

AltaPorFilas::~AltaPorFilas() {
  for (sqlite3_stmt *st : std::as_const(sentencias_)) sqlite3_finalize(st);
}

sqlite3_stmt *AltaPorFilas::Sentencia(const QByteArray &forma, const QList<int> &dados) {
  // This is a reference into the cache, so a new shape inserts a null entry that the prepare below
  // fills in.
  sqlite3_stmt *&st = sentencias_[forma];
  if (st) {
    sqlite3_reset(st);
    return st;
  }
  const RecordsetDatos &d = fila_.datos_();
  QString sql;
  if (dados.isEmpty()) {
    sql = "INSERT INTO " + Id(tabla_) + " DEFAULT VALUES";
  } else {
    QStringList cols, marcas;
    for (int n = 0; n < dados.size(); ++n) {
      const CampoDef &c = d.campos[dados[n]];
      cols << Id(c.ColumnaBase.isEmpty() ? c.Name : c.ColumnaBase);
      // The placeholders are numbered in the order of dados, matching the k + 1 that Agregar binds
      // with.
      marcas << "?" + QString::number(n + 1);
    }
    sql = "INSERT INTO " + Id(tabla_) + " (" + cols.join(", ") + ") VALUES (" + marcas.join(", ") + ")";
  }
  const QByteArray u = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(cx_.handle(), u.constData(), int(u.size()), &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    // On failure the null entry is removed, so the cache holds only prepared statements.
    sentencias_.remove(forma);
    cx_.Fallar(rc);
  }
  return st;
}

void AltaPorFilas::Agregar() {
  const int n = celdas_->n;
  Celda *v = celdas_->v;
  // The row's shape: which fields it gives, one bit each.
  dados_.clear();
  // There is one bit per field. For n = 10 this gives 2 bytes, with fields 0–7 in the first byte
  // and 8–9 in the second.
  forma_.fill('\0', n / 8 + 1);
  for (int i = 0; i < n; ++i) {
    if (v[i].tipo() == Celda::Vacia) continue;  // never set: the column's default applies
    dados_.append(i);
    forma_[i / 8] = char(forma_[i / 8] | (1 << (i % 8)));
  }
  sqlite3_stmt *st = Sentencia(forma_, dados_);
  for (int k = 0; k < dados_.size(); ++k) EnlazarCelda(cx_, st, k + 1, v[dados_[k]]);
  const int rc = sqlite3_step(st);
  // The statement is reset right after the step, so it is idle for its next use even when the step
  // failed.
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) cx_.Fallar(rc);
  // Each field goes back to never set, so the next row's shape is only what the caller sets.
  for (int i = 0; i < n; ++i) v[i] = Celda();
}

}  // namespace db
