#include "ArchivoDJ.h"

#include "core/CarpetaDatos.h"
#include "core/Library.h"
#include "core/Transaccion.h"
#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Trabajo.h"
#include "platform/db/Ado.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Conexion.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <unistd.h>
#include <zip.h>

namespace declaraciones {

namespace {

QString MsgDestino(const QString &carpeta, const QString &motivo) {
  return "No se pudo grabar la DDJJ en " + QDir::toNativeSeparators(carpeta) + ": " + motivo;
}

QString MsgTrabajo(const QString &motivo) { return "No se pudo generar la DDJJ: " + motivo; }

// A failure to write the delivered file itself, said as the safe write says
// it: it names the file the user asked for, never a work copy.
struct FallaEntrega : db::DbError {
  using db::DbError::DbError;
};

QString Cadena(const QString &archivo, bool lectura) {
  QString v = archivo;
  v.replace('\'', "''");
  return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source='" + v + "';Mode=" +
         (lectura ? "Read" : "Share Deny None") + ";Jet OLEDB:Database Password=";
}

QString Id(const QString &nombre) { return '"' + QString(nombre).replace('"', "\"\"") + '"'; }

// ---- filling the working copy ---------------------------------------------

// The template's bytes into the new work copy `copia`, for the user only.
// The copy is private and removed after the run: it is never synced.
bool CopiarPlantilla(const QString &plantilla, const QString &copia) {
  const int fd = archivos::AbrirArchivoComun(plantilla);
  if (fd < 0) return false;
  QFile entrada;
  if (!entrada.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  QFile salida(copia);
  if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
      !salida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return false;
  char bufer[1 << 16];
  for (;;) {
    const qint64 n = entrada.read(bufer, sizeof bufer);
    if (n < 0) return false;
    if (n == 0) break;
    if (salida.write(bufer, n) != n) return false;
  }
  if (!salida.flush()) return false;
  salida.close();
  return salida.error() == QFileDevice::NoError;
}

QStringList Columnas(db::Conexion &cx, const QString &esquema, const QString &tabla) {
  // PRAGMA table_info: the name is its second column.
  return cx.Textos("SELECT name FROM " + esquema + ".pragma_table_info(?1)", {tabla});
}

// "INSERT INTO destino (c1..cn) SELECT s1..sn FROM prog.origen": column k
// of the exchange table takes the source column `desde + k`, or the one a
// name in `porNombre` names; a column the source lacks stays empty.
QString Copia(db::Conexion &cx, const QString &destino, const QString &origen, int desde,
              const QStringList &porNombre, const QString &donde) {
  const QStringList d = Columnas(cx, "main", destino);
  const QStringList o = Columnas(cx, "prog", origen);
  if (d.isEmpty()) throw db::DbError(MsgTrabajo("a la plantilla le falta la tabla " + destino + "."));
  if (o.isEmpty()) throw db::DbError(MsgTrabajo("a la base de datos le falta la tabla " + origen + "."));
  QStringList destinos, fuentes;
  for (int k = 0; k < d.size(); ++k) {
    QString fuente;
    for (const QString &n : porNombre)
      if (d[k].compare(n, Qt::CaseInsensitive) == 0 && o.contains(n, Qt::CaseInsensitive)) fuente = n;
    if (fuente.isEmpty() && desde + k < o.size()) fuente = o[desde + k];
    if (fuente.isEmpty()) continue;
    destinos << Id(d[k]);
    fuentes << "o." + Id(fuente);
  }
  return "INSERT INTO main." + Id(destino) + " (" + destinos.join(", ") + ") SELECT " +
         fuentes.join(", ") + " FROM prog." + Id(origen) + " AS o " + donde;
}

// Fills the five tables of the working copy in one transaction, by position
// from the program's database, counts its roster into `enArchivo` and
// writes its compact copy into the new, empty file `compacto` (VACUUM
// INTO); returns the roster rows written. When `compacto` is the temporary
// file of the delivered `entrega`, a disk that refuses it is said naming
// `entrega` (FallaEntrega).
qint64 Llenar(const QString &copia, const PedidoArchivoDJ &p, const QString &compacto, const QString &entrega,
              qint64 *enArchivo) {
  db::Conexion cx;
  cx.Open(Cadena(copia, false));
  // The work copy is private and removed after the run: its writes are
  // never synced and its journal stays in memory (a failure drops the whole
  // copy). The compact copy takes these settings from it, so the engine
  // does not sync the delivered file either: the safe write syncs it once,
  // before it is read back.
  cx.Execute("PRAGMA main.synchronous = OFF");
  cx.Execute("PRAGMA main.journal_mode = MEMORY");
  cx.Execute("ATTACH ?1 AS prog", {p.baseDatos});
  const QString clave = "WHERE o.CUIT = ?1 AND o.Periodo = ?2 AND o.Secuencia = ?3";
  qint64 empleados = 0;
  {
    Transaccion t(cx);
    const QVariantList valores{p.cuit, p.periodo, int(p.secuencia)};
    auto conClave = [&](const QString &sql) { return cx.Execute(sql, valores); };
    if (conClave(Copia(cx, "Declaracionesjuradas", "DeclaracionesJuradas", 0, {}, clave)) != 1)
      throw db::DbError(MsgTrabajo("la declaración " + p.periodo + "-" + QString::number(p.secuencia) +
                             " ya no está en la base de datos."));
    cx.Execute(Copia(cx, "Empresa", "Empresa", 0, {}, "WHERE o.idEmpresa = ?1"), {p.cuit});
    empleados = conClave(Copia(cx, "EmpleadosDJ", "Empleados", 3,
                               {"AumentoSalario", "RemuneracionZUR"}, clave));
    conClave(Copia(cx, "familiaresDJ", "Familiares", 0, {},
                   "WHERE o.CUILTitular IN (SELECT e.CUIL FROM prog.Empleados AS e "
                   "WHERE e.CUIT = ?1 AND e.Periodo = ?2 AND e.Secuencia = ?3)"));
    cx.Execute(Copia(cx, "Parametros", "Parametros", 0, {}, QString()));
    t.Confirmar();
  }
  cx.Execute("DETACH prog");
  // The compact copy is what is delivered: it is synced, read back and
  // checked there, so the work copy itself is never synced.
  const QStringList n = cx.Textos("SELECT COUNT(*) FROM EmpleadosDJ");
  qint64 cuenta = -1;
  *enArchivo = !n.isEmpty() && numeros::LeerEntero(n.first(), &cuenta) ? cuenta : -1;
  try {
    cx.Execute("VACUUM INTO ?1", {compacto});
  } catch (const db::DbError &e) {
    // Only the compact copy is written here: a write it lost is its disk's.
    const int error = db::ErrorDelSistema(e);
    if (entrega.isEmpty() || error == 0) throw;
    throw FallaEntrega(archivos::EscrituraSegura::MensajeDe(entrega, archivos::EscrituraSegura::TextoError(error)),
                       e.Number);
  }
  cx.Close();
  return empleados;
}

// ---- reading the delivered file back ---------------------------------------

// Refuses the file delivered to `destino`: what was read back is not what
// was written.
[[noreturn]] void RechazarEntrega(const QString &destino, const QString &motivo) {
  throw db::DbError(MsgDestino(destino, motivo));
}

// The ".DJS" delivered to `destino`: opened read-only, its integrity checked
// and its roster counted.
void ComprobarDJS(const QString &archivo, qint64 empleados, const QString &destino) {
  QString integridad;
  std::optional<qint64> enArchivo;
  try {
    db::Conexion cx;
    cx.Open(Cadena(archivo, true));
    const QStringList filas = cx.Textos("PRAGMA integrity_check");
    integridad = filas.isEmpty() ? QString() : filas.first();
    if (integridad == "ok") {
      const QStringList n = cx.Textos("SELECT COUNT(*) FROM EmpleadosDJ");
      qint64 cuenta = 0;
      if (!n.isEmpty() && numeros::LeerEntero(n.first(), &cuenta)) enArchivo = cuenta;
    }
  } catch (const db::DbError &e) {
    RechazarEntrega(destino, "el archivo grabado no se puede leer (" + e.Description + ").");
  }
  if (integridad != "ok") RechazarEntrega(destino, "el archivo grabado está dañado (" + integridad + ").");
  if (enArchivo != empleados)
    RechazarEntrega(destino, "el archivo grabado no tiene todos los empleados de la nómina.");
}

// The ".DJZ" delivered to `destino`: exactly one entry, named `entrada`, read
// whole (libzip checks its CRC at the end) and of its stated size.
void ComprobarDJZ(const QString &archivo, const QString &entrada, const QString &destino) {
  int error = 0;
  zip_t *z = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!z) RechazarEntrega(destino, "el archivo comprimido grabado no se puede leer.");
  const auto cerrar = qScopeGuard([z] { zip_discard(z); });
  zip_stat_t info;
  zip_stat_init(&info);
  if (zip_get_num_entries(z, 0) != 1)
    RechazarEntrega(destino, "el archivo comprimido grabado no tiene una sola entrada.");
  if (zip_stat_index(z, 0, 0, &info) != 0 || QString::fromUtf8(info.name) != entrada)
    RechazarEntrega(destino, "el archivo comprimido grabado no contiene " + entrada + ".");
  zip_file_t *f = zip_fopen_index(z, 0, 0);
  if (!f) RechazarEntrega(destino, "el archivo comprimido grabado está dañado.");
  char bufer[1 << 16];
  zip_int64_t n, total = 0;
  while ((n = zip_fread(f, bufer, sizeof bufer)) > 0) total += n;
  if (n < 0 || zip_fclose(f) != 0 || zip_uint64_t(total) != info.size)
    RechazarEntrega(destino, "el archivo comprimido grabado está dañado (CRC).");
}

// ---- delivery ----------------------------------------------------------------

// Refuses a destination that is missing, not a folder, the work folder or
// not writable: `salida`, the safe write of the file delivered there,
// creates its temporary file.
void ProbarDestino(const QString &destino, const QString &trabajo, archivos::EscrituraSegura &salida) {
  if (destino.trimmed().isEmpty()) throw db::DbError(MsgDestino(destino, "no se indicó la carpeta."));
  const QFileInfo fi(destino);
  if (!fi.exists()) throw db::DbError(MsgDestino(destino, "la carpeta no existe."));
  if (!fi.isDir()) throw db::DbError(MsgDestino(destino, "no es una carpeta."));
  if (fi.canonicalFilePath() == QFileInfo(trabajo).canonicalFilePath())
    throw db::DbError(MsgDestino(destino, "es la carpeta de trabajo del programa."));
  // Earlier versions wrote through "<name>.part": one left by a run that
  // stopped is ours to remove.
  const QString parte = salida.Destino() + ".part";
  if (QFileInfo(parte).isFile()) QFile::remove(parte);
  try {
    salida.Abrir();
  } catch (const archivos::FallaArchivo &f) {
    throw db::DbError(MsgDestino(destino, "no se puede escribir en la carpeta (" + f.Causa + ")."));
  }
}

// Delivers through the safe write `salida` (its temporary file holding the
// bytes of `origen` when given, else what was written there by name): the
// whole temporary file is read back with `comprobar` (which throws when it
// is not what was written) and only then, forced to disk, takes its name,
// replacing a file of that name. On a failure nothing of this run stays
// there.
void Entregar(archivos::EscrituraSegura &salida, const QString &origen, const QString &destino,
                 const std::function<void(const QString &)> &comprobar) {
  if (!origen.isEmpty()) {
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
      throw db::DbError(MsgDestino(destino, "no se puede leer el archivo generado."));
    QByteArray bufer(1 << 20, Qt::Uninitialized);
    for (;;) {
      const qint64 n = entrada.read(bufer.data(), bufer.size());
      if (n < 0) throw db::DbError(MsgDestino(destino, "no se puede leer el archivo generado."));
      if (n == 0) break;
      salida.Escribir(QByteArrayView(bufer.constData(), n));
    }
  }
  // The disk takes the file while it is read back; Confirmar forces it to
  // disk before the rename.
  salida.Adelantar();
  const QString temporal = salida.Temporal();
  comprobar(temporal);
  salida.Confirmar();
}

}  // namespace

QString RaizArchivoDJ(const QString &cuit, const QString &periodo, const QVariant &secuencia) {
  const QString raiz = QString(cuit).remove('-') + QString(periodo).remove('/') + numeros::CompletarCeros(secuencia, 2);
  if (raiz.size() != 19) return QString();
  for (QChar c : raiz)
    if (c < '0' || c > '9') return QString();
  return raiz;
}

QString NombreArchivoDJ(const QString &raiz, const QString &extension) {
  return "DJT" + raiz + extension;
}

ResultadoArchivoDJ GenerarArchivoDJ(const PedidoArchivoDJ &p) {
  ResultadoArchivoDJ r;
  const QString raiz = RaizArchivoDJ(p.cuit, p.periodo, p.secuencia);
  if (raiz.isEmpty())
    throw db::DbError(MsgTrabajo("el CUIT, el período y la secuencia de la declaración no forman un "
                                 "nombre de archivo válido."));
  if (!ExisteArchivo(p.plantilla)) throw db::DbError(kMsgSinPlantilla);
  // A private folder for this run only, removed with everything in it (by
  // the next start when the program is killed meanwhile).
  const QString temporal = DirectorioTemporal();
  archivos::CarpetaDeTrabajo trabajo(temporal, datos::kTrabajoArchivoDJ);
  if (!trabajo.Valida())
    throw db::DbError(MsgTrabajo("no se pudo crear la carpeta de trabajo en " +
                                 QDir::toNativeSeparators(temporal) + " (" + trabajo.Causa() + ")."));
  const QString djs = NombreArchivoDJ(raiz, ".DJS");
  const QString djz = NombreArchivoDJ(raiz, ".DJZ");
  archivos::EscrituraSegura salida(QDir(p.destino).filePath(p.comprimir ? djz : djs));
  ProbarDestino(p.destino, trabajo.ruta(), salida);

  // The compact copy of the filled work copy is the ".DJS": written in the
  // work folder to be zipped, else straight into the delivery's temporary
  // file.
  const QString archivoDJS = p.comprimir ? trabajo.archivo(djs) : salida.CederTemporal();
  // The engine writes the compact copy under a rollback journal beside it:
  // after a failed write that journal would be left in the destination
  // folder, beside the temporary file the safe write removes.
  const auto sinDiario = qScopeGuard([&] {
    if (!p.comprimir) QFile::remove(archivoDJS + "-journal");
  });
  const QString copia = trabajo.archivo(kTrabajoDJ);
  try {
    if (!CopiarPlantilla(p.plantilla, copia))
      throw db::DbError(MsgTrabajo("no se pudo copiar la plantilla " + QString(kPlantillaDJ) + "."));
    qint64 enArchivo = 0;
    r.empleados = Llenar(copia, p, archivoDJS, p.comprimir ? QString() : salida.Destino(), &enArchivo);
    if (enArchivo == 0) throw db::DbError(kMsgSinNomina);
  } catch (const FallaEntrega &) {
    throw;
  } catch (const db::DbError &e) {
    // The engine's failures on the work copy: said as the run's.
    if (e.Number == 0) throw;
    throw db::DbError(MsgTrabajo(e.Description), e.Number);
  }

  if (p.comprimir) {
    const QString archivoDJZ = trabajo.archivo(djz);
    zipsvc::ServicioZip &zip = gZip();
    zip.ZipFileList = archivoDJS;
    zip.ZipArchivePath = archivoDJZ;
    try {
      zip.ZipCompress();
    } catch (const db::DbError &falla) {
      db::DbError e("Proceso de Generación Cancelado. Error # " + QString::number(falla.Number) + " a ocurrido. " +
                    "Descripcion: " + falla.Description);
      e.SinIcono = true;
      throw e;
    }
    if (!ExisteArchivo(archivoDJZ)) throw db::DbError(kMsgSinArchivo);
    Entregar(salida, archivoDJZ, p.destino, [&](const QString &f) { ComprobarDJZ(f, djs, p.destino); });
  } else {
    if (!ExisteArchivo(archivoDJS)) throw db::DbError(kMsgSinArchivo);
    const qint64 empleados = r.empleados;
    Entregar(salida, QString(), p.destino,
             [empleados, &p](const QString &f) { ComprobarDJS(f, empleados, p.destino); });
  }
  r.archivo = QDir(p.destino).filePath(p.comprimir ? djz : djs);
  return r;
}

}  // namespace declaraciones
