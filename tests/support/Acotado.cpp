#include "tests/support/Acotado.h"

#include <QString>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace prueba {

namespace {

constexpr int kSinMemoria = 90;
constexpr int kExcepcion = 91;

// Built with AddressSanitizer, a freed block stays mapped in the sanitizer's
// quarantine (256 MB by default) before its memory is reused or given back:
// the cap leaves that much more room, so that it bounds what the work holds
// as it does without the sanitizer (whose shadow memory is already mapped
// when the cap is taken, and so counted in the space held).
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kCuarentena = size_t(256) << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t kCuarentena = size_t(256) << 20;
#else
constexpr size_t kCuarentena = 0;
#endif
#else
constexpr size_t kCuarentena = 0;
#endif

// The process's address space in bytes, as the kernel counts it for
// RLIMIT_AS.
size_t EspacioActual() {
  unsigned long paginas = 0;
  if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &paginas) != 1) paginas = 0;
    std::fclose(f);
  }
  return size_t(paginas) * size_t(::sysconf(_SC_PAGESIZE));
}

void EscribirTodo(int fd, const std::string &s) {
  size_t hecho = 0;
  while (hecho < s.size()) {
    const ssize_t n = ::write(fd, s.data() + hecho, s.size() - hecho);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) hecho += size_t(n);
  }
}

}  // namespace

void Acotar(int segundos, size_t memoria) {
  const rlim_t limite = EspacioActual() + memoria + kCuarentena;
  const struct rlimit r{limite, limite};
  ::setrlimit(RLIMIT_AS, &r);
  ::alarm(unsigned(segundos));
}

std::string EnHijoAcotado(const std::function<std::string()> &trabajo, int segundos, size_t memoria) {
  int tubo[2];
  if (::pipe(tubo) != 0) return "[sin tubo]";
  std::fflush(nullptr);
  const pid_t hijo = ::fork();
  if (hijo < 0) return "[sin proceso]";
  if (hijo == 0) {
    ::close(tubo[0]);
    // Killed by the test past `segundos`; its own alarm a second later ends
    // it should the test be gone.
    Acotar(segundos + 1, memoria);
    int codigo = 0;
    try {
      EscribirTodo(tubo[1], trabajo());
    } catch (const std::bad_alloc &) {
      codigo = kSinMemoria;
    } catch (...) {
      codigo = kExcepcion;
    }
    ::_exit(codigo);
  }
  ::close(tubo[1]);
  std::string salida;
  const auto limiteTiempo = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
  bool agotado = false;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
        limiteTiempo - std::chrono::steady_clock::now());
    if (resta.count() <= 0) {
      agotado = true;
      break;
    }
    pollfd p{tubo[0], POLLIN, 0};
    const int listo = ::poll(&p, 1, int(resta.count()));
    if (listo < 0 && errno == EINTR) continue;
    if (listo <= 0) continue;
    char bufer[4096];
    const ssize_t n = ::read(tubo[0], bufer, sizeof bufer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child closed its end: it ended
    salida.append(bufer, size_t(n));
  }
  ::close(tubo[0]);
  if (agotado) ::kill(hijo, SIGKILL);
  int estado = 0;
  while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
  }
  if (agotado) return "[tiempo agotado]";
  if (WIFSIGNALED(estado)) return "[señal " + std::to_string(WTERMSIG(estado)) + "]";
  const int codigo = WEXITSTATUS(estado);
  if (codigo == kSinMemoria) return "[sin memoria]";
  if (codigo == kExcepcion) return "[excepción]";
  if (codigo != 0) return "[salida " + std::to_string(codigo) + "]";
  return salida;
}

ResultadoAcotado EnProcesoAcotado(int segundos, int megas, const std::function<QString()> &trabajo) {
  // The work's answer comes back marked, to tell it from what stopped it.
  const std::string r =
      EnHijoAcotado([&] { return "=" + trabajo().toStdString(); }, segundos, size_t(megas) << 20);
  if (r.rfind('=', 0) == 0) return {true, QString::fromStdString(r.substr(1))};
  return {false, QString::fromStdString(r)};
}

}  // namespace prueba
