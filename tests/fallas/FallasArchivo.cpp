#include "tests/fallas/FallasArchivo.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prueba::fallas_archivo {

namespace {

// The restore syncs its file on a thread of its own while the main one goes
// on: the counts are atomic.
constexpr long kTraza = 8192;

struct Estado {
  std::atomic<bool> armado = false;
  Falla falla = Falla::Ninguna;
  bool morir = false;
  bool matar = false;
  long n = 0;
  std::atomic<long> llamadas = 0;
  std::atomic<long> fallas = 0;
  std::array<Llamada, kTraza> traza{};
  std::atomic<void (*)(const char *)> antesDeAbrir = nullptr;
};
Estado gEstado;

// Set on the thread whose call is the last one to be made.
thread_local bool tUltima = false;

void Poner(bool armado, Falla falla, bool morir, bool matar, long n) {
  gEstado.armado = false;
  gEstado.matar = matar;
  gEstado.falla = falla;
  gEstado.morir = morir;
  gEstado.n = n;
  gEstado.llamadas = 0;
  gEstado.fallas = 0;
  gEstado.armado = armado;
}

// The call's place in the trace, or -1 when it is not kept.
long Lugar(long i) { return i >= 1 && i <= kTraza ? i - 1 : -1; }

void Anotar(long i, Llamada::Tipo tipo, const struct stat *st) {
  if (const long l = Lugar(i); l >= 0)
    gEstado.traza[size_t(l)] = {tipo, st ? st->st_dev : 0, st ? st->st_ino : 0};
}

// The calls counted so far: the number of this one, 0 when unarmed.
long Numero() { return gEstado.armado ? long(++gEstado.llamadas) : 0; }

// 0 when call `i` goes on, else the errno it fails with.
int Contar(long i, bool escritura) {
  if (i == 0) return 0;
  if (gEstado.morir && i == gEstado.n) ::raise(SIGKILL);
  if (gEstado.matar) {
    tUltima = i == gEstado.n;
    return 0;
  }
  int error = 0;
  switch (gEstado.falla) {
    case Falla::Ninguna: break;
    case Falla::UnaVez: error = i == gEstado.n ? EIO : 0; break;
    case Falla::DesdeN: error = i >= gEstado.n ? EIO : 0; break;
    case Falla::DiscoLleno: error = escritura && i >= gEstado.n ? ENOSPC : 0; break;
  }
  if (error) ++gEstado.fallas;
  return error;
}

// After the real call: the process dies when that call was the last.
template <typename R>
R Hecha(R resultado) {
  if (tUltima) ::kill(::getpid(), SIGKILL);
  return resultado;
}

template <typename F>
F Siguiente(const char *nombre) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

}  // namespace

void Armar(Falla falla, long n) { Poner(true, falla, false, false, n); }
void ArmarMuerte(long n) { Poner(true, Falla::Ninguna, true, false, n); }
void MatarTras(long n) { Poner(true, Falla::Ninguna, false, true, n); }
void Desarmar() { Poner(false, Falla::Ninguna, false, false, 0); }
long Llamadas() { return gEstado.llamadas; }
long Fallas() { return gEstado.fallas; }

std::vector<Llamada> Traza() {
  const long n = std::min<long>(gEstado.llamadas, kTraza);
  return std::vector<Llamada>(gEstado.traza.begin(), gEstado.traza.begin() + n);
}

void AntesDeAbrir(void (*accion)(const char *ruta)) { gEstado.antesDeAbrir = accion; }
void (*AntesDeAbrirActual())(const char *) { return gEstado.antesDeAbrir; }

// Counts a call about descriptor `fd` and keeps it in the trace.
int ContarDescriptor(int fd, Llamada::Tipo tipo) {
  const long i = Numero();
  if (i == 0) return 0;
  struct stat st;
  Anotar(i, tipo, ::fstat(fd, &st) == 0 ? &st : nullptr);
  return Contar(i, tipo == Llamada::Escritura);
}

