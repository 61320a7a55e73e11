// Period windows of the contribution rules, over the period value.
//
// The calculator takes any text as a period: a stored text is compared
// whole with a period of the rules (valores::Periodo::CompararTexto), so
// "2014/06-1" sorts after 2014/06 and before 2014/07, and a text that is no
// period at all still falls before or after each bound. The bounds are
// written as "yyyy/mm" literals: one that is no period does not compile.
#pragma once

#include "platform/valores/Periodo.h"

#include <QStringView>
#include <optional>

namespace periodos {

using valores::Periodo;

inline bool Igual(QStringView p, Periodo periodo) noexcept { return periodo.CompararTexto(p) == 0; }
inline bool Desde(QStringView p, Periodo desde) noexcept { return desde.CompararTexto(p) >= 0; }
inline bool Hasta(QStringView p, Periodo hasta) noexcept { return hasta.CompararTexto(p) <= 0; }
inline bool Antes(QStringView p, Periodo limite) noexcept { return limite.CompararTexto(p) < 0; }
// Both bounds included.
inline bool Entre(QStringView p, Periodo desde, Periodo hasta) noexcept {
  return Desde(p, desde) && Hasta(p, hasta);
}

// One row of a table of amounts by period: a single period, or a range with
// both bounds included; a range whose end is "" has no upper bound.
struct Tramo {
  consteval Tramo(const char (&periodo)[8]) : desde(periodo), hasta(Periodo(periodo)) {}
  consteval Tramo(const char (&d)[8], const char (&h)[8]) : desde(d), hasta(Periodo(h)) {}
  consteval Tramo(const char (&d)[8], const char (&)[1]) : desde(d) {}

  Periodo desde;
  std::optional<Periodo> hasta;  // none: open

  bool Contiene(QStringView p) const noexcept { return Desde(p, desde) && (!hasta || Hasta(p, *hasta)); }
};

}  // namespace periodos
