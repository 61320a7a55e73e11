// The import of a declaration exchange file already read (OrigenDJS.h)
// into the program's database, as a new declaration of the file's company
// and period: the company when it is not known yet, the next free sequence
// of that period, every roster row recomputed through the calculator, the
// declaration's row with its totals, and the family members not yet stored.
//
// Everything happens in one transaction: a failure leaves the database as
// it was, so a retry gets the same sequence. The checks that can refuse the
// file (no free sequence, the same CUIL twice) run before anything is
// written. Nothing stored is changed or deleted.
#pragma once

#include "imports/Comun.h"
#include "imports/OrigenDJS.h"

#include <QDate>
#include <QString>

class CalcularAportes;
class SvrDatos;

namespace importaciones {

inline constexpr const char *kMsgProcesoFinalizado = "Proceso Finalizado !!!";
// The largest sequence a declaration can have (the column holds a byte).
inline constexpr int kSecuenciaMaxima = 255;

struct ResultadoImportacion {
  bool importada = false;
  QString mensaje;     // what the user is told
  int secuencia = -1;  // the new declaration's sequence
};

// The next free sequence of the company and period: 0 when the period has
// none, else the largest plus 1 (which may pass 255: the caller refuses it).
int SiguienteSecuencia(SvrDatos &svr, const QString &cuit, const QString &periodo);

// Imports `origen` with the one calculator `calc`; `version` is the running
// program's stamp, `hoy` the presentation date.
ResultadoImportacion ImportarDesdeDJS(SvrDatos &svr, const OrigenDJS &origen, CalcularAportes &calc,
                                      const QString &version, const QDate &hoy, Avance *avance = nullptr);

}  // namespace importaciones
