#include "Conexion.h"

#include "Autorizador.h"
#include "Intercalacion.h"
#include "RecordsetInterno.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------------------
// Connection strings

QHash<QString, QString> LeerCadenaConexion(const QString &cadena) {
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
      if (i < n && (cadena[i] == '\'' || cadena[i] == '"')) {
        const QChar q = cadena[i++];
        while (i < n) {
          if (cadena[i] == q) {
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
    if (!clave.isEmpty()) r.insert(clave, valor);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Connection

namespace {
int gEsperaBloqueo = 5000;
}  // namespace

void FijarEsperaBloqueo(int milisegundos) { gEsperaBloqueo = milisegundos; }
int EsperaBloqueo() { return gEsperaBloqueo; }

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
    default:
      return textoMotor;
  }
  if (!textoMotor.isEmpty()) msg += " (Motor de base de datos: " + textoMotor + ")";
  return msg;
}

Conexion::Conexion() = default;
Conexion::~Conexion() {
  // Going away with a transaction open: the engine rolls it back.
  niveles_.clear();
  CerrarAhora();
}

void Conexion::Fallar(int rc) const {
  const QString motor =
      db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError(MensajeMotor(rc, archivo_, motor), rc);
}

void Conexion::Open(const QString &connectionString) {
  if (db_) throw DbError("La operación no se permite si el objeto está abierto.");
  const auto claves = LeerCadenaConexion(connectionString);
  QString archivo = claves.value("data source");
  if (archivo.isEmpty()) archivo = claves.value("dbq");
  if (archivo.isEmpty())
    throw DbError("La cadena de conexión no indica el archivo de la base de datos.");
  const QString modo = claves.value("mode").trimmed().toLower();
  const bool lectura = modo == "read";
  const QFileInfo fi(archivo);
  if (!fi.exists() || !fi.isFile())
    throw DbError("No se encuentra el archivo '" + archivo + "'.", SQLITE_CANTOPEN);
  // The engine takes an empty file for an empty database and would write
  // into it: an empty file is no database.
  if (fi.size() == 0)
    throw DbError(MensajeMotor(SQLITE_NOTADB, archivo, QString()), SQLITE_NOTADB);
  RegistrarIntercalacionGlobal();
  sqlite3 *db = nullptr;
  // The program has one thread: a connection is never shared between threads.
  const int flags = (lectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  // "VFS=name" opens the file through that registered VFS of the engine
  // instead of its default one.
  const QByteArray vfs = claves.value("vfs").trimmed().toUtf8();
  int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &db, flags,
                           vfs.isEmpty() ? nullptr : vfs.constData());
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    throw DbError(MensajeMotor(SQLITE_CANTOPEN, archivo, msg), rc);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, gEsperaBloqueo);
  RegistrarIntercalacion(db);
  // Reading the schema proves that the file is a database.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    throw DbError(MensajeMotor(rc, archivo, msg), rc);
  }
  db_ = db;
  cadena_ = connectionString;
  archivo_ = archivo;
  soloLectura_ = lectura;
  cierrePendiente_ = false;
}

void Conexion::Close() {
  if (!db_) return;
  if (!niveles_.empty()) {
    cierrePendiente_ = true;  // closes when the outermost transaction ends
    return;
  }
  CerrarAhora();
}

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

long Conexion::Execute(const QString &sql) {
  ExigirAbierta(*this);
  const sqlite3_int64 antes = sqlite3_total_changes64(db_);
  char *err = nullptr;
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) Fallar(rc);
  return long(sqlite3_total_changes64(db_) - antes);
}

static QByteArray NombreNivel(size_t nivel) { return "nivel_" + QByteArray::number(qulonglong(nivel)); }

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
  niveles_.emplace_back();
}

void Conexion::CommitTrans() {
  ExigirAbierta(*this);
  if (niveles_.empty()) throw DbError("No hay una transacción abierta para confirmar.");
  if (niveles_.size() > 1) {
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
  niveles_.clear();
  if (cierrePendiente_) CerrarAhora();
}

void Conexion::Deshacer(size_t desdeNivel) {
  for (size_t n = niveles_.size(); n-- > desdeNivel;) {
    auto &lista = niveles_[n].deshacer;
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) (*it)();
  }
}

void Conexion::RollbackTrans() {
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
    Execute("ROLLBACK TO " + n);
    Execute("RELEASE " + n);
    Deshacer(niveles_.size() - 1);
    niveles_.pop_back();
    return;
  }
  const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  Deshacer(0);
  niveles_.clear();
  if (rc != SQLITE_OK && EnTransaccion()) Fallar(rc);
  if (cierrePendiente_) CerrarAhora();
}

bool Conexion::EnTransaccion() const { return db_ && !sqlite3_get_autocommit(db_); }

void Conexion::AlDeshacer(std::function<void()> deshacer) {
  if (niveles_.empty()) return;
  niveles_.back().deshacer.push_back(std::move(deshacer));
}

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