// Runs a call that gives `nuevo` a name, counted and kept in the trace with
// the file the name names after it.
template <typename F>
int ContarNombre(const char *nuevo, int carpeta, F llamada) {
  const long i = Numero();
  if (const int e = Contar(i, false)) return errno = e, -1;
  const int r = Hecha(llamada());
  if (i != 0) {
    const int guardado = errno;
    struct stat st;
    Anotar(i, Llamada::Nombre, r == 0 && ::fstatat(carpeta, nuevo, &st, AT_SYMLINK_NOFOLLOW) == 0 ? &st : nullptr);
    errno = guardado;
  }
  return r;
}

}  // namespace prueba::fallas_archivo

using prueba::fallas_archivo::ContarDescriptor;
using prueba::fallas_archivo::ContarNombre;
using prueba::fallas_archivo::Hecha;
using prueba::fallas_archivo::Llamada;
using prueba::fallas_archivo::Siguiente;

extern "C" {

ssize_t write(int fd, const void *b, size_t n) {
  static auto real = Siguiente<ssize_t (*)(int, const void *, size_t)>("write");
  if (fd > 2)
    if (const int e = ContarDescriptor(fd, Llamada::Escritura)) return errno = e, -1;
  return Hecha(real(fd, b, n));
}

size_t fwrite(const void *b, size_t t, size_t n, FILE *f) {
  static auto real = Siguiente<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
  if (f != stdout && f != stderr)
    if (const int e = ContarDescriptor(::fileno(f), Llamada::Escritura)) return errno = e, 0;
  return Hecha(real(b, t, n, f));
}

int fsync(int fd) {
  static auto real = Siguiente<int (*)(int)>("fsync");
  if (const int e = ContarDescriptor(fd, Llamada::Sincronizacion)) return errno = e, -1;
  return Hecha(real(fd));
}

int fdatasync(int fd) {
  static auto real = Siguiente<int (*)(int)>("fdatasync");
  if (const int e = ContarDescriptor(fd, Llamada::Sincronizacion)) return errno = e, -1;
  return Hecha(real(fd));
}

int rename(const char *a, const char *b) noexcept {
  static auto real = Siguiente<int (*)(const char *, const char *)>("rename");
  return ContarNombre(b, AT_FDCWD, [&] { return real(a, b); });
}

int renameat(int da, const char *a, int db, const char *b) noexcept {
  static auto real = Siguiente<int (*)(int, const char *, int, const char *)>("renameat");
  return ContarNombre(b, db, [&] { return real(da, a, db, b); });
}

int renameat2(int da, const char *a, int db, const char *b, unsigned int fl) noexcept {
  static auto real = Siguiente<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
  return ContarNombre(b, db, [&] { return real(da, a, db, b, fl); });
}

int link(const char *a, const char *b) noexcept {
  static auto real = Siguiente<int (*)(const char *, const char *)>("link");
  return ContarNombre(b, AT_FDCWD, [&] { return real(a, b); });
}

int linkat(int da, const char *a, int db, const char *b, int fl) noexcept {
  static auto real = Siguiente<int (*)(int, const char *, int, const char *, int)>("linkat");
  return ContarNombre(b, db, [&] { return real(da, a, db, b, fl); });
}

// Opening is not counted: it only lets a test act first (open64, which
// the program's own code does not call, is left alone).
int open(const char *ruta, int banderas, ...) {
  static auto real = Siguiente<int (*)(const char *, int, ...)>("open");
  mode_t modo = 0;
  if ((banderas & O_CREAT) || (banderas & O_TMPFILE) == O_TMPFILE) {
    va_list a;
    va_start(a, banderas);
    modo = mode_t(va_arg(a, int));
    va_end(a);
  }
  if (auto accion = prueba::fallas_archivo::AntesDeAbrirActual()) accion(ruta);
  return real(ruta, banderas, modo);
}

}  // extern "C"
