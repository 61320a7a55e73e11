#include "tests/fallas/FallasArchivo.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace prueba::fallas_archivo {

namespace {

// The restore syncs its file on a thread of its own while the main one goes
// on: the counts are atomic.
struct Estado {
  std::atomic<bool> armado = false;
  bool matar = false;
  Falla falla = Falla::Ninguna;
  long n = 0;
  std::atomic<long> llamadas = 0;
  std::atomic<long> fallas = 0;
};
Estado gEstado;

// Set on the thread whose call is the last one to be made.
thread_local bool tUltima = false;

void Poner(bool armado, bool matar, Falla falla, long n) {
  gEstado.armado = false;
  gEstado.matar = matar;
  gEstado.falla = falla;
  gEstado.n = n;
  gEstado.llamadas = 0;
  gEstado.fallas = 0;
  gEstado.armado = armado;
}

// 0 when the call goes on, else the errno it fails with.
int Contar(bool escritura) {
  if (!gEstado.armado) return 0;
  const long i = ++gEstado.llamadas;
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

void Armar(Falla falla, long n) { Poner(true, false, falla, n); }
void MatarTras(long n) { Poner(true, true, Falla::Ninguna, n); }
void Desarmar() { Poner(false, false, Falla::Ninguna, 0); }
long Llamadas() { return gEstado.llamadas; }
long Fallas() { return gEstado.fallas; }

}  // namespace prueba::fallas_archivo

using prueba::fallas_archivo::Contar;
using prueba::fallas_archivo::Hecha;
using prueba::fallas_archivo::Siguiente;

extern "C" {

ssize_t write(int fd, const void *b, size_t n) {
  static auto real = Siguiente<ssize_t (*)(int, const void *, size_t)>("write");
  if (fd > 2)
    if (const int e = Contar(true)) return errno = e, -1;
  return Hecha(real(fd, b, n));
}

size_t fwrite(const void *b, size_t t, size_t n, FILE *f) {
  static auto real = Siguiente<size_t (*)(const void *, size_t, size_t, FILE *)>("fwrite");
  if (f != stdout && f != stderr)
    if (const int e = Contar(true)) return errno = e, 0;
  return Hecha(real(b, t, n, f));
}

int fsync(int fd) {
  static auto real = Siguiente<int (*)(int)>("fsync");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(fd));
}

int fdatasync(int fd) {
  static auto real = Siguiente<int (*)(int)>("fdatasync");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(fd));
}

int rename(const char *a, const char *b) noexcept {
  static auto real = Siguiente<int (*)(const char *, const char *)>("rename");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(a, b));
}

int renameat(int da, const char *a, int db, const char *b) noexcept {
  static auto real = Siguiente<int (*)(int, const char *, int, const char *)>("renameat");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(da, a, db, b));
}

int renameat2(int da, const char *a, int db, const char *b, unsigned int fl) noexcept {
  static auto real = Siguiente<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(da, a, db, b, fl));
}

int link(const char *a, const char *b) noexcept {
  static auto real = Siguiente<int (*)(const char *, const char *)>("link");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(a, b));
}

int linkat(int da, const char *a, int db, const char *b, int fl) noexcept {
  static auto real = Siguiente<int (*)(int, const char *, int, const char *, int)>("linkat");
  if (const int e = Contar(false)) return errno = e, -1;
  return Hecha(real(da, a, db, b, fl));
}

}  // extern "C"
