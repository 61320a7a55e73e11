// Fuzz target: taking the exchange file's entry out of a ".DJZ" as the
// import does (DescomprimirDJZ over the program's zip service, with its
// refusals of absolute names, ".." parts, a second match and encrypted
// entries). Whatever the bytes of the archive, the only file that may
// appear is the requested entry in the work folder, only on success, and
// nothing anywhere else.
#include "imports/ReconocerDJS.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const kNombre = "DJT3071234567120191001.DJZ";
const char *const kEntrada = "DJT3071234567120191001.DJS";

QTemporaryDir &Raiz() {
  static QTemporaryDir raiz;
  return raiz;
}

QStringList Todo(const QString &carpeta) {
  QStringList r;
  QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
  r.sort();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString usuario = Raiz().filePath("usuario"), trabajo = Raiz().filePath("usuario/trabajo");
  QDir().mkpath(trabajo);
  {
    QFile f(QDir(usuario).filePath(kNombre));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
  }
  QList<importaciones::AvisoImportacion> avisos;
  const bool ok = importaciones::DescomprimirDJZ(usuario, kNombre, trabajo, &avisos);
  if (ok != avisos.isEmpty()) std::abort();  // success, or the messages to show
  QStringList esperado{"usuario", QString("usuario/") + kNombre, "usuario/trabajo"};
  if (ok) esperado << QString("usuario/trabajo/") + kEntrada;
  esperado.sort();
  if (Todo(Raiz().path()) != esperado) std::abort();
  QFile::remove(QDir(trabajo).filePath(kEntrada));
  return 0;
}
