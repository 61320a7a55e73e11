#include "core/Mantenimiento.h"

#include "core/BaseDelPrograma.h"
#include "core/CarpetaDatos.h"
#include "core/Library.h"
#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Trabajo.h"
#include "platform/db/Ado.h"
#include "platform/db/Compactacion.h"
#include "platform/db/Conexion.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <future>

namespace mantenimiento {

namespace {

// The work folders of the backup and the restore, made in the data folder
// (the restore's beside the database's target).
constexpr const char *kTrabajoResguardo = ".resguardo";
constexpr const char *kTrabajoRestaurar = ".restaurar";
// The live file's second name in the restore's work folder when the safety
// copy is a link: after the restored file took the live file's place, the
// only name the old file has until it becomes "DBTarvine.Bak".
constexpr const char *kAnteriorEnlazada = "DBTarvine.anterior";

std::function<QDateTime()> &Reloj() {
  static std::function<QDateTime()> reloj;
  return reloj;
}

// The path a link leads to (the path itself when it is no link or is not
// there).
QString Real(const QString &ruta) {
  const QString c = QFileInfo(ruta).canonicalFilePath();
  return c.isEmpty() ? QFileInfo(ruta).absoluteFilePath() : c;
}

QString CarpetaReal(const QString &carpeta) {
  const QString c = QFileInfo(carpeta).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()) : c;
}

// The consistent copy of the live database into `copia`: 0, kBaseBloqueada
// or `codigoFalla`.
qint32 CopiarBase(const QString &base, const QString &copia, qint32 codigoFalla) {
  try {
    // The archived copy is checked; the safety copy is the live file as it
    // is, whatever its state, for the user to fall back on.
    db::CopiaConsistente(base, copia, codigoFalla == kCopiaNoIntegra);
    return zipsvc::kZipExito;
  } catch (const db::DbError &e) {
    return db::EsBloqueo(e) ? kBaseBloqueada : codigoFalla;
  }
}

bool Renombrar(const QString &desde, const QString &hasta) {
  return std::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hasta).constData()) == 0;
}

// The checks of a restored file: 0, kBaseRestauradaInvalida, kBaseMasNueva
// (with the message that names its versions in `detalle`) or kBaseAjena.
qint32 ComprobarRestaurada(const QString &restaurada, QString *detalle) {
  if (!db::PasaControlRapido(restaurada)) return kBaseRestauradaInvalida;
  // A newer program's file first: its schema may well differ from any this
  // program knows.
  *detalle = basedatos::MasNuevaQueElPrograma(restaurada, "La base de datos del resguardo");
  if (!detalle->isEmpty()) return kBaseMasNueva;
  return basedatos::EsBaseDelPrograma(restaurada) ? qint32(zipsvc::kZipExito) : qint32(kBaseAjena);
}

// Puts the safety copy taken into the work folder in place of "DBTarvine.Bak".
bool RenovarCopiaSeguridad(const QString &tomada, const QString &copia) {
  {
    // The old safety copy, a whole database, is freed after the restore ended.
    const archivos::LiberacionDiferida anterior(copia);
    if (Renombrar(tomada, copia)) return true;
  }
  // The database's target lies on another disk than the data folder.
  return archivos::CopiarSeguro(tomada, copia);
}

