// How the file services (the safe write, the safe copy, the replacement of a
// file) fail: a db::DbError, the one failure shape of the program, whose
// Description is the whole Spanish message naming the file and the cause,
// e.g.
//   No se pudo escribir el archivo "<file>": <cause>.
// and whose Number is the data engine's code that fits the system's cause,
// as the data layer's own failures of a file carry it: SQLITE_FULL for a
// full disk or a size limit, SQLITE_PERM for a permission refused,
// SQLITE_READONLY for a read-only disk, SQLITE_NOMEM for want of memory,
// SQLITE_CANTOPEN for a missing folder or name or no descriptor to be had,
// SQLITE_IOERR for anything else. Beside it, for a caller that words the
// failure its own way, the cause alone and the system's error number.
#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace archivos {

class FallaArchivo : public db::DbError {
 public:
  // `mensaje`: the whole message; `causa`: the cause alone, in Spanish,
  // without a final period; `error`: the system's error number, 0 when the
  // cause is no system call's.
  FallaArchivo(const QString &mensaje, const QString &causa, int error);

  QString Causa;
  int Error;
};

}  // namespace archivos
