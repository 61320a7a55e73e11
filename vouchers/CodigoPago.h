// The payment code of the vouchers and its Code 128 text.
//
// Every payment voucher carries a string of digits that names the collecting
// body, the amount, the company's CUIT, the voucher's kind and its period or
// inspection record, closed by a GS1 mod-10 check digit; the voucher prints it
// as digits and, through a Code 128 font, as bars. These functions keep no
// state, show nothing and change nothing.
//
// Two layouts: the union's ("5062", 59 digits and the check digit) for the
// kinds "P", "A", "I", "E", "E6", "D" and "D2"; the fund's ("4718", 57 digits
// and the check digit) for "IO" and "EO". A whole number wider than its field
// is written whole and moves the fields behind it; the issuing refuses such
// codes.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace boletas {

// An amount as a field of `ancho` digits: rounded to the cent (halves away
// from zero), written as whole cents zero-filled to at least eleven digits,
// of which the rightmost `ancho` are kept. Null counts as 0; a negative
// amount gives the digits of its absolute value once cut to 11 or fewer
// (-12.34 at width 8 is "00001234").
QString FormatoImporte(const QVariant &importe, int ancho);

// A whole number zero-filled to at least `ancho` digits, never cut; a
// negative one is "-" and its zero-filled digits. Null counts as 0.
QString FormatoEntero(const QVariant &valor, int ancho);

// The GS1 mod-10 check digit of a text: weights 3 and 1 alternating from the
// right (the last character weighs 3); a character that is not a digit
// counts 0.
QString DigitoVerificador(const QString &texto);

// The payment code of a voucher of kind `tipo` ("P", "A", "I", "IO", "E",
// "E6", "D", "D2", "EO"; letter case matters) read from the current row of
// `registro` (fields matched without regard to case): the declaration copy
// for "P", the voucher record otherwise. Empty for any other kind.
QString ArmarCodigoBarras(const db::Recordset &registro, const QString &tipo);

// The Code 128 font text of `texto`: start symbol, data (set B characters and
// set C digit pairs), modulo-103 check symbol and stop symbol, one character
// per symbol (value v as code v + 32 below 95, v + 105 from 95: U+00C8 to
// U+00D3 for 95 to 106). Empty for an empty text or one holding a character
// other than codes 32 to 126 and 203 ("Ë").
QString CodificarCode128(const QString &texto);

}  // namespace boletas
