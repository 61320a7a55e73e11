#include "Compactacion.h"

#include "Ado.h"
#include "Conexion.h"
#include "Intercalacion.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Reemplazo.h"
#include "platform/archivos/Trabajo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

// A raw connection to a file, closed on every way out.
struct Base {
  sqlite3 *db = nullptr;
  ~Base() { sqlite3_close_v2(db); }
};

// A new file made by the work, held with the work lock while the work
// goes on (a start of another instance leaves it alone), and removed on
// every way out unless told to keep it. The engine may leave a journal
// beside it: a write that fails once the copy outgrew the engine's cache
// leaves the copy's journal for a next opening to roll back, but the copy
// itself goes, so its journal goes with it.
struct Borrar {
  QByteArray ruta;
  int cerrojo = -1;
  bool conservar = false;
  ~Borrar() {
    if (!conservar && !ruta.isEmpty()) {
      ::unlink(ruta.constData());
      ::unlink(QByteArray(ruta + "-journal").constData());
    }
    if (cerrojo >= 0) ::close(cerrojo);
  }
};

[[noreturn]] void FallaMotor(const char *que, int rc, const QString &archivo, sqlite3 *db) {
  const QString motor = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError(QString::fromUtf8(que) + " '" + archivo + "'; el archivo no cambió. " +
                    MensajeMotor(rc, archivo, motor),
                rc);
}

bool EsDiscoLleno(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

[[noreturn]] void FallaArchivo(const char *que, const QString &accion, const QString &archivo,
                               int error) {
  const int rc = EsDiscoLleno(error) ? SQLITE_FULL : SQLITE_IOERR;
  throw DbError(QString::fromUtf8(que) + ": " + accion + " '" + archivo + "'; la base no cambió. (" +
                    archivos::EscrituraSegura::TextoError(error) + ")",
                rc);
}

constexpr const char *kCompactar = "No se pudo compactar la base de datos";
constexpr const char *kCopiar = "No se pudo tomar una copia íntegra de la base de datos";

void Abrir(const char *que, const QString &ruta, int flags, Base *b) {
  RegistrarIntercalacionGlobal();
  const int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &b->db, flags, nullptr);
  // A file not opened for want of a descriptor or of memory says so.
  const int error = b->db ? sqlite3_system_errno(b->db) : 0;
  if ((rc & 0xff) == SQLITE_CANTOPEN && error) FallaArchivo(que, "no se puede abrir", ruta, error);
  if (rc != SQLITE_OK) FallaMotor(que, rc, ruta, b->db);
  sqlite3_extended_result_codes(b->db, 1);
  sqlite3_busy_timeout(b->db, EsperaBloqueo());
  RegistrarIntercalacion(b->db);
}

void Sql(const char *que, Base &b, const char *sql, const QString &archivo) {
  const int rc = sqlite3_exec(b.db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) FallaMotor(que, rc, archivo, b.db);
}

// Creates `ruta` empty, its owner's alone, so that the engine writes the
// copy into a file with those permissions; `borrar` holds it from then on.
void CrearVacio(const char *que, const QString &ruta, Borrar *borrar) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) FallaArchivo(que, "no se puede crear", ruta, errno);
  borrar->ruta = QFile::encodeName(ruta);
  borrar->cerrojo = fd;
  archivos::TomarCerrojo(fd);
}

void VacuumInto(const char *que, const QString &archivo, const QString &copia) {
  Base origen;
  Abrir(que, archivo, SQLITE_OPEN_READONLY, &origen);
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(origen.db, "VACUUM INTO ?1", -1, &st, nullptr);
  if (rc != SQLITE_OK) FallaMotor(que, rc, archivo, origen.db);
  const QByteArray destino = copia.toUtf8();
  sqlite3_bind_text(st, 1, destino.constData(), destino.size(), SQLITE_TRANSIENT);
  rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) FallaMotor(que, rc, archivo, origen.db);
}

// The engine's quick check of a file: "ok", what it found, or an empty
// text with the engine's code in `rc` when it could not run.
QString ResultadoControlRapido(sqlite3 *db, int *rc) {
  // Read through a memory map: the check reads every page once.
  sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
  sqlite3_stmt *st = nullptr;
  *rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (*rc == SQLITE_OK) *rc = sqlite3_step(st);
  const QString resultado =
      *rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                        : QString();
  sqlite3_finalize(st);
  return resultado;
}

void ControlRapido(const char *que, const QString &archivo, const QString &copia) {
  Base b;
  Abrir(que, copia, SQLITE_OPEN_READONLY, &b);
  int rc = SQLITE_OK;
  const QString resultado = ResultadoControlRapido(b.db, &rc);
  if (rc != SQLITE_ROW) FallaMotor(que, rc, copia, b.db);
  if (resultado != "ok")
    throw DbError(QString::fromUtf8(que) + " '" + archivo + "': la copia no está íntegra (" + resultado +
                      "); el archivo no cambió.",
                  SQLITE_CORRUPT);
}

void Sincronizar(const char *que, const QString &ruta, int banderas) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), banderas | O_CLOEXEC);
  if (fd < 0) FallaArchivo(que, "no se puede llevar al disco", ruta, errno);
  const int r = ::fsync(fd);
  const int e = errno;
  ::close(fd);
  if (r != 0) FallaArchivo(que, "no se puede llevar al disco", ruta, e);
}

