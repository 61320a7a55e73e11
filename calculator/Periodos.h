// Period comparisons of the contribution rules.
//
// A period is compared as a whole text, character by character (UTF-16 code
// units), the shorter text first when one is the start of the other: so
// "2014/06-1" sorts after "2014/06" and before "2014/07". The rule tables
// hold their bounds as plain ASCII literals and nothing here builds a string.
#pragma once

#include <QStringView>

namespace periodos {

// Ordinal comparison of a text with an ASCII literal: <0, 0 or >0.
inline int Comparar(QStringView texto, const char *literal) noexcept {
  const char16_t *t = texto.utf16();
  const qsizetype n = texto.size();
  qsizetype i = 0;
  for (; i < n; ++i) {
    const char16_t l = static_cast<unsigned char>(literal[i]);
    if (l == 0) return 1;  // the literal ended first
    if (t[i] != l) return t[i] < l ? -1 : 1;
  }
  return literal[i] == 0 ? 0 : -1;
}

inline bool Igual(QStringView texto, const char *literal) noexcept {
  return Comparar(texto, literal) == 0;
}
inline bool Desde(QStringView p, const char *desde) noexcept { return Comparar(p, desde) >= 0; }
inline bool Hasta(QStringView p, const char *hasta) noexcept { return Comparar(p, hasta) <= 0; }
inline bool Antes(QStringView p, const char *limite) noexcept { return Comparar(p, limite) < 0; }
// Both bounds included.
inline bool Entre(QStringView p, const char *desde, const char *hasta) noexcept {
  return Desde(p, desde) && Hasta(p, hasta);
}

// One row of a table of amounts by period: a single period (hasta null) or a
// range with both bounds; a row whose hasta is "" has no upper bound.
struct Tramo {
  const char *desde;
  const char *hasta;
  bool Contiene(QStringView p) const noexcept {
    if (hasta == nullptr) return Igual(p, desde);
    if (hasta[0] == 0) return Desde(p, desde);
    return Entre(p, desde, hasta);
  }
};

}  // namespace periodos
