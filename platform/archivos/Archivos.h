// File steps that must not leave a half-written file behind, and the opening
// of outside files, which must be regular files.
#pragma once

#include "platform/archivos/FallaArchivo.h"

#include <QString>

namespace archivos {

// The regular file (EsArchivoComun) named `nombre` in `carpeta` under any
// letter case, or an empty text when there is none.
QString ExistenteSinMayusculas(const QString &carpeta, const QString &nombre);

// Whether `ruta` names a regular file once its links are followed: a folder,
// a device (a link to /dev/zero), a named pipe, a socket or a missing file
// give false. The file is looked at, not opened, so a named pipe never
// blocks the question.
bool EsArchivoComun(const QString &ruta);

// Why `ruta` cannot be read as a file when something other than a regular
// file is there, its links followed: "no es un archivo común sino una
// carpeta" (or "un dispositivo", "una tubería", "un socket"); empty when it
// is a regular file or nothing is there. Looked at, never opened.
QString MotivoNoComun(const QString &ruta);

// Opens the regular file `ruta` for reading: the descriptor (the caller
// closes it), or -1 when it is not a regular file or cannot be opened. The
// file is looked at first and opened without waiting, then looked at again
// through the descriptor, so a named pipe or device put in its place in
// between is refused instead of blocking or being read.
int AbrirArchivoComun(const QString &ruta);

// Forces the file's (or folder's) contents to disk; false when it cannot.
bool SincronizarArchivo(const QString &ruta);

// Copies the regular file `origen` to `destino` through the safe write
// (EscrituraSegura.h): `destino` is either the old file or the whole copy,
// never a part of it. A failure throws FallaArchivo (a db::DbError,
// FallaArchivo.h) whose message names the file and the cause: the safe
// write's for `destino`, or
//   No se pudo leer el archivo "<origen>": <cause>.
void CopiarSeguro(const QString &origen, const QString &destino);

// Gives the file `origen` the second name `enlace` (a hard link: one file,
// two names); false when it cannot (another disk, a file system without
// links, a name already taken).
bool Enlazar(const QString &origen, const QString &enlace);

// Whether this process holds the file `ruta` open (any name of it); true
// when that cannot be told.
bool AbiertoEnEsteProceso(const QString &ruta);

// Whether `a` and `b` are names of one file; true when either cannot be
// looked at.
bool MismoArchivo(const QString &a, const QString &b);

// Holds the regular file that `ruta` names when it is made (none when there
// is no such file) and closes it on a thread of its own when it ends. A
// caller that is about to replace or remove that name makes one first: the
// system frees a file's blocks when its last name and descriptor go, which
// for a large file takes a while (longer on a disk told of every freed
// block), and so that happens after the caller went on. The file is only
// read from, never written. Nothing is held when it cannot be opened or
// when this process has it open already (a database the engine holds: the
// engine's descriptor keeps it, and closing another one would drop the
// engine's locks).
class LiberacionDiferida {
 public:
  explicit LiberacionDiferida(const QString &ruta);
  ~LiberacionDiferida();
  LiberacionDiferida(const LiberacionDiferida &) = delete;
  LiberacionDiferida &operator=(const LiberacionDiferida &) = delete;

 private:
  int fd_ = -1;
};

}  // namespace archivos
