// The sweep's table of operations, filled by one function per area.
#pragma once

#include "tests/fallas/Barrido.h"

#include <vector>

namespace barrido {

// Saving a company, a roster row, a batch of changed rows, a family member.
void AgregarRegistros(std::vector<Operacion> *tabla);

// Creating and deleting a declaration, its totals, a voucher's register row,
// the purge of old periods.
void AgregarDeclaraciones(std::vector<Operacion> *tabla);

// Compaction and restore of the database file.
void AgregarMantenimiento(std::vector<Operacion> *tabla);

// The version upgrade of a stored declaration: its recalculation routines,
// each saved with its stamp.
void AgregarVersion(std::vector<Operacion> *tabla);

// The upgrade chain of the program's database, one start at each step.
void AgregarCadena(std::vector<Operacion> *tabla);

// The four imports (the fund's three payroll files and the exchange file),
// the roster copy and the tax agency's payroll merge.
void AgregarImportaciones(std::vector<Operacion> *tabla);

// The whole table.
const std::vector<Operacion> &Operaciones();

}  // namespace barrido
