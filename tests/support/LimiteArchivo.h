// A file size limit for the process while the object lives: a write past
// it fails (EFBIG) as on a full disk, for every user, with the signal it
// would raise ignored.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace prueba {

class LimiteArchivo {
 public:
  explicit LimiteArchivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &anterior_);
    struct rlimit limite = anterior_;
    limite.rlim_cur = bytes;
    senal_ = std::signal(SIGXFSZ, SIG_IGN);
    puesto_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
  }
  ~LimiteArchivo() {
    setrlimit(RLIMIT_FSIZE, &anterior_);
    std::signal(SIGXFSZ, senal_);
  }
  LimiteArchivo(const LimiteArchivo &) = delete;
  LimiteArchivo &operator=(const LimiteArchivo &) = delete;
  bool Puesto() const { return puesto_; }

 private:
  struct rlimit anterior_ {};
  void (*senal_)(int) = nullptr;
  bool puesto_ = false;
};

}  // namespace prueba
