// The one place where a finished file takes the name of another: the safe
// write's new file, the compacted database, the restored database and the
// safety copy all take their name through Reemplazar.
//
// The new file is whole and on disk before (the caller's work) and lies on
// the target's file system. One rename gives it the target's name: a
// process stopped at any point leaves under that name the old file or the
// new one, each whole, never a mix. The folder is then forced to disk, so
// that the new name outlives a power cut. The file that had the name is
// held open during the rename and closed on a thread of its own
// (LiberacionDiferida), so that the system frees its blocks after the
// caller went on. A new file that had a private name of the safe write
// leaves the record of such names (Pendientes.h) once it no longer has it.
#pragma once

#include "platform/archivos/FallaArchivo.h"

#include <QString>

namespace archivos {

// Renames `nuevo` over `destino` (over a file or into a free name), then
// forces `destino`'s folder to disk. When the rename fails nothing changed:
// FallaArchivo is thrown,
//   No se pudo reemplazar el archivo "<destino>": <cause>.
// A folder that cannot be forced to disk (some file systems refuse it)
// fails nothing: the new file is whole under its name either way.
void Reemplazar(const QString &nuevo, const QString &destino);

// Forces the folder of `destino` to disk after `destino` took a name
// (Reemplazar does it; a file given its name by a link calls it), failing
// nothing when it cannot.
void AsentarNombre(const QString &destino);

}  // namespace archivos
