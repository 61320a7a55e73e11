// Inside the command and the reader (not part of the layer's interface).
#pragma once

#include "Conexion.h"

struct sqlite3_stmt;

namespace db {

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

}  // namespace db
