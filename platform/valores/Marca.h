// How the program reads a value as a flag (a mark, a check box, a yes/no
// column): the one rule, whatever the value's type.
#pragma once

#include <QVariant>

namespace valores {

// Whether the value is a set flag: true, or a number other than 0. Null and
// Empty are not set; a text counts when it reads as a number other than 0
// (numeros::LeerNumeroPunto: blanks around it ignored, a decimal point, no
// "nan" nor "inf"), or as "True" or "Verdadero" in any case; any other text
// is not set.
bool Marcado(const QVariant &valor);

}  // namespace valores
