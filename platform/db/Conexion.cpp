/*
 * Reads connection strings, opens a SQLite connection on a file, turns engine result codes into
 * Spanish messages, and keeps nested transactions. Open checks the file before any member changes.
 * A file opened as "externo" is read-only, opened immutable, refused when a journal sits beside
 * it, and limited in execution steps. Transactions are a stack of levels in `niveles_`: the
 * outermost is a real BEGIN, the inner ones are savepoints. Each level holds in-memory undo
 * callbacks that are run on rollback or handed to the enclosing level on commit. Close waits while
 * a level is open.
 */
#include "Conexion.h"

#include "Autorizador.h"
#include "Intercalacion.h"
#include "RecordsetInterno.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------------------
// Connection strings

QHash<QString, QString> LeerCadenaConexion(const QString &cadena) {
  // Keys are trimmed and lowercased, values keep their case, and a repeated key keeps its last
  // value. A key with no '=' gets an empty value. For example "Data Source='a;b.db'; Mode=Read"
  // gives {"data source": "a;b.db", "mode": "Read"}.
  QHash<QString, QString> r;
  int i = 0;
  const int n = cadena.size();
  while (i < n) {
    while (i < n && (cadena[i] == ';' || cadena[i].isSpace())) ++i;
    const int ini = i;
    while (i < n && cadena[i] != '=' && cadena[i] != ';') ++i;
    const QString clave = cadena.mid(ini, i - ini).trimmed().toLower();
    QString valor;
    if (i < n && cadena[i] == '=') {
      ++i;
      while (i < n && cadena[i] == ' ') ++i;
      // A value opened by ' or " runs to the matching quote, so ';' and '=' inside it are literal.
      if (i < n && (cadena[i] == '\'' || cadena[i] == '"')) {
        const QChar q = cadena[i++];
        while (i < n) {
          if (cadena[i] == q) {
            // A doubled quote inside a quoted value stands for one quote: 'O''Brien' reads as
            // O'Brien.
            if (i + 1 < n && cadena[i + 1] == q) {
              valor += q;
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          valor += cadena[i++];
        }
        while (i < n && cadena[i] != ';') ++i;
      } else {
        const int vi = i;
        while (i < n && cadena[i] != ';') ++i;
        valor = cadena.mid(vi, i - vi).trimmed();
      }
    }
    // A segment with an empty key, such as "=x" or ";;", adds nothing.
    if (!clave.isEmpty()) r.insert(clave, valor);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Connection

namespace {
// Read each time a connection opens or a copy waits, so FijarEsperaBloqueo affects only opens that
// come after it, never connections already open.
int gEsperaBloqueo = 5000;
// The progress handler of an outside file runs every this many steps.
constexpr int kTramoPasos = 1000;

// Any other text, an empty one included, is false.
bool EsSi(const QString &valor) {
  const QString v = valor.trimmed().toLower();
  return v == "si" || v == "sí" || v == "1" || v == "true" || v == "yes";
}

// The engine's name for `archivo` opened as an unchangeable file.
QByteArray UriInmutable(const QString &archivo) {
  // The path is made absolute and percent-encoded except for '/'. With immutable=1 the engine
  // takes no locks and reads no journal, which is why Open looks for a journal itself before this.
  return "file:" + QUrl::toPercentEncoding(QFileInfo(archivo).absoluteFilePath(), "/") + "?immutable=1";
}

// The first row's first value of `sql` on `db` as text; empty when none.
QString Primero(sqlite3 *db, const char *sql, int *rc) {
  // Both SQLITE_ROW and SQLITE_DONE become SQLITE_OK, so an empty result with rc OK means the
  // query returned no row.
  sqlite3_stmt *st = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  QString r;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(st);
    if (*rc == SQLITE_ROW) r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    if (*rc == SQLITE_ROW || *rc == SQLITE_DONE) *rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return r;
}

// The first table of an outside file whose reading runs code the file
// brings: a virtual table, or one with a column computed when read. Empty
// when none.
QString TablaConCodigo(sqlite3 *db, int *rc) {
  const QString virtual_ = Primero(db,
                                   "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                   "(rootpage = 0 OR sql LIKE 'CREATE VIRTUAL%') LIMIT 1",
                                   rc);
  if (*rc != SQLITE_OK || !virtual_.isEmpty()) return virtual_;
  return Primero(db,
                 "SELECT m.name FROM sqlite_master AS m, pragma_table_xinfo(m.name) AS x "
                 "WHERE m.type = 'table' AND x.hidden = 2 LIMIT 1",
                 rc);
}
}  // namespace

namespace externo {

// The budget grows with the file's size and negative sizes count as 0. A 1 MiB file gets
// 20,000,000 + 64 × 1,048,576 = 87,108,864 steps.
qint64 LimitePasos(qint64 bytes) { return 20'000'000 + 64 * qMax<qint64>(bytes, 0); }

// The rollback journal counts only when its first byte can be read and is non-zero. A missing or
// empty journal falls through to the WAL check, where any non-empty "-wal" file counts.
QString DiarioAlLado(const QString &archivo) {
  const QString diario = archivo + "-journal";
  QFile j(diario);
  // A journal whose first byte is 0 was left emptied by a finished write.
  char primero = 0;
  if (j.open(QIODevice::ReadOnly) && j.read(&primero, 1) == 1 && primero != 0) return diario;
  const QString wal = archivo + "-wal";
  if (QFileInfo(wal).size() > 0) return wal;
  return QString();
}

QString MensajeDiario(const QString &nombre, const QString &diario) {
  return "Junto al archivo '" + nombre + "' hay un diario de otro programa ('" + QFileInfo(diario).fileName() +
         "'): ese programa lo está grabando o dejó una grabación a medias, y sin ese diario el archivo "
         "no está completo. Espere a que termine, o ábralo y ciérrelo en ese programa, y vuelva a intentar; "
         "no se usó el archivo.";
}

}  // namespace externo

// A value set here is used by connections opened later and by waits that start later.
void FijarEsperaBloqueo(int milisegundos) { gEsperaBloqueo = milisegundos; }
int EsperaBloqueo() { return gEsperaBloqueo; }

// Only the primary code, the low byte, is compared, so extended codes such as SQLITE_BUSY_SNAPSHOT
// also count.
bool EsBloqueo(const DbError &e) {
  const int rc = e.Number & 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool NoSeAbrio(const DbError &e) {
  const int rc = e.Number & 0xff;
  return rc == SQLITE_CANTOPEN || rc == SQLITE_NOMEM;
}

bool EsFallaDelArchivo(const DbError &e) {
  const int rc = e.Number & 0xff;
  return EsBloqueo(e) || rc == SQLITE_IOERR || rc == SQLITE_FULL || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ||
         rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_NOMEM || rc == SQLITE_PERM;
}

// Maps an engine code to the errno that best names the cause. SQLITE_IOERR_WRITE gives EIO and
// SQLITE_FULL gives ENOSPC, while SQLITE_IOERR_READ and any code not listed give 0.
int ErrorDelSistema(const DbError &e) {
  switch (e.Number & 0xff) {
    case SQLITE_FULL: return ENOSPC;
    case SQLITE_IOERR:
      // A read that failed is no write's.
      return e.Number == SQLITE_IOERR_READ || e.Number == SQLITE_IOERR_SHORT_READ ? 0 : EIO;
    case SQLITE_PERM: return EACCES;
    default: return 0;
  }
}

// SQLITE_READONLY_DBMOVED is tested before the switch because its primary code, SQLITE_READONLY,
// would otherwise get the permissions message. A code not listed returns the engine's text alone.
QString MensajeMotor(int rc, const QString &archivo, const QString &textoMotor) {
  QString msg;
  // The file was renamed over or removed while open (another program
  // compacted or restored it): this connection writes to a file gone.
  if (rc == SQLITE_READONLY_DBMOVED)
    return "La base de datos '" + archivo +
           "' fue reemplazada por otro programa (una compactación o una restauración) mientras "
           "estaba abierta; no se grabó ningún cambio. Cierre el programa y vuelva a abrirlo para "
           "trabajar con el archivo nuevo. (Motor de base de datos: " + textoMotor + ")";
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      msg = "La base de datos '" + archivo +
            "' está bloqueada por otro programa. Espere a que termine, o ciérrelo, y vuelva a "
            "intentar; no se grabó ningún cambio.";
      break;
    case SQLITE_READONLY:
      msg = "No se puede escribir en la base de datos '" + archivo +
            "': el archivo o su carpeta son de sólo lectura. Verifique los permisos o copie el "
            "archivo a una carpeta donde pueda escribir; no se grabó ningún cambio.";
      break;
    case SQLITE_FULL:
      msg = "No hay espacio suficiente en el disco para grabar en '" + archivo +
            "'. Libere espacio y vuelva a intentar; no se grabó ningún cambio.";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      msg = "El archivo '" + archivo +
            "' no es una base de datos válida o está dañado. Recupere una copia de seguridad.";
      break;
    case SQLITE_CANTOPEN:
      msg = "No se puede abrir el archivo '" + archivo +
            "' ni crear sus archivos de trabajo en su carpeta. Verifique que exista y que tenga "
            "permiso para usarlo.";
      break;
    case SQLITE_IOERR:
      msg = "Falló la lectura o la escritura de '" + archivo +
            "' en el disco. Verifique el disco y vuelva a intentar; no se grabó ningún cambio.";
      break;
    case SQLITE_PERM:
      msg = "No tiene permiso para usar el archivo '" + archivo + "'.";
      break;
    case SQLITE_INTERRUPT:
      msg = "Se detuvo la lectura del archivo '" + archivo +
            "': sus consultas pasaron del trabajo que el tamaño del archivo justifica (tiene vistas "
            "o consultas hechas para no terminar). No se usó el archivo.";
      break;
    default:
      return textoMotor;
  }
  if (!textoMotor.isEmpty()) msg += " (Motor de base de datos: " + textoMotor + ")";
  return msg;
}

Conexion::Conexion() = default;
// Clearing the levels first drops their undo callbacks without running them.
Conexion::~Conexion() {
  // Going away with a transaction open: the engine rolls it back.
  niveles_.clear();
  CerrarAhora();
}

// An open connection reports its own last error message; a closed one gets the engine's generic
// text for `rc`. Messages name the file by `nombre_`.
void Conexion::Fallar(int rc) const {
  const QString motor =
      db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError(MensajeMotor(rc, nombre_, motor), rc);
}

// The engine calls this every kTramoPasos virtual-machine steps, and a non-zero return stops the
// statement with SQLITE_INTERRUPT. `pasos_` is reset only in Open, so the budget covers the
// connection's whole life, not each query.
int Conexion::Progreso(void *conexion) {
  auto *c = static_cast<Conexion *>(conexion);
  c->pasos_ += kTramoPasos;
  return c->pasos_ > c->limitePasos_ ? 1 : 0;
}

void Conexion::Open(const QString &connectionString) {
  if (db_) throw DbError("La operación no se permite si el objeto está abierto.");
  const auto claves = LeerCadenaConexion(connectionString);
  QString archivo = claves.value("data source");
  if (archivo.isEmpty()) archivo = claves.value("dbq");
  if (archivo.isEmpty())
    throw DbError("La cadena de conexión no indica el archivo de la base de datos.");
  const QString modo = claves.value("mode").trimmed().toLower();
  const bool externo = EsSi(claves.value("externo"));
  // An outside file is always opened read-only, whatever "mode" says.
  const bool lectura = modo == "read" || externo;
  // "nombre" only changes how the file is named in messages. The file opened is still "data
  // source" or "dbq".
  const QString nombre = claves.value("nombre").isEmpty() ? archivo : claves.value("nombre");
  const QFileInfo fi(archivo);
  if (!fi.exists() || !fi.isFile())
    throw DbError("No se encuentra el archivo '" + nombre + "'.", SQLITE_CANTOPEN);
  // The engine takes an empty file for an empty database and would write
  // into it: an empty file is no database.
  if (fi.size() == 0)
    throw DbError(MensajeMotor(SQLITE_NOTADB, nombre, QString()), SQLITE_NOTADB);
  if (externo) {
    // The immutable open would silently ignore a journal beside the file, so a pending one is
    // refused here as SQLITE_BUSY.
    const QString diario = externo::DiarioAlLado(archivo);
    if (!diario.isEmpty()) throw DbError(externo::MensajeDiario(nombre, diario), SQLITE_BUSY);
  }
  RegistrarIntercalacionGlobal();
  sqlite3 *db = nullptr;
  // The program has one thread: a connection is never shared between threads.
  const int flags = (lectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                    (externo ? SQLITE_OPEN_URI : 0);
  // "VFS=name" opens the file through that registered VFS of the engine
  // instead of its default one.
  const QByteArray vfs = claves.value("vfs").trimmed().toUtf8();
  // An ordinary file is opened by its UTF-8 path; only an outside file goes through the immutable
  // URI.
  int rc = sqlite3_open_v2(externo ? UriInmutable(archivo).constData() : archivo.toUtf8().constData(), &db,
                           flags, vfs.isEmpty() ? nullptr : vfs.constData());
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    // The message is always worded as a failure to open, while the thrown number keeps the
    // engine's real `rc`.
    throw DbError(MensajeMotor(SQLITE_CANTOPEN, nombre, msg), rc);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, gEsperaBloqueo);
  RegistrarIntercalacion(db);
  pasos_ = 0;
  limitePasos_ = externo::LimitePasos(fi.size());
  // The handler is installed before the schema is read, so the checks that follow count against
  // the step budget too.
  if (externo) sqlite3_progress_handler(db, kTramoPasos, &Conexion::Progreso, this);
  // Reading the schema proves that the file is a database.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  QString conCodigo;
  // Only outside files are searched for tables that run code.
  if (rc == SQLITE_OK && externo) conCodigo = TablaConCodigo(db, &rc);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    throw DbError(MensajeMotor(rc, nombre, msg), rc);
  }
  if (!conCodigo.isEmpty()) {
    sqlite3_close(db);
    throw DbError("El archivo '" + nombre + "' tiene tablas que corren código al leerlas (la tabla \"" +
                      conCodigo + "\" es virtual o tiene columnas calculadas), que ningún archivo de datos "
                      "del programa tiene: no se usó el archivo.",
                  SQLITE_CORRUPT);
  }
  // Members are set only after every check passes. On any failure the handle is closed and the
  // object stays closed.
  db_ = db;
  cadena_ = connectionString;
  archivo_ = archivo;
  nombre_ = nombre;
  soloLectura_ = lectura;
  externo_ = externo;
  cierrePendiente_ = false;
}

// Closing inside a transaction only marks it. CommitTrans or RollbackTrans closes the connection
// when the outermost level ends.
void Conexion::Close() {
  if (!db_) return;
  if (!niveles_.empty()) {
    cierrePendiente_ = true;  // closes when the outermost transaction ends
    return;
  }
  CerrarAhora();
}

// Levels are dropped here without running their undo callbacks.
void Conexion::CerrarAhora() {
  if (!db_) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  cierrePendiente_ = false;
  niveles_.clear();
}

static void ExigirAbierta(const Conexion &c) {
  if (c.State() != adStateOpen)
    throw DbError("La operación no se permite si el objeto está cerrado.");
}

// Returns the rows changed by all statements in `sql`, taken as the difference of the connection's
// total change count. The engine's error text is freed and Fallar reads the same message through
// sqlite3_errmsg instead.
long Conexion::Execute(const QString &sql) {
  ExigirAbierta(*this);
  const sqlite3_int64 antes = sqlite3_total_changes64(db_);
  char *err = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) Fallar(rc);
  return long(sqlite3_total_changes64(db_) - antes);
}

// Savepoints are named by depth before the new level is pushed: the second BeginTrans, with one
// level open, makes "nivel_1".
static QByteArray NombreNivel(size_t nivel) { return "nivel_" + QByteArray::number(qulonglong(nivel)); }

// The outermost level refuses to start while a transaction begun by the caller's own SQL is open.
// A read-only connection uses plain BEGIN, which takes no write lock.
void Conexion::BeginTrans() {
  ExigirAbierta(*this);
  if (niveles_.empty()) {
    if (!sqlite3_get_autocommit(db_))
      throw DbError("Ya hay una transacción abierta en la conexión.");
    // The write lock is taken now: a transaction never fails half-way
    // because another program started writing meanwhile.
    Execute(soloLectura_ ? "BEGIN" : "BEGIN IMMEDIATE");
  } else {
    Execute("SAVEPOINT " + QString::fromLatin1(NombreNivel(niveles_.size())));
  }
  // The level is pushed only after the statement succeeded, since Execute throws on failure.
  niveles_.emplace_back();
}

void Conexion::CommitTrans() {
  ExigirAbierta(*this);
  if (niveles_.empty()) throw DbError("No hay una transacción abierta para confirmar.");
  if (niveles_.size() > 1) {
    // With three levels open this releases "nivel_2", the innermost savepoint.
    Execute("RELEASE " + QString::fromLatin1(NombreNivel(niveles_.size() - 1)));
    // What the inner level would undo now belongs to the enclosing one.
    Nivel hecho = std::move(niveles_.back());
    niveles_.pop_back();
    for (auto &f : hecho.deshacer) niveles_.back().deshacer.push_back(std::move(f));
    return;
  }
  // A failed commit (the file locked by a reader) leaves the transaction
  // open: the caller may retry or roll back.
  Execute("COMMIT");
  // Only a successful COMMIT gets here. Its levels are dropped without running their undo
  // callbacks, because nothing is undone.
  niveles_.clear();
  if (cierrePendiente_) CerrarAhora();
}

// Runs undo callbacks from the innermost level down to `desdeNivel`, each level's list newest
// first. It does not remove the levels.
void Conexion::Deshacer(size_t desdeNivel) {
  for (size_t n = niveles_.size(); n-- > desdeNivel;) {
    auto &lista = niveles_[n].deshacer;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) (*it)();
  }
}

void Conexion::RollbackTrans() {
  // A closed connection has nothing to roll back and nothing is undone.
  if (!db_) return;
  if (!niveles_.empty() && sqlite3_get_autocommit(db_)) {
    // The engine already rolled the whole transaction back by itself (an
    // I/O error, a full disk): every level is gone, the enclosing ones too.
    // What they would undo in memory is undone now, and an enclosing level
    // finds nothing left to commit.
    Deshacer(0);
    niveles_.clear();
    if (cierrePendiente_) CerrarAhora();
    return;
  }
  if (niveles_.empty()) {
    // A transaction begun by a statement of the caller's own.
    if (EnTransaccion()) Execute("ROLLBACK");
    return;
  }
  if (niveles_.size() > 1) {
    const QString n = QString::fromLatin1(NombreNivel(niveles_.size() - 1));
    // ROLLBACK TO keeps the savepoint on the engine's stack, so RELEASE follows to remove it. Only
    // this level's callbacks are then run.
    Execute("ROLLBACK TO " + n);
    Execute("RELEASE " + n);
    Deshacer(niveles_.size() - 1);
    niveles_.pop_back();
    return;
  }
  // Undo callbacks run and the levels go even when ROLLBACK fails. An error is thrown only if the
  // engine still reports an open transaction.
  const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  Deshacer(0);
  niveles_.clear();
  if (rc != SQLITE_OK && EnTransaccion()) Fallar(rc);
  if (cierrePendiente_) CerrarAhora();
}

bool Conexion::EnTransaccion() const { return db_ && !sqlite3_get_autocommit(db_); }

// Outside a transaction the callback is dropped and never run.
void Conexion::AlDeshacer(std::function<void()> deshacer) {
  if (niveles_.empty()) return;
  niveles_.back().deshacer.push_back(std::move(deshacer));
}

// Matches the name case-insensitively and counts only tables, never views. The ESCAPE makes '_'
// literal, so only names beginning "sqlite_" are excluded as internal.
bool Conexion::TablaReal(const QString &nombre) {
  ExigirAbierta(*this);
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(db_,
                              "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                              "COLLATE NOCASE AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                              -1, &st, nullptr);
  if (rc != SQLITE_OK) Fallar(rc);
  const QByteArray n = nombre.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
  rc = sqlite3_step(st);
  const bool hay = rc == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) Fallar(rc);
  return hay;
}

// Lists tables and views sorted by name. Engine-internal tables and the table named by
// kTablaConsultas are reported as SYSTEM TABLE, and the result comes through the usual command
// path.
Recordset Conexion::OpenSchemaTables() {
  Comando cmd;
  cmd.ActiveConnection = this;
  cmd.CommandText =
      "SELECT name AS TABLE_NAME, CASE WHEN name LIKE 'sqlite\\_%' ESCAPE '\\' OR name = '" +
      QString::fromLatin1(kTablaConsultas) +
      "' THEN 'SYSTEM TABLE' WHEN type = 'view' THEN 'VIEW' ELSE 'TABLE' END AS TABLE_TYPE "
      "FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name";
  return cmd.Open();
}

}  // namespace db
