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
  int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &db, flags, nullptr);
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

// ---------------------------------------------------------------------------
// Types by name

int TipoPorNombre(const QString &decl, int *tamanio) {
  static const QRegularExpression re(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)");
  const auto m = re.match(decl);
  const QString nombre = (m.hasMatch() ? m.captured(1) : decl).trimmed().toUpper();
  if (tamanio) *tamanio = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
  if (nombre.isEmpty()) return adVariant;
  if (nombre == "TEXT" || nombre == "VARCHAR" || nombre == "CHAR" || nombre == "NVARCHAR" ||
      nombre == "STRING" || nombre == "CHARACTER")
    return adVarWChar;
  if (nombre == "MEMO" || nombre == "LONGTEXT" || nombre == "CLOB") return adLongVarWChar;
  if (nombre == "BYTE" || nombre == "TINYINT") return adUnsignedTinyInt;
  if (nombre == "SHORT" || nombre == "SMALLINT" || nombre == "INTEGER2") return adSmallInt;
  if (nombre == "INTEGER" || nombre == "INT" || nombre == "LONG" || nombre == "COUNTER" ||
      nombre == "AUTOINCREMENT" || nombre == "INTEGER4")
    return adInteger;
  if (nombre == "BIGINT") return adBigInt;
  if (nombre == "DOUBLE" || nombre == "FLOAT" || nombre == "REAL" || nombre == "NUMERIC" ||
      nombre == "DECIMAL" || nombre == "NUMBER" || nombre == "DOUBLE PRECISION")
    return adDouble;
  if (nombre == "SINGLE") return adSingle;
  if (nombre == "CURRENCY" || nombre == "MONEY") return adCurrency;
  if (nombre == "DATETIME" || nombre == "DATE" || nombre == "TIME" || nombre == "TIMESTAMP")
    return adDate;
  if (nombre == "BIT" || nombre == "YESNO" || nombre == "BOOLEAN" || nombre == "LOGICAL" ||
      nombre == "LOGICAL1")
    return adBoolean;
  if (nombre == "BLOB" || nombre == "LONGBINARY" || nombre == "IMAGE") return adLongVarBinary;
  return adVariant;
}

