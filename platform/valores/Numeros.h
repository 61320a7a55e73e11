// How the program reads and writes numbers: the one place where amounts are
// turned into texts for the screen, for reports and for outside files, where
// texts (typed, stored or read from a file) are turned back into numbers, and
// where amounts are rounded.
//
// Amounts are doubles. Before rounding to cents a value is taken at 15
// significant digits (the precision a double reliably holds), so that 2.675
// shows as "2,68" and not as "2,67" because of its binary form; halves round
// away from zero.
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace numeros {

// The leading number of a text: read from the start up to the first character
// that cannot continue a number, with a point as decimal separator; blanks
// are skipped; 0 when the text does not start with a number ("12abc" is 12,
// "1,5" is 1, "abc" is 0).
double Val(QStringView texto);
double Val(const QString &texto);

// ---- A whole text as a number ----------------------------------------------
// One rule for the readers below, whatever the process's locale:
// - blanks around the number (spaces, tabs, line ends, no-break spaces) are
//   ignored; an empty or blank text is no number;
// - an optional sign, then ASCII digits; no thousands separators ("1,234"
//   and "1 234" are no numbers) and nothing after the number ("12abc");
// - the decimal separator is a point; only LeerNumero also takes a comma;
// - a number beyond the range of what is asked for (an int past
//   2147483647, a double past 1.8e308) is no number: it never wraps nor
//   saturates; "inf" and "nan" are no numbers.
// On false the output is left as it was.

// A whole number: "12", " -7 ", "+007"; not "1.0", "1e3".
bool LeerEntero(QStringView texto, int *valor);
bool LeerEntero(QStringView texto, qint64 *valor);
// The whole number of the text, or 0 when it is none.
int EnteroOCero(QStringView texto);

// A number with a decimal point and an optional exponent: "12.5", ".5",
// "1e3"; not "12,5".
bool LeerNumeroPunto(QStringView texto, double *valor);

// A number with a decimal point or a decimal comma ("12.5", "12,5"); not
// "1.234,5".
bool LeerNumero(QStringView texto, double *valor);

// The leading number of a text in an outside file: as Val, but reading
// stops at any character other than a digit, the sign, one decimal point or
// a blank, so an exponent is not read ("1E2" is 1, "1e5" is 1).
double NumeroInicial(QStringView texto);

// The decimal text of `valor` rounded to `decimales` places, halves away from
// zero, with `separador` as decimal separator and no thousands separator.
QString Fijo(double valor, int decimales, QChar separador);

// An amount with two decimals and a decimal comma: "1234,50", "0,00", "-3,10".
QString Importe(double valor);
// An amount with thousands points and two decimals: "1.234,50".
QString ImporteMiles(double valor);
// An amount for outside files: two decimals and a decimal point: "1234.50".
QString ImportePunto(double valor);

// The plain text of a number, as the program shows sums: up to 15 significant
// digits, a decimal comma, no trailing zeros ("146,34", "10", "0,1").
QString Texto(double valor);

// A number as a data control shows it and a text column stores it: up to 15
// significant digits with a decimal point ("146.34", "10", "1e+20").
QString TextoDeDato(double valor);

// A value as a text with a decimal point, for outside files: Null or blanks
// give "0.00"; numbers are written as the program shows them and every comma
// becomes a point ("12,50" gives "12.50", 12.5 gives "12.5"); no rounding.
QString NumeroConPunto(const QVariant &valor);

// The value as a plain number text (never with an exponent), zero-filled on
// the left to `ancho`; a value that is not a finite number counts as 0;
// nothing is cut.
QString CompletarCeros(const QVariant &valor, qint16 ancho);

// ---- Rounding, one helper per kind -------------------------------------------
// An amount to whole cents, halves away from zero on its 15-digit value
// (2.675 gives 2.68), as Importe shows it: what a voucher deposits, the
// interest of each stretch, the sums of a declaration's summary.
double RedondearACentavos(double importe);
// A value to a whole number, halves away from zero on its 15-digit value
// (2.5 gives 3, 2.4999999999999996 gives 3): a report's whole-number column.
double RedondearAEntero(double valor);
// A value to the nearest whole number, halves away from zero on its binary
// value (2.4999999999999996 gives 2): the whole fields of a payment code.
long long EnteroMasCercano(double valor);
// A value of a currency column to the four decimals the column keeps.
double RedondearMoneda(double valor);

// A value (number, text, Null) as a number: Null and Empty are 0, texts are
// read with Val.
double ANumero(const QVariant &valor);

}  // namespace numeros
