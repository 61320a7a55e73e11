/*
 * Turns the user's chosen folder and name into a Reconocimiento. Every failure is returned as a
 * message in avisos with tipo left Ninguno, never as an exception. ReconocerOrigen picks the rule.
 * DescomprimirDJZ, NombrarYLeer and CopiarYLeer bring the file into the caller's CarpetaTrabajoDJ
 * under the fixed name kArchivoDJS, and Leer opens it with LeerOrigenDJS. Each import replaces
 * that work copy. For the dBASE pair, only the table's path is found here; it is not opened.
 */
#include "imports/ReconocerDJS.h"

#include "core/CarpetaDatos.h"
#include "core/Library.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>

namespace importaciones {

namespace {

// The file `nombre` of folder `carpeta` in any letter case, when it can be
// read; empty otherwise.
QString Encontrar(const QString &carpeta, const QString &nombre) {
  if (carpeta.isEmpty() || nombre.isEmpty()) return QString();
  // Looks up the name in the folder regardless of letter case. The result is kept only if the file
  // exists.
  const QString ruta = archivos::ExistenteSinMayusculas(QDir::fromNativeSeparators(carpeta), nombre);
  return ExisteArchivo(ruta) ? ruta : QString();
}

using Icono = AvisoImportacion::Icono;

// A failed Reconocimiento: tipo stays Ninguno and there is a single message, which is how callers
// tell failure apart from success.
Reconocimiento Aviso(const QString &texto, Icono icono = Icono::Informacion) {
  Reconocimiento r;
  r.avisos.append({texto, icono});
  return r;
}

// Reads `archivo`; the messages name `elegido`, the user's file.
Reconocimiento Leer(const QString &archivo, const QString &elegido) {
  Reconocimiento r;
  try {
    r.djs = LeerOrigenDJS(archivo, elegido);
  } catch (const db::DbError &e) {
    // Every read failure becomes a critical message with its text as LeerOrigenDJS wrote it; djs
    // and archivo stay unset.
    return Aviso(e.Description, Icono::Critico);
  }
  r.tipo = TipoOrigen::DJS;
  r.archivo = archivo;
  return r;
}

// The work copy "DJTARVIN.DJS" of `origen`, made through a temporary name,
// then read; the messages name `elegido`, the user's file. A file with a
// journal of another program beside it is not whole: it is not copied.
Reconocimiento CopiarYLeer(const QString &origen, const CarpetaTrabajoDJ &trabajo, const QString &elegido) {
  const QString copia = trabajo.archivo(kArchivoDJS);
  // When the source already is the work copy, copying it would first delete it at the remove
  // below, so it is read where it lies.
  if (QFileInfo(origen).fileName() == QLatin1String(kArchivoDJS) &&
      QFileInfo(origen).absolutePath() == QDir(trabajo.ruta()).absolutePath())
    return Leer(copia, elegido);
  const QString diario = db::externo::DiarioAlLado(origen);
  // Checked before anything in the work folder changes, so a refused file leaves the previous work
  // copy in place.
  if (!diario.isEmpty()) return Aviso(db::externo::MensajeDiario(elegido, diario), Icono::Critico);
  QFile::remove(copia);
  try {
    archivos::CopiarSeguro(origen, copia);
  } catch (const db::DbError &) {
    // Shown with the default information icon. Unlike the other messages, it names the source path
    // instead of elegido.
    return Aviso(QString("No se pudo copiar \"%1\" a la carpeta de trabajo.").arg(QDir::toNativeSeparators(origen)));
  }
  return Leer(copia, elegido);
}

// The entry just extracted into the private work folder is already the
// program's own whole file there: it takes the work copy's name, with no
// second copy of its bytes.
Reconocimiento NombrarYLeer(const QString &extraido, const CarpetaTrabajoDJ &trabajo, const QString &elegido) {
  const QString copia = trabajo.archivo(kArchivoDJS);
  // When a journal lies beside the extracted file, CopiarYLeer refuses it. When the file already
  // has the work copy's name, CopiarYLeer reads it in place.
  if (!db::externo::DiarioAlLado(extraido).isEmpty() || QFileInfo(extraido).fileName() == QLatin1String(kArchivoDJS))
    return CopiarYLeer(extraido, trabajo, elegido);
  QFile::remove(copia);
  // If the rename fails, the bytes are copied instead.
  if (!QFile::rename(extraido, copia)) return CopiarYLeer(extraido, trabajo, elegido);
  return Leer(copia, elegido);
}

}  // namespace

CarpetaTrabajoDJ::CarpetaTrabajoDJ(const QString &carpetaPrograma)
    : carpeta_(carpetaPrograma), dir_(carpetaPrograma, datos::kTrabajoImportar) {}

QString CarpetaTrabajoDJ::Falla() const {
  return QString("No se pudo crear la carpeta de trabajo en \"%1\": %2.")
      .arg(QDir::toNativeSeparators(carpeta_), dir_.Causa());
}

// A 26-character name of 22 letters plus ".DJZ" keeps its 22 letters and the dot, so the entry
// becomes letters + ".DJS". A short name such as "X.DJZ" is kept whole and gives "X.DJZDJS".
QString RaizNombre(const QString &nombre) { return nombre.left(23); }

bool DescomprimirDJZ(const QString &carpeta, const QString &nombre, const QString &destino,
                     QList<AvisoImportacion> *avisos) {
  const QString entrada = RaizNombre(nombre) + "DJS";
  const QString extraido = QDir(destino).filePath(entrada);
  // A file left from an earlier extraction is removed, so the existence check below can only
  // succeed for this one.
  QFile::remove(extraido);
  zipsvc::ServicioZip &zip = gZip();
  zip.ZipFileList = entrada;
  zip.ZipKeepFolders = false;
  zip.ZipTargetFolder = destino;
  const QString archivo = Encontrar(carpeta, nombre);
  // When the archive is not found, a path is built anyway, so that the zip service itself reports
  // the failure.
  zip.ZipArchivePath = archivo.isEmpty() ? QDir(QDir::fromNativeSeparators(carpeta)).filePath(nombre) : archivo;
  try {
    zip.ZipExtract();
    // Success needs both: no exception, and the extracted file actually present afterwards.
    if (ExisteArchivo(extraido)) return true;
  } catch (const db::DbError &e) {
    // After an exception, two messages reach the user: this one with its number, then the general
    // one below.
    avisos->append({QString("Proceso de Generación Cancelado. Error # %1 a ocurrido. Descripcion: %2")
                        .arg(e.Number)
                        .arg(e.Description),
                    Icono::Ninguno});
  }
  avisos->append({QString::fromUtf8(kMsgSinExtraccion), Icono::Informacion});
  return false;
}

Reconocimiento ReconocerOrigen(const QString &carpeta, const QString &nombre,
                               const CarpetaTrabajoDJ &trabajo) {
  const QString n = nombre.toUpper();
  if (n == QLatin1String("PMBENEF0.DBF")) {
    // Rule a: only the path of the table is returned; opening the pair is left to the caller.
    const QString tabla = Encontrar(carpeta, kTablaDBF);
    if (tabla.isEmpty()) return Aviso(QString::fromUtf8(kMsgSinOrigenDBF));
    Reconocimiento r;
    r.tipo = TipoOrigen::DBF;
    r.archivo = tabla;
    return r;
  }
  if (n == QLatin1String(kArchivoDJS)) {
    const QString archivo = Encontrar(carpeta, kArchivoDJS);
    if (archivo.isEmpty()) return Aviso(QString::fromUtf8(kMsgSinOrigen));
    // Rule b: no work copy is made, and the messages name the found path.
    return Leer(archivo, archivo);
  }
  const QString elegido = Encontrar(carpeta, nombre);
  if (elegido.isEmpty()) return Aviso(QString::fromUtf8(kMsgSinOrigen));
  // The work folder is needed only from here on, by rules d and e.
  if (!trabajo.Valida()) return Aviso(trabajo.Falla());
  const QString entrada = RaizNombre(nombre) + "DJS";
  // The name is already in upper case, so ".djz" matches too.
  if (n.endsWith(QLatin1String("DJZ"))) {
    Reconocimiento r;
    // The extraction messages are returned with tipo Ninguno.
    if (!DescomprimirDJZ(carpeta, nombre, trabajo.ruta(), &r.avisos)) return r;
    // The extraction target was trabajo.ruta(), so this path is the file just extracted.
    return NombrarYLeer(trabajo.archivo(entrada), trabajo, elegido);
  }
  const QString origen = Encontrar(carpeta, entrada);
  if (origen.isEmpty()) return Aviso(QString::fromUtf8(kMsgSinOrigen));
  // Here the messages name the B & "DJS" file that was found, not the chosen name.
  return CopiarYLeer(origen, trabajo, origen);
}

}  // namespace importaciones
