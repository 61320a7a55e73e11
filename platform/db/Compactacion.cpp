#include "Compactacion.h"

#include "Ado.h"
#include "Conexion.h"
#include "Intercalacion.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

[[noreturn]] void FallaMotor(int rc, const QString &archivo, sqlite3 *db) {
  const QString motor = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError("No se pudo compactar la base de datos '" + archivo + "'; el archivo no cambió. " +
                    MensajeMotor(rc, archivo, motor),
                rc);
}

[[noreturn]] void FallaArchivo(const QString &que, const QString &archivo, int error) {
  const int rc = error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR;
  throw DbError("No se pudo compactar la base de datos: " + que + " '" + archivo +
                    "'; la base no cambió. (" + QString::fromLocal8Bit(std::strerror(error)) + ")",
                rc);
}

void Abrir(const QString &ruta, int flags, Base *b) {
  RegistrarIntercalacionGlobal();
  const int rc = sqlite3_open_v2(ruta.toUtf8().constData(), &b->db, flags, nullptr);
  if (rc != SQLITE_OK) FallaMotor(rc, ruta, b->db);
  sqlite3_extended_result_codes(b->db, 1);
  sqlite3_busy_timeout(b->db, EsperaBloqueo());
  RegistrarIntercalacion(b->db);
}

void Sql(Base &b, const char *sql, const QString &archivo) {
  const int rc = sqlite3_exec(b.db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) FallaMotor(rc, archivo, b.db);
}

// Copies `desde` to a new file `hasta` with the given permissions, and
// flushes it to the disk.
void CopiarConSincronia(const QString &desde, const QString &hasta, mode_t modo) {
  const int in = ::open(QFile::encodeName(desde).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) FallaArchivo("no se puede leer", desde, errno);
  const int out = ::open(QFile::encodeName(hasta).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    FallaArchivo("no se puede crear", hasta, e);
  }
  char buf[1 << 16];
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t hecho = 0; hecho < n;) {
      const ssize_t w = ::write(out, buf + hecho, size_t(n - hecho));
      if (w < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      hecho += w;
    }
    if (error) break;
  }
  if (!error && ::fsync(out) != 0) error = errno;
  if (::close(out) != 0 && !error) error = errno;
  ::close(in);
  if (error) {
    ::unlink(QFile::encodeName(hasta).constData());
    FallaArchivo("no se puede escribir", hasta, error);
  }
}

}  // namespace

void Compactar(const QString &archivo, const QString &intermedio) {
  const QFileInfo fi(archivo);
  if (!fi.isFile())
    throw DbError("No se encuentra el archivo '" + archivo + "'.", SQLITE_CANTOPEN);
  if (QFileInfo::exists(intermedio) && !QFile::remove(intermedio))
    FallaArchivo("no se puede borrar el archivo anterior", intermedio, errno ? errno : EACCES);

  // A second connection holds the write lock for the whole work: nothing
  // written meanwhile could be lost by the rename.
  Base cerrojo;
  Abrir(archivo, SQLITE_OPEN_READWRITE, &cerrojo);
  Sql(cerrojo, "BEGIN IMMEDIATE", archivo);

  {
    Base origen;
    Abrir(archivo, SQLITE_OPEN_READONLY, &origen);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(origen.db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc != SQLITE_OK) FallaMotor(rc, archivo, origen.db);
    const QByteArray destino = intermedio.toUtf8();
    sqlite3_bind_text(st, 1, destino.constData(), destino.size(), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      QFile::remove(intermedio);
      FallaMotor(rc, intermedio, origen.db);
    }
  }
  {
    Base copia;
    Abrir(intermedio, SQLITE_OPEN_READONLY, &copia);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(copia.db, "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) FallaMotor(rc, intermedio, copia.db);
    rc = sqlite3_step(st);
    const QString resultado =
        rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                         : QString();
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) FallaMotor(rc, intermedio, copia.db);
    if (resultado != "ok")
      throw DbError("No se pudo compactar la base de datos '" + archivo +
                        "': la copia compactada no está íntegra (" + resultado +
                        "); el archivo no cambió.",
                    SQLITE_CORRUPT);
  }

  const QString temporal = archivo + ".compactando";
  QFile::remove(temporal);
  // The program's database files are their owner's alone.
  CopiarConSincronia(intermedio, temporal, S_IRUSR | S_IWUSR);
  if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(archivo).constData()) != 0) {
    const int e = errno;
    ::unlink(QFile::encodeName(temporal).constData());
    FallaArchivo("no se puede reemplazar", archivo, e);
  }
  // The rename itself reaches the disk only with its folder.
  const int dir = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // The lock ends with its connection (on the replaced file's old inode).
}

}  // namespace db
