// The fund payroll-file readers' fuzz targets: each writes the input to a
// temporary file and reads it with one reader; any set of rows in file order,
// or any reading failure (fondo::ErrorLectura), is fine; a crash, another
// exception or a sanitizer report is not.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// The path of a file holding the bytes (the same file every call).
inline QString ArchivoCon(const uint8_t *datos, size_t n, const char *nombre) {
  static QTemporaryDir dir;  // one folder for every run
  const QString ruta = dir.filePath(QString::fromLatin1(nombre));
  std::FILE *f = std::fopen(ruta.toLocal8Bit().constData(), "wb");
  if (!f) return QString();
  if (n) std::fwrite(datos, 1, n, f);
  std::fclose(f);
  return ruta;
}

// Aborts unless every row comes from its own line, in file order.
template <class Filas>
void EnOrden(const Filas &filas) {
  int anterior = 0;
  for (const auto &f : filas) {
    if (f.linea <= anterior) std::abort();
    anterior = f.linea;
  }
}

}  // namespace fuzz
