#include "maintenance/Mantenimiento.h"

#include "core/BaseDelPrograma.h"
#include "core/CarpetaDatos.h"
#include "core/Library.h"
#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Trabajo.h"
#include "platform/archivos/Pendientes.h"
#include "platform/archivos/Reemplazo.h"
#include "platform/db/Ado.h"
#include "platform/db/Compactacion.h"
#include "platform/db/Conexion.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// The cause of a failed system call, as the safe write says it.
QString Causa(int error) { return archivos::EscrituraSegura::TextoError(error); }

// Why the work folder could not be made in `carpeta` (errno was cleared
// before, so `error` is the system's cause when it gave one).
QString FallaTrabajo(const QString &carpeta, const archivos::CarpetaDeTrabajo &trabajo) {
  return "No se pudo crear una carpeta de trabajo en \"" + carpeta + "\": " + trabajo.Causa() +
         "; no se escribió nada.";
}

// The consistent copy of the live database into `copia`: 0, kBaseBloqueada
// or `codigoFalla`, with the failure's text (the file and the cause) in
// `causa`.
qint32 CopiarBase(const QString &base, const QString &copia, qint32 codigoFalla, QString *causa) {
  try {
    // The archived copy is checked; the safety copy is the live file as it
    // is, whatever its state, for the user to fall back on.
    db::CopiaConsistente(base, copia, codigoFalla == kCopiaNoIntegra);
    return zipsvc::kZipExito;
  } catch (const db::DbError &e) {
    if (db::EsBloqueo(e)) return kBaseBloqueada;
    *causa = e.Description;
    return codigoFalla;
  }
}

// The journal beside the database `base` that may hold a write: a
// "-journal" or "-wal" with content; empty when none.
QString DiarioConEscritura(const QString &base) {
  for (const char *resto : {"-journal", "-wal"})
    if (QFileInfo(base + resto).size() > 0) return base + resto;
  return QString();
}

// Why the file `ruta` that the engine could not open cannot be opened: the
// system's cause when it refuses it too, else the engine's message.
QString PorQueNoAbre(const QString &ruta, const db::DbError &e) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Causa(errno) + ".";
  ::close(fd);
  return e.Description;
}

// Takes the write lock of the live file `base` on a connection of its own,
// waiting for another writer the usual time. Opening the file as a writer
// rolls back a write left half done beside it (a program killed in the
// middle of one): the file is then its last committed state. 0 with the
// lock; kBaseBloqueada; kFallaReemplazo when the file cannot be opened at
// all (the cause in `detalle`); 0 without the lock for a file the engine
// cannot use (damaged: the very reason to restore), unless a journal beside
// it holds a write nobody could undo: that file alone is no database anyone
// committed, and the restore is refused (kFallaCopiaSeguridad, the cause in
// `detalle`).
qint32 TomarCerrojo(const QString &base, std::unique_ptr<db::Conexion> *cerrojo, QString *detalle) {
  auto cx = std::make_unique<db::Conexion>();
  try {
    cx->Open("Data Source='" + QString(base).replace('\'', "''") + "'");
    cx->BeginTrans();
    *cerrojo = std::move(cx);
    return zipsvc::kZipExito;
  } catch (const db::DbError &e) {
    if (db::EsBloqueo(e)) return kBaseBloqueada;
    if (db::NoSeAbrio(e)) {
      *detalle = "No se pudo abrir la base de datos \"" + base + "\" para reemplazarla: " + PorQueNoAbre(base, e) +
                 " No se cambió nada.";
      return kFallaReemplazo;
    }
    const QString diario = DiarioConEscritura(base);
    if (diario.isEmpty()) return zipsvc::kZipExito;
    *detalle = "Junto a la base de datos \"" + base + "\" está el diario \"" + diario +
               "\" de una escritura que no terminó, y no se pudo deshacer: " + e.Description +
               " No se cambió nada. Para restaurar de todos modos, guarde la base y su diario en otra carpeta, "
               "borre el diario y vuelva a intentar.";
    return kFallaCopiaSeguridad;
  }
}

