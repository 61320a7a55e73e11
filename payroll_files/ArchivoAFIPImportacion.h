// The merge of a read payroll file (NominaSicoss) into a declaration's
// roster:
//  - roster rows whose CUIL is in no line of the file are deleted;
//  - each line, in file order, updates the first roster row with its CUIL
//    in roster order (rows added for earlier lines included, so a repeated
//    CUIL ends with the later line's values), or adds a row: full time,
//    union member, not self-employed, flagged as imported with data still
//    to complete, every other column the table's default;
//  - an updated row keeps every column the import does not write;
//  - every merged row is recomputed through the standard step with the
//    caller's calculator (the special employer's agreement off): its
//    AumentoSalario is the period's extraordinary amount in the periods
//    that have one for this import, the calculator's IO_Aumento otherwise,
//    and in 2019/10, 2019/12 and 2020/01 RemuneracionImponible5 takes the
//    extraordinary amount.
// Everything is written in one batch (deletions first) inside one
// transaction: the roster is either merged whole or left as it was.
#pragma once

#include "ArchivoAFIPLectura.h"
#include "platform/progreso/Progreso.h"

#include <QString>

class CalcularAportes;
class SvrDatos;

namespace archivo_afip {

struct ResultadoImportacion {
  long borradas = 0;
  long actualizadas = 0;
  long agregadas = 0;
};

// The batch is written by the one routine that applies rows to a
// declaration (roster/AplicarNomina.h). Throws db::DbError with the whole
// message ("No se cambió la nómina." after the failure's text) when the
// roster cannot be read, a row cannot be computed or the batch cannot be
// written; the roster is then unchanged.
// `avance` (when given) hears a pass over the file's lines, advanced after
// each line merged (the bar is left full).
ResultadoImportacion ImportarSicoss(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                    qint16 secuencia, const NominaSicoss &nomina,
                                    CalcularAportes &calc,
                                    progreso::Progreso *avance = nullptr);

}  // namespace archivo_afip
