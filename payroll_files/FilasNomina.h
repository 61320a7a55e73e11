// The roster rows of an import, built in memory: the 39 columns taken from
// the staging rows, each row computed through CalcularFilaEmpleado.
#pragma once

#include "LectoresDJKOLT.h"
#include "platform/progreso/Progreso.h"

#include <QString>

class CalcularAportes;
namespace db {
class Recordset;
}

namespace fondo {

// What decides how the rows are computed.
struct ReglasImportacion {
  QString cCuit;
  QString cPeriodo;
  qint16 nSec = 0;
  bool es007 = false;  // a DJKOLT.007 file
  // Case A: a .007 file of a period up to 2019/09, whose Remunera5 is the
  // row's extraordinary amount (AumentoSalario); otherwise it is the fixed
  // sum (RemuneracionImponible5).
  bool casoA() const;
  // I_Korvel of a row: situation "98" of the special employer up to 2022/06.
  bool Korvel(const QString &situacion) const;
  // The import's AumentoSalario once the row is computed.
  double AumentoSalario(const CalcularAportes &calc, bool jornadaCompleta) const;
};

// Adds to `rs` (open on `Empleados`) one computed row per staging row whose
// CUIL has a valid check digit, in file order; `pasada` advances after
// each staging row. Throws ErrorLectura naming the line and field for a value a
// column cannot take and for a CUIL that appears twice. Returns the rows
// added.
int ArmarFilasNomina(db::Recordset &rs, const NominaDJKOLT &nomina, const ReglasImportacion &r,
                     CalcularAportes &calc, progreso::Pasada &pasada);

}  // namespace fondo
