// The formats of the fields of the tax agency's roster file: the line is
// bytes of Windows-1252, so every field comes out as bytes, and its width is
// counted in bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace archivo_afip {

// Whether the whole text, blanks around it aside, is one decimal number with
// a point: an optional sign, digits, at most one point ("12", "-0.5", " 7 ";
// not "", "1,5", "12abc", "1e3"). When it is, `valor` (if given) takes its
// value, read by numeros::Val.
bool EsNumero(QStringView texto, double *valor = nullptr);

// A code or count: Null counts as 0; a number, or a text that is a number,
// is rounded to a whole number (halves away from zero) and zero-filled on
// the left to `n` digits ("007"); a longer number keeps all its digits and a
// negative one its sign ("-05"). A text that is no number (the two blanks of
// a missing situation) passes unchanged.
QByteArray CampoNumerico(const QVariant &valor, int n);

// A text, left-aligned in `n` bytes: padded with blanks, cut at `n` after
// it is encoded (an "Ñ" is one byte). Null gives `n` blanks.
QByteArray CampoTexto(const QVariant &valor, int n);

// An amount with two decimals and a point, rounded halves away from zero,
// its whole part zero-filled to 6 (CampoImporte9: "001234.50") or 9
// (CampoImporte12: "000001234.50") digits; Null counts as 0. A wider amount
// keeps all its digits and a negative one its sign.
QByteArray CampoImporte9(const QVariant &valor);
QByteArray CampoImporte12(const QVariant &valor);

}  // namespace archivo_afip
