// Faults of the file layer for the sweep of the files the program writes
// outside the engine (backups, the exchange file, the tax agency's file):
// the test program puts its own write, fwrite, fsync, fdatasync, rename
// and link in front of the C library's, so every such call of the program,
// Qt and libzip is counted, and from the Nth call on it fails as a failing
// disk does (EIO, or ENOSPC for a full disk on writes). Standard output and
// error are never touched. Unarmed, the calls go straight through.
//
// Armed, the counted calls are also kept in order (Traza), with the file
// each one is about, so a test can check their order; ArmarMuerte kills the
// process at a call instead, as a stop of the program there would. The
// test program's open also lets a test act just before a path is opened
// (AntesDeAbrir), to swap the file it names. MatarTras kills it right after
// a call instead.
#pragma once

#include "tests/support/VfsFallas.h"

#include <sys/types.h>
#include <vector>

namespace prueba::fallas_archivo {

// Starts counting from zero with `falla` at call `n` (1-based); Ninguna
// counts only. Desarmar stops counting.
void Armar(Falla falla, long n);
// Starts counting from zero; at call `n` the process kills itself
// (SIGKILL) before the call is made.
void ArmarMuerte(long n);
// Starts counting from zero; call `n` is made, then the process is killed
// (SIGKILL), as by a power cut or the user right after that step. For a
// child process of the test.
void MatarTras(long n);
void Desarmar();
long Llamadas();
long Fallas();

// A counted call: its kind and the file it is about (device and inode;
// zeros when it failed or the file cannot be looked at).
struct Llamada {
  enum Tipo { Escritura, Sincronizacion, Nombre } tipo;  // Nombre: a rename or a link
  dev_t dispositivo;
  ino_t inodo;
};
// For a write or a sync, the file of the descriptor; for a rename or a
// link, the file its new name names after it. The first calls since the
// last Armar (a few thousand are kept).
std::vector<Llamada> Traza();

// Runs `accion` with the path of each file about to be opened by name
// through open, armed or not; nullptr stops it.
void AntesDeAbrir(void (*accion)(const char *ruta));

}  // namespace prueba::fallas_archivo
