// The conversions of the fund's payroll file fields into staging values.
// Each returns the value, or throws ErrorLectura (LineasArchivo.h) with the
// message given by the caller's context.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace fondo {

// Eleven characters as NN-NNNNNNNN-N (characters beyond the eleventh are
// dropped; the characters are not tested).
QString ConvertirCuil(const QString &campo);

// A whole number with blanks around it allowed, within 32 bits; nothing
// for a blank field or anything else.
std::optional<qint32> NumeroEntero(QStringView campo);

// The number the field begins with (blanks skipped; 0 when none; reading
// stops at the first other character, so "1E2" is 1), cut to a whole
// number; nothing when it does not fit in 32 bits.
std::optional<qint32> NumeroInicial(QStringView campo);

// The leading number written back without leading zeros ("0" when none).
QString NumeroComoTexto(qint32 numero);

// An amount: through NumeroConPunto, then read with "." as the decimal
// separator and blanks around it allowed; digits alone are whole units. A
// blank field is 0; nothing when the text is not such a number.
std::optional<double> Importe(QStringView campo);

// A date text "dd/mm/yyyy" through ValidarFecha: a real date after 1900 and
// before 3000, otherwise 01/01/1901.
QDate Fecha(const QString &ddmmyyyy);
// Eight characters ddmmyyyy of a fixed-width file.
QDate FechaFija(QStringView campo);

// The activity code: the number as four digits, left-padded with zeros; a
// longer number is not cut.
QString CodigoActividad(qint32 numero);

// A text of digits (blanks around allowed), as a .csv activity code must be
// to count as a number.
bool SoloDigitos(QStringView campo);

}  // namespace fondo
