/*
 * Hands code given a null Progreso a do-nothing one, so reporting needs no null checks.
 */
#include "Progreso.h"

namespace progreso {

namespace {

class Nadie final : public Progreso {
 public:
  void Total(long) override {}
  void Valor(long) override {}
  void Cantidad(long) override {}
  void Paso(int, bool) override {}
};

}  // namespace

Progreso &O(Progreso *p) {
  static Nadie nadie;
  return p ? *p : nadie;
}

}  // namespace progreso
