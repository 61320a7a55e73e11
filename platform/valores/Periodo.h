// A period of the program: a year and a month, stored everywhere as the
// text "yyyy/mm" (four digits, "/", a month from 01 to 12).
//
// Stored texts are not always periods: a declaration's key may carry its
// sequence ("2024/05-1"), a damaged file anything at all. The rules compare
// such texts with a period as whole texts (`CompararTexto`): a text that
// starts with the period sorts after it, so "2024/05-1" comes after 2024/05
// and before 2024/06. Two periods compare as year and month, which is the
// same order as their texts.
#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace valores {

class Periodo {
 public:
  // The period of a text that is exactly "yyyy/mm": ASCII digits, a month
  // from 01 to 12, nothing before or after it (blanks included).
  static std::optional<Periodo> Leer(QStringView texto) noexcept;

  // The period of a year from 0 to 9999 and a month from 1 to 12.
  static constexpr std::optional<Periodo> De(int anio, int mes) noexcept {
    if (anio < 0 || anio > 9999 || mes < 1 || mes > 12) return std::nullopt;
    return Periodo(anio, mes);
  }

  // A period written in the program's tables: a literal that is no period
  // does not compile.
  consteval Periodo(const char (&literal)[8]) : Periodo(DeLiteral(literal)) {}

  constexpr int Anio() const noexcept { return anio_; }
  constexpr int Mes() const noexcept { return mes_; }

  // "yyyy/mm", and its two parts "yyyy" and "mm".
  QString Texto() const;
  QString TextoAnio() const;
  QString TextoMes() const;

  // The month after and the month before; none past 9999/12 or before 0000/01.
  constexpr std::optional<Periodo> Siguiente() const noexcept {
    return mes_ == 12 ? De(anio_ + 1, 1) : De(anio_, mes_ + 1);
  }
  constexpr std::optional<Periodo> Anterior() const noexcept {
    return mes_ == 1 ? De(anio_ - 1, 12) : De(anio_, mes_ - 1);
  }

  constexpr auto operator<=>(const Periodo &) const noexcept = default;

  // A stored text against this period, compared as whole texts (UTF-16 code
  // units, the shorter first when one starts the other): <0, 0 or >0 as the
  // text sorts before, equal to or after "yyyy/mm".
  int CompararTexto(QStringView texto) const noexcept;

 private:
  constexpr Periodo(int anio, int mes) noexcept : anio_(static_cast<short>(anio)), mes_(static_cast<short>(mes)) {}

  static constexpr bool Digito(char c) { return c >= '0' && c <= '9'; }
  static consteval Periodo DeLiteral(const char (&t)[8]) {
    for (int i : {0, 1, 2, 3, 5, 6})
      if (!Digito(t[i])) throw "un período es \"yyyy/mm\"";
    if (t[4] != '/') throw "un período es \"yyyy/mm\"";
    const int anio = ((t[0] - '0') * 10 + (t[1] - '0')) * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    const int mes = (t[5] - '0') * 10 + (t[6] - '0');
    if (mes < 1 || mes > 12) throw "el mes de un período va de 01 a 12";
    return Periodo(anio, mes);
  }

  short anio_;
  short mes_;
};

}  // namespace valores
