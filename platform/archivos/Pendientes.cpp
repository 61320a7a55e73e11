#include "platform/archivos/Pendientes.h"

#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivos {

namespace {

constexpr const char *kPatronRegistro = ".pendientes-??????";
// What the clean-up reads of one record: far more than a process ever has
// in flight.
constexpr qsizetype kMaximoRegistro = qsizetype(1) << 20;

struct Registro {
  std::mutex mutex;
  QString carpeta;
  QString ruta;
  int fd = -1;
  // The process that made the record: a child started by fork has its
  // parent's descriptor, not a record of its own.
  pid_t duenio = 0;
  QStringList enCurso;
};

Registro &Estado() {
  static Registro registro;
  return registro;
}

// Drops a record this process did not make (a parent's, through fork):
// closing the inherited descriptor leaves the parent its lock.
void SoltarAjeno(Registro &r) {
  if (r.duenio == ::getpid()) return;
  if (r.fd >= 0) ::close(r.fd);
  r.fd = -1;
  r.enCurso.clear();
  r.duenio = ::getpid();
}

bool EscribirEntradas(int fd, const QByteArray &datos) {
  const char *p = datos.constData();
  qsizetype resta = datos.size();
  while (resta > 0) {
    const ssize_t n = ::write(fd, p, size_t(resta));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    resta -= n;
  }
  return true;
}

QByteArray Entrada(const QString &ruta) { return QFile::encodeName(ruta) + '\0'; }

// Makes sure this process has its record, locked, with what is in flight:
// 0 or the errno of the failure.
int AbrirRegistro(Registro &r) {
  struct stat st;
  if (r.fd >= 0 && ::fstat(r.fd, &st) == 0 && st.st_nlink > 0) return 0;
  // Not made yet, or removed under it: made anew.
  if (r.fd >= 0) ::close(r.fd);
  r.fd = -1;
  for (int intento = 0; intento < 10; ++intento) {
    QByteArray plantilla = QFile::encodeName(QDir(r.carpeta).filePath(kPatronRegistro).replace('?', 'X'));
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC | O_APPEND);
    if (fd < 0) return errno;
    int e = 0;
    while (::flock(fd, LOCK_EX) != 0)
      if (errno != EINTR) {
        e = errno;
        break;
      }
    // A start-up's clean-up may have taken the new record before its lock
    // and removed it: another is made.
    if (e == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    QByteArray todo;
    for (const QString &ruta : r.enCurso) todo += Entrada(ruta);
    if (e == 0 && !EscribirEntradas(fd, todo)) e = errno;
    if (e != 0) {
      ::unlink(plantilla.constData());
      ::close(fd);
      return e;
    }
    r.fd = fd;
    r.ruta = QFile::decodeName(plantilla);
    // The record's own name is made durable (a folder that cannot be
    // synced leaves it to the system).
    SincronizarArchivo(r.carpeta);
    return 0;
  }
  return EEXIST;
}

// Whether `ruta` has the shape of a private name the safe write gives:
// an absolute path whose name is a dot, a target's name, a dot and six
// letters or digits.
bool TieneNombrePrivado(const QString &ruta) {
  const QFileInfo info(ruta);
  if (!info.isAbsolute() || QDir::cleanPath(ruta) != ruta) return false;
  const QString nombre = info.fileName();
  if (nombre.size() < 9 || nombre[0] != '.' || nombre[nombre.size() - 7] != '.') return false;
  for (qsizetype i = nombre.size() - 6; i < nombre.size(); ++i) {
    const char16_t c = nombre[i].unicode();
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes the files the record open on `fd` lists that are still regular
// files under their private names.
void QuitarListados(int fd) {
  QByteArray datos(kMaximoRegistro, Qt::Uninitialized);
  qsizetype leidos = 0;
  while (leidos < datos.size()) {
    const ssize_t n = ::read(fd, datos.data() + leidos, size_t(datos.size() - leidos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    leidos += n;
  }
  datos.truncate(leidos);
  // The last entry may have been cut by the stop: without its end mark it
  // is not read (its file was never named).
  const qsizetype fin = datos.lastIndexOf('\0');
  if (fin < 0) return;
  for (const QByteArray &entrada : datos.left(fin).split('\0')) {
    if (entrada.isEmpty()) continue;
    const QString ruta = QFile::decodeName(entrada);
    struct stat st;
    if (!TieneNombrePrivado(ruta) || ::lstat(entrada.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlink(entrada.constData());
  }
}

}  // namespace

void AnotarPendientesEn(const QString &carpeta) {
  Registro &r = Estado();
  std::lock_guard<std::mutex> l(r.mutex);
  SoltarAjeno(r);
  const QString nueva = carpeta.isEmpty() ? QString() : QFileInfo(carpeta).absoluteFilePath();
  if (nueva == r.carpeta) return;
  if (r.fd >= 0 && r.enCurso.isEmpty()) {
    ::unlink(QFile::encodeName(r.ruta).constData());
    ::close(r.fd);
  }
  // A record with names in flight stays open, and so locked, until the
  // process ends: the clean-up leaves it alone until then.
  r.fd = -1;
  r.ruta.clear();
  r.enCurso.clear();
  r.carpeta = nueva;
}

void LimpiarPendientes(const QString &carpeta) {
  const QDir dir(carpeta);
  const QStringList registros =
      dir.entryList({QString(kPatronRegistro)}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QString &nombre : registros) {
    const QByteArray ruta = QFile::encodeName(dir.filePath(nombre));
    const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // A record whose lock is held belongs to a process still running.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      QuitarListados(fd);
      // Removed while locked: a process that made it just now and had not
      // locked it yet sees it gone and makes another.
      ::unlink(ruta.constData());
    }
    ::close(fd);
  }
}

namespace pendientes {

QString Anotar(const QString &ruta) {
  Registro &r = Estado();
  std::lock_guard<std::mutex> l(r.mutex);
  if (r.carpeta.isEmpty()) return QString();
  SoltarAjeno(r);
  int e = AbrirRegistro(r);
  if (e == 0 && !EscribirEntradas(r.fd, Entrada(ruta))) e = errno;
  if (e == 0 && ::fdatasync(r.fd) != 0) e = errno;
  // A data folder that is gone has no start to clear it: nothing to note.
  if (e == ENOENT && !QFileInfo(r.carpeta).exists()) return QString();
  if (e != 0)
    return QStringLiteral("no se pudo anotar el archivo de trabajo en la carpeta de datos \"%1\" (%2)")
        .arg(QDir::toNativeSeparators(r.carpeta), EscrituraSegura::TextoError(e));
  r.enCurso << ruta;
  return QString();
}

void Soltar(const QString &ruta) {
  Registro &r = Estado();
  std::lock_guard<std::mutex> l(r.mutex);
  SoltarAjeno(r);
  if (!r.enCurso.removeOne(ruta) || !r.enCurso.isEmpty() || r.fd < 0) return;
  // Nothing in flight: the record is emptied (what stays there when it
  // cannot be names files already gone).
  [[maybe_unused]] const int vaciado = ::ftruncate(r.fd, 0);
}

}  // namespace pendientes

}  // namespace archivos