QList<ParametroDeclarado> LeerParametrosDeclarados(const QString &texto) {
  QList<ParametroDeclarado> r;
  // Split on commas outside parentheses.
  QStringList partes;
  int prof = 0, ini = 0;
  for (int i = 0; i <= texto.size(); ++i) {
    if (i == texto.size() || (texto[i] == ',' && prof == 0)) {
      partes << texto.mid(ini, i - ini).trimmed();
      ini = i + 1;
    } else if (texto[i] == '(') {
      ++prof;
    } else if (texto[i] == ')') {
      --prof;
    }
  }
  for (QString p : partes) {
    if (p.endsWith(';')) p.chop(1);
    p = p.trimmed();
    if (p.isEmpty()) continue;
    ParametroDeclarado d;
    QString tipo;
    if (p.startsWith('[')) {
      const int fin = p.indexOf(']');
      d.Nombre = p.mid(1, fin - 1);
      tipo = p.mid(fin + 1).trimmed();
    } else {
      const int sp = p.indexOf(QRegularExpression("\\s"));
      d.Nombre = sp < 0 ? p : p.left(sp);
      tipo = sp < 0 ? QString() : p.mid(sp + 1).trimmed();
    }
    if (d.Nombre.startsWith(':') || d.Nombre.startsWith('@')) d.Nombre = d.Nombre.mid(1);
    d.Tipo = TipoPorNombre(tipo, &d.Tamanio);
    r.append(d);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Command

namespace {

struct Consulta {
  QString sql;
  QList<ParametroDeclarado> declarados;
};

[[noreturn]] void SinConsulta(const QString &nombre) {
  throw DbError("El motor de base de datos no encuentra la consulta '" + nombre + "'.");
}

Consulta LeerConsulta(Conexion &cx, const QString &nombre) {
  sqlite3_stmt *st = nullptr;
  const QString sql = "SELECT Parametros, Sql FROM " + QString::fromLatin1(kTablaConsultas) +
                      " WHERE Nombre = ?1 COLLATE NOCASE";
  int rc = sqlite3_prepare_v2(cx.handle(), sql.toUtf8().constData(), -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    // A file without the table keeps no queries; a locked or damaged file
    // is reported as what it is.
    if (rc == SQLITE_ERROR) SinConsulta(nombre);
    cx.Fallar(rc);
  }
  const QByteArray n = nombre.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) SinConsulta(nombre);
    cx.Fallar(rc);
  }
  Consulta c;
  c.declarados = LeerParametrosDeclarados(
      QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
  c.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  return c;
}

QVariant SegunTipoDeclarado(const QVariant &v, int tipo) {
  if (SinValor(v) || tipo == adVariant) return v;
  try {
    return ConvertirATipo(v, tipo);
  } catch (const DbError &) {
    return v;  // the engine compares it as it comes
  }
}

}  // namespace

void EnlazarValor(const Conexion &cx, sqlite3_stmt *st, int idx, const QVariant &v) {
  int rc;
  if (SinValor(v)) {
    rc = sqlite3_bind_null(st, idx);
  } else {
    switch (v.metaType().id()) {
      case QMetaType::Bool:
        rc = sqlite3_bind_int(st, idx, v.toBool() ? -1 : 0);  // True is -1 in the files
        break;
      case QMetaType::Int: case QMetaType::Short: case QMetaType::UChar: case QMetaType::SChar:
      case QMetaType::Char: case QMetaType::UShort: case QMetaType::UInt: case QMetaType::Long:
      case QMetaType::LongLong: case QMetaType::ULong: case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(st, idx, v.toLongLong());
        break;
      case QMetaType::Double: case QMetaType::Float:
        rc = sqlite3_bind_double(st, idx, v.toDouble());
        break;
      case QMetaType::QDate: case QMetaType::QDateTime: {
        const QByteArray t = FechaATexto(v).toUtf8();
        rc = sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
      }
    }
  }
  if (rc != SQLITE_OK) cx.Fallar(rc);
}

namespace {

struct Preparada {
  sqlite3_stmt *st = nullptr;
  ~Preparada() { sqlite3_finalize(st); }
};

// Prepares the one statement of a command text. A text with a second
// statement after the first is refused before anything runs. The text of a
// stored query (`consulta` names it) is confined to what one may do.
void PrepararUna(const Conexion &cx, const QString &sql, Preparada *p, const QString &consulta = {}) {
  std::optional<ConsultaConfinada> confinada;
  if (!consulta.isEmpty()) confinada.emplace(cx.handle(), consulta, sql);
  const QByteArray u = sql.toUtf8();
  const char *cola = nullptr;
  int rc = sqlite3_prepare_v2(cx.handle(), u.constData(), u.size(), &p->st, &cola);
  if (rc != SQLITE_OK && confinada) confinada->ExigirPermitida();
  if (rc != SQLITE_OK) cx.Fallar(rc);
  if (!p->st) throw DbError("El comando no tiene texto.");
  const char *fin = u.constData() + u.size();
  while (cola < fin) {
    Preparada resto;
    const char *siguiente = nullptr;
    rc = sqlite3_prepare_v2(cx.handle(), cola, int(fin - cola), &resto.st, &siguiente);
    if (rc != SQLITE_OK || resto.st)
      throw DbError("El comando tiene más de una sentencia; se ejecuta una sola por vez: " + sql);
    if (siguiente == cola) break;
    cola = siguiente;
  }
}

}  // namespace

QList<Parametro> &Comando::Parameters() {
  CargarDeclarados();
  return parametros_;
}

Parametro &Comando::Parameter(int index) {
  CargarDeclarados();
  if (index < 0 || index >= parametros_.size())
    throw DbError(QString("No existe el parámetro número %1 de '%2'.").arg(index).arg(CommandText));
  return parametros_[index];
}

void Comando::CargarDeclarados() {
  if (declaradosCargados_ || !parametros_.isEmpty() || CommandType != adCmdStoredProc ||
      !ActiveConnection)
    return;
  declaradosCargados_ = true;
  const Consulta c = LeerConsulta(*ActiveConnection, CommandText);
  for (const auto &d : c.declarados) {
    Parametro p;
    p.Name = d.Nombre;
    p.Type = d.Tipo;
    p.Size = d.Tamanio;
    parametros_.append(p);
  }
}

void Comando::PrepararSql(QString *sql, QList<ParametroDeclarado> *declarados) {
  if (!ActiveConnection || ActiveConnection->State() != adStateOpen)
    throw DbError("La operación no se permite si el objeto está cerrado.");
  if (CommandType == adCmdStoredProc) {
    const Consulta c = LeerConsulta(*ActiveConnection, CommandText);
    *sql = c.sql;
    *declarados = c.declarados;
  } else if (CommandType == adCmdTable) {
    *sql = "SELECT * FROM \"" + QString(CommandText).replace('"', "\"\"") + "\"";
  } else {
    *sql = CommandText;
  }
}

static void EnlazarParametros(const Conexion &cx, sqlite3_stmt *st,
                              const QList<Parametro> &parametros,
                              const QList<ParametroDeclarado> &declarados, const QString &origen) {
  const int total = sqlite3_bind_parameter_count(st);
  if (!declarados.isEmpty()) {
    // Every declared parameter needs a value: a missing one would compare
    // as NULL and quietly find nothing.
    int dados = 0;
    for (int i = 0; i < parametros.size() && i < declarados.size(); ++i)
      if (parametros[i].Value.isValid()) ++dados;
    if (dados < declarados.size())
      throw DbError(QString("La consulta '%1' espera %2 valores y recibió %3.")
                        .arg(origen)
                        .arg(declarados.size())
                        .arg(dados));
  } else if (parametros.size() < total) {
    throw DbError(QString("El comando '%1' espera %2 valores y recibió %3.")
                      .arg(origen)
                      .arg(total)
                      .arg(parametros.size()));
  }
  for (int i = 0; i < parametros.size(); ++i) {
    QVariant v = parametros[i].Value;
    if (i < declarados.size()) {
      // A declared parameter is bound by its name; one the query text does
      // not use is left alone.
      int idx = 0;
      const QByteArray nombre = declarados[i].Nombre.toUtf8();
      for (const char *pre : {":", "@", "$"}) {
        idx = sqlite3_bind_parameter_index(st, QByteArray(QByteArray(pre) + nombre).constData());
        if (idx > 0) break;
      }
      if (idx == 0 && i + 1 <= total && sqlite3_bind_parameter_name(st, i + 1) == nullptr)
        idx = i + 1;  // a positional "?"
      if (idx > 0) EnlazarValor(cx, st, idx, SegunTipoDeclarado(v, declarados[i].Tipo));
      continue;
    }
    if (!declarados.isEmpty())
      throw DbError(QString("La consulta '%1' no declara el parámetro número %2.").arg(origen).arg(i));
    if (i + 1 > total)
      throw DbError(QString("El comando '%1' no tiene el parámetro número %2.").arg(origen).arg(i));
    EnlazarValor(cx, st, i + 1, v);
  }
}

long Comando::Execute() {
  QString sql;
  QList<ParametroDeclarado> declarados;
  // "CREATE PROCEDURE nombre (parámetros) AS sql" and "DROP PROCEDURE nombre"
  // keep the file's stored queries.
  if (CommandType == adCmdText) {
    static const QRegularExpression crear(
        R"(^\s*CREATE\s+(?:PROCEDURE|PROC|QUERY)\s+\[?(\w+)\]?\s*(?:\((.*?)\))?\s+AS\s+(.*?);?\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression borrar(
        R"(^\s*DROP\s+(?:PROCEDURE|PROC|QUERY)\s+\[?(\w+)\]?\s*;?\s*$)",
        QRegularExpression::CaseInsensitiveOption);
    auto m = crear.match(CommandText);
    if (m.hasMatch()) {
      if (!ActiveConnection || ActiveConnection->State() != adStateOpen)
        throw DbError("La operación no se permite si el objeto está cerrado.");
      // The query must compile before it is kept.
      Preparada p;
      PrepararUna(*ActiveConnection, m.captured(3), &p);
      Comando ins;
      ins.ActiveConnection = ActiveConnection;
      ins.CommandText = "INSERT INTO " + QString::fromLatin1(kTablaConsultas) +
                        " (Nombre, Parametros, Sql) VALUES (?, ?, ?)";
      ins.AppendParameter({"n", adVarWChar, adParamInput, 0, m.captured(1)});
      ins.AppendParameter({"p", adVarWChar, adParamInput, 0, m.captured(2).trimmed()});
      ins.AppendParameter({"s", adVarWChar, adParamInput, 0, m.captured(3).trimmed()});
      return ins.Execute();
    }
    m = borrar.match(CommandText);
    if (m.hasMatch()) {
      Comando del;
      del.ActiveConnection = ActiveConnection;
      del.CommandText = "DELETE FROM " + QString::fromLatin1(kTablaConsultas) +
                        " WHERE Nombre = ? COLLATE NOCASE";
      del.AppendParameter({"n", adVarWChar, adParamInput, 0, m.captured(1)});
      if (del.Execute() == 0)
        throw DbError("El motor de base de datos no encuentra la consulta '" + m.captured(1) + "'.");
      return 0;
    }
  }
  PrepararSql(&sql, &declarados);
  Conexion &cx = *ActiveConnection;
  const sqlite3_int64 antes = sqlite3_total_changes64(cx.handle());
  Preparada p;
  PrepararUna(cx, sql, &p, CommandType == adCmdStoredProc ? CommandText : QString());
  EnlazarParametros(cx, p.st, parametros_, declarados, CommandText);
  int rc;
  while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  return long(sqlite3_total_changes64(cx.handle()) - antes);
}

namespace {

// A value read from the file that does not fit the type its column
// declares: an error naming where it is, never a silent cut.
[[noreturn]] void NoCabe(const CampoDef &c, const QString &valor) {
  const QString tabla = c.TablaBase.isEmpty() ? QString() : " de la tabla '" + c.TablaBase + "'";
  const QString col = c.ColumnaBase.isEmpty() ? c.Name : c.ColumnaBase;
  throw DbError(QString("El valor '%1' de la columna '%2'%3 no corresponde a su tipo de dato; "
                        "no se leyó nada.")
                    .arg(valor, col, tabla));
}

QString TextoColumna(sqlite3_stmt *st, int i) {
  return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                           sqlite3_column_bytes(st, i));
}

// A whole number of a column of the given range, read at its stored width.
qint64 EnteroEn(sqlite3_stmt *st, int i, int t, qint64 min, qint64 max, const CampoDef &c) {
  qint64 x;
  if (t == SQLITE_INTEGER) {
    x = sqlite3_column_int64(st, i);
  } else if (t == SQLITE_FLOAT) {
    const double d = sqlite3_column_double(st, i);
    if (!(d >= -9.2e18 && d <= 9.2e18) || d != std::trunc(d)) NoCabe(c, TextoColumna(st, i));
    x = qint64(d);
  } else {
    NoCabe(c, TextoColumna(st, i));
  }
  if (x < min || x > max) NoCabe(c, QString::number(x));
  return x;
}

// A stored date read into a cell: the stored forms directly, others as the
// conversion reads them; a text that is no date stays a text.
void LeerFechaColumna(sqlite3_stmt *st, int k, Celda &v) {
  const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
  const int n = sqlite3_column_bytes(st, k);
  if (LeerFecha(v, p, n)) return;
  const QString s = QString::fromUtf8(p, n);
  try {
    Guardar(v, ConvertirATipo(s, adDate));
  } catch (const DbError &) {
    Guardar(v, s);
  }
}

// A value of a column without a declared type, or stored in another form
// than its column declares (converted to the column's type when `convertir`).
void LeerLibre(sqlite3_stmt *st, int k, int t, const CampoDef &c, bool convertir, Celda &v) {
  QVariant x;
  switch (t) {
    case SQLITE_INTEGER: {
      const qint64 n = sqlite3_column_int64(st, k);
      if (n >= INT_MIN && n <= INT_MAX) x = int(n);
      else x = qlonglong(n);
      break;
    }
    case SQLITE_FLOAT: x = sqlite3_column_double(st, k); break;
    case SQLITE_BLOB:
      x = QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(st, k)), sqlite3_column_bytes(st, k));
      break;
    default:
      x = TextoColumna(st, k);
  }
  if (convertir) {
    try {
      x = ConvertirATipo(x, c.Type);
    } catch (const DbError &) {
      NoCabe(c, x.toString());
    }
  }
  Guardar(v, x);
}

}  // namespace

