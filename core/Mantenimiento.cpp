#include "core/Mantenimiento.h"

#include "platform/db/Ado.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Compactacion.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <future>
#include <sqlite3.h>

namespace mantenimiento {

namespace {

std::function<QDateTime()> &Reloj() {
  static std::function<QDateTime()> reloj;
  return reloj;
}

// Whether the file is an SQLite database that passes a quick check and
// holds the program's Parametros row.
bool EsBaseDelPrograma(const QString &ruta) {
  sqlite3 *db = nullptr;
  bool ok = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK;
  auto unaFila = [&](const char *sql, auto &&comprobar) {
    sqlite3_stmt *st = nullptr;
    bool bien = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && comprobar(st);
    sqlite3_finalize(st);
    return bien;
  };
  // Read through a memory map: the check reads every page once.
  if (ok) sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
  ok = ok && unaFila("PRAGMA quick_check", [](sqlite3_stmt *st) {
         const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
         return t && QByteArray(t) == "ok";
       });
  ok = ok && unaFila("SELECT COUNT(*) FROM Parametros",
                     [](sqlite3_stmt *st) { return sqlite3_column_int64(st, 0) > 0; });
  sqlite3_close(db);
  return ok;
}

}  // namespace

void FijarReloj(std::function<QDateTime()> reloj) { Reloj() = std::move(reloj); }

QDateTime Ahora() { return Reloj() ? Reloj()() : QDateTime::currentDateTime(); }

QString NombreResguardoPorOmision(const QDateTime &momento) {
  return "DT" + momento.toString("yyyyMMdd") + "_" + momento.toString("ss") + ".Zip";
}

QPair<QString, QString> PartirRuta(const QString &ruta) {
  const qsizetype corte = ruta.lastIndexOf('/');
  return {corte < 0 ? QString() : ruta.left(corte), ruta.mid(corte + 1)};
}

QString ArchivoEnCarpeta(const QString &carpeta, const QString &nombre) {
  const QString hallado = archivos::ExistenteSinMayusculas(carpeta, nombre);
  return hallado.isEmpty() ? QDir(carpeta).filePath(nombre) : hallado;
}

qint32 GenerarResguardo(const QString &carpetaDatos, const QString &destino, const QString &nombre) {
  if (!destino.isEmpty()) QDir().mkpath(destino);
  zipsvc::ServicioZip &zip = gZip();
  zip.ZipFileList = QDir(carpetaDatos).filePath(kNombreBase);
  zip.ZipArchivePath = destino + "/" + nombre;
  return zip.ZipCompress();
}

qint32 RecuperarResguardo(const QString &archivo, const QString &carpetaDatos) {
  const QString base = ArchivoEnCarpeta(carpetaDatos, kNombreBase);
  // The safety copy is taken while the entry is extracted and checked
  // (neither touches the live file); it is complete before the live file is
  // replaced, and also when the restore fails.
  const QString copia = ArchivoEnCarpeta(carpetaDatos, kCopiaSeguridad);
  std::future<bool> copiaTomada = std::async(std::launch::async, [base, copia] {
    return !QFileInfo(base).isFile() || archivos::CopiarSeguro(base, copia);
  });

  // The entry goes into a work folder beside the live file (same disk, so
  // the final rename replaces it in one step).
  QTemporaryDir trabajo(QDir(carpetaDatos).filePath(".restaurarXXXXXX"));
  qint32 r = zipsvc::kZipNoSeEscribeDestino;
  if (trabajo.isValid()) {
    zipsvc::ServicioZip &zip = gZip();
    zip.ZipFileList = kNombreBase;
    zip.ZipKeepFolders = false;
    zip.ZipTargetFolder = trabajo.path();
    zip.ZipArchivePath = archivo;
    r = zip.ZipExtract();
  }
  if (r != zipsvc::kZipExito) return copiaTomada.get() ? r : kFallaCopiaSeguridad;

  // The restored file goes to disk while it is checked.
  const QString restaurada = trabajo.filePath(kNombreBase);
  std::future<bool> enDisco =
      std::async(std::launch::async, [restaurada] { return archivos::SincronizarArchivo(restaurada); });
  const bool valida = EsBaseDelPrograma(restaurada);
  const bool sincronizada = enDisco.get();
  if (!copiaTomada.get()) return kFallaCopiaSeguridad;
  if (!sincronizada) return kFallaReemplazo;
  if (!valida) return kBaseRestauradaInvalida;
  if (std::rename(QFile::encodeName(restaurada).constData(), QFile::encodeName(base).constData()) != 0)
    return kFallaReemplazo;
  // A journal left beside the old file by an interrupted write belongs to
  // it, never to the restored one; the folder's entry goes to disk.
  for (const char *resto : {"-journal", "-wal", "-shm"}) QFile::remove(base + resto);
  archivos::SincronizarArchivo(carpetaDatos);
  return zipsvc::kZipExito;
}

QString TextoResultado(qint32 codigo) {
  switch (codigo) {
    case kFallaCopiaSeguridad:
      return QString("No se pudo escribir la copia de seguridad %1.").arg(kCopiaSeguridad);
    case kBaseRestauradaInvalida:
      return "El archivo de resguardo no contiene una base de datos válida del sistema.";
    case kFallaReemplazo: return "No se pudo reemplazar la base de datos por la restaurada.";
    default: return gZip().ZipResultText(0, codigo);
  }
}

QString MensajeFalla(qint32 codigo) {
  return "Proceso Cancelado. Error # " + QString(" %1").arg(codigo) + " a ocurrido. " +
         "Descripcion: " + TextoResultado(codigo);
}

void Compactar(const QString &carpetaDatos) {
  const QString trabajo = ArchivoEnCarpeta(carpetaDatos, kTrabajoCompactar);
  if (QFileInfo::exists(trabajo) && !QFile::remove(trabajo))
    throw db::DbError(QString("No se pudo borrar el archivo de trabajo %1.").arg(trabajo));
  db::Compactar(ArchivoEnCarpeta(carpetaDatos, kNombreBase), trabajo);
}

}  // namespace mantenimiento
