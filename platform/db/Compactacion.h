// Compacting a database file without ever leaving it half-written, and the
// consistent copy of a database that another program may be writing.
#pragma once

#include <QString>

namespace db {

// Writes a consistent copy of the database `archivo` into the new file
// `copia` (mode 0600), checks it (quick_check) when `controlar` is true
// and puts it on disk. The
// copy is taken through the engine (its online backup): it holds one
// snapshot of the file, never a write of another program half done; while
// another program holds the file's exclusive lock the copy waits for it the
// usual time and then fails as locked (SQLITE_BUSY). On any failure `copia` is removed and
// DbError is thrown with the engine's code and a Spanish message.
void CopiaConsistente(const QString &archivo, const QString &copia, bool controlar = true);

// The engine's quick check of the file, read-only (nothing is written):
// "ok", or what it found wrong (a file that is no database or is damaged
// says so here). When the check cannot run for a reason that is not the
// file's (no descriptor or memory to be had, a failing disk) nothing is
// known of the file: DbError is thrown with the engine's code and
//   No se pudo leer el archivo "<archivo>": <cause>.
QString ControlRapidoDelArchivo(const QString &archivo);
// Whether the file passes that check (false also when it cannot run).
bool PasaControlRapido(const QString &archivo);

// Compacts `archivo`: removes an old `trabajo`, writes the compact copy
// straight into `trabajo` (which must be on the same disk as the database),
// checks it, puts it on disk, renames it over the database and flushes the
// folder. When `archivo` is a symbolic link its target is replaced, the link
// stays. While it works no other connection can write to `archivo`. On any
// failure it throws DbError with the engine's code and a Spanish message,
// `trabajo` is removed and `archivo` is as it was.
void Compactar(const QString &archivo, const QString &trabajo);

}  // namespace db
