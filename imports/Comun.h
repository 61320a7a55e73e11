// What the import and the copy share: what they tell their form while
// they work (the progress bar's maximum and steps, and the steps passed),
// how they save, and the special employer's agreement on a row.
#pragma once

#include "core/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "roster/ReglasEmpleados.h"

#include <QString>
#include <QVariant>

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

class Avance {
 public:
  virtual ~Avance() = default;
  // A loop over `filas` rows begins: the bar's maximum is filas + 1.
  virtual void Maximo(long /*filas*/) {}
  virtual void Avanzar() {}
  // The loop ended: the bar shows empty.
  virtual void Vaciar() {}
  // The import passed (true) or lost on a roll-back (false) its company
  // step and its roster step.
  virtual void EmpresaLista(bool /*lista*/) {}
  virtual void EmpleadosListos(bool /*listos*/) {}
};

}  // namespace importaciones