// Lets go of the write lock once the restored file replaced the live one.
// The lock's connection then holds the replaced file's last descriptor,
// whose closing frees its blocks: that goes on a thread of its own, as
// archivos::LiberacionDiferida does, or here when none can be had.
void SoltarCerrojo(std::unique_ptr<db::Conexion> cerrojo) {
  try {
    std::thread([c = std::move(cerrojo)]() mutable { c.reset(); }).detach();
  } catch (const std::system_error &) {
  }
}

// Removes the journals beside the live file `base` (under the write lock,
// whose taking rolled back any write they held: they hold none of the
// restored file's). False, with the journal and the cause in `detalle`,
// when one stays.
bool QuitarDiarios(const QString &base, QString *detalle) {
  for (const char *resto : {"-journal", "-wal", "-shm"}) {
    const QString diario = base + resto;
    if (::unlink(QFile::encodeName(diario).constData()) == 0 || errno == ENOENT) continue;
    *detalle = "No se pudo borrar el diario \"" + diario + "\" de la base de datos anterior: " + Causa(errno) +
               "; no se cambió nada.";
    return false;
  }
  return true;
}

// The checks of a restored file from the archive `archivo`: 0,
// kBaseRestauradaInvalida, kBaseMasNueva (with the message that names its
// versions in `detalle`), kBaseAjena (with the message that names the code
// of its own it carries, when that is why, in `detalle`), or kFallaReemplazo
// when the file could not be read (with the cause in `detalle`: a sound
// backup is not called damaged for want of a descriptor).
qint32 ComprobarRestaurada(const QString &restaurada, const QString &archivo, QString *detalle) {
  try {
    if (db::ControlRapidoDelArchivo(restaurada) != "ok") return kBaseRestauradaInvalida;
  } catch (const db::DbError &e) {
    *detalle = "No se pudo comprobar la base de datos del resguardo \"" + archivo + "\". " + e.Description +
               " No se cambió nada.";
    return kFallaReemplazo;
  }
  // A newer program's file first: its schema may well differ from any this
  // program knows.
  *detalle = basedatos::MasNuevaQueElPrograma(restaurada, "La base de datos del resguardo");
  if (!detalle->isEmpty()) return kBaseMasNueva;
  if (!basedatos::EsBaseDelPrograma(restaurada)) return kBaseAjena;
  // A trigger, view or index that is not the shipped schema's would run
  // once the program uses the file.
  *detalle = basedatos::MensajeObjetosAjenos(restaurada,
                                             "La base de datos del resguardo " + QDir::toNativeSeparators(archivo));
  return detalle->isEmpty() ? qint32(zipsvc::kZipExito) : qint32(kBaseAjena);
}

