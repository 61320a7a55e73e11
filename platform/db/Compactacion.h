// Compacting a database file without ever leaving it half-written.
#pragma once

#include <QString>

namespace db {

// Compacts `archivo`: removes an old `intermedio`, writes a compact copy of
// the database into `intermedio` (VACUUM INTO), checks that copy's integrity,
// copies it to a temporary file beside `archivo`, flushes it to the disk,
// renames it over `archivo` and flushes the folder. `intermedio` is left on
// disk. While it works no other connection can write to `archivo`. On any
// failure it throws DbError with the engine's code and a Spanish message,
// and `archivo` is as it was.
void Compactar(const QString &archivo, const QString &intermedio);

}  // namespace db
