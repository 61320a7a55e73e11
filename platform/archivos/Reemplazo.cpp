/*
 * Gives a finished file its target's name with one rename, then forces the target's folder to
 * disk. The file that had the name is held by LiberacionDiferida across the rename, and the new
 * file leaves the record of private names only once the rename has worked.
 */
#include "platform/archivos/Reemplazo.h"

#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Pendientes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace archivos {

void AsentarNombre(const QString &destino) {
  const int fd = ::open(QFile::encodeName(QFileInfo(destino).absolutePath()).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  [[maybe_unused]] const int sincronizada = ::fsync(fd);
  ::close(fd);
}

void Reemplazar(const QString &nuevo, const QString &destino) {
  // The file replaced is freed after the caller went on.
  const LiberacionDiferida anterior(destino);
  // On failure the private name still exists, so it stays in the record for the next start's
  // clean-up.
  if (std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(destino).constData()) != 0) {
    // errno is copied first, because building the message may change it.
    const int e = errno;
    const QString causa = EscrituraSegura::TextoError(e);
    throw FallaArchivo(
        QStringLiteral("No se pudo reemplazar el archivo \"%1\": %2.").arg(QDir::toNativeSeparators(destino), causa),
        causa, e);
  }
  // A private name of the safe write is gone now.
  pendientes::Soltar(nuevo);
  AsentarNombre(destino);
}

}  // namespace archivos
