// What the imports and the copy share besides the one routine that applies
// their rows (roster/AplicarNomina.h): how they save a company, the special
// employer's agreement on a row, the refusal of the same CUIL twice, and the
// parameters and result of a declaration import.
#pragma once

#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/progreso/Progreso.h"
#include "roster/AplicarNomina.h"
#include "roster/ReglasEmpleados.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace importaciones {

// Writes a recordset's pending rows in one batch on the data server's
// connection (inside the caller's transaction when one is open).
inline void Grabar(SvrDatos &svr, db::Recordset &rs) {
  svr.ReconectarRs(rs);
  rs.UpdateBatch();
  svr.DesconectarRs(rs);
}

// I_Korvel of a row: the special employer's row marked 98 in a period its
// agreement covers; a missing value in any of the three makes it false.
inline bool AcuerdoEnFila(const QString &cuit, const QString &periodo, const QVariant &situacion) {
  if (periodo.isEmpty() || db::SinValor(situacion)) return false;
  return empleados::AcuerdoEspecial(cuit, periodo) &&
         numeros::ANumero(situacion) == empleados::kMarcaEmpleadorEspecial;
}

inline constexpr const char *kMsgProcesoFinalizado = "Proceso Finalizado !!!";

// A declaration import that worked; a failure throws db::DbError (a
// refusal: aplicacion::Rechazo) whose text is the whole message.
struct ResultadoImportacion {
  int secuencia = -1;  // the new declaration's sequence
};

// The refusal of a roster that holds a CUIL twice (compared trimmed, in
// upper case); empty when every CUIL is there once.
QString RechazoCuilRepetido(const QStringList &cuils);
// The same refusal over CUILs read one at a time, holding a hash of each,
// never the texts: `recorrer` hands every CUIL, in order, to the function
// it is given. It runs a second time, keeping only the CUILs whose hashes
// met, when two hashes are equal.
QString RechazoCuilRepetido(const std::function<void(const std::function<void(const QVariant &)> &)> &recorrer);


// The parameters of a declaration import into a new declaration of the
// company and period: its next free sequence, its row written first and its
// totals last, a failure saying nothing was saved and why.
aplicacion::Parametros ParametrosDeclaracionNueva(const QString &cuit, const QString &periodo);
inline ResultadoImportacion Importada(const aplicacion::Resultado &r) { return {r.secuencia}; }

// The steps a declaration import reports (progreso::Progreso::Paso): its
// company and its roster.
inline constexpr int kPasoEmpresa = aplicacion::kPasoEmpresa;
inline constexpr int kPasoEmpleados = aplicacion::kPasoEmpleados;

}  // namespace importaciones
