// Faults of the file layer for the sweep of the files the program writes
// outside the engine (backups, the exchange file, the tax agency's file):
// the test program puts its own write, fwrite, fsync, fdatasync, rename
// and link in front of the C library's, so every such call of the program,
// Qt and libzip is counted, and from the Nth call on it fails as a failing
// disk does (EIO, or ENOSPC for a full disk on writes), or the process dies
// right after it. Standard output and error are never touched. Unarmed, the
// calls go straight through.
#pragma once

#include "tests/support/VfsFallas.h"

namespace prueba::fallas_archivo {

// Starts counting from zero with `falla` at call `n` (1-based); Ninguna
// counts only. Desarmar stops counting.
void Armar(Falla falla, long n);
// Starts counting from zero; call `n` is made, then the process is killed
// (SIGKILL), as by a power cut or the user right after that step. For a
// child process of the test.
void MatarTras(long n);
void Desarmar();
long Llamadas();
long Fallas();

}  // namespace prueba::fallas_archivo
