#include "CarpetaDatos.h"

#include "platform/archivos/Archivos.h"
#include "platform/db/Ado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace datos {

namespace {

constexpr QFile::Permissions kSoloUsuario = QFile::ReadOwner | QFile::WriteOwner;

// The file named `nombre` in `dir` under any letter case, or an empty text.
QString Existente(const QDir &dir, const QString &nombre) {
  return archivos::ExistenteSinMayusculas(dir.path(), nombre);
}

bool MismoContenido(const QString &a, const QString &b) {
  QFile fa(a), fb(b);
  if (fa.size() != fb.size()) return false;
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  while (!fa.atEnd()) {
    if (fa.read(1 << 20) != fb.read(1 << 20)) return false;
  }
  return true;
}

// Copies `origen` to `destino` through a temporary file in the same folder,
// so that `destino` is either the old file or the whole new one. A failure
// names the file and why (a full or read-only disk, a permission refused).
void Copiar(const QString &origen, const QString &destino) {
  archivos::CopiarSeguro(origen, destino);
  QFile::setPermissions(destino, kSoloUsuario);
}

}  // namespace

QStringList ArchivosDelUsuario() { return {"DBTarvine.mdb"}; }

QStringList ArchivosEntregados() { return {"DBExport.MDB", "ACT001.MDB", "tahelp.chm"}; }

QString CarpetaEntregada(const QString &carpetaPrograma) {
  const QDir instalada(QDir(carpetaPrograma).filePath("../share/tarvine"));
  for (const QString &nombre : ArchivosDelUsuario())
    if (!Existente(instalada, nombre).isEmpty()) return QDir::cleanPath(instalada.absolutePath());
  return carpetaPrograma;
}

QString CarpetaDatosUsuario() {
  const QString env = qEnvironmentVariable("TARVINE_DATOS");
  if (!env.trimmed().isEmpty()) return QDir::cleanPath(env);
  QString c = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (c.isEmpty()) c = QDir::home().filePath(".local/share/Drakmor/Tarvine");
  return c;
}

void PrepararCarpetaDatos(const QString &entrega, const QString &carpeta) {
  const QDir origen(entrega);
  // Only a folder the program makes is its owner's alone: a folder that is
  // already there (a shared one named by TARVINE_DATOS) keeps its mode.
  const bool existia = QFileInfo(carpeta).isDir();
  if (!QDir().mkpath(carpeta))
    throw db::DbError(QString("No se pudo crear la carpeta de datos \"%1\".").arg(carpeta));
  if (!existia) QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QDir destino(carpeta);
  // Running from the installed folder itself: there is nothing to lay.
  if (QFileInfo(entrega).canonicalFilePath() == QFileInfo(carpeta).canonicalFilePath()) return;

  for (const QString &nombre : ArchivosDelUsuario()) {
    const QString fuente = Existente(origen, nombre);
    if (fuente.isEmpty() || !Existente(destino, nombre).isEmpty()) continue;
    Copiar(fuente, destino.filePath(nombre));
  }
  for (const QString &nombre : ArchivosEntregados()) {
    const QString fuente = Existente(origen, nombre);
    if (fuente.isEmpty()) continue;
    QString actual = Existente(destino, nombre);
    if (actual.isEmpty()) actual = destino.filePath(nombre);
    else if (MismoContenido(fuente, actual)) continue;
    Copiar(fuente, actual);
  }
}

}  // namespace datos
