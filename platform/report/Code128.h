// Code 128 bar codes drawn as vector bars.
//
// The vouchers hand their payment code over as a text for a Code 128 bar-code
// font: one character per symbol, symbol value v written as the character
// with code v + 32 for values 0 to 94 and v + 105 for values 95 to 106
// (Windows-1252 characters 200 to 211, "È" to "Ó"). The text already holds
// the start symbol, the data, the check symbol and the stop symbol; this
// module turns it back into symbol values and draws their bar patterns, so
// no font is needed.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace rpt::code128 {

// Narrowest element count of the quiet zone drawn on each side.
inline constexpr int kZonaSilenciosa = 10;

// The symbol value of one character of the font text, or -1 when the
// character is not part of the font's mapping.
int ValorDeCaracter(QChar c);
// The character of the font text for a symbol value 0..106 (the inverse).
QChar CaracterDeValor(int valor);

// The font text of `texto`: start symbol, data (set B characters and set C
// digit pairs), modulo-103 check symbol and stop symbol, one character per
// symbol. Empty for an empty text or one holding a character other than
// codes 32 to 126 and 203 ("Ë").
QString Codificar(const QString &texto);

// The symbol values of a font text. Empty when the text is empty or holds a
// character outside the mapping.
QList<int> Simbolos(const QString &textoFuente);

// Whether the symbols form a complete bar code: a start symbol (103, 104 or
// 105) first, the stop symbol (106) last, no start or stop in between, and a
// check symbol equal to the modulo-103 weighted sum of the others.
bool Completo(const QList<int> &simbolos);

// The bar pattern of a symbol value (0..106): the widths, in modules, of its
// bars and spaces, alternating and starting with a bar ("212222" for value 0;
// the stop symbol has seven elements, "2331112"). nullptr out of range.
const char *Patron(int valor);

// Width in modules of the symbols, quiet zones not included.
int Modulos(const QList<int> &simbolos);

// The text a scanner reads from the symbols of a complete bar code: set C
// gives two digits a symbol, sets A and B one character; the code-set
// switches are followed. Empty when the symbols are not complete.
QString Lectura(const QList<int> &simbolos);

// The module, in device pixels, for a device of `pixelesPorMm`: the whole
// number of pixels nearest `preferido` millimetres, one pixel more when that
// is narrower than `minimo` millimetres.
int PixelesPorModulo(double pixelesPorMm, double preferido, double minimo);

// Draws the bar code of a font text inside `area` (painter coordinates):
// bars as filled rectangles, every bar and space a whole number of modules,
// with a quiet zone of at least kZonaSilenciosa modules on each side,
// centred horizontally. The module is a whole number of device pixels
// (PixelesPorModulo with `preferido` and `minimo`, in painter units per
// millimetre `unidadesPorMm`); when the symbol does not fit the area with
// it, the widest whole number of pixels that fits and is not below `minimo`.
// On a device too coarse for that (a small preview on screen) the bars take
// the widest module that fits, whole pixels when they can. Returns false and
// draws nothing when the text does not decode into a complete bar code
// (Completo).
bool Dibujar(QPainter &p, const QRectF &area, const QString &textoFuente, double unidadesPorMm,
             double preferido = 0.40, double minimo = 0.33);

}  // namespace rpt::code128
