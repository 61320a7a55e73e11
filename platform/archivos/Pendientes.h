// The record of the safe write's private names (EscrituraSegura.h): a file
// that has one for a moment (".<name>.XXXXXX", in whatever folder the user
// writes to) is listed in a record before it gets that name, and taken off
// once the name is gone (renamed over the target, or removed). A process
// killed in between leaves its record behind, and the next start removes
// every file the record lists that still has its private name.
//
// Each process keeps its own record, created when it first names a file
// (".pendientes-XXXXXX" in the folder it was given: the data folder), and
// holds a lock on it (flock) for as long as it lives: a record whose lock
// can be taken belongs to a process that is gone. The clean-up acts only on
// those, so a second instance never loses a file it is writing. The record
// is emptied whenever no private name is in flight. Without a folder given
// nothing is recorded (a tool, a test).
#pragma once

#include <QString>

namespace archivos {

// The folder of this process's record (start-up gives the data folder);
// empty: nothing is recorded. An idle record in another folder is removed.
void AnotarPendientesEn(const QString &carpeta);

// Removes, for each record in `carpeta` whose process is gone, the files it
// lists that are still there under a private name (regular files only),
// then the record.
void LimpiarPendientes(const QString &carpeta);

namespace pendientes {

// Lists `ruta` before it is given as a private name: the record is on disk
// when this returns. Empty when done (or nothing is recorded), else the
// cause, in Spanish.
QString Anotar(const QString &ruta);
// Takes `ruta` off once that name is gone.
void Soltar(const QString &ruta);

}  // namespace pendientes

}  // namespace archivos
