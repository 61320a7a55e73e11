/*
 * Sweeps an operation with an injected fault at each of its calls in turn, and returns as text
 * every case where what the run left breaks the rules. Each sweep prepares a template program
 * folder once, running the operation's fixture in it. A clean run in a fresh copy then counts the
 * calls C and records the state it leaves. For each fault kind and each N from 1 to C, the
 * template is copied again, the fault is armed at call N, the operation runs, the fault is
 * disarmed, what was left is read, and the operation runs once more. Barrer faults the engine's
 * VFS and also keeps the state after each committed step; BarrerArchivo and BarrerRestauracion
 * fault the file layer, and the latter also compares fingerprints and inodes. Apuntar repoints the
 * global environment and data server at each copy, so sweeps share that global state and cannot
 * overlap.
 */
#include "tests/fallas/Barrido.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "platform/ui/Mensajes.h"
#include "tests/fallas/FallasArchivo.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Prueba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>
#include <sqlite3.h>
#include <sys/stat.h>

namespace barrido {

using prueba::Falla;
namespace vfs = prueba::vfs_fallas;

// QDir::filePath joins a relative name to the program folder and returns an absolute name
// unchanged.
QString Programa::archivo(const QString &nombre) const { return QDir(carpeta).filePath(nombre); }

// Scales the size of the fixtures. Only a parsed value above 1 counts: "3" gives 3, while "1",
// "0", "-2", an unset variable or a non-number all give 1.
int Factor() {
  bool ok = false;
  const int f = qEnvironmentVariableIntValue("TARVINE_BARRIDO_FACTOR", &ok);
  return ok && f > 1 ? f : 1;
}

// Accepts a message if it holds any of these Spanish fragments, matched case-sensitively as plain
// substrings. For example, "No se pudo escribir..." passes through "No " and "pudo", while an
// English engine text such as "disk I/O error" matches none of them.
bool EsCastellano(const QString &texto) {
  static const char *kPalabras[] = {"no ", "No ", "base", "archivo", "disco", "grab", "pudo", "espacio",
                                    "Falló", "falló", "Error #", "Imposible", "actualiz"};
  for (const char *p : kPalabras)
    if (texto.contains(QString::fromUtf8(p))) return true;
  return false;
}

namespace {

// The error messages shown through the seam since the last Limpiar.
QString MensajesDeError() {
  // Only critical and exclamation messages count as errors; informational ones shown during the
  // run are ignored.
  QStringList textos;
  for (const auto &m : ui::prueba::Mensajes())
    if (m.Icono() == ui::vbCritical || m.Icono() == ui::vbExclamation) textos << m.Texto;
  return textos.join(" | ");
}

}  // namespace

// The seam is cleared first so that messages left by an earlier run are not charged to this one.
// Only std::exception is caught; anything else propagates out of the sweep.
Resultado Correr(const std::function<void()> &f) {
  ui::prueba::Limpiar();
  Resultado r;
  try {
    f();
    r.exito = true;
  } catch (const std::exception &e) {
    r.mensaje = QString::fromUtf8(e.what());
  }
  // An error shown through the seam turns a run that returned normally into a failure, and its
  // text is appended after any exception text, separated by " | ".
  const QString seam = MensajesDeError();
  if (!seam.isEmpty()) {
    r.exito = false;
    r.mensaje = r.mensaje.isEmpty() ? seam : r.mensaje + " | " + seam;
  }
  return r;
}

// An empty text means success: PorTexto("") gives {true, ""}, and PorTexto("cortado") gives
// {false, "cortado"}.
Resultado PorTexto(const QString &error) { return Resultado{error.isEmpty(), error}; }

namespace {

// ---------------------------------------------------------------------------
// What a run left, read without the fault

struct Estado {
  QString integridad;
  QMap<QString, QByteArray> tablas;  // table -> digest of its rows
  // Every failed read overwrites this field, so it holds only the last error, and a non-empty
  // value means the digests may be incomplete.
  QString error;
};

// Each value gets a type tag, so the integer 1 ("I1") and the text "1" ("T1") stay distinct.
// Floats keep 17 significant digits so that they round-trip exactly. Text and blob both fall into
// the default case and are read as bytes.
QString Texto(sqlite3_stmt *st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return "N";
    case SQLITE_INTEGER: return "I" + QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return "F" + QString::number(sqlite3_column_double(st, i), 'g', 17);
    default:
      return "T" + QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                     sqlite3_column_bytes(st, i));
  }
}

