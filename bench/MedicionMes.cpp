#include "bench/MedicionMes.h"
#include "platform/db/Recordset.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// The process's anonymous resident memory in KiB: resident pages less the
// file-backed and shared ones (/proc/self/statm). Pages of a file mapped
// into the process (the engine reads a database through a memory map for
// its integrity check) are the page cache's, not the program's: the kernel
// drops them when it needs them, and they exist whether mapped or not.
long MemoriaAnonima() {
  static const long kbPagina = sysconf(_SC_PAGESIZE) / 1024;
  char texto[128] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t n = ::read(fd, texto, sizeof texto - 1);
  ::close(fd);
  long tamano = 0, residente = 0, compartida = 0;
  if (n <= 0 || std::sscanf(texto, "%ld %ld %ld", &tamano, &residente, &compartida) != 3) return 0;
  return (residente - compartida) * kbPagina;
}

// The largest anonymous memory seen while it lives, sampled every
// millisecond by a thread of its own (the kernel keeps no peak of the
// anonymous part alone: VmHWM counts mapped file pages too).
class Pico {
 public:
  Pico() : maximo_(MemoriaAnonima()), hilo_([this] { Muestrear(); }) {}
  ~Pico() { Terminar(); }
  long Terminar() {
    if (hilo_.joinable()) {
      {
        std::lock_guard<std::mutex> l(m_);
        fin_ = true;
      }
      cv_.notify_one();
      hilo_.join();
      Tomar();
    }
    return maximo_.load();
  }

 private:
  void Tomar() {
    const long ahora = MemoriaAnonima();
    long previo = maximo_.load();
    while (ahora > previo && !maximo_.compare_exchange_weak(previo, ahora)) {
    }
  }
  void Muestrear() {
    std::unique_lock<std::mutex> l(m_);
    while (!cv_.wait_for(l, std::chrono::milliseconds(1), [this] { return fin_; })) Tomar();
  }

  std::atomic<long> maximo_;
  std::mutex m_;
  std::condition_variable cv_;
  bool fin_ = false;
  std::thread hilo_;
};

}  // namespace

// Runs `paso`, timing it and measuring the peak anonymous memory it added.
// False from the step means it did not do its work.
bool Medir(const std::function<bool()> &paso, Medida *m) {
  // What earlier steps freed goes back, the heap's and the rows kept for
  // the next recordsets: it is not counted twice, and no step starts with
  // memory already in hand that its baseline would have to ask for.
  malloc_trim(0);
  db::SoltarMemoriaGuardada();
  const long antes = MemoriaAnonima();
  Pico pico;
  QElapsedTimer t;
  t.start();
  const bool ok = paso();
  m->ms = t.nsecsElapsed() / 1e6;
  m->kb = std::max(0L, pico.Terminar() - antes);
  return ok;
}


namespace {

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

bool MedirEnTurnos(const std::function<bool()> &base, const std::function<bool()> &programa, int veces,
                   Medida *b, Medida *p) {
  std::vector<double> tb, tp;
  *b = *p = Medida{};
  for (int i = 0; i < veces; ++i) {
    Medida mb, mp;
    if (!Medir(base, &mb) || !Medir(programa, &mp)) return false;
    tb.push_back(mb.ms);
    tp.push_back(mp.ms);
    b->kb = std::max(b->kb, mb.kb);
    p->kb = std::max(p->kb, mp.kb);
  }
  b->ms = Mediana(tb);
  p->ms = Mediana(tp);
  return true;
}
