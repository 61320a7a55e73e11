// The standard recomputation of one roster row: the row's stored values go
// into the contribution calculator, Calcular runs, and the outputs go back
// into the row. Every routine that recomputes stored rows (the declaration
// upgrade, the imports, the roster copy) goes through CalcularFilaEmpleado,
// so exactly one place turns an `Empleados` row into calculator inputs.
//
// Inputs, in the calculator's order: CodigodeActividad (text),
// CodigodeCondicion (0-255), CantidaddeAdherentes (Null as 0),
// CodigodeObraSocial, Incapacitado (not 0 is yes), Monotributo (the stored
// value unconverted), Sindicato, the period, RemuneracionImponible4,
// RemuneracionZUR, RemuneracionImponible5 and AporteAdicionaldeOS (Null as
// 0). Outputs written back: ImpArt57, ImpArt58, ImpArt55, Imp1273, ImpApOS,
// ImpCOS, ImpAdicOS, RemuneracionImponible5, AumentoSalario (only by the
// caller's rule), AporteAdicionaldeOS and CodigodeObraSocial.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class CalcularAportes;
namespace db {
class Recordset;
}

namespace empleados {

// What a caller changes of the standard recomputation.
struct OpcionesFila {
  // The special employer's agreement for this row (I_Korvel). The standard
  // step leaves it false.
  bool korvel = false;
  // A value for IO_Aumento before Calcular; without one IO_Aumento keeps what
  // the previous row's computation left in it.
  std::optional<double> aumentoEntrada;
  // The caller's rule for AumentoSalario, given the calculator after
  // Calcular; without one the column is not written.
  std::function<QVariant(const CalcularAportes &)> aumentoSalario;
};

// Null codes and flags take neutral values (activity "", condition 0, fund
// code "", false). A condition outside 0-255 throws db::DbError with a
// message naming the row's CUIL, before anything of the row is written.
void CargarEntradasFila(CalcularAportes &calc, const db::Recordset &fila, const QString &periodo);

// Recomputes the current row of `fila` with `calc` for `periodo`.
void CalcularFilaEmpleado(db::Recordset &fila, CalcularAportes &calc, const QString &periodo,
                          const OpcionesFila &opciones = {});

}  // namespace empleados
