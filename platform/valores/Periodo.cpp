/*
 * Reads and writes a year-month period as the seven-character text "yyyy/mm", and compares a
 * period with such a text character by character. The characters are built by digit arithmetic
 * rather than by formatting.
 */
#include "platform/valores/Periodo.h"

#include <algorithm>

namespace valores {

namespace {

// The seven characters of "yyyy/mm".
struct Caracteres {
  char16_t c[7];
};

Caracteres DeUnPeriodo(int anio, int mes) noexcept {
  // Takes a four-digit year and a two-digit month: 2024 and 3 give "2024/03".
  return {{char16_t(u'0' + anio / 1000), char16_t(u'0' + anio / 100 % 10), char16_t(u'0' + anio / 10 % 10),
           char16_t(u'0' + anio % 10), u'/', char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10)}};
}

bool EsDigito(QChar c) noexcept { return c >= u'0' && c <= u'9'; }
int Valor(QChar c) noexcept { return c.unicode() - u'0'; }

}  // namespace

std::optional<Periodo> Periodo::Leer(QStringView t) noexcept {
  if (t.size() != 7 || t[4] != u'/') return std::nullopt;
  for (qsizetype i : {0, 1, 2, 3, 5, 6})
    if (!EsDigito(t[i])) return std::nullopt;
  // The digits become a year and a month, and De's result is returned as the period.
  return De(((Valor(t[0]) * 10 + Valor(t[1])) * 10 + Valor(t[2])) * 10 + Valor(t[3]),
            Valor(t[5]) * 10 + Valor(t[6]));
}

QString Periodo::Texto() const {
  const Caracteres p = DeUnPeriodo(anio_, mes_);
  return QString(reinterpret_cast<const QChar *>(p.c), 7);
}

QString Periodo::TextoAnio() const { return Texto().left(4); }
QString Periodo::TextoMes() const { return Texto().right(2); }

int Periodo::CompararTexto(QStringView texto) const noexcept {
  const Caracteres p = DeUnPeriodo(anio_, mes_);
  const qsizetype n = std::min<qsizetype>(texto.size(), 7);
  for (qsizetype i = 0; i < n; ++i)
    if (texto[i].unicode() != p.c[i]) return texto[i].unicode() < p.c[i] ? -1 : 1;
  // When the shared prefix matches, a shorter text sorts first: "2024/0" against 2024/03 gives -1.
  return texto.size() < 7 ? -1 : texto.size() > 7 ? 1 : 0;
}

}  // namespace valores
