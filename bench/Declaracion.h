// The declaration row (DeclaracionesJuradas) that a benchmark's roster rows
// belong to, written with the engine's own calls before the rows: the
// database holds no roster row of a declaration it does not have, as the
// roster's save checks.
#pragma once

#include <cstdio>
#include <sqlite3.h>

namespace bench {

// Adds the declaration (cuit, periodo, secuencia) with only its key when it
// is not there; false, with the engine's message on stderr, when it cannot.
inline bool Declaracion(sqlite3 *db, const char *cuit, const char *periodo, int secuencia) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (?, ?, ?)",
                         -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "declaración %s %s-%d: %s\n", cuit, periodo, secuencia, sqlite3_errmsg(db));
    return false;
  }
  sqlite3_bind_text(st, 1, cuit, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, periodo, -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 3, secuencia);
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  if (!ok) std::fprintf(stderr, "declaración %s %s-%d: %s\n", cuit, periodo, secuencia, sqlite3_errmsg(db));
  sqlite3_finalize(st);
  return ok;
}

// One roster row written by `st` (then reset); false, with the engine's
// message on stderr, when the database refuses it.
inline bool Fila(sqlite3 *db, sqlite3_stmt *st) {
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  if (!ok) std::fprintf(stderr, "fila de la nómina: %s\n", sqlite3_errmsg(db));
  sqlite3_reset(st);
  return ok;
}

}  // namespace bench
