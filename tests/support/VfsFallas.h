// A fault-injecting SQLite VFS for the tests: it wraps the engine's default
// VFS, counts every write, sync and truncate of every file opened through it
// (databases, their rollback journals, WAL files, copies, attached files),
// and from the Nth call on answers an I/O error, as a failing disk would.
// Its syncs are counted but do not flush the disk (the sweep checks what
// was written, not what survives a power cut).
//
// While a `VfsFallasActiva` lives, the VFS is the engine's default: every
// database the program opens during that time, whether through the data
// layer's connection or with a path (compaction, copies, checks), goes
// through it. A connection opened with "VFS=unix" in its connection string
// bypasses it (the checks of what a faulted run left).
#pragma once

namespace prueba {

enum class Falla {
  Ninguna,      // counts only
  UnaVez,       // the Nth call fails with SQLITE_IOERR, the next ones work
  DesdeN,       // every call from the Nth on fails with SQLITE_IOERR
  DiscoLleno,   // every write from the Nth call on fails with SQLITE_FULL
};

const char *NombreFalla(Falla f);

// The VFS's counter and fault, shared by every file it opened.
namespace vfs_fallas {
// Starts counting from zero with `falla` at call `n` (1-based).
void Armar(Falla falla, long n);
// Calls counted since the last Armar.
long Llamadas();
// Calls answered with an error since the last Armar.
long Fallas();
// Files opened through the VFS since the last Armar.
long Aperturas();
}  // namespace vfs_fallas

// Makes the fault VFS the engine's default for its lifetime (registering it
// once), with no fault armed; the previous default is restored after.
class VfsFallasActiva {
 public:
  VfsFallasActiva();
  ~VfsFallasActiva();
  VfsFallasActiva(const VfsFallasActiva &) = delete;
  VfsFallasActiva &operator=(const VfsFallasActiva &) = delete;
};

}  // namespace prueba
