#include "tests/fallas/FallasHilos.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <thread>
#include <typeinfo>

namespace prueba::fallas_hilos {

namespace {

std::atomic<bool> gArmado = false;
std::atomic<long> gNegados = 0;

// Whether the thread about to start runs a std::async task: the C++
// library starts every std::thread through its own routine, with the
// thread's state (whose type names what it runs) as the argument.
bool EsTarea(void *(*rutina)(void *), void *argumento) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void *>(rutina), &info) || !info.dli_fname ||
      !std::strstr(info.dli_fname, "libstdc++"))
    return false;
  const auto *estado = static_cast<std::thread::_State *>(argumento);
  return std::strstr(typeid(*estado).name(), "_Async_state_impl") != nullptr;
}

}  // namespace

void Armar() {
  gNegados = 0;
  gArmado = true;
}
void Desarmar() { gArmado = false; }
long Negados() { return gNegados; }

}  // namespace prueba::fallas_hilos

extern "C" int pthread_create(pthread_t *hilo, const pthread_attr_t *atributos, void *(*rutina)(void *),
                              void *argumento) noexcept {
  namespace fh = prueba::fallas_hilos;
  static auto real = reinterpret_cast<int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *)>(
      dlsym(RTLD_NEXT, "pthread_create"));
  if (fh::gArmado && fh::EsTarea(rutina, argumento)) {
    ++fh::gNegados;
    return EAGAIN;
  }
  return real(hilo, atributos, rutina, argumento);
}
