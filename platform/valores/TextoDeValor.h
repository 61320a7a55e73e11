// A stored value as a data control shows it: the one text of a field's value
// in record forms, grids and finders.
#pragma once

#include <QString>
#include <QVariant>

namespace valores {

// Null and Empty show nothing; a date "dd/MM/yyyy" (a date-time with a time
// adds "HH:mm:ss"); a number with up to 15 significant digits and a decimal
// point (numeros::TextoDeDato); a mark "1" or "0"; anything else its text.
QString TextoDeValor(const QVariant &valor);

}  // namespace valores
