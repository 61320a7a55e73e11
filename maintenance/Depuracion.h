// The purge of old periods, without windows: the declarations and roster
// rows of the periods before P, and the family members whose titular has no
// roster row of P or later in any company.
#pragma once

#include <QString>

namespace depuracion {

// P as the purge takes it: "yyyy/MM" with a month from 01 to 12.
bool PeriodoValido(const QString &periodo);

// Runs the three deletes on the data server in one transaction: all of them
// or, when one fails (db::DbError reaches the caller), none. The connection
// is closed afterwards either way.
void Depurar(const QString &periodo);

}  // namespace depuracion
