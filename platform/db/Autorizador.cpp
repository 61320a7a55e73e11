/*
 * Confines a saved query to reading or changing the data of the program's own database. The
 * constructor rejects a statement by its first word, then installs an authorizer that the engine
 * asks about each action. That authorizer stays in place until the object ends. ExigirPermitida
 * turns the first action it denied into a DbError with SQLITE_AUTH.
 */
#include "Autorizador.h"

#include "Ado.h"

#include <QSet>
#include <sqlite3.h>

namespace db {

namespace {

// The first word of a statement, comments and blanks aside, upper-cased.
QString PrimeraPalabra(const QString &sql) {
  qsizetype i = 0;
  const qsizetype n = sql.size();
  for (;;) {
    while (i < n && sql[i].isSpace()) ++i;
    if (sql.mid(i, 2) == "--") {
      while (i < n && sql[i] != '\n') ++i;
    } else if (sql.mid(i, 2) == "/*") {
      const qsizetype fin = sql.indexOf("*/", i + 2);
      // An unclosed block comment runs to the end, so the word is empty.
      i = fin < 0 ? n : fin + 2;
    } else {
      break;
    }
  }
  // The word stops at the first character that is not a letter or underscore, so "SELECT*" gives
  // "SELECT".
  qsizetype j = i;
  while (j < n && (sql[j].isLetter() || sql[j] == '_')) ++j;
  return sql.mid(i, j - i).toUpper();
}

QString NombreAccion(int accion) {
  switch (accion) {
    case SQLITE_ATTACH: return "ATTACH";
    case SQLITE_DETACH: return "DETACH";
    case SQLITE_PRAGMA: return "PRAGMA";
    case SQLITE_TRANSACTION: case SQLITE_SAVEPOINT: return "una transacción";
    case SQLITE_INSERT: case SQLITE_UPDATE: case SQLITE_DELETE:
      return "escribir en otra base de datos";
    default: return "cambiar la estructura de la base de datos";
  }
}

[[noreturn]] void Negar(const QString &nombre, const QString &que) {
  throw DbError("La consulta guardada '" + nombre +
                    "' no se ejecutó: una consulta guardada sólo puede leer o modificar los datos "
                    "de la base del programa (intentó " + que + ").",
                SQLITE_AUTH);
}

}  // namespace

ConsultaConfinada::ConsultaConfinada(sqlite3 *db, const QString &nombre, const QString &sql)
    : db_(db), nombre_(nombre) {
  static const QSet<QString> permitidas = {"SELECT", "INSERT", "UPDATE", "DELETE",
                                           "REPLACE", "WITH", "VALUES"};
  const QString palabra = PrimeraPalabra(sql);
  // With no word (empty, only comments, or starting with a symbol), the first 20 characters are
  // named instead.
  if (!permitidas.contains(palabra)) Negar(nombre, palabra.isEmpty() ? sql.left(20) : palabra);
  sqlite3_set_authorizer(db_, &ConsultaConfinada::Autorizar, this);
}

ConsultaConfinada::~ConsultaConfinada() { sqlite3_set_authorizer(db_, nullptr, nullptr); }

int ConsultaConfinada::Autorizar(void *yo, int accion, const char *, const char *, const char *base,
                                 const char *) {
  auto *c = static_cast<ConsultaConfinada *>(yo);
  switch (accion) {
    case SQLITE_SELECT: case SQLITE_READ: case SQLITE_FUNCTION: case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_INSERT: case SQLITE_UPDATE: case SQLITE_DELETE:
      // Writes pass only into the schema named "main". Any other attached schema is denied.
      if (base && qstrcmp(base, "main") == 0) return SQLITE_OK;
      break;
    default:
      break;
  }
  // Only the first denial is kept, and later calls do not overwrite it.
  if (c->negado_.isEmpty()) c->negado_ = NombreAccion(accion);
  return SQLITE_DENY;
}

// Throws when the authorizer denied any action since the object was made.
void ConsultaConfinada::ExigirPermitida() const {
  if (!negado_.isEmpty()) Negar(nombre_, negado_);
}

}  // namespace db
