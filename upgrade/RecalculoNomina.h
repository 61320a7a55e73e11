// The recalculation routines of a stored declaration's roster: each brings
// the `Empleados` rows of one declaration (CUIT, period, sequence) up to a
// later rule. A run reads the rows once with bound parameters, changes them
// in memory with one calculator reused for every row, and writes them back
// in one batch; then, all but RecalcularEmpleadosDJ, it says so with
// "Proceso de Conversión Finalizado !!!".
//
// A row the calculator cannot take (a condition code outside 0-255) or whose
// FechaAlta is not a date stops the run before its write with an error that
// names the row's CUIL: nothing of the run is saved. Null codes and flags
// take neutral values (CalculoFila.h).
#pragma once

#include <QString>

class SvrDatos;

namespace versiondj {

// What a routine does to every row.
enum class Cambio {
  Extraordinario2008,  // AumentoSalario and ImpArt55
  Ley26474,            // RemuneracionZUR, the half-day floor, ImpApOS and ImpCOS
  AumentoSalario,      // AumentoSalario
  EmpleadosReglaA,     // the standard recomputation, extraordinary rule A
  EmpleadosReglaB,     // the standard recomputation, extraordinary rule B
  Decreto665,          // RemuneracionImponible5, the decree amount
  Acuerdo223,          // RemuneracionImponible5 cleared from 2020/04
};

// One routine: its name and its change.
struct Rutina {
  const char *nombre;
  Cambio cambio;
};

// The thirteen routines (the members of one behaviour differ only in name).
namespace rutinas {
inline constexpr Rutina RecalcularExtraordinario2008{"RecalcularExtraordinario2008", Cambio::Extraordinario2008};
inline constexpr Rutina RecalcularLey26474{"RecalcularLey26474", Cambio::Ley26474};
inline constexpr Rutina RecalcularAumentoSalario{"RecalcularAumentoSalario", Cambio::AumentoSalario};
inline constexpr Rutina RecalcularAumentoSalario2{"RecalcularAumentoSalario2", Cambio::AumentoSalario};
inline constexpr Rutina RecalcularAumentoSalario3{"RecalcularAumentoSalario3", Cambio::AumentoSalario};
inline constexpr Rutina RecalcularEmpleadosDJ{"RecalcularEmpleadosDJ", Cambio::EmpleadosReglaA};
inline constexpr Rutina RecalcularEmpleadosDJ2{"RecalcularEmpleadosDJ2", Cambio::EmpleadosReglaB};
inline constexpr Rutina RecalcularEmpleadosDJ3{"RecalcularEmpleadosDJ3", Cambio::EmpleadosReglaB};
inline constexpr Rutina RecalcularEmpleadosDJ4{"RecalcularEmpleadosDJ4", Cambio::EmpleadosReglaB};
inline constexpr Rutina RecalcularEmpleadosDJ5{"RecalcularEmpleadosDJ5", Cambio::EmpleadosReglaB};
inline constexpr Rutina RecalcularEmpleadosDJ6{"RecalcularEmpleadosDJ6", Cambio::EmpleadosReglaB};
inline constexpr Rutina RecalcularDecreto665{"RecalcularDecreto665", Cambio::Decreto665};
inline constexpr Rutina RecalcularAcuerdo223{"RecalcularAcuerdo223", Cambio::Acuerdo223};
}  // namespace rutinas

// The text of the end message.
inline constexpr const char *kConversionFinalizada = "Proceso de Conversión Finalizado !!!";

// Reads, changes and writes the declaration's roster (no message). The
// write joins the caller's transaction when there is one. Returns whether
// the routine's end message is due: false for RecalcularEmpleadosDJ.
bool RecalcularNomina(SvrDatos &svr, Cambio cambio, const QString &cuit, const QString &periodo,
                      qint16 secuencia);

// Whether a routine ends with its message.
bool AvisaAlTerminar(Cambio cambio);
// Shows the end message (information icon, the application's title).
void AvisarFinalizado();

// A whole run: RecalcularNomina, then the end message when due.
void Recalcular(SvrDatos &svr, const Rutina &rutina, const QString &cuit, const QString &periodo,
                qint16 secuencia);

}  // namespace versiondj
