// Fuzz target: LeerArchivo008 over arbitrary bytes.
#include "FuzzLectores.h"
#include "payroll_files/LectoresDJKOLT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t n) {
  const QString ruta = fuzz::ArchivoCon(datos, n, "DJKOLT.008");
  if (ruta.isEmpty()) return 0;
  try {
    fuzz::EnOrden(fondo::LeerArchivo008(ruta));
  } catch (const fondo::ErrorLectura &) {
    // A file the reader refuses, with whatever message.
  }
  return 0;
}
