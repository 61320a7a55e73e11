/*
 * Provides a SQLite VFS named "fallas" whose files wrap those of the default "unix" VFS: every
 * method forwards to the wrapped file, except that write, truncate and sync first pass through
 * Contar, which counts the call in one global Estado and, from the armed fault, may answer an
 * error instead. Registrar fills the VFS and its method table once; VfsFallasActiva makes the VFS
 * the default and restores the previous one; Armar resets the counters and sets the fault.
 */
#include "tests/support/VfsFallas.h"

#include <cstring>
#include <sqlite3.h>

namespace prueba {

const char *NombreFalla(Falla f) {
  switch (f) {
    case Falla::Ninguna: return "ninguna";
    case Falla::UnaVez: return "una vez";
    case Falla::DesdeN: return "desde N";
    case Falla::DiscoLleno: return "disco lleno";
  }
  // Reached only by a value outside the enum.
  return "?";
}

namespace {

constexpr const char *kNombre = "fallas";

// One state for every file opened through the VFS; Armar replaces it whole.
struct Estado {
  Falla falla = Falla::Ninguna;
  long n = 0;
  long llamadas = 0;
  long fallas = 0;
  long aperturas = 0;
};
Estado gEstado;

// The error of the current call, or SQLITE_OK; `error` is the code a failing
// disk gives for this kind of call.
int Contar(int error, bool escritura) {
  // Every counted call advances the count, even with no fault. With DesdeN and n 3, calls 1 and 2
  // pass and 3 on fail; with UnaVez only call 3 fails; with DiscoLleno syncs and truncates past n
  // still pass and only writes fail.
  const long i = ++gEstado.llamadas;
  bool falla = false;
  switch (gEstado.falla) {
    case Falla::Ninguna: break;
    case Falla::UnaVez: falla = i == gEstado.n; break;
    case Falla::DesdeN: falla = i >= gEstado.n; break;
    case Falla::DiscoLleno:
      if (escritura && i >= gEstado.n) error = SQLITE_FULL, falla = true;
      break;
  }
  if (!falla) return SQLITE_OK;
  ++gEstado.fallas;
  return error;
}

// A file of the VFS: the wrapped file's methods follow this header.
struct Archivo {
  // `base` is first so the engine's sqlite3_file pointer can be cast to Archivo; the wrapped file
  // fills the bytes right after the header.
  sqlite3_file base;
  sqlite3_file *real;
};

sqlite3_vfs gVfs;
sqlite3_vfs *gReal = nullptr;
sqlite3_io_methods gMetodos;

sqlite3_file *Real(sqlite3_file *f) { return reinterpret_cast<Archivo *>(f)->real; }

int Close(sqlite3_file *f) {
  sqlite3_file *r = Real(f);
  // A wrapped file whose open left no methods has nothing to close.
  const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
  return rc;
}
// Reads, like every method below but Write, Truncate and Sync, are neither counted nor faulted.
int Read(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int Write(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
  // A nonzero code is the injected fault, and the write never reaches the wrapped file.
  if (const int rc = Contar(SQLITE_IOERR_WRITE, true)) return rc;
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file *f, sqlite3_int64 s) {
  if (const int rc = Contar(SQLITE_IOERR_TRUNCATE, false)) return rc;
  return Real(f)->pMethods->xTruncate(Real(f), s);
}
// A sync is counted and may fail, but never reaches the disk: what the
// sweep checks is what the engine wrote, and the disk's flushes would only
// slow its thousands of runs down.
int Sync(sqlite3_file *, int) { return Contar(SQLITE_IOERR_FSYNC, false); }
int FileSize(sqlite3_file *f, sqlite3_int64 *s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
// Locks and shared memory are forwarded so locking and WAL behave as on the default VFS.
int Lock(sqlite3_file *f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file *f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file *f, int *r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file *f, int op, void *a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file *f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file *f, int i, int sz, int e, void volatile **p) {
  return Real(f)->pMethods->xShmMap(Real(f), i, sz, e, p);
}
int ShmLock(sqlite3_file *f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
void ShmBarrier(sqlite3_file *f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file *f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
int Fetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

int Open(sqlite3_vfs *, sqlite3_filename nombre, sqlite3_file *f, int flags, int *salida) {
  auto *a = reinterpret_cast<Archivo *>(f);
  // `a + 1` points past the header, inside the room szOsFile asks for; zeroing it leaves the
  // wrapped file's methods null until its open sets them.
  a->real = reinterpret_cast<sqlite3_file *>(a + 1);
  std::memset(a->real, 0, size_t(gReal->szOsFile));
  const int rc = gReal->xOpen(gReal, nombre, a->real, flags, salida);
  // The engine calls xClose only when pMethods is set: set it whenever the
  // wrapped file needs closing.
  a->base.pMethods = a->real->pMethods ? &gMetodos : nullptr;
  // Only successful opens are counted.
  if (rc == SQLITE_OK) ++gEstado.aperturas;
  return rc;
}
// File-system calls of the VFS itself go straight to the default VFS, uncounted.
int Delete(sqlite3_vfs *, const char *n, int s) { return gReal->xDelete(gReal, n, s); }
int Access(sqlite3_vfs *, const char *n, int fl, int *r) { return gReal->xAccess(gReal, n, fl, r); }
int FullPathname(sqlite3_vfs *, const char *n, int t, char *s) { return gReal->xFullPathname(gReal, n, t, s); }
void *DlOpen(sqlite3_vfs *, const char *n) { return gReal->xDlOpen(gReal, n); }
void DlError(sqlite3_vfs *, int n, char *m) { gReal->xDlError(gReal, n, m); }
void (*DlSym(sqlite3_vfs *, void *h, const char *s))(void) { return gReal->xDlSym(gReal, h, s); }
void DlClose(sqlite3_vfs *, void *h) { gReal->xDlClose(gReal, h); }
int Randomness(sqlite3_vfs *, int n, char *s) { return gReal->xRandomness(gReal, n, s); }
int Sleep(sqlite3_vfs *, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs *, double *t) { return gReal->xCurrentTime(gReal, t); }
int GetLastError(sqlite3_vfs *, int n, char *s) { return gReal->xGetLastError(gReal, n, s); }
int CurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) { return gReal->xCurrentTimeInt64(gReal, t); }

void Registrar() {
  // Runs once; later calls reuse the tables already filled.
  if (gReal) return;
  gReal = sqlite3_vfs_find("unix");
  // Version 3 makes the engine use the shared-memory and fetch methods, all forwarded.
  gMetodos = sqlite3_io_methods{3,         Close,        Read,        Write,    Truncate,   Sync,
                                FileSize,  Lock,         Unlock,      CheckReservedLock,
                                FileControl, SectorSize, DeviceCharacteristics,
                                ShmMap,    ShmLock,      ShmBarrier,  ShmUnmap, Fetch,      Unfetch};
  // Value-initialized, so members not set below stay null.
  gVfs = sqlite3_vfs{};
  gVfs.iVersion = 2;
  // Each file allocation holds the header plus a whole file of the default VFS.
  gVfs.szOsFile = int(sizeof(Archivo)) + gReal->szOsFile;
  gVfs.mxPathname = gReal->mxPathname;
  gVfs.zName = kNombre;
  gVfs.xOpen = Open;
  gVfs.xDelete = Delete;
  gVfs.xAccess = Access;
  gVfs.xFullPathname = FullPathname;
  gVfs.xDlOpen = DlOpen;
  gVfs.xDlError = DlError;
  gVfs.xDlSym = DlSym;
  gVfs.xDlClose = DlClose;
  gVfs.xRandomness = Randomness;
  gVfs.xSleep = Sleep;
  gVfs.xCurrentTime = CurrentTime;
  gVfs.xGetLastError = GetLastError;
  gVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // Registered here without becoming the default.
  sqlite3_vfs_register(&gVfs, 0);
}

}  // namespace

namespace vfs_fallas {
// Call numbers count from 1 on each arming.
void Armar(Falla falla, long n) { gEstado = Estado{falla, n, 0, 0, 0}; }
long Llamadas() { return gEstado.llamadas; }
long Fallas() { return gEstado.fallas; }
long Aperturas() { return gEstado.aperturas; }
}  // namespace vfs_fallas

VfsFallasActiva::VfsFallasActiva() {
  // The engine is initialized before the default VFS is looked up.
  sqlite3_initialize();
  Registrar();
  vfs_fallas::Armar(Falla::Ninguna, 0);
  // Registering again with makeDflt 1 makes this VFS the default.
  sqlite3_vfs_register(&gVfs, 1);
}

VfsFallasActiva::~VfsFallasActiva() {
  // The fault is disarmed before the previous default returns; the VFS stays registered, so
  // connections opened through it keep working.
  vfs_fallas::Armar(Falla::Ninguna, 0);
  sqlite3_vfs_register(gReal, 1);
}

}  // namespace prueba
