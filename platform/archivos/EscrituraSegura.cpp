#include "platform/archivos/EscrituraSegura.h"

#include "platform/archivos/Archivos.h"
#include "platform/archivos/Trabajo.h"
#include "platform/archivos/Pendientes.h"
#include "platform/archivos/Reemplazo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace archivos {

namespace {

// Forces the file `ruta` to disk; 0 or the errno of the failure.
int Sincronizar(const QString &ruta) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return r;
}

// The path through which a descriptor's file is given a name (linkat with
// AT_SYMLINK_FOLLOW, which needs no privilege, unlike AT_EMPTY_PATH).
QByteArray RutaDescriptor(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// Whether unnamed temporary files can be named here: the system gives them
// (O_TMPFILE) and /proc is there to name them through.
bool SinNombrePosible() {
#ifdef O_TMPFILE
  static const bool posible = ::access("/proc/self/fd", X_OK) == 0;
  return posible;
#else
  return false;
#endif
}

// Gives the file open on `fd` the name `ruta`: 0 or the errno of the
// failure (EEXIST when the name is taken).
int Nombrar(int fd, const QString &ruta) {
  return ::linkat(AT_FDCWD, RutaDescriptor(fd).constData(), AT_FDCWD, QFile::encodeName(ruta).constData(),
                  AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

// A private name for the file written to `destino`: a dot, the target's
// name, a dot and six random letters or digits.
QString NombrePrivado(const QString &destino) {
  static constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const QFileInfo info(destino);
  QString sufijo;
  for (int i = 0; i < 6; ++i) sufijo += QChar(kLetras[QRandomGenerator::global()->bounded(62)]);
  return info.absoluteDir().filePath("." + info.fileName() + "." + sufijo);
}

// The private name's removal; the record lets it go once it is gone.
void QuitarNombrePrivado(const QString &ruta) {
  if (::unlink(QFile::encodeName(ruta).constData()) == 0 || errno == ENOENT) pendientes::Soltar(ruta);
}

}  // namespace

// The thread that sends what was written on to the disk (Linux: a range
// started with sync_file_range, which may wait while the disk is busy).
struct EscrituraSegura::Disco {
  explicit Disco(int fd) : hilo([this, fd] { Correr(fd); }) {}
  ~Disco() {
    {
      std::lock_guard<std::mutex> l(mutex);
      fin = true;
    }
    cambio.notify_all();
    hilo.join();
  }
  void Pedir(qint64 hasta) {
    {
      std::lock_guard<std::mutex> l(mutex);
      pedido = hasta;
    }
    cambio.notify_all();
  }
  void Correr([[maybe_unused]] int fd) {
    std::unique_lock<std::mutex> l(mutex);
    for (;;) {
      cambio.wait(l, [this] { return pedido > hecho || fin; });
      if (pedido <= hecho) return;
      const qint64 desde = hecho, hasta = pedido;
      l.unlock();
#ifdef __linux__
      ::sync_file_range(fd, desde, hasta - desde, SYNC_FILE_RANGE_WRITE);
#endif
      l.lock();
      hecho = hasta;
    }
  }

  std::mutex mutex;
  std::condition_variable cambio;
  qint64 pedido = 0;
  qint64 hecho = 0;
  bool fin = false;
  std::thread hilo;
};

void EscrituraSegura::PararDisco() { disco_.reset(); }

QString EscrituraSegura::TextoError(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("no hay espacio suficiente en el disco; libere espacio o elija otra carpeta");
    case EACCES:
    case EPERM: return QStringLiteral("no tiene permiso para escribir en la carpeta");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("la carpeta no existe");
    case EROFS: return QStringLiteral("el disco es de sólo lectura");
    case EISDIR: return QStringLiteral("el nombre es el de una carpeta");
    case EIO: return QStringLiteral("falló la lectura o escritura del disco");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("hay demasiados archivos abiertos (el sistema no da más al programa); cierre otros "
                            "programas o vuelva a abrir éste y vuelva a intentar");
    case ENOMEM: return QStringLiteral("no hay memoria suficiente; cierre otros programas y vuelva a intentar");
    default: return QStringLiteral("error del sistema número %1 (%2)").arg(e).arg(QString::fromLocal8Bit(std::strerror(e)));
  }
}

EscrituraSegura::EscrituraSegura(const QString &destino) : destino_(QFileInfo(destino).absoluteFilePath()) {}

EscrituraSegura::~EscrituraSegura() {
  if (!confirmado_) Quitar();
}

QString EscrituraSegura::MensajeDe(const QString &destino, const QString &causa) {
  return QStringLiteral("No se pudo escribir el archivo \"%1\": %2.").arg(QDir::toNativeSeparators(destino), causa);
}

void EscrituraSegura::Seguir() const {
  if (Fallo()) throw FallaArchivo(MensajeDe(destino_, causa_), causa_, error_);
}

void EscrituraSegura::Fallar(const QString &causa, int error) {
  if (causa_.isEmpty()) {
    causa_ = causa;
    error_ = error;
  }
  Quitar();
  throw FallaArchivo(MensajeDe(destino_, causa_), causa_, error_);
}

int EscrituraSegura::CerrarConservandoCerrojo() {
  // The lock belongs to the open file, which a copy of the descriptor keeps.
  if (cerrojo_ < 0) cerrojo_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  return ::close(fd_);
}

void EscrituraSegura::SoltarCerrojo() {
  if (cerrojo_ >= 0) ::close(cerrojo_);
  cerrojo_ = -1;
}

void EscrituraSegura::BorrarAbandonados(const QString &destino) {
  const QFileInfo fi(destino);
  const QDir carpeta = fi.absoluteDir();
  // The temporary files' names, as Abrir makes them.
  for (const QString &n : carpeta.entryList({"." + fi.fileName() + ".??????"},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
    BorrarArchivoAbandonado(carpeta.filePath(n));
}

void EscrituraSegura::Quitar() {
  PararDisco();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  sinNombre_ = false;
  if (!temporal_.isEmpty()) QuitarNombrePrivado(temporal_);
  temporal_.clear();
  SoltarCerrojo();
  bufer_ = QByteArray();
}

void EscrituraSegura::Abrir() {
  Seguir();
  if (confirmado_) Fallar(TextoError(EINVAL), EINVAL);
  if (Abierto()) return;
  const QFileInfo destino(destino_);
  if (destino.isDir()) Fallar(TextoError(EISDIR), EISDIR);
#ifdef O_TMPFILE
  if (SinNombrePosible()) {
    // A file without a name in the target's folder: nothing of it stays
    // when the process is stopped before it takes a name.
    const int fd =
        ::open(QFile::encodeName(destino.absolutePath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fd_ = fd;
      sinNombre_ = true;
      // Held as a named one is: once it takes a private name (for a reader
      // or a writer by name), no clean-up of another instance removes it.
      TomarCerrojo(fd);
      bufer_.reserve(kTramo + (kTramo >> 2));
      return;
    }
    // A file system without unnamed files: a named one, whose failure (a
    // missing folder, no rights) is the one said.
  }
#endif
  AbrirConNombre();
}

void EscrituraSegura::AbrirConNombre() {
  for (int intento = 0; intento < 100; ++intento) {
    // The name is recorded before the file has it; created new, with
    // permissions for the user only.
    const QString ruta = NombrePrivado(destino_);
    const QString sinAnotar = pendientes::Anotar(ruta);
    if (!sinAnotar.isEmpty()) Fallar(sinAnotar, 0);
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int e = errno;
      pendientes::Soltar(ruta);
      if (e == EEXIST) continue;
      Fallar(TextoError(e), e);
    }
    fd_ = fd;
    temporal_ = ruta;
    // Held until it takes its name or goes; where the file system has no
    // locks, it is merely not held.
    TomarCerrojo(fd);
    bufer_.reserve(kTramo + (kTramo >> 2));
    return;
  }
  Fallar(TextoError(EEXIST), EEXIST);
}

void EscrituraSegura::DarNombrePrivado() {
  if (!sinNombre_) return;
  for (int intento = 0; intento < 100; ++intento) {
    // The name is recorded before the file has it.
    const QString ruta = NombrePrivado(destino_);
    const QString sinAnotar = pendientes::Anotar(ruta);
    if (!sinAnotar.isEmpty()) Fallar(sinAnotar, 0);
    const int e = Nombrar(fd_, ruta);
    if (e != 0) pendientes::Soltar(ruta);
    if (e == EEXIST) continue;
    if (e != 0) Fallar("no se pudo dar su nombre al archivo (" + TextoError(e) + ")", e);
    temporal_ = ruta;
    sinNombre_ = false;
    return;
  }
  Fallar("no se pudo dar su nombre al archivo (" + TextoError(EEXIST) + ")", EEXIST);
}

QString EscrituraSegura::Temporal() {
  Seguir();
  DarNombrePrivado();
  return temporal_;
}

void EscrituraSegura::Escribir(QByteArrayView datos) {
  Seguir();
  // Nothing is added once the file was finished or handed to a writer by
  // name.
  if (terminado_ || cedido_) Fallar(TextoError(EINVAL), EINVAL);
  if (!Abierto()) Abrir();
  // A stretch as large as the buffer goes to the file as it is, without a
  // copy, after what the buffer holds.
  if (datos.size() >= kTramo) {
    Vaciar();
    EscribirTodo(datos.data(), datos.size());
    return;
  }
  bufer_.append(datos);
  if (bufer_.size() >= kTramo) Vaciar();
}

void EscrituraSegura::Reescribir(qint64 desde, QByteArrayView datos) {
  Seguir();
  if (terminado_ || cedido_ || desde < 0 || desde + datos.size() > Escritos()) Fallar(TextoError(EINVAL), EINVAL);
  // The part already in the file is written over in place; the rest is
  // still in the buffer.
  const char *p = datos.data();
  qint64 resta = datos.size();
  while (resta > 0 && desde < escritos_) {
    const ssize_t n = EscribirTramo(p, size_t(std::min(resta, escritos_ - desde)), desde);
    p += n;
    resta -= n;
    desde += n;
  }
  if (resta > 0) std::memcpy(bufer_.data() + (desde - escritos_), p, size_t(resta));
}

void EscrituraSegura::Volcar() {
  Seguir();
  if (terminado_ || cedido_) Fallar(TextoError(EINVAL), EINVAL);
  if (!Abierto()) Abrir();
  Vaciar();
}

void EscrituraSegura::Adelantar() {
  Seguir();
  if (terminado_) Fallar(TextoError(EINVAL), EINVAL);
  if (!Abierto()) Abrir();
  // Through the descriptor, the disk thread takes what is written.
  if (fd_ >= 0) {
    Vaciar();
    return;
  }
#ifdef __linux__
  // Written by name: the whole file. A file missing here is Terminar's to
  // report.
  const int fd = ::open(QFile::encodeName(temporal_).constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
#endif
}

void EscrituraSegura::Vaciar() {
  EscribirTodo(bufer_.constData(), bufer_.size());
  // Emptied but kept at its room (clear() would free it and the next
  // stretch would grow it again from nothing).
  bufer_.resize(0);
}

// Writes what the disk takes of `n` bytes from `p`, at `desde` or, when it
// is negative, at the file's end; again after an interruption. A failure,
// or a disk that takes nothing, fails the writing.
ssize_t EscrituraSegura::EscribirTramo(const char *p, size_t n, qint64 desde) {
  for (;;) {
    const ssize_t r = desde < 0 ? ::write(fd_, p, n) : ::pwrite(fd_, p, n, off_t(desde));
    if (r > 0) return r;
    if (r < 0 && errno == EINTR) continue;
    const int e = r < 0 ? errno : ENOSPC;
    Fallar(TextoError(e), e);
  }
}

void EscrituraSegura::EscribirTodo(const char *p, qsizetype resta) {
  const qint64 desde = escritos_;
  while (resta > 0) {
    const ssize_t n = EscribirTramo(p, size_t(resta), -1);
    p += n;
    resta -= n;
    escritos_ += n;
  }
  if (escritos_ == desde) return;
  // The disk starts taking what was written now, without the writing
  // waiting for it. Without a thread to be had, the final sync does it all.
  if (!disco_ && !sinDisco_) {
    try {
      disco_ = std::make_unique<Disco>(fd_);
    } catch (const std::system_error &) {
      sinDisco_ = true;
    }
  }
  if (disco_) disco_->Pedir(escritos_);
}

QString EscrituraSegura::CederTemporal() {
  Seguir();
  if (terminado_) Fallar(TextoError(EINVAL), EINVAL);
  // A writer by name needs a name from the start.
  if (!Abierto()) AbrirConNombre();
  if (fd_ >= 0) {
    if (!bufer_.isEmpty()) Vaciar();
    DarNombrePrivado();
    PararDisco();
    CerrarConservandoCerrojo();
    fd_ = -1;
  }
  cedido_ = true;
  return temporal_;
}

void EscrituraSegura::Terminar() {
  Seguir();
  if (confirmado_ || terminado_) return;
  if (!Abierto()) Abrir();
  if (fd_ >= 0) {
    Vaciar();
    PararDisco();
    if (::fsync(fd_) != 0) {
      const int e = errno;
      Fallar("no se pudo llevar el archivo al disco (" + TextoError(e) + ")", e);
    }
    // A file without a name is kept open: it is named through its
    // descriptor.
    if (!sinNombre_) {
      const int r = CerrarConservandoCerrojo();
      const int e = errno;
      fd_ = -1;
      if (r != 0) Fallar(TextoError(e), e);
    }
  } else if (const int e = Sincronizar(temporal_)) {
    // Another writer wrote it by name: it may have left nothing there.
    Fallar(e == ENOENT ? QStringLiteral("no se generó el archivo")
                       : "no se pudo llevar el archivo al disco (" + TextoError(e) + ")",
           e);
  }
  terminado_ = true;
}

void EscrituraSegura::Confirmar() {
  Terminar();
  if (confirmado_) return;
  if (sinNombre_) {
    // No file of the target's name: the new file takes it in one link and
    // never had another name. Else it is named privately first, to be
    // renamed over the old one.
    const int e = Nombrar(fd_, destino_);
    if (e == 0) {
      ::close(fd_);
      fd_ = -1;
      sinNombre_ = false;
      Confirmado();
      AsentarNombre(destino_);
      return;
    }
    if (e != EEXIST) Fallar("no se pudo dar su nombre al archivo (" + TextoError(e) + ")", e);
    DarNombrePrivado();
  }
  // The one rename over the old file, which is freed after the writer went
  // on, and the folder's sync; the private name leaves the record.
  try {
    Reemplazar(temporal_, destino_);
  } catch (const FallaArchivo &f) {
    Fallar("no se pudo dar su nombre al archivo (" + f.Causa + ")", f.Error);
  }
  temporal_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  Confirmado();
}

void EscrituraSegura::Confirmado() {
  SoltarCerrojo();
  confirmado_ = true;
}

void EscrituraSegura::Descartar() {
  Quitar();
  terminado_ = false;
  cedido_ = false;
}

}  // namespace archivos