// Reads the rows of a prepared statement into a new recordset. When
// `columnaFila` is 0 the statement's first column is the row id of the
// recordset's one table, kept with each row to find it again on writing.
static Recordset Leer(Conexion &cx, sqlite3_stmt *st, int columnaFila = -1,
                      const QString &tablaFila = QString()) {
  Recordset rs;
  RecordsetDatos &d = rs.datos_();
  const int base = columnaFila == 0 ? 1 : 0;
  const int n = sqlite3_column_count(st) - base;
  enum Lector { Texto_, Entero, Corto, Byte_, Largo, Real, Moneda, Sencillo, Logico, Fecha, Libre };
  QVector<Lector> lectores(n);
  QVector<bool> tipoPorValor(n, false);
  d.campos.resize(n);
  d.tablaFila = base ? tablaFila : QString();
  // Key texts (a CUIL) are indexed for finds while each row is at hand.
  QList<int> indexar;
  for (int i = 0; i < n; ++i) {
    CampoDef &c = d.campos[i];
    const int k = i + base;
    c.Name = QString::fromUtf8(sqlite3_column_name(st, k));
    const char *tabla = sqlite3_column_table_name(st, k);
    const char *col = sqlite3_column_origin_name(st, k);
    if (tabla && col) {
      c.TablaBase = QString::fromUtf8(tabla);
      c.ColumnaBase = QString::fromUtf8(col);
      const char *intercalacion = nullptr;
      int enClave = 0;
      if (sqlite3_table_column_metadata(cx.handle(), sqlite3_column_database_name(st, k), tabla,
                                        col, nullptr, &intercalacion, nullptr, &enClave,
                                        nullptr) == SQLITE_OK &&
          intercalacion && qstricmp(intercalacion, kIntercalacion) != 0) {
        c.Ordinal = true;
        if (enClave) indexar.append(i);
      }
    }
    const char *decl = sqlite3_column_decltype(st, k);
    int tam = 0;
    c.Type = decl ? TipoPorNombre(QString::fromUtf8(decl), &tam) : adVariant;
    c.DefinedSize = tam;
    switch (c.Type) {
      case adVarWChar: case adLongVarWChar: case adVarChar: case adLongVarChar:
        lectores[i] = Texto_;
        if (c.DefinedSize == 0) c.DefinedSize = c.Type == adVarWChar ? 255 : 0;
        break;
      case adInteger: lectores[i] = Entero; break;
      case adSmallInt: lectores[i] = Corto; break;
      case adUnsignedTinyInt: case adTinyInt: lectores[i] = Byte_; break;
      case adBigInt: lectores[i] = Largo; break;
      case adDouble: lectores[i] = Real; break;
      case adCurrency: lectores[i] = Moneda; break;
      case adSingle: lectores[i] = Sencillo; break;
      case adBoolean: lectores[i] = Logico; break;
      case adDate: lectores[i] = Fecha; break;
      default: lectores[i] = Libre; tipoPorValor[i] = true; break;
    }
  }
  d.IndexarCampos();
  for (int i = indexar.size() - 1; i >= 0; --i)
    if (lectores[indexar[i]] != Texto_) indexar.removeAt(i);
  std::vector<RecordsetDatos::IndiceTexto *> indices;
  for (int i : indexar) d.Indice(i);  // all made first: a QHash moves its values as it grows
  for (int i : indexar) indices.push_back(&d.Indice(i));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Fila *f = d.NuevaFila();
    f->estado = adRecUnmodified;
    if (base) f->rowid = sqlite3_column_int64(st, 0);
    Celda *v = f->v;
    for (int i = 0; i < n; ++i) {
      const int k = i + base;
      const int t = sqlite3_column_type(st, k);
      if (t == SQLITE_NULL) {
        v[i].PonerNula();
        continue;
      }
      const CampoDef &c = d.campos[i];
      Lector l = lectores[i];
      // A value stored in another form than its column declares is read as
      // it is stored, then converted; one that does not convert is an error.
      if (l != Texto_ && l != Libre && l != Fecha && t == SQLITE_TEXT) l = Libre;
      if (l != Texto_ && l != Libre && l != Fecha && t == SQLITE_BLOB) NoCabe(c, "(binario)");
      switch (l) {
        case Texto_:
          v[i].PonerTexto(reinterpret_cast<const char *>(sqlite3_column_text(st, k)), sqlite3_column_bytes(st, k));
          break;
        case Entero: v[i].PonerEntero(Celda::Entero, EnteroEn(st, k, t, INT_MIN, INT_MAX, c)); break;
        case Corto: v[i].PonerEntero(Celda::Corto, EnteroEn(st, k, t, -32768, 32767, c)); break;
        case Byte_: v[i].PonerEntero(Celda::Entero, EnteroEn(st, k, t, 0, 255, c)); break;
        case Largo: v[i].PonerEntero(Celda::Largo, EnteroEn(st, k, t, LLONG_MIN, LLONG_MAX, c)); break;
        case Real: case Moneda: v[i].PonerReal(sqlite3_column_double(st, k)); break;
        case Sencillo: v[i].PonerReal(double(float(sqlite3_column_double(st, k)))); break;
        case Logico: v[i].PonerLogico(sqlite3_column_double(st, k) != 0.0); break;
        case Fecha: LeerFechaColumna(st, k, v[i]); break;
        case Libre: LeerLibre(st, k, t, c, !tipoPorValor[i], v[i]); break;
      }
    }
    for (int k = 0; k < indexar.size(); ++k) indices[size_t(k)]->Agregar(f, v[indexar[k]]);
  }
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  for (auto *ix : indices) {
    ix->filas = d.filas.size();
    ix->idHasta = d.siguienteId;
  }
  // Fields without a declared type (expressions) take the type of their first value.
  for (int i = 0; i < n; ++i) {
    if (!tipoPorValor[i]) continue;
    CampoDef &c = d.campos[i];
    c.Type = adVarWChar;
    c.DefinedSize = 255;
    for (const auto &u : d.filas) {
      const Celda &x = u->v[i];
      if (x.SinValor()) continue;
      switch (x.tipo()) {
        case Celda::Entero: c.Type = adInteger; c.DefinedSize = 0; break;
        case Celda::Largo: c.Type = adBigInt; c.DefinedSize = 0; break;
        case Celda::Real: c.Type = adDouble; c.DefinedSize = 0; break;
        case Celda::Binario: c.Type = adLongVarBinary; c.DefinedSize = 0; break;
        default: break;
      }
      break;
    }
  }
  rs.Open();
  return rs;
}

