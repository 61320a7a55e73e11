// The import of a declaration exchange file already read (OrigenDJS.h)
// into the program's database, as a new declaration of the file's company
// and period: the company when it is not known yet, the next free sequence
// of that period, every roster row recomputed through the calculator, the
// declaration's row with its totals, and the family members not yet stored.
//
// The file's rows are applied by the one routine that applies rows to a
// declaration (roster/AplicarNomina.h). Everything happens in one
// transaction: a failure leaves the database as it was, so a retry gets the
// same sequence. The checks that can refuse the
// file (no free sequence, the same CUIL twice) run before anything is
// written; a text of the file wider than its column (as the program's
// schema declares it) refuses the file naming the table, the column and
// the row, and the transaction is rolled back. Nothing stored is changed
// or deleted.
#pragma once

#include "imports/Comun.h"
#include "imports/OrigenDJS.h"

#include <QDate>
#include <QString>

class CalcularAportes;
class SvrDatos;

namespace importaciones {

// Imports `origen` with the one calculator `calc`; `version` is the running
// program's stamp, `hoy` the presentation date. A failure throws db::DbError
// whose text is the whole message (a refusal: aplicacion::Rechazo).
ResultadoImportacion ImportarDesdeDJS(SvrDatos &svr, const OrigenDJS &origen, CalcularAportes &calc,
                                      const QString &version, const QDate &hoy, progreso::Progreso *avance = nullptr);

}  // namespace importaciones
