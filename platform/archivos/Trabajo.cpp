#include "platform/archivos/Trabajo.h"

#include "platform/archivos/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivos {

namespace {

// The file inside a work folder that holds the folder's lock.
constexpr const char *kCerrojo = ".cerrojo";

// Whether `ruta`, not followed when it is a link, is this user's file of
// the kind `tipo` (S_IFDIR, S_IFREG); its description in `st`.
bool Propio(const QByteArray &ruta, mode_t tipo, struct stat *st) {
  return ::lstat(ruta.constData(), st) == 0 && (st->st_mode & S_IFMT) == tipo && st->st_uid == ::geteuid();
}

// Opens the lock file of the folder `carpeta` (made when missing) and takes
// its lock: the descriptor, or -1 with errno.
int CerrojoDeCarpeta(const QByteArray &carpeta) {
  const QByteArray ruta = carpeta + '/' + kCerrojo;
  const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (!TomarCerrojo(fd)) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

}  // namespace

bool TomarCerrojo(int fd) {
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

CarpetaDeTrabajo::CarpetaDeTrabajo(const QString &carpeta, const QString &prefijo) {
  // Between the folder's making and its lock, the start of another instance
  // may find it and take the lock first to remove it: another one is made.
  for (int intento = 0; intento < 16; ++intento) {
    QByteArray ruta = QFile::encodeName(QDir(carpeta).filePath(prefijo + "XXXXXX"));
    // mkdtemp makes it new, for the user only.
    if (!::mkdtemp(ruta.data())) {
      causa_ = EscrituraSegura::TextoError(errno);
      return;
    }
    const QByteArray cerrojo = ruta + '/' + kCerrojo;
    const int fd = ::open(cerrojo.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int e = errno;
      if (e == ENOENT) continue;  // removed meanwhile
      ::rmdir(ruta.constData());
      causa_ = EscrituraSegura::TextoError(e);
      return;
    }
    if (!TomarCerrojo(fd) && errno == EWOULDBLOCK) {
      // A clean-up holds it and removes it.
      ::close(fd);
      continue;
    }
    // Held, or on a file system without locks, where nothing removes it.
    ruta_ = QFile::decodeName(ruta);
    cerrojo_ = fd;
    return;
  }
  causa_ = QStringLiteral("otro programa borraba cada carpeta de trabajo que se creaba; vuelva a intentar");
}

CarpetaDeTrabajo::~CarpetaDeTrabajo() {
  // The lock goes first: its descriptor may be the one the removal needs
  // to read the folder (a process short of descriptors). A clean-up that
  // takes it meanwhile only removes what this removes.
  if (cerrojo_ >= 0) ::close(cerrojo_);
  if (!ruta_.isEmpty()) QDir(ruta_).removeRecursively();
}

void CarpetaDeTrabajo::Conservar() {
  ruta_.clear();
  if (cerrojo_ >= 0) ::close(cerrojo_);
  cerrojo_ = -1;
}

QString CarpetaDeTrabajo::archivo(const QString &nombre) const { return QDir(ruta_).filePath(nombre); }

void BorrarCarpetasAbandonadas(const QString &carpeta, const QString &prefijo,
                               const std::function<bool(const QString &)> &antes) {
  const QDir dir(carpeta);
  const QStringList nombres =
      dir.entryList({prefijo + "??????"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString &n : nombres) {
    const QString ruta = dir.filePath(n);
    struct stat st;
    if (!Propio(QFile::encodeName(ruta), S_IFDIR, &st)) continue;
    // Held by a running program, or it cannot be told: it stays.
    const int fd = CerrojoDeCarpeta(QFile::encodeName(ruta));
    if (fd < 0) continue;
    if (!antes || antes(ruta)) QDir(ruta).removeRecursively();
    ::close(fd);
  }
}

bool BorrarArchivoAbandonado(const QString &ruta) {
  const QByteArray r = QFile::encodeName(ruta);
  struct stat st;
  if (!Propio(r, S_IFREG, &st)) return ::lstat(r.constData(), &st) != 0 && errno == ENOENT;
  int fd = ::open(r.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(r.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Only the file that was looked at, should another have taken its name.
  struct stat abierto;
  const bool borrar = TomarCerrojo(fd) && ::fstat(fd, &abierto) == 0 && abierto.st_dev == st.st_dev &&
                      abierto.st_ino == st.st_ino && ::unlink(r.constData()) == 0;
  ::close(fd);
  return borrar;
}

}  // namespace archivos
