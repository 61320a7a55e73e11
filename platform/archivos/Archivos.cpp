#include "platform/archivos/Archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace archivos {

QString ExistenteSinMayusculas(const QString &carpeta, const QString &nombre) {
  const QDir dir(carpeta);
  if (QFileInfo(dir.filePath(nombre)).isFile()) return dir.filePath(nombre);
  for (const QString &h : dir.entryList(QDir::Files | QDir::Hidden))
    if (h.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(h);
  return QString();
}

bool SincronizarArchivo(const QString &ruta) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool CopiarSeguro(const QString &origen, const QString &destino) {
  QFile entrada(origen);
  if (!entrada.open(QIODevice::ReadOnly)) return false;
  QSaveFile salida(destino);
  if (!salida.open(QIODevice::WriteOnly)) return false;
  QByteArray bufer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = entrada.read(bufer.data(), bufer.size());
    if (n < 0) {
      salida.cancelWriting();
      return false;
    }
    if (n == 0) break;
    if (salida.write(bufer.constData(), n) != n) {
      salida.cancelWriting();
      return false;
    }
  }
  // QSaveFile puts the data on disk before the rename.
  return salida.commit();
}

}  // namespace archivos
