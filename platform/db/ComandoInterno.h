// Inside the command and the reader (not part of the layer's interface).
#pragma once

#include "Conexion.h"

#include <QList>
#include <QVector>

struct sqlite3_stmt;

namespace db {

class Celda;
struct RecordsetDatos;

// A prepared statement, let go with its scope.
struct Preparada {
  sqlite3_stmt *st = nullptr;
  Preparada() = default;
  Preparada(const Preparada &) = delete;
  Preparada &operator=(const Preparada &) = delete;
  ~Preparada();
};

// Prepares the one statement of a command text. A text with a second
// statement after the first is refused before anything runs. The text of a
// stored query (`consulta` names it) is confined to what one may do.
void PrepararUna(const Conexion &cx, const QString &sql, Preparada *p, const QString &consulta = {});

// Binds a command's parameters to a statement: declared ones by name (and
// each must have a value), the others by position.
void EnlazarParametros(const Conexion &cx, sqlite3_stmt *st, const QList<Parametro> &parametros,
                       const QList<ParametroDeclarado> &declarados, const QString &origen);

// How each column of a statement is read into a cell, fixed by the type
// the column declares (a column without one is read by its value).
struct LecturaColumnas {
  enum Lector { Texto_, Entero, Corto, Byte_, Largo, Real, Moneda, Sencillo, Logico, Fecha, Libre };
  int base = 0;  // the statement's column of the first field
  QVector<Lector> lectores;
  QVector<bool> tipoPorValor;
};

// The fields of a recordset from the statement's columns, from `base` on;
// `indexar` gets the key fields whose texts compare ordinally.
void DescribirColumnas(Conexion &cx, sqlite3_stmt *st, int base, RecordsetDatos &d, LecturaColumnas &l,
                       QList<int> *indexar);
// Reads the statement's current row into the cells of one row: a value
// that does not fit its column's type throws DbError naming the column.
void LeerCeldas(sqlite3_stmt *st, const LecturaColumnas &l, const RecordsetDatos &d, Celda *v);

}  // namespace db