// The compaction's copy: VACUUM INTO, quick_check and fsync into the empty
// file `copia`, which the caller removes on a failure.
void CopiarEn(const char *que, const QString &archivo, const QString &copia) {
  VacuumInto(que, archivo, copia);
  ControlRapido(que, archivo, copia);
  Sincronizar(que, copia, O_RDONLY);
}

// The engine's online backup of `archivo` into the empty file `copia`: one
// snapshot, copied page by page under a read lock of the source.
void CopiarPaginas(const QString &archivo, const QString &copia) {
  Base origen, destino;
  Abrir(kCopiar, archivo, SQLITE_OPEN_READONLY, &origen);
  Abrir(kCopiar, copia, SQLITE_OPEN_READWRITE, &destino);
  // The copy is synced as a whole at the end; a journal of its own would
  // only slow it down. Nobody else opens the new file: it stays locked
  // until the copy is closed, which takes the engine about half the time.
  Sql(kCopiar, destino, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE",
      copia);
  sqlite3_backup *b = sqlite3_backup_init(destino.db, "main", origen.db, "main");
  if (!b) FallaMotor(kCopiar, sqlite3_errcode(destino.db), copia, destino.db);
  // A lock of another program is waited for the usual time.
  QElapsedTimer espera;
  espera.start();
  int rc;
  while (((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
         espera.elapsed() < EsperaBloqueo())
    sqlite3_sleep(25);
  sqlite3_backup_finish(b);
  if (rc == SQLITE_DONE) return;
  // A write the copy's disk refused (full, or past a size limit) names the
  // copy and says so.
  const int error = sqlite3_system_errno(destino.db);
  if ((rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && EsDiscoLleno(error)))
    FallaArchivo(kCopiar, "no se puede escribir la copia", copia, EsDiscoLleno(error) ? error : ENOSPC);
  FallaMotor(kCopiar, rc, archivo, nullptr);
}

}  // namespace

QString ControlRapidoDelArchivo(const QString &archivo) {
  Base b;
  int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &b.db, SQLITE_OPEN_READONLY, nullptr);
  QString resultado;
  if (rc == SQLITE_OK) resultado = ResultadoControlRapido(b.db, &rc);
  if (rc == SQLITE_ROW) return resultado;
  const QString motor = b.db ? QString::fromUtf8(sqlite3_errmsg(b.db)) : QString::fromUtf8(sqlite3_errstr(rc));
  // What the engine found in the file itself is the check's answer: a
  // file cut short, damaged or no database at all.
  const int primario = rc & 0xff;
  if (rc == SQLITE_IOERR_SHORT_READ || (primario != SQLITE_CANTOPEN && primario != SQLITE_NOMEM &&
                                        primario != SQLITE_IOERR))
    return motor;
  const int error = b.db ? sqlite3_system_errno(b.db) : 0;
  throw DbError("No se pudo leer el archivo \"" + archivo + "\": " +
                    (error ? archivos::EscrituraSegura::TextoError(error) : MensajeMotor(rc, archivo, motor)) + ".",
                rc);
}

bool PasaControlRapido(const QString &archivo) {
  try {
    return ControlRapidoDelArchivo(archivo) == "ok";
  } catch (const DbError &) {
    return false;
  }
}

void CopiaConsistente(const QString &archivo, const QString &copia, bool controlar) {
  if (!QFileInfo(archivo).isFile())
    throw DbError("No se encuentra el archivo '" + archivo + "'.", SQLITE_CANTOPEN);
  Borrar borrar;
  CrearVacio(kCopiar, copia, &borrar);
  CopiarPaginas(archivo, copia);
  if (controlar) ControlRapido(kCopiar, archivo, copia);
  Sincronizar(kCopiar, copia, O_RDONLY);
  borrar.conservar = true;
}

void Compactar(const QString &archivo, const QString &trabajo) {
  const QFileInfo fi(archivo);
  if (!fi.isFile())
    throw DbError("No se encuentra el archivo '" + archivo + "'.", SQLITE_CANTOPEN);
  // A link is followed: its target is the file that is replaced.
  const QString real = fi.canonicalFilePath();
  if (QFileInfo::exists(trabajo) && !QFile::remove(trabajo))
    FallaArchivo(kCompactar, "no se puede borrar el archivo anterior", trabajo, errno ? errno : EACCES);

  // A second connection holds the write lock for the whole work: nothing
  // written meanwhile could be lost by the rename.
  Base cerrojo;
  Abrir(kCompactar, archivo, SQLITE_OPEN_READWRITE, &cerrojo);
  Sql(kCompactar, cerrojo, "BEGIN IMMEDIATE", archivo);

  Borrar borrar;
  CrearVacio(kCompactar, trabajo, &borrar);
  CopiarEn(kCompactar, archivo, trabajo);
  // The copy takes the database's name in one rename, and the folder goes
  // to disk with it.
  try {
    archivos::Reemplazar(trabajo, real);
  } catch (const archivos::FallaArchivo &f) {
    FallaArchivo(kCompactar, "no se puede reemplazar", archivo, f.Error);
  }
  borrar.conservar = true;
  // The write lock ends with its connection (on the replaced file's old
  // inode). The work file's descriptor, now the database's, is closed on
  // the way out too: no connection of this process has the new file open,
  // so closing it drops no lock of the engine's.
}

}  // namespace db
