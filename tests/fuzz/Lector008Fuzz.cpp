// Fuzz target: LeerArchivo008 over arbitrary bytes.
#include "FuzzLectores.h"
#include "payroll_files/LectoresDJKOLT.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t n) {
  const QString ruta = fuzz::ArchivoCon(datos, n, "DJKOLT.008");
  if (ruta.isEmpty()) return 0;
  const auto r = fondo::LeerArchivo008(ruta);
  // A read gives rows or a message, never both.
  if (!r.ok() && !r.filas.empty()) std::abort();
  return 0;
}