namespace {

// The one table all the statement's columns come from, when it has no
// primary key wholly among them (its rows are then found again by row id).
QString TablaSinClave(Conexion &cx, sqlite3_stmt *st) {
  QString tabla;
  QStringList columnas;
  const int n = sqlite3_column_count(st);
  for (int i = 0; i < n; ++i) {
    const char *t = sqlite3_column_table_name(st, i);
    const char *c = sqlite3_column_origin_name(st, i);
    if (!t || !c) continue;
    const QString nt = QString::fromUtf8(t);
    if (tabla.isEmpty()) tabla = nt;
    else if (tabla.compare(nt, Qt::CaseInsensitive) != 0) return QString();
    columnas << QString::fromUtf8(c).toLower();
  }
  if (tabla.isEmpty()) return QString();
  Preparada info;
  QString q = tabla;
  q.replace('"', "\"\"");
  if (sqlite3_prepare_v2(cx.handle(), ("PRAGMA table_info(\"" + q + "\")").toUtf8().constData(), -1,
                         &info.st, nullptr) != SQLITE_OK)
    return QString();
  bool claveCompleta = false, hayClave = false;
  bool todas = true;
  while (sqlite3_step(info.st) == SQLITE_ROW) {
    if (sqlite3_column_int(info.st, 5) > 0) {
      hayClave = true;
      if (!columnas.contains(QString::fromUtf8(
              reinterpret_cast<const char *>(sqlite3_column_text(info.st, 1))).toLower()))
        todas = false;
    }
  }
  claveCompleta = hayClave && todas;
  return claveCompleta ? QString() : tabla;
}

// The same query with the row id in front, when its form allows it: one
// plain SELECT of one table, not DISTINCT, grouped or combined.
QString ConFila(const QString &sql) {
  static const QRegularExpression inicio(R"(^\s*SELECT\s+)", QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression impide(R"(^\s*SELECT\s+(DISTINCT|ALL)\b|\b(UNION|INTERSECT|EXCEPT|GROUP\s+BY)\b)",
                                         QRegularExpression::CaseInsensitiveOption);
  const auto m = inicio.match(sql);
  if (!m.hasMatch() || impide.match(sql).hasMatch()) return QString();
  return sql.left(m.capturedEnd()) + "_rowid_ AS \"__fila__\", " + sql.mid(m.capturedEnd());
}

}  // namespace

Recordset Comando::Open() {
  QString sql;
  QList<ParametroDeclarado> declarados;
  PrepararSql(&sql, &declarados);
  Conexion &cx = *ActiveConnection;
  Preparada p;
  PrepararUna(cx, sql, &p, CommandType == adCmdStoredProc ? CommandText : QString());
  const QString tabla = TablaSinClave(cx, p.st);
  if (!tabla.isEmpty()) {
    const QString conFila = ConFila(sql);
    Preparada q;
    if (!conFila.isEmpty()) {
      const QByteArray u = conFila.toUtf8();
      if (sqlite3_prepare_v2(cx.handle(), u.constData(), u.size(), &q.st, nullptr) == SQLITE_OK &&
          q.st && sqlite3_column_count(q.st) == sqlite3_column_count(p.st) + 1) {
        EnlazarParametros(cx, q.st, parametros_, declarados, CommandText);
        return Leer(cx, q.st, 0, tabla);
      }
    }
  }
  EnlazarParametros(cx, p.st, parametros_, declarados, CommandText);
  return Leer(cx, p.st);
}

}  // namespace db
