// The sizes a benchmark works at (rows, and the rounds it repeats a
// measure). Run by hand, each benchmark measures at its own sizes. The tests
// run every benchmark once with DDJJ_BENCH_DIVISOR set: each size is divided
// by it, down to a small floor, so that a run takes seconds and only shows
// that the benchmark still works through to its "resultado:" line (its
// figures at such a size mean nothing).
#pragma once

#include <algorithm>
#include <cstdlib>

namespace bench {

// DDJJ_BENCH_DIVISOR, or 1 when it is unset or not a number above 1.
inline int Divisor() {
  const char *v = std::getenv("DDJJ_BENCH_DIVISOR");
  const int d = v ? std::atoi(v) : 1;
  return d > 1 ? d : 1;
}

// `normal`, divided by the divisor but never below `piso` (nor above
// `normal`).
inline int Tamano(int normal, int piso = 20) {
  const int d = Divisor();
  return d == 1 ? normal : std::max(std::min(normal, piso), normal / d);
}

}  // namespace bench
