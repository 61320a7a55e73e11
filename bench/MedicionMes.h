// How bench_mes measures a step: its time and the peak anonymous memory it
// added while it ran.
#pragma once

#include <functional>

struct Medida {
  double ms = 0;
  long kb = 0;  // peak anonymous resident memory added while it ran
};
// The best time and the largest memory of two rounds.
inline Medida Mejor(const Medida &a, const Medida &b) {
  return {a.ms < b.ms ? a.ms : b.ms, a.kb > b.kb ? a.kb : b.kb};
}

// Runs `paso`, timing it and sampling the process's anonymous resident
// memory every millisecond; `m` gets the time and the largest memory over
// what there was before. False from the step means it did not do its work.
bool Medir(const std::function<bool()> &paso, Medida *m);

// Runs a short step's two sides in turn `veces` times, so that a burst of
// load on the machine falls on both: each side's time is its median run's,
// its memory the largest. False as soon as a side did not do its work.
bool MedirEnTurnos(const std::function<bool()> &base, const std::function<bool()> &programa, int veces,
                   Medida *b, Medida *p);
