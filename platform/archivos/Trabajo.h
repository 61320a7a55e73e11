// The work files and folders of a run of the program, told apart from those
// a stopped run left. Whoever makes one holds a lock on it (flock) for as
// long as it works there; the system drops the lock when the process ends,
// however it ends. So a work file or folder whose lock can be taken belongs
// to no running program, and the next start removes it; one that another
// instance holds (a second window on the same data folder) stays. Both
// sides take the lock without waiting, so neither ever waits on the other.
// On a file system without such locks nothing is held and nothing is
// removed.
#pragma once

#include <QString>
#include <functional>

namespace archivos {

// A private folder (0700) named `prefijo` + six random characters, made in
// `carpeta` and held while the object lives (the lock is on the file
// ".cerrojo" inside it); removed with everything in it when the object ends.
class CarpetaDeTrabajo {
 public:
  CarpetaDeTrabajo(const QString &carpeta, const QString &prefijo);
  ~CarpetaDeTrabajo();
  CarpetaDeTrabajo(const CarpetaDeTrabajo &) = delete;
  CarpetaDeTrabajo &operator=(const CarpetaDeTrabajo &) = delete;

  bool Valida() const { return !ruta_.isEmpty(); }
  const QString &ruta() const { return ruta_; }
  QString archivo(const QString &nombre) const;
  // Why it could not be made, in Spanish; empty when it was.
  const QString &Causa() const { return causa_; }
  // Keeps the folder for the next start, which finds it let go: it is not
  // removed when the object ends, and its lock goes now.
  void Conservar();

 private:
  QString ruta_;
  QString causa_;
  int cerrojo_ = -1;
};

// Takes the work lock on the open file `fd` without waiting. True when the
// descriptor holds it now; false when another holds it (errno EWOULDBLOCK)
// or the file system has no such locks. The lock lasts while the
// descriptor (or a copy of it) is open.
bool TomarCerrojo(int fd);

// Removes the folders of `carpeta` named `prefijo` + six characters that
// belong to no running program: this user's own folders (never a link),
// whose lock can be taken. `antes`, when given, is called with the path of
// each while its lock is held, and keeps it by returning false.
void BorrarCarpetasAbandonadas(const QString &carpeta, const QString &prefijo,
                               const std::function<bool(const QString &)> &antes = {});

// Removes the file `ruta` when it is this user's regular file (never a link)
// and no running program holds its lock. True when it is not there after.
bool BorrarArchivoAbandonado(const QString &ruta);

}  // namespace archivos
