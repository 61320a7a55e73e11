// The I/O-fault sweep: one harness that runs an operation which changes the
// program's database once to count its writes, syncs and truncates (C), then
// for N = 1 .. C, with each fault of the fault VFS, runs it again on a fresh
// copy of its fixture with the fault at call N, and checks what is left
// through a fresh connection that bypasses the fault:
//   1. PRAGMA integrity_check is "ok";
//   2. the tables the operation touches are exactly as before it or exactly
//      as after a clean run (a digest of each), never in between;
//   3. the operation reported success exactly when they are as after, and
//      otherwise the user got a Spanish message;
//   4. the program goes on working: no transaction is left open and, after a
//      failure, the same operation run again without the fault succeeds and
//      leaves the tables as after.
#pragma once

#include "tests/support/VfsFallas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace barrido {

// What the user learnt of a run: success, or the message shown.
struct Resultado {
  bool exito = false;
  QString mensaje;
};

// The program folder of a run: the data folder holding the program's
// database (the data server's), and any file the fixture added.
struct Programa {
  QString carpeta;
  QString base;
  QString archivo(const QString &nombre) const;
};

// Runs `f` the way the program's callers do: an exception's text is what the
// user is shown; a message box of error kind (critical or exclamation)
// shown through the message seam meanwhile is a failure shown too.
Resultado Correr(const std::function<void()> &f);
// A run whose outcome is an error text (empty when it worked).
Resultado PorTexto(const QString &error);

// One row of the sweep's table.
struct Operacion {
  std::string nombre;
  // Writes the fixture's rows and files into the program folder (once; each
  // run starts from a copy). May be empty.
  std::function<void(const Programa &)> fixture;
  // The tables the operation touches; "*" stands for every table, the
  // schema and the schema counter (operations that replace the file).
  QStringList tablas;
  // Reads what the operation needs (as the form has it before the user
  // presses the button) and returns the operation itself. The returned
  // callable may be called twice: the faulted run and the run again.
  std::function<std::function<Resultado()>(const Programa &)> preparar;
  // Files that must not exist after a run that failed (a file written beside
  // the database under its final name).
  QStringList sinArchivoTrasFalla;
  // A long row runs as one test per fault, so that the test runner spreads
  // its runs over the cores.
  bool porFalla = false;
};

// Operations that commit in steps by design (each step complete in itself,
// like the version upgrade of a declaration) call this from their observer
// after each step they committed: the clean run records what the database
// holds then as a state a faulted run may stop at (besides before and
// after); a run again from there must reach after.
void PasoConfirmado();

// Rows of larger fixtures multiply their row counts by this factor:
// 1 in the test run; the TARVINE_BARRIDO_FACTOR variable (scripts/fuzz)
// raises it for the long variant.
int Factor();

// The three faults a row is swept with.
inline const std::vector<prueba::Falla> kFallas{prueba::Falla::UnaVez, prueba::Falla::DesdeN,
                                                prueba::Falla::DiscoLleno};

// Sweeps `op` with `fallas`; returns the problems found (empty when every
// run passed the four checks) and C in `llamadas`.
std::vector<std::string> Barrer(const Operacion &op, long *llamadas,
                                const std::vector<prueba::Falla> &fallas = kFallas);

// One row of the file layer's sweep: an operation that writes a file
// outside the engine (through Qt, libzip or the C library).
struct OperacionArchivo {
  std::string nombre;
  std::function<void(const Programa &)> fixture;
  // The folder the file goes to and its final name, relative to the program
  // folder.
  QString carpeta;
  QString archivo;
  std::function<std::function<Resultado()>(const Programa &)> preparar;
  // The check of a delivered file: an empty text when it is whole.
  std::function<QString(const QString &ruta)> validar;
};

// Sweeps `op` at the file layer with the three faults: a failing write,
// sync or rename at each step leaves no file under the final name and no
// other new file in its folder, and reports the failure in Spanish; a run
// that reports success delivered a whole file; the database is unchanged;
// after a failure the same operation without the fault works.
std::vector<std::string> BarrerArchivo(const OperacionArchivo &op, long *llamadas);

// Sweeps the restore of a backup at the file layer with the three faults,
// `op` naming the safety copy as its file (`op.archivo`, in the data
// folder): a run that reports success left the restored tables in the live
// file and the old ones in the safety copy, two files apart; a failure is
// reported in Spanish and leaves the live file (the same file) and the
// safety copy as they were and no work folder, except when every call fails
// from N on: then putting the old live file back may fail too, and it must
// be kept whole in the work folder; the safety copy never shares the live
// file's inode; after a failure the restore without the fault works.
std::vector<std::string> BarrerRestauracion(const OperacionArchivo &op, long *llamadas);

// Whether a message reads as Spanish text addressed to the user (not the
// engine's bare English text).
bool EsCastellano(const QString &texto);

}  // namespace barrido
