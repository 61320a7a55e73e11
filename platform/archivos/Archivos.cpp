/*
 * Answers questions about paths by their stat type, device and inode rather than by their names.
 * Opens outside files so that a named pipe or device never blocks or gets read. Copies a file
 * through EscrituraSegura, so the target is either the old file or the whole copy. Scans
 * /proc/self/fd to tell whether this process already holds a file. Hands the last close of a file
 * to a detached thread, so freeing its blocks does not hold up the caller.
 */
#include "platform/archivos/Archivos.h"

#include "platform/archivos/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivos {

bool EsArchivoComun(const QString &ruta) {
  struct stat st;
  return !ruta.isEmpty() && ::stat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString MotivoNoComun(const QString &ruta) {
  struct stat st;
  // An empty path, a missing path and a regular file all give an empty text. Only other kinds get
  // a reason, and any kind not matched above is called a socket.
  if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  const char *que = S_ISDIR(st.st_mode)                         ? "una carpeta"
                    : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "un dispositivo"
                    : S_ISFIFO(st.st_mode)                       ? "una tubería"
                                                                 : "un socket";
  return QStringLiteral("no es un archivo común sino %1").arg(QString::fromUtf8(que));
}

int AbrirArchivoComun(const QString &ruta) {
  if (!EsArchivoComun(ruta)) return -1;
  // O_NONBLOCK keeps open from waiting on a pipe swapped in after the check. fstat then checks the
  // opened file again, and only a regular file gets blocking reads back.
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  const int banderas = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || banderas < 0 ||
      ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

QString ExistenteSinMayusculas(const QString &carpeta, const QString &nombre) {
  const QDir dir(carpeta);
  // The exact name comes first. After that, the first entry that differs only in letter case wins,
  // in entryList's order.
  if (EsArchivoComun(dir.filePath(nombre))) return dir.filePath(nombre);
  for (const QString &h : dir.entryList(QDir::Files | QDir::Hidden))
    if (h.compare(nombre, Qt::CaseInsensitive) == 0 && EsArchivoComun(dir.filePath(h))) return dir.filePath(h);
  return QString();
}

bool SincronizarArchivo(const QString &ruta) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

namespace {

// The failure to read the file `origen`: with the system error `e`, or as
// no regular file when `e` is 0.
[[noreturn]] void FallaLectura(const QString &origen, int e) {
  QString causa;
  switch (e) {
    case 0: causa = QStringLiteral("no es un archivo común"); break;
    case ENOENT: causa = QStringLiteral("el archivo no existe"); break;
    case EACCES:
    case EPERM: causa = QStringLiteral("no tiene permiso para leerlo"); break;
    case EIO: causa = QStringLiteral("falló la lectura del disco"); break;
    default: causa = EscrituraSegura::TextoError(e);
  }
  throw FallaArchivo(
      QStringLiteral("No se pudo leer el archivo \"%1\": %2.").arg(QDir::toNativeSeparators(origen), causa), causa, e);
}

// The descriptor of a file being copied, closed on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

}  // namespace

void CopiarSeguro(const QString &origen, const QString &destino) {
  const int fd = AbrirArchivoComun(origen);
  if (fd < 0) {
    const int e = errno;
    // A path that exists but is not a regular file, a folder say, reports cause 0 ("no es un
    // archivo común"). Any other failure reports the errno saved above.
    FallaLectura(origen, QFileInfo::exists(origen) && !EsArchivoComun(origen) ? 0 : e);
  }
  const Descriptor entrada{fd};
  EscrituraSegura salida(destino);
  // Each read of up to 1 MiB goes to Escribir as one piece. A piece of 256 KiB (kTramo) or more
  // goes straight to the file, without being copied into the writer's buffer.
  QByteArray bufer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::read(fd, bufer.data(), size_t(bufer.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FallaLectura(origen, errno);
    if (n == 0) break;
    salida.Escribir(QByteArrayView(bufer.constData(), n));
  }
  // A throw before this point leaves salida unconfirmed, so its destructor removes the temporary
  // file and `destino` stays as it was.
  salida.Confirmar();
}

bool Enlazar(const QString &origen, const QString &enlace) {
  return ::link(QFile::encodeName(origen).constData(), QFile::encodeName(enlace).constData()) == 0;
}

bool AbiertoEnEsteProceso(const QString &ruta) {
  struct stat buscado;
  // A path that cannot be looked at counts as held. LiberacionDiferida then takes no descriptor of
  // its own.
  if (::stat(QFile::encodeName(ruta).constData(), &buscado) != 0) return true;
  DIR *dir = ::opendir("/proc/self/fd");
  if (!dir) return true;
  bool abierto = false;
  while (const dirent *e = ::readdir(dir)) {
    char *fin = nullptr;
    const long fd = std::strtol(e->d_name, &fin, 10);
    // This skips ".", "..", and the descriptor that the directory scan itself has open.
    if (fin == e->d_name || *fin || fd == ::dirfd(dir)) continue;
    struct stat st;
    if (::fstat(int(fd), &st) == 0 && st.st_dev == buscado.st_dev && st.st_ino == buscado.st_ino) {
      abierto = true;
      break;
    }
  }
  ::closedir(dir);
  return abierto;
}

bool MismoArchivo(const QString &a, const QString &b) {
  struct stat sa, sb;
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
    return true;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

LiberacionDiferida::LiberacionDiferida(const QString &ruta) {
  // A file the process already holds is not freed by the caller anyway, and
  // closing a second descriptor of it would drop the process's locks on it.
  if (!AbiertoEnEsteProceso(ruta)) fd_ = AbrirArchivoComun(ruta);
}

LiberacionDiferida::~LiberacionDiferida() {
  if (fd_ < 0) return;
  const int fd = fd_;
  try {
    // The detached thread makes the last close, so a large file's blocks are freed after the
    // destructor has returned.
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error &) {
    // No thread to be had: the caller waits for it.
    ::close(fd);
  }
}

}  // namespace archivos
