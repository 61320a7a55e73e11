// The fund payroll-file readers' fuzz targets: each writes the input to a
// temporary file and reads it with one reader; any set or message is fine,
// a crash or a sanitizer report is not.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>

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

}  // namespace fuzz