// Every row of `sql` as a text, in the order given.
QStringList Filas(sqlite3 *db, const QString &sql, QString *error) {
  // Columns within a row are joined by the unit separator 0x1f. A prepare failure returns no rows;
  // a step failure keeps the rows read so far, and in both cases the error is set.
  QStringList filas;
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    *error = QString::fromUtf8(sqlite3_errmsg(db)) + " en " + sql;
    return filas;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    QStringList valores;
    for (int i = 0; i < sqlite3_column_count(st); ++i) valores << Texto(st, i);
    filas << valores.join(QChar(0x1f));
  }
  if (rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db)) + " en " + sql;
  sqlite3_finalize(st);
  return filas;
}

// A digest of the rows of `sql` that does not depend on their order: the
// count and two sums of a hash of each row's typed values.
QByteArray Resumen(sqlite3 *db, const QString &sql, QString *error) {
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    *error = QString::fromUtf8(sqlite3_errmsg(db)) + " en " + sql;
    return {};
  }
  // The sums are unsigned and wrap modulo 2^64, so adding them in any order gives the same result.
  // Because every row is added, a duplicated row counts twice, making the digest one of a
  // multiset. An empty table gives "0:0:0", and a failed prepare gives an empty array.
  quint64 filas = 0, suma1 = 0, suma2 = 0;
  QByteArray fila;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    fila.clear();
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const int tipo = sqlite3_column_type(st, i);
      // The type code comes first and text or blob bytes are length-prefixed, so value boundaries
      // cannot shift. For example, the pairs ("ab","c") and ("a","bc") serialize differently.
      fila += char('0' + tipo);
      if (tipo == SQLITE_INTEGER) fila += QByteArray::number(sqlite3_column_int64(st, i));
      else if (tipo == SQLITE_FLOAT) fila += QByteArray::number(sqlite3_column_double(st, i), 'g', 17);
      else if (tipo != SQLITE_NULL) {
        const char *b = static_cast<const char *>(sqlite3_column_blob(st, i));
        fila += QByteArray::number(sqlite3_column_bytes(st, i)) + ':' + QByteArray(b, sqlite3_column_bytes(st, i));
      }
      fila += '\x1f';
    }
    ++filas;
    // Two seeds give two independent sums, so two different sets of rows are far less likely to
    // collide on both.
    suma1 += qHash(fila, 1);
    suma2 += qHash(fila, 0x9e3779b97f4a7c15ULL);
  }
  if (rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db)) + " en " + sql;
  sqlite3_finalize(st);
  return QByteArray::number(filas) + ':' + QByteArray::number(suma1, 16) + ':' + QByteArray::number(suma2, 16);
}

