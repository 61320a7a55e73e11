// Fuzz target: LeerArchivoCsv over arbitrary bytes.
#include "FuzzLectores.h"
#include "payroll_files/LectoresDJKOLT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t n) {
  const QString ruta = fuzz::ArchivoCon(datos, n, "DJKOLT.csv");
  if (ruta.isEmpty()) return 0;
  try {
    fuzz::EnOrden(fondo::LeerArchivoCsv(ruta));
  } catch (const fondo::ErrorLectura &) {
    // A file the reader refuses, with whatever message.
  }
  return 0;
}
