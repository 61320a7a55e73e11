#include "platform/archivos/FallaArchivo.h"

#include <cerrno>
#include <sqlite3.h>

namespace archivos {

namespace {

// The engine's code for a file step that failed with the system's `error`.
int CodigoDeError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SQLITE_FULL;
    case EACCES:
    case EPERM: return SQLITE_PERM;
    case EROFS: return SQLITE_READONLY;
    case ENOMEM: return SQLITE_NOMEM;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EMFILE:
    case ENFILE: return SQLITE_CANTOPEN;
    default: return SQLITE_IOERR;
  }
}

}  // namespace

FallaArchivo::FallaArchivo(const QString &mensaje, const QString &causa, int error)
    : db::DbError(mensaje, CodigoDeError(error)), Causa(causa), Error(error) {}

}  // namespace archivos