// Links the live file `base` as `tomada` when that makes a sound safety
// copy: no connection of this program has the file open (its writes would
// reach the copy), no journal beside it holds a write, and the read lock
// `cerrojo`, held until the file is replaced, keeps other programs from
// starting one. False (the lock released) when a copy must be taken.
bool TomarEnlace(const QString &base, const QString &tomada, db::CerrojoLectura *cerrojo) {
  auto conEscritura = [&base] {
    for (const char *resto : {"-journal", "-wal"})
      if (QFileInfo(base + resto).size() > 0) return true;
    return false;
  };
  if (!archivos::AbiertoEnEsteProceso(base) && cerrojo->Tomar(base) && !conEscritura() &&
      archivos::Enlazar(base, tomada))
    return true;
  cerrojo->Soltar();
  return false;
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

QString ArchivoReservado(const QString &carpetaDatos, const QString &destino, const QString &nombre) {
  QStringList reservados = {kNombreBase, kCopiaSeguridad, kTrabajoCompactar};
  reservados += datos::ArchivosEntregados();
  const QString base = ArchivoEnCarpeta(carpetaDatos, kNombreBase);
  const QString candidato = QDir(destino).filePath(nombre);
  const QString carpetaCandidato = CarpetaReal(QFileInfo(candidato).absolutePath());
  const QString realCandidato = Real(candidato);
  // The database's target, wherever its link leads.
  const QString realBase = Real(base);
  if (realCandidato == realBase ||
      (carpetaCandidato == QFileInfo(realBase).absolutePath() &&
       nombre.compare(QFileInfo(realBase).fileName(), Qt::CaseInsensitive) == 0))
    return base;
  const bool enCarpetaDatos = carpetaCandidato == CarpetaReal(carpetaDatos);
  for (const QString &r : reservados) {
    const QString archivo = ArchivoEnCarpeta(carpetaDatos, r);
    if ((enCarpetaDatos && nombre.compare(r, Qt::CaseInsensitive) == 0) ||
        (QFileInfo::exists(archivo) && realCandidato == Real(archivo)))
      return archivo;
  }
  return QString();
}

QString MensajeDestinoReservado(const QString &archivo, const QString &reservado) {
  return "No se puede guardar el resguardo como " + archivo + ": reemplazaría " + reservado +
         ", un archivo que el programa usa. Elija otro nombre o destino.";
}

qint32 GenerarResguardo(const QString &carpetaDatos, const QString &destino, const QString &nombre) {
  if (!ArchivoReservado(carpetaDatos, destino, nombre).isEmpty()) return kDestinoReservado;
  QTemporaryDir trabajo(QDir(carpetaDatos).filePath(QString(kTrabajoResguardo) + "XXXXXX"));
  if (!trabajo.isValid()) return kCopiaNoIntegra;
  const QString copia = trabajo.filePath(kNombreBase);
  const qint32 r = CopiarBase(ArchivoEnCarpeta(carpetaDatos, kNombreBase), copia, kCopiaNoIntegra);
  if (r != zipsvc::kZipExito) return r;
  if (!destino.isEmpty()) QDir().mkpath(destino);
  zipsvc::ServicioZip &zip = gZip();
  zip.ZipFileList = copia;
  zip.ZipArchivePath = destino + "/" + nombre;
  return zip.ZipCompress();
}

qint32 RecuperarResguardo(const QString &archivo, const QString &carpetaDatos, QString *detalle) {
  QString sinUso;
  if (!detalle) detalle = &sinUso;
  detalle->clear();
  const QString base = ArchivoEnCarpeta(carpetaDatos, kNombreBase);
  const QString destino = Real(base);
  const QString copia = ArchivoEnCarpeta(carpetaDatos, kCopiaSeguridad);
  // The work folder lies beside the file that is replaced (same disk, so
  // the final rename replaces it in one step).
  QTemporaryDir trabajo(QFileInfo(destino).dir().filePath(QString(kTrabajoRestaurar) + "XXXXXX"));
  if (!trabajo.isValid()) return zipsvc::kZipNoSeEscribeDestino;

  // The safety copy is taken into the work folder while the entry is
  // extracted and checked. When nothing can write the live file meanwhile,
  // it is the live file itself under a second name; else a copy.
  const bool hayBase = QFileInfo(base).isFile();
  db::CerrojoLectura cerrojo;
  const bool enlazada = hayBase && TomarEnlace(destino, trabajo.filePath(kAnteriorEnlazada), &cerrojo);
  const QString tomada = trabajo.filePath(enlazada ? kAnteriorEnlazada : kCopiaSeguridad);
  std::future<qint32> copiaTomada = std::async(std::launch::async, [&] {
    if (!hayBase || enlazada) return qint32(zipsvc::kZipExito);
    const qint32 r = CopiarBase(base, tomada, kFallaCopiaSeguridad);
    // A live file the engine cannot read (the very reason to restore) is
    // kept as it is.
    if (r == kFallaCopiaSeguridad && archivos::CopiarSeguro(base, tomada)) return qint32(zipsvc::kZipExito);
    return r;
  });

  zipsvc::ServicioZip &zip = gZip();
  zip.ZipFileList = kNombreBase;
  zip.ZipKeepFolders = false;
  zip.ZipTargetFolder = trabajo.path();
  zip.ZipArchivePath = archivo;
  // The restored file is checked while it goes to disk; it takes its name
  // in the work folder only once it passed and is on disk.
  zip.ZipComprobar = [detalle](const QString &extraida) { return ComprobarRestaurada(extraida, detalle); };
  // The check belongs to this restore only: the shared zip service drops it
  // however the extraction ends, so no later extraction runs it.
  struct SoltarComprobacion {
    zipsvc::ServicioZip &zip;
    ~SoltarComprobacion() { zip.ZipComprobar = nullptr; }
  } soltar{zip};
  qint32 r = zip.ZipExtract();
  const QString restaurada = trabajo.filePath(kNombreBase);
  const qint32 rc = copiaTomada.get();
  if (r != zipsvc::kZipExito) return r;
  if (rc != zipsvc::kZipExito) return rc;

  const QString carpetaDestino = QFileInfo(destino).absolutePath();
  if (enlazada) {
    // The restored file takes the live file's place first: the old one is
    // left with the work folder's name alone, which then becomes the safety
    // copy. "DBTarvine.Bak" never shares the live file's inode.
    if (!Renombrar(restaurada, destino)) return kFallaReemplazo;
    if (!RenovarCopiaSeguridad(tomada, copia)) {
      // The old file goes back in place; if it cannot, the work folder
      // stays: it holds the only copy of the old file, which the next
      // start-up makes the safety copy (LimpiarArchivosDeTrabajo).
      if (!Renombrar(tomada, destino)) trabajo.setAutoRemove(false);
      archivos::SincronizarArchivo(carpetaDestino);
      return kFallaCopiaSeguridad;
    }
  } else {
    if (hayBase && !RenovarCopiaSeguridad(tomada, copia)) return kFallaCopiaSeguridad;
    const archivos::LiberacionDiferida anterior(destino);
    if (!Renombrar(restaurada, destino)) return kFallaReemplazo;
  }
  // A journal left beside the old file by an interrupted write belongs to
  // it, never to the restored one; the folder's entry goes to disk.
  for (const char *resto : {"-journal", "-wal", "-shm"}) QFile::remove(destino + resto);
  archivos::SincronizarArchivo(carpetaDestino);
  if (CarpetaReal(carpetaDatos) != carpetaDestino) archivos::SincronizarArchivo(carpetaDatos);
  return zipsvc::kZipExito;
}

QString TextoResultado(qint32 codigo) {
  switch (codigo) {
    case kFallaCopiaSeguridad:
      return QString("No se pudo escribir la copia de seguridad %1.").arg(kCopiaSeguridad);
    case kBaseRestauradaInvalida:
      return "El archivo de resguardo no contiene una base de datos válida del sistema.";
    case kFallaReemplazo: return "No se pudo reemplazar la base de datos por la restaurada.";
    case kBaseAjena:
      return "El archivo de resguardo contiene una base de datos que no es de este programa.";
    case kBaseBloqueada:
      return "La base de datos está bloqueada por otro programa. Espere a que termine, o "
             "ciérrelo, y vuelva a intentar; no se escribió nada.";
    case kCopiaNoIntegra:
      return "No se pudo tomar una copia íntegra de la base de datos; no se escribió nada.";
    case kDestinoReservado:
      return "El resguardo reemplazaría un archivo que el programa usa.";
    case kBaseMasNueva:
      return "El archivo de resguardo contiene una base de datos de una versión más reciente del sistema.";
    default: return gZip().ZipResultText(0, codigo);
  }
}

QString MensajeFalla(qint32 codigo, const QString &detalle) {
  return "Proceso Cancelado. Error # " + QString(" %1").arg(codigo) + " a ocurrido. " +
         "Descripcion: " + (detalle.isEmpty() ? TextoResultado(codigo) : detalle);
}

void Compactar(const QString &carpetaDatos) {
  const QString base = ArchivoEnCarpeta(carpetaDatos, kNombreBase);
  const QString trabajo = ArchivoEnCarpeta(QFileInfo(Real(base)).absolutePath(), kTrabajoCompactar);
  if (QFileInfo::exists(trabajo) && !QFile::remove(trabajo))
    throw db::DbError(QString("No se pudo borrar el archivo de trabajo %1.").arg(trabajo));
  db::Compactar(base, trabajo);
}

void LimpiarArchivosDeTrabajo(const QString &carpetaDatos) {
  const QString base = ArchivoEnCarpeta(carpetaDatos, kNombreBase);
  const QString propia = CarpetaReal(carpetaDatos);
  QStringList carpetas = {propia};
  const QString carpetaBase = QFileInfo(Real(base)).absolutePath();
  if (!carpetas.contains(carpetaBase)) carpetas << carpetaBase;
  for (const QString &c : carpetas) {
    // The compaction's work file and its journals, unless a compaction of
    // another instance holds it.
    const QString trabajo = ArchivoEnCarpeta(c, kTrabajoCompactar);
    if (archivos::BorrarArchivoAbandonado(trabajo))
      for (const char *resto : {"-journal", "-wal", "-shm"}) QFile::remove(trabajo + resto);
    archivos::BorrarCarpetasAbandonadas(c, kTrabajoResguardo);
    archivos::BorrarCarpetasAbandonadas(c, kTrabajoRestaurar, [&](const QString &t) {
      // A restore stopped between its two renames left the old live file
      // only here: it becomes the safety copy, as the restore would have
      // made it. While it still is the live file, it is only a second name.
      const QString anterior = QDir(t).filePath(kAnteriorEnlazada);
      if (!QFileInfo(anterior).isFile()) return true;
      // Without a live file to tell them apart, the old file stays here.
      if (!QFileInfo(Real(base)).isFile()) return false;
      return archivos::MismoArchivo(anterior, Real(base)) ||
             RenovarCopiaSeguridad(anterior, ArchivoEnCarpeta(carpetaDatos, kCopiaSeguridad));
    });
  }
  archivos::BorrarCarpetasAbandonadas(propia, kTrabajoImportar);
  for (const QString &nombre : datos::ArchivosDelUsuario() + datos::ArchivosEntregados() + QStringList{kCopiaSeguridad})
    archivos::EscrituraSegura::BorrarAbandonados(ArchivoEnCarpeta(propia, nombre));
  archivos::BorrarCarpetasAbandonadas(DirectorioTemporal(), kTrabajoArchivoDJ);
}

}  // namespace mantenimiento
