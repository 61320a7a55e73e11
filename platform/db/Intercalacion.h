// The program's one rule for ordering and comparing names and addresses:
// Spanish (Argentina) order, letter case ignored (accented capitals
// included), accents distinct. "Álvarez" sorts beside "Alvarez", "Ñandú"
// after "Nuñez", 'ávila' equals 'Ávila', 'José' is not 'Jose'.
//
// The same rule serves the recordsets in memory and the engine, where it is
// registered as the collation "ES" on every connection the program opens
// (the name and address columns of the shipped files are declared
// `COLLATE ES`). Periods, stamps, CUIT/CUIL and codes keep ordinal order.
#pragma once

#include <QCollatorSortKey>
#include <QStringView>

struct sqlite3;

namespace db {

inline constexpr const char *kIntercalacion = "ES";

// Compares two texts by the Spanish rule: <0, 0 or >0.
int CompararEspaniol(QStringView a, QStringView b);
// The key of a text under the same rule: keys compare as their texts do
// (for sorting many texts, each key made once).
QCollatorSortKey ClaveEspaniol(QStringView texto);

// Registers the rule as the collation "ES" on one connection; returns the
// engine's result code.
int RegistrarIntercalacion(sqlite3 *db);

// Makes every connection opened from now on in this process register the
// rule by itself (also those opened with the engine's own calls, such as the
// tests' and the tools'). Safe to call more than once.
void RegistrarIntercalacionGlobal();

}  // namespace db
