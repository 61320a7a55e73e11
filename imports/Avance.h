// What the import and the copy tell their form while they work: the
// progress bar's maximum and steps, and the steps passed. The defaults do
// nothing, so a caller without a form passes none. And how both save.
#pragma once

#include "core/SvrDatos.h"

namespace importaciones {

// Writes a recordset's pending rows in one batch on the data server's
// connection (inside the caller's transaction when one is open).
inline void Grabar(SvrDatos &svr, db::Recordset &rs) {
  svr.ReconectarRs(rs);
  rs.UpdateBatch();
  svr.DesconectarRs(rs);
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