// A failed open returns with only the error set and no tables. The list "*" means every table
// named in sqlite_master, plus digests of the schema and of user_version; any other list reads
// just the tables named.
Estado Leer(const QString &base, const QStringList &tablas) {
  Estado e;
  db::Conexion cx;
  try {
    // Through the engine's own VFS: it rolls back a journal the run left.
    cx.Open(prueba::CadenaPara(base) + ";VFS=unix");
  } catch (const std::exception &ex) {
    e.error = QString::fromUtf8(ex.what());
    return e;
  }
  sqlite3 *db = cx.handle();
  QStringList ic = Filas(db, "PRAGMA integrity_check", &e.error);
  // Filas tags text with "T", so the tag is stripped to compare against the plain "ok".
  ic.replaceInStrings(QRegularExpression("^T"), QString());
  e.integridad = ic.join(" ");
  QStringList nombres = tablas;
  if (tablas == QStringList{"*"}) {
    nombres = Filas(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", &e.error);
    nombres.replaceInStrings(QRegularExpression("^T"), QString());
    e.tablas["(esquema)"] = Resumen(db, "SELECT type, name, sql FROM sqlite_master", &e.error);
    e.tablas["(user_version)"] = Resumen(db, "PRAGMA user_version", &e.error);
  }
  // The names are quoted so that reserved words or odd names still parse as identifiers.
  for (const QString &t : nombres) e.tablas[t] = Resumen(db, "SELECT * FROM \"" + t + "\"", &e.error);
  return e;
}

// ---------------------------------------------------------------------------
// Runs

// The runs' work folder.
class CarpetaTrabajo {
 public:
  // The temporary folder sits under CarpetaRapida and, with QTemporaryDir's default auto-removal,
  // is deleted together with this object at the end of the sweep.
  CarpetaTrabajo() : dir_(CarpetaRapida() + "/barrido-XXXXXX") {
    if (!dir_.isValid()) throw std::runtime_error("no work folder");
  }
  QString archivo(const QString &nombre) const { return dir_.filePath(nombre); }

 private:
  QTemporaryDir dir_;
};

// The shipped files a run's program folder holds (the help is not needed).
const QStringList kArchivos{"DBTarvine.mdb", "DBExport.MDB", "ACT001.MDB"};

// The clean run's steps, while it runs.
struct Pasos {
  QString base;
  QStringList tablas;
  std::vector<Estado> estados;
};
// Non-null only during Barrer's clean run, so that PasoConfirmado records steps then and does
// nothing during faulted runs.
Pasos *gPasos = nullptr;

void CopiarCarpeta(const QString &desde, const QString &hasta) {
  // The destination is removed first because QFile::copy does not overwrite an existing file, and
  // each run must start from the template alone. Copy results are not checked.
  QDir(hasta).removeRecursively();
  QDir().mkpath(hasta);
  const QDir d(desde);
  for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (fi.isDir()) {
      CopiarCarpeta(fi.filePath(), QDir(hasta).filePath(fi.fileName()));
      continue;
    }
    const QString destino = QDir(hasta).filePath(fi.fileName());
    QFile::copy(fi.filePath(), destino);
    // Owner read and write are set so that the copies are writable whatever permissions the
    // template files carry.
    QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

void Apuntar(const Programa &p) {
  // Disconnects first so that the next connection opens the new copy's base rather than keeping
  // the previous one.
  gSvrDatos().Desconectar();
  gEntorno().path = QDir::toNativeSeparators(p.carpeta);
  gEntorno().CadenaConexion = prueba::CadenaPara(p.base);
  gSvrDatos().cConexion = gEntorno().CadenaConexion;
}

struct Corrida {
  // The result of the faulted run.
  Resultado primera;
  // The result of the second run, made without a fault; it is set only when otraVezCorrio is true.
  Resultado otraVez;
  bool otraVezCorrio = false;
  // Whether the data server's connection was still inside a transaction after the faulted run.
  bool transaccionAbierta = false;
  QStringList archivosQuedaron;  // of sinArchivoTrasFalla, after the first run
  // Calls the fault VFS counted during the operation; in the clean run this is C, the number of N
  // values to sweep.
  long llamadas = 0;
  long aperturas = 0;
  // What the faulted run left, read after the fault was disarmed.
  Estado tras;
  Estado final;
};

Corrida Correr1(const Operacion &op, const QString &plantilla, const Programa &p, Falla falla, long n,
                bool reintentar) {
  Corrida c;
  CopiarCarpeta(plantilla, p.carpeta);
  Apuntar(p);
  {
    // The faulty VFS stays active for both runs, but it is armed only around the first one.
    prueba::VfsFallasActiva activa;
    // Preparation happens before arming, so its calls are neither counted nor faulted and N
    // indexes only the operation's own calls.
    const auto operacion = op.preparar(p);
    vfs::Armar(falla, n);
    c.primera = operacion();
    // The counters are read before disarming, because Armar may reset them.
    c.llamadas = vfs::Llamadas();
    c.aperturas = vfs::Aperturas();
    // Disarmed before Leer, so that reading what was left cannot itself fail.
    vfs::Armar(Falla::Ninguna, 0);
    c.transaccionAbierta = gSvrDatos().Conexion().EnTransaccion();
    c.tras = Leer(p.base, op.tablas);
    for (const QString &f : op.sinArchivoTrasFalla)
      if (QFileInfo::exists(p.archivo(f))) c.archivosQuedaron << f;
    // There is no retry when a transaction is left open, since a second run would work inside it.
    if (reintentar && !c.primera.exito && !c.transaccionAbierta) {
      c.otraVez = operacion();
      c.otraVezCorrio = true;
      c.final = Leer(p.base, op.tablas);
    }
  }
  gSvrDatos().Desconectar();
  return c;
}

std::string Caso(Falla falla, long n) {
  // For example, a fault at the third call gives "[<fault name> N=3] " in front of each problem.
  return std::string("[") + prueba::NombreFalla(falla) + " N=" + std::to_string(n) + "] ";
}

// Lists the keys of `a` whose digest differs in `b`, or is missing there. Tables present only in
// `b` are not listed.
QString Diferentes(const Estado &a, const Estado &b) {
  QStringList t;
  for (auto it = a.tablas.begin(); it != a.tablas.end(); ++it)
    if (b.tablas.value(it.key()) != it.value()) t << it.key();
  return t.join(", ");
}

void Revisar(const Operacion &op, const Programa &p, const Corrida &c, const Estado &antes,
             const Estado &despues, const std::vector<Estado> &pasos, const std::string &caso,
             std::vector<std::string> *problemas) {
  auto problema = [&](const QString &texto) { problemas->push_back(caso + texto.toStdString()); };
  // If the state cannot be read, nothing else can be judged, so this is the only problem reported
  // for the case.
  if (!c.tras.error.isEmpty()) return problema("no se pudo leer lo que quedó: " + c.tras.error);
  if (c.tras.integridad != "ok") problema("integrity_check: " + c.tras.integridad);
  const bool comoAntes = c.tras.tablas == antes.tablas;
  const bool comoDespues = c.tras.tablas == despues.tablas;
  bool enUnPaso = false;
  // A state after any committed step of the clean run also counts as whole, which allows
  // operations that commit step by step.
  for (const Estado &e : pasos) enUnPaso = enUnPaso || c.tras.tablas == e.tablas;
  if (!comoAntes && !comoDespues && !enUnPaso)
    problema("tablas a medias (distintas de antes: " + Diferentes(c.tras, antes) +
             "; de después: " + Diferentes(c.tras, despues) + ")");
  if (c.primera.exito && !comoDespues) problema("informó éxito sin el cambio");
  // A state equal to both the before and after states cannot show whether the change was made, so
  // it is not reported as a failure with the change done.
  if (!c.primera.exito && comoDespues && !comoAntes) problema("informó una falla con el cambio hecho: " + c.primera.mensaje);
  if (!c.primera.exito && !EsCastellano(c.primera.mensaje))
    problema("falla sin mensaje en castellano: '" + c.primera.mensaje + "'");
  if (c.primera.exito && !c.primera.mensaje.isEmpty()) problema("éxito con mensaje de error: " + c.primera.mensaje);
  if (c.transaccionAbierta) problema("quedó una transacción abierta");
  if (!c.primera.exito && !c.archivosQuedaron.isEmpty()) problema("quedó el archivo " + c.archivosQuedaron.join(", "));
  if (c.otraVezCorrio) {
    // From before, the run again does what a clean run does; from a step
    // of a chain that commits step by step it goes on from there (the
    // database's upgrade runs one group of steps per start).
    if (!c.otraVez.exito) problema("la operación otra vez, sin falla, no funcionó: " + c.otraVez.mensaje);
    else if (c.final.integridad != "ok") problema("la operación otra vez dejó: " + c.final.integridad);
    else if (comoAntes && c.final.tablas != despues.tablas)
      problema("la operación otra vez dejó otras tablas: " + Diferentes(c.final, despues));
  }
}

}  // namespace

// During the clean run, appends the state of the database as it is now, so Revisar accepts a
// faulted run that stops at this point.
void PasoConfirmado() {
  if (gPasos) gPasos->estados.push_back(Leer(gPasos->base, gPasos->tablas));
}

// Returns a single problem, without sweeping, when the fixture or the clean run is unusable.
// *llamadas is set before the clean run is checked. The sweep makes fallas.size() times C faulted
// runs; with two faults and C = 40, that is 80 runs.
std::vector<std::string> Barrer(const Operacion &op, long *llamadas, const std::vector<Falla> &fallas) {
  std::vector<std::string> problemas;
  prueba::CarpetaPrograma plantilla(kArchivos);
  CarpetaTrabajo trabajo;
  Programa fija{plantilla.ruta(), plantilla.archivo("DBTarvine.mdb")};
  // The fixture runs in the template, so every copy, including the clean one, starts from its
  // state.
  if (op.fixture) {
    Apuntar(fija);
    op.fixture(fija);
    gSvrDatos().Desconectar();
  }
  const Estado antes = Leer(fija.base, op.tablas);
  if (!antes.error.isEmpty()) return {"la fixture no se puede leer: " + antes.error.toStdString()};
  const Programa p{trabajo.archivo("programa"), trabajo.archivo("programa/DBTarvine.mdb")};

  // The clean run: C, the states after its steps and the state after.
  Pasos pasos{p.base, op.tablas, {}};
  gPasos = &pasos;
  const Corrida limpia = Correr1(op, plantilla.ruta(), p, Falla::Ninguna, 0, false);
  gPasos = nullptr;
  *llamadas = limpia.llamadas;
  if (!limpia.primera.exito)
    return {"la corrida sin falla no funcionó: " + limpia.primera.mensaje.toStdString()};
  if (limpia.aperturas == 0 || limpia.llamadas == 0)
    return {"la operación no escribió nada a través del VFS de fallas"};
  if (limpia.tras.integridad != "ok") return {"la corrida sin falla dejó: " + limpia.tras.integridad.toStdString()};
  const Estado despues = limpia.tras;

  for (Falla falla : fallas) {
    for (long n = 1; n <= limpia.llamadas; ++n) {
      const Corrida c = Correr1(op, plantilla.ruta(), p, falla, n, true);
      Revisar(op, p, c, antes, despues, pasos.estados, Caso(falla, n), &problemas);
    }
  }
  return problemas;
}

namespace {

// Lists names sorted, including hidden files and folders, so that a leftover temporary file shows
// up in the comparison.
QStringList Listado(const QString &carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct CorridaArchivo {
  Resultado primera;
  Resultado otraVez;
  long llamadas = 0;
  Estado tras;
  QStringList listado;
  // Empty when the file delivered by the first run is sound.
  QString validacion;   // of the file delivered by the first run
  // Set only when the first run failed and the run again succeeded.
  QString validacion2;  // of the file delivered by the run again
};

CorridaArchivo CorrerArchivo(const OperacionArchivo &op, const QString &plantilla, const Programa &p, Falla falla,
                             long n) {
  namespace fa = prueba::fallas_archivo;
  CorridaArchivo c;
  CopiarCarpeta(plantilla, p.carpeta);
  Apuntar(p);
  // The delivered file's path relative to the program folder, for example "afip/SIJP.TXT".
  const QString final = p.archivo(op.archivo);
  {
    // Unlike Correr1, no fault VFS is activated here; faults reach only the file layer through fa.
    const auto operacion = op.preparar(p);
    fa::Armar(falla, n);
    c.primera = operacion();
    c.llamadas = fa::Llamadas();
    fa::Desarmar();
    // The whole database is read so that BarrerArchivo can check that writing a file outside the
    // engine left every table as it was.
    c.tras = Leer(p.base, {"*"});
    c.listado = Listado(p.archivo(op.carpeta));
    // A missing file counts as a failed validation, so the validator is only ever given a path
    // that exists.
    if (c.primera.exito) c.validacion = QFileInfo::exists(final) ? op.validar(final) : "no está el archivo";
    if (!c.primera.exito) {
      c.otraVez = operacion();
      if (c.otraVez.exito) c.validacion2 = QFileInfo::exists(final) ? op.validar(final) : "no está el archivo";
    }
  }
  gSvrDatos().Desconectar();
  return c;
}

}  // namespace

// Same plan as Barrer, but a run must never change the database. A failure must leave the
// destination folder listing exactly as it was in the template, and the run again must deliver a
// sound file.
std::vector<std::string> BarrerArchivo(const OperacionArchivo &op, long *llamadas) {
  std::vector<std::string> problemas;
  prueba::CarpetaPrograma plantilla(kArchivos);
  CarpetaTrabajo trabajo;
  Programa fija{plantilla.ruta(), plantilla.archivo("DBTarvine.mdb")};
  // The destination folder is created in the template so that it exists in every copy and its
  // listing before the run can be compared.
  QDir().mkpath(fija.archivo(op.carpeta));
  if (op.fixture) {
    Apuntar(fija);
    op.fixture(fija);
    gSvrDatos().Desconectar();
  }
  const Estado antes = Leer(fija.base, {"*"});
  const QStringList listadoAntes = Listado(fija.archivo(op.carpeta));
  const Programa p{trabajo.archivo("programa"), trabajo.archivo("programa/DBTarvine.mdb")};

  const CorridaArchivo limpia = CorrerArchivo(op, plantilla.ruta(), p, Falla::Ninguna, 0);
  *llamadas = limpia.llamadas;
  if (!limpia.primera.exito) return {"la corrida sin falla no funcionó: " + limpia.primera.mensaje.toStdString()};
  if (!limpia.validacion.isEmpty()) return {"la corrida sin falla entregó: " + limpia.validacion.toStdString()};
  if (limpia.llamadas == 0) return {"la operación no escribió nada por la capa de archivos"};

  for (Falla falla : kFallas) {
    for (long n = 1; n <= limpia.llamadas; ++n) {
      const CorridaArchivo c = CorrerArchivo(op, plantilla.ruta(), p, falla, n);
      const std::string caso = Caso(falla, n);
      auto problema = [&](const QString &t) { problemas.push_back(caso + t.toStdString()); };
      // This applies both on success and on failure: writing the file must never touch the
      // database.
      if (c.tras.integridad != "ok" || c.tras.tablas != antes.tablas) problema("la base cambió");
      if (c.primera.exito) {
        if (!c.validacion.isEmpty()) problema("informó éxito con un archivo que no está entero: " + c.validacion);
        if (!c.primera.mensaje.isEmpty()) problema("éxito con mensaje de error: " + c.primera.mensaje);
        continue;
      }
      if (!EsCastellano(c.primera.mensaje)) problema("falla sin mensaje en castellano: '" + c.primera.mensaje + "'");
      if (c.listado != listadoAntes)
        problema("quedaron archivos en la carpeta de destino: " + c.listado.join(", "));
      if (!c.otraVez.exito) problema("la operación otra vez, sin falla, no funcionó: " + c.otraVez.mensaje);
      else if (!c.validacion2.isEmpty()) problema("la operación otra vez entregó: " + c.validacion2);
    }
  }
  return problemas;
}

namespace {

// Returns the SHA-1 of the file's contents, or an empty array when the file cannot be opened, so
// two missing files give equal fingerprints.
QByteArray Huella(const QString &ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha1);
  h.addData(&f);
  return h.result();
}

// Returns 0 when stat fails, so two missing paths compare as sharing an inode.
quint64 Inodo(const QString &ruta) {
  struct stat st;
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// Whether a work folder of the restore in `carpeta` keeps a file whose
// contents are `huella`.
bool GuardadoEnTrabajo(const QString &carpeta, const QByteArray &huella) {
  const QDir dir(carpeta);
  // Only hidden or plain folders named ".restaurar*" directly in `carpeta` are searched, one level
  // deep.
  for (const QString &t : dir.entryList({".restaurar*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QDir trabajo(dir.filePath(t));
    for (const QString &f : trabajo.entryList(QDir::Files | QDir::Hidden))
      if (Huella(trabajo.filePath(f)) == huella) return true;
  }
  return false;
}

struct CorridaRestauracion {
  Resultado primera;
  Resultado otraVez;
  long llamadas = 0;
  // Fingerprints of the live file and the safety copy after the first run.
  QByteArray huellaBase, huellaCopia;
  bool mismaBase = false;       // the live file is the file it was
  bool copiaEsLaBase = false;   // the safety copy is the old live file itself
  bool compartida = false;      // the safety copy shares the live file's inode
  bool guardada = false;        // a work folder keeps the old live file
  QStringList listado;
  // base and copia are read after the first run; baseFinal and copiaFinal after the run again.
  Estado base, copia, baseFinal, copiaFinal;
  bool compartidaFinal = false;
};

}  // namespace

// Besides comparing database states, it tells files apart by inode. After a clean restore the
// safety copy must be the old live file itself, with the same inode, and it must never share the
// inode of the new live file.
std::vector<std::string> BarrerRestauracion(const OperacionArchivo &op, long *llamadas) {
  namespace fa = prueba::fallas_archivo;
  prueba::CarpetaPrograma plantilla(kArchivos);
  CarpetaTrabajo trabajo;
  Programa fija{plantilla.ruta(), plantilla.archivo("DBTarvine.mdb")};
  Apuntar(fija);
  // The fixture is called unconditionally, since the restore needs a safety copy, a backup archive
  // and a changed live file.
  op.fixture(fija);
  gSvrDatos().Desconectar();
  const Estado antes = Leer(fija.base, {"*"});
  // The fingerprints of the template's live file and safety copy are the reference a failed run
  // must leave.
  const QByteArray huellaBase = Huella(fija.base), huellaCopia = Huella(fija.archivo(op.archivo));
  const QStringList listadoAntes = Listado(fija.carpeta);
  const Programa p{trabajo.archivo("programa"), trabajo.archivo("programa/DBTarvine.mdb")};
  const QString copia = p.archivo(op.archivo);

  auto correr = [&](Falla falla, long n) {
    CorridaRestauracion c;
    CopiarCarpeta(plantilla.ruta(), p.carpeta);
    Apuntar(p);
    // The inode is taken from the fresh copy, before the operation runs, so that mismaBase and
    // copiaEsLaBase compare against the live file this run started with.
    const quint64 inodo = Inodo(p.base);
    const auto operacion = op.preparar(p);
    fa::Armar(falla, n);
    c.primera = operacion();
    c.llamadas = fa::Llamadas();
    fa::Desarmar();
    c.huellaBase = Huella(p.base);
    c.huellaCopia = Huella(copia);
    c.mismaBase = Inodo(p.base) == inodo;
    c.copiaEsLaBase = Inodo(copia) == inodo;
    c.compartida = Inodo(copia) == Inodo(p.base);
    c.guardada = GuardadoEnTrabajo(p.carpeta, huellaBase);
    c.listado = Listado(p.carpeta);
    c.base = Leer(p.base, {"*"});
    c.copia = Leer(copia, {"*"});
    if (!c.primera.exito) {
      c.otraVez = operacion();
      c.baseFinal = Leer(p.base, {"*"});
      c.copiaFinal = Leer(copia, {"*"});
      c.compartidaFinal = Inodo(copia) == Inodo(p.base);
    }
    gSvrDatos().Desconectar();
    return c;
  };

  const CorridaRestauracion limpia = correr(Falla::Ninguna, 0);
  *llamadas = limpia.llamadas;
  if (!limpia.primera.exito) return {"la corrida sin falla no funcionó: " + limpia.primera.mensaje.toStdString()};
  if (limpia.llamadas == 0) return {"la operación no escribió nada por la capa de archivos"};
  if (limpia.base.integridad != "ok") return {"la corrida sin falla dejó: " + limpia.base.integridad.toStdString()};
  // A restore that changes nothing cannot tell a failure from a success.
  if (limpia.base.tablas == antes.tablas) return {"la corrida sin falla no cambió la base"};
  if (limpia.copia.tablas != antes.tablas) return {"la copia de seguridad no tiene la base anterior"};
  // Inode equality here shows the old live file was linked or moved into place rather than
  // rewritten.
  if (!limpia.copiaEsLaBase) return {"la copia de seguridad no es el archivo anterior enlazado"};
  const Estado despues = limpia.base;

  std::vector<std::string> problemas;
  for (Falla falla : kFallas) {
    for (long n = 1; n <= limpia.llamadas; ++n) {
      const CorridaRestauracion c = correr(falla, n);
      const std::string caso = Caso(falla, n);
      auto problema = [&](const QString &t) { problemas.push_back(caso + t.toStdString()); };
      // Checked on success and on failure alike: a shared inode would mean that writing to the
      // base also writes to its safety copy.
      if (c.compartida) problema("la copia de seguridad comparte el archivo de la base");
      if (c.primera.exito) {
        if (!c.primera.mensaje.isEmpty()) problema("éxito con mensaje de error: " + c.primera.mensaje);
        if (c.base.integridad != "ok" || c.base.tablas != despues.tablas) problema("informó éxito sin la base restaurada");
        if (c.copia.tablas != antes.tablas) problema("informó éxito sin la base anterior en la copia de seguridad");
        continue;
      }
      if (!EsCastellano(c.primera.mensaje)) problema("falla sin mensaje en castellano: '" + c.primera.mensaje + "'");
      // A failure counts as leaving things as they were only if the live file is the same file
      // with the same contents, the safety copy's contents are unchanged, and the folder lists the
      // same names.
      const bool comoAntes = c.mismaBase && c.huellaBase == huellaBase && c.huellaCopia == huellaCopia &&
                             c.listado == listadoAntes;
      // Every call failing from N on: the old file may not go back in
      // place, but it is kept whole.
      const bool guardadaEnTrabajo = falla == Falla::DesdeN && c.base.tablas == despues.tablas &&
                                     c.huellaCopia == huellaCopia && c.guardada;
      if (!comoAntes && !guardadaEnTrabajo)
        problema(QString("la falla dejó cambios: base %1, copia de seguridad %2, carpeta %3")
                     .arg(c.mismaBase && c.huellaBase == huellaBase ? "igual" : "cambiada",
                          c.huellaCopia == huellaCopia ? "igual" : "cambiada", c.listado.join(", ")));
      // The checks are chained, so after a failed run again only that first problem is reported.
      if (!c.otraVez.exito) problema("la operación otra vez, sin falla, no funcionó: " + c.otraVez.mensaje);
      else if (c.baseFinal.integridad != "ok" || c.baseFinal.tablas != despues.tablas)
        problema("la operación otra vez no dejó la base restaurada");
      else if (c.compartidaFinal) problema("la operación otra vez dejó la copia compartiendo el archivo de la base");
      else if (comoAntes && c.copiaFinal.tablas != antes.tablas)
        problema("la operación otra vez no dejó la base anterior en la copia de seguridad");
    }
  }
  return problemas;
}

}  // namespace barrido
