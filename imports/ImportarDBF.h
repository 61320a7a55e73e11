// The import of the older program's dBASE pair (OrigenDBF.h, already read)
// as a new declaration of its company and period: the company when it is
// not stored yet, the next free sequence, a roster row for every employee
// whose CUIL has a right check digit (recomputed through the calculator for
// the pair's period, without the special employer's agreement and without
// writing AumentoSalario), the family members not stored yet (also those of
// a skipped employee), and last the declaration's row with the totals of the
// stored queries and no version stamp: the declarations form upgrades it the
// first time it shows it.
//
// The rows are applied by the one routine that applies rows to a declaration
// (roster/AplicarNomina.h). Everything happens in one transaction, so a
// failure (db::DbError with the whole message) leaves the database as it was and a retry gets the same sequence; a sequence past 255 and a CUIL
// twice among the employees to import are refused before anything is
// written.
#pragma once

#include "imports/Comun.h"
#include "imports/OrigenDBF.h"

#include <QDate>

class CalcularAportes;
class SvrDatos;

namespace importaciones {

ResultadoImportacion ImportarDesdeDBF(SvrDatos &svr, const OrigenDBF &origen, CalcularAportes &calc,
                                      const QDate &hoy, progreso::Progreso *avance = nullptr);

}  // namespace importaciones
