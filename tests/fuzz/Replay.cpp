// Replays a fuzz target's corpus once: every file of the folders given is
// fed to LLVMFuzzerTestOneInput, in name order. A crash fails the test run;
// with no crash it prints how many inputs ran.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

int main(int argc, char **argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int entradas = 0;
  for (int i = 1; i < argc; ++i) {
    const QDir carpeta(QString::fromLocal8Bit(argv[i]));
    if (!carpeta.exists()) {
      std::fprintf(stderr, "no existe la carpeta %s\n", argv[i]);
      return 2;
    }
    for (const QString &nombre : carpeta.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
      QFile f(carpeta.filePath(nombre));
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no se puede leer %s\n", qPrintable(f.fileName()));
        return 2;
      }
      const QByteArray datos = f.readAll();
      std::fprintf(stderr, "%s\n", qPrintable(nombre));
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(datos.constData()),
                             size_t(datos.size()));
      ++entradas;
    }
  }
  std::printf("%d entradas sin fallas\n", entradas);
  return entradas > 0 ? 0 : 1;
}