// Puts the safety copy taken into the work folder in place of
// "DBTarvine.Bak" (the old one, a whole database, is freed after the
// restore ended); false when it cannot.
bool RenovarCopiaSeguridad(const QString &tomada, const QString &copia) {
  try {
    archivos::Reemplazar(tomada, copia);
    return true;
  } catch (const db::DbError &) {
  }
  // The database's target lies on another disk than the data folder.
  try {
    archivos::CopiarSeguro(tomada, copia);
    return true;
  } catch (const db::DbError &) {
    return false;
  }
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

namespace {

// The backup's work: 0 or a code, with what more there is to say in
// `detalle`.
qint32 Generar(const QString &carpetaDatos, const QString &destino, const QString &nombre, QString *detalle) {
  if (!ArchivoReservado(carpetaDatos, destino, nombre).isEmpty()) return kDestinoReservado;
  // Held while it works: no other instance's start clears it meanwhile.
  archivos::CarpetaDeTrabajo trabajo(carpetaDatos, kTrabajoResguardo);
  if (!trabajo.Valida()) {
    *detalle = FallaTrabajo(carpetaDatos, trabajo);
    return kCopiaNoIntegra;
  }
  const QString copia = trabajo.archivo(kNombreBase);
  const qint32 r = CopiarBase(ArchivoEnCarpeta(carpetaDatos, kNombreBase), copia, kCopiaNoIntegra, detalle);
  if (r != zipsvc::kZipExito) return r;
  if (!destino.isEmpty()) QDir().mkpath(destino);
  zipsvc::ServicioZip &zip = gZip();
  zip.ZipFileList = copia;
  zip.ZipArchivePath = destino + "/" + nombre;
  try {
    zip.ZipCompress();
  } catch (const db::DbError &e) {
    *detalle = e.Description;
    return e.Number;
  }
  return zipsvc::kZipExito;
}

// The restore's work: 0 or a code, with what more there is to say in
// `detalle`.
qint32 Recuperar(const QString &archivo, const QString &carpetaDatos, QString *detalle) {
  const QString base = ArchivoEnCarpeta(carpetaDatos, kNombreBase);
  const QString destino = Real(base);
  const QString copia = ArchivoEnCarpeta(carpetaDatos, kCopiaSeguridad);
  const QString carpetaDestino = QFileInfo(destino).absolutePath();
  // The work folder lies beside the file that is replaced (same disk, so
  // the final rename replaces it in one step).
  archivos::CarpetaDeTrabajo trabajo(carpetaDestino, kTrabajoRestaurar);
  if (!trabajo.Valida()) {
    *detalle = FallaTrabajo(carpetaDestino, trabajo);
    return zipsvc::kZipNoSeEscribeDestino;
  }

  // The write lock on the live file is held from before the safety copy
  // until the restored file took its place: the copy is the last committed
  // state of the file that is replaced, and no write of another program
  // (nor its journal) is lost meanwhile.
  const bool hayBase = QFileInfo(base).isFile();
  // Asked before the lock opens the file in this process too.
  const bool abiertaAqui = hayBase && archivos::AbiertoEnEsteProceso(destino);
  std::unique_ptr<db::Conexion> cerrojo;
  if (hayBase)
    if (const qint32 r = TomarCerrojo(destino, &cerrojo, detalle); r != zipsvc::kZipExito) return r;

  // The safety copy is taken into the work folder while the entry is
  // extracted. When nothing can write the live file meanwhile (no
  // connection of this program has it open, no journal beside it holds a
  // write, and the lock keeps other programs out), it is the live file
  // itself under a second name; else a copy.
  const bool enlazada = hayBase && cerrojo && !abiertaAqui && DiarioConEscritura(destino).isEmpty() &&
                        archivos::Enlazar(destino, trabajo.archivo(kAnteriorEnlazada));
  const QString tomada = trabajo.archivo(enlazada ? kAnteriorEnlazada : kCopiaSeguridad);
  QString causaCopia;
  auto tomarCopia = [&]() -> qint32 {
    if (!hayBase || enlazada) return zipsvc::kZipExito;
    const qint32 r = CopiarBase(base, tomada, kFallaCopiaSeguridad, &causaCopia);
    // A live file the engine cannot read (the very reason to restore) is
    // kept as it is.
    if (r == kFallaCopiaSeguridad && !cerrojo) {
      try {
        archivos::CopiarSeguro(base, tomada);
        return qint32(zipsvc::kZipExito);
      } catch (const db::DbError &) {
      }
    }
    return r;
  };
  // On a thread of its own; on this one, before the extraction, when none
  // can be had.
  qint32 rc = zipsvc::kZipExito;
  std::future<qint32> enCurso;
  try {
    enCurso = std::async(std::launch::async, tomarCopia);
  } catch (const std::system_error &) {
    rc = tomarCopia();
  }
  auto copiaTomada = [&] {
    if (enCurso.valid()) rc = enCurso.get();
    return rc;
  };

  zipsvc::ServicioZip &zip = gZip();
  zip.ZipFileList = kNombreBase;
  zip.ZipKeepFolders = false;
  zip.ZipTargetFolder = trabajo.ruta();
  zip.ZipArchivePath = archivo;
  // The restored file is checked while it goes to disk, once the safety
  // copy is taken (a failed copy ends the extraction with its code); it
  // takes its name in the work folder only once it passed and is on disk.
  qint32 r = zipsvc::kZipExito;
  try {
    zip.ZipExtract([&](const QString &extraida) {
      if (const qint32 c = copiaTomada(); c != zipsvc::kZipExito) throw db::DbError(causaCopia, c);
      if (const qint32 c = ComprobarRestaurada(extraida, archivo, detalle); c != zipsvc::kZipExito)
        throw db::DbError(*detalle, c);
    });
  } catch (const db::DbError &e) {
    r = e.Number;
    *detalle = e.Description;
  }
  copiaTomada();
  if (r != zipsvc::kZipExito && r != rc) return r;
  if (rc != zipsvc::kZipExito) {
    *detalle = causaCopia;
    return rc;
  }

  // Whatever lies beside the live file under the engine's journal names
  // belongs to the old file, never to the restored one, and goes before the
  // rename: a stop at any point leaves the old file alone or the restored
  // one alone, never the restored file with the old one's journal.
  if (!QuitarDiarios(destino, detalle)) return kFallaReemplazo;
  // Each file takes its name through the one replacement (the name's
  // folder then goes to disk; the file replaced, unless the lock holds it,
  // is freed after the restore ended).
  const QString restaurada = trabajo.archivo(kNombreBase);
  auto reemplazar = [&] {
    try {
      archivos::Reemplazar(restaurada, destino);
      return true;
    } catch (const archivos::FallaArchivo &f) {
      *detalle = "No se pudo reemplazar la base de datos \"" + destino + "\" por la restaurada: " + f.Causa +
                 "; no se cambió nada.";
      return false;
    }
  };
  if (enlazada) {
    // The restored file takes the live file's place first: the old one is
    // left with the work folder's name alone, which then becomes the safety
    // copy. "DBTarvine.Bak" never shares the live file's inode.
    if (!reemplazar()) return kFallaReemplazo;
    if (!RenovarCopiaSeguridad(tomada, copia)) {
      // The old file goes back in place; if it cannot, the work folder
      // stays: it holds the only copy of the old file, which the next
      // start-up makes the safety copy (LimpiarArchivosDeTrabajo).
      try {
        archivos::Reemplazar(tomada, destino);
      } catch (const db::DbError &) {
        trabajo.Conservar();
      }
      return kFallaCopiaSeguridad;
    }
  } else {
    if (hayBase && !RenovarCopiaSeguridad(tomada, copia)) return kFallaCopiaSeguridad;
    if (!reemplazar()) return kFallaReemplazo;
  }
  SoltarCerrojo(std::move(cerrojo));
  return zipsvc::kZipExito;
}

// A code other than success as the backup's or the restore's failure.
void Lanzar(qint32 codigo, const QString &detalle) {
  if (codigo == zipsvc::kZipExito) return;
  db::DbError e(MensajeFalla(codigo, detalle), codigo);
  e.SinIcono = true;
  throw e;
}

}  // namespace

void GenerarResguardo(const QString &carpetaDatos, const QString &destino, const QString &nombre) {
  QString detalle;
  Lanzar(Generar(carpetaDatos, destino, nombre, &detalle), detalle);
}

void RecuperarResguardo(const QString &archivo, const QString &carpetaDatos) {
  QString detalle;
  Lanzar(Recuperar(archivo, carpetaDatos, &detalle), detalle);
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
  // The safe write's files under a private name, wherever they are, of a
  // process that stopped while they had it.
  archivos::LimpiarPendientes(carpetaDatos);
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
  archivos::BorrarCarpetasAbandonadas(propia, datos::kTrabajoImportar);
  for (const QString &nombre : datos::ArchivosDelUsuario() + datos::ArchivosEntregados() + QStringList{kCopiaSeguridad})
    archivos::EscrituraSegura::BorrarAbandonados(ArchivoEnCarpeta(propia, nombre));
  archivos::BorrarCarpetasAbandonadas(DirectorioTemporal(), datos::kTrabajoArchivoDJ);
}

}  // namespace mantenimiento
