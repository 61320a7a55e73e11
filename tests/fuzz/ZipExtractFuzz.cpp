// Fuzz target: the zip service's extraction of an archive whose bytes are the
// input. Whatever the bytes, ZipExtract answers one of its result codes and
// writes nothing but the requested file inside the target folder.
#include "platform/db/Ado.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir &Carpeta() {
  static QTemporaryDir carpeta;
  return carpeta;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString archivo = Carpeta().filePath("entrada.zip");
  const QString destino = Carpeta().filePath("destino");
  QDir().mkpath(destino);
  {
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
  }
  zipsvc::ServicioZip zip;
  zip.ZipArchivePath = archivo;
  zip.ZipFileList = "DBTarvine.mdb";
  zip.ZipTargetFolder = destino;
  qint32 codigo = zipsvc::kZipExito;
  try {
    zip.ZipExtract();
  } catch (const db::DbError &e) {
    codigo = e.Number;
  }
  if (codigo < zipsvc::kZipExito || codigo > zipsvc::kZipEntradaRepetida) std::abort();
  // Only the requested file may appear, and only on success.
  const QStringList escritos = QDir(destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  if (escritos != (codigo == zipsvc::kZipExito ? QStringList{"DBTarvine.mdb"} : QStringList{}))
    std::abort();
  QFile::remove(QDir(destino).filePath("DBTarvine.mdb"));
  return 0;
}
