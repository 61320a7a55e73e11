// A folder made into a disk that refuses writes as a real one does, for work
// run in a child process: a small file system that fills up, the folder
// mounted read-only, or a folder the process may not write to. The child
// has a mount namespace of its own (and a user namespace of its own when
// the tests do not run as root), so nothing is mounted outside it and
// nothing stays mounted after it.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace prueba {

enum class Disco {
  Lleno,        // an empty file system of a few KiB over the folder (ENOSPC)
  SoloLectura,  // the folder itself, mounted read-only (EROFS)
  SinPermiso,   // the folder at mode 0500, the child without the power to pass over it (EACCES)
};

const char *NombreDisco(Disco d);

// Runs `trabajo` in a bounded child (EnHijoAcotado) where the existing
// folder `carpeta` is `disco`, of `bytes` bytes when full. The answer is
// what `trabajo` returned, or one of EnHijoAcotado's, or "[sin disco: ...]"
// when the system lets the child mount nothing (see SinDisco). The folder's
// mode is as before after it.
std::string EnDisco(Disco disco, const QString &carpeta, const std::function<std::string()> &trabajo,
                    long bytes = 16 * 1024, int segundos = 60);

// Whether an answer of EnDisco says the disk could not be made (the test
// skips then).
bool SinDisco(const std::string &respuesta);

}  // namespace prueba
