#include "Conexion.h"

#include "RecordsetInterno.h"

#include <QFileInfo>
#include <QRegularExpression>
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

Conexion::Conexion() = default;
Conexion::~Conexion() { Close(); }

void Conexion::Fallar(int rc) const {
  QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  const int base = rc & 0xff;
  if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
    msg = "La base de datos '" + archivo_ + "' está bloqueada por otro proceso: " + msg;
  else if (base == SQLITE_NOTADB || base == SQLITE_CORRUPT)
    msg = "El archivo '" + archivo_ + "' no es una base de datos válida o está dañado.";
  else if (base == SQLITE_READONLY)
    msg = "No se puede escribir en la base de datos '" + archivo_ + "': " + msg;
  throw DbError(msg, rc);
}

void Conexion::Open(const QString &connectionString) {
  if (db_) throw DbError("La operación no se permite si el objeto está abierto.");
  const auto claves = LeerCadenaConexion(connectionString);
  QString archivo = claves.value("data source");
  if (archivo.isEmpty()) archivo = claves.value("dbq");
  if (archivo.isEmpty())
    throw DbError("La cadena de conexión no indica el archivo de la base de datos.");
  const QFileInfo fi(archivo);
  if (!fi.exists() || !fi.isFile())
    throw DbError("No se encuentra el archivo '" + archivo + "'.", SQLITE_CANTOPEN);
  // The engine takes an empty file for an empty database and would write
  // into it: an empty file is no database.
  if (fi.size() == 0)
    throw DbError("El archivo '" + archivo + "' no es una base de datos válida o está dañado.",
                  SQLITE_NOTADB);
  sqlite3 *db = nullptr;
  // The program has one thread: a connection is never shared between threads.
  int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    throw DbError("No se puede abrir el archivo '" + archivo + "': " + msg, rc);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  // Reading the schema proves that the file is a database.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    db_ = db;
    archivo_ = archivo;
    try {
      Fallar(rc);
    } catch (...) {
      sqlite3_close(db);
      db_ = nullptr;
      throw;
    }
  }
  db_ = db;
  cadena_ = connectionString;
  archivo_ = archivo;
}

void Conexion::Close() {
  if (!db_) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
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

void Conexion::BeginTrans() { Execute("BEGIN"); }
void Conexion::CommitTrans() { Execute("COMMIT"); }
void Conexion::RollbackTrans() {
  if (EnTransaccion()) Execute("ROLLBACK");
}
bool Conexion::EnTransaccion() const { return db_ && !sqlite3_get_autocommit(db_); }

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

Consulta LeerConsulta(Conexion &cx, const QString &nombre) {
  sqlite3_stmt *st = nullptr;
  const QString sql = "SELECT Parametros, Sql FROM " + QString::fromLatin1(kTablaConsultas) +
                      " WHERE Nombre = ?1 COLLATE NOCASE";
  int rc = sqlite3_prepare_v2(cx.handle(), sql.toUtf8().constData(), -1, &st, nullptr);
  if (rc != SQLITE_OK)
    throw DbError("El motor de base de datos no encuentra la consulta '" + nombre + "'.", rc);
  const QByteArray n = nombre.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(st);
    throw DbError("El motor de base de datos no encuentra la consulta '" + nombre + "'.", rc);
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
        rc = sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0);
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
                              const QList<ParametroDeclarado> &declarados) {
  const int total = sqlite3_bind_parameter_count(st);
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
      throw DbError("La consulta no declara el parámetro número " + QString::number(i) + ".");
    if (i + 1 > total)
      throw DbError(QString("El comando no tiene el parámetro número %1.").arg(i));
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
      const QByteArray u = m.captured(3).toUtf8();
      int rc = sqlite3_prepare_v2(ActiveConnection->handle(), u.constData(), u.size(), &p.st, nullptr);
      if (rc != SQLITE_OK) ActiveConnection->Fallar(rc);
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
  const QByteArray u = sql.toUtf8();
  const char *resto = u.constData();
  const char *fin = u.constData() + u.size();
  bool primera = true;
  while (resto < fin) {
    Preparada p;
    const char *cola = nullptr;
    int rc = sqlite3_prepare_v2(cx.handle(), resto, int(fin - resto), &p.st, &cola);
    if (rc != SQLITE_OK) cx.Fallar(rc);
    resto = cola;
    if (!p.st) break;  // only blanks or comments were left
    if (primera) EnlazarParametros(cx, p.st, parametros_, declarados);
    primera = false;
    while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) cx.Fallar(rc);
  }
  return long(sqlite3_total_changes64(cx.handle()) - antes);
}

// Reads the rows of a prepared statement into a new recordset.
static Recordset Leer(Conexion &cx, sqlite3_stmt *st) {
  Recordset rs;
  RecordsetDatos &d = rs.datos_();
  const int n = sqlite3_column_count(st);
  enum Lector { Texto_, Entero, Corto, Byte_, Largo, Real, Moneda, Sencillo, Logico, Fecha, Libre };
  QVector<Lector> lectores(n);
  QVector<bool> tipoPorValor(n, false);
  d.campos.resize(n);
  for (int i = 0; i < n; ++i) {
    CampoDef &c = d.campos[i];
    c.Name = QString::fromUtf8(sqlite3_column_name(st, i));
    const char *tabla = sqlite3_column_table_name(st, i);
    const char *col = sqlite3_column_origin_name(st, i);
    if (tabla && col) {
      c.TablaBase = QString::fromUtf8(tabla);
      c.ColumnaBase = QString::fromUtf8(col);
    }
    const char *decl = sqlite3_column_decltype(st, i);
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
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Fila *f = d.NuevaFila();
    f->estado = adRecUnmodified;
    QVariant *v = f->v.data();  // written in place, no copy-on-write checks
    for (int i = 0; i < n; ++i) {
      const int t = sqlite3_column_type(st, i);
      if (t == SQLITE_NULL) {
        v[i] = Null();
        continue;
      }
      Lector l = lectores[i];
      // A value stored in another form than its column declares is read as
      // it is stored, then converted.
      if (l != Texto_ && l != Libre && l != Fecha && t == SQLITE_TEXT) l = Libre;
      switch (l) {
        case Texto_:
          v[i] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                      sqlite3_column_bytes(st, i));
          break;
        case Entero: v[i] = int(sqlite3_column_int64(st, i)); break;
        case Corto: v[i] = QVariant::fromValue<qint16>(qint16(sqlite3_column_int(st, i))); break;
        case Byte_: v[i] = int(quint8(sqlite3_column_int(st, i))); break;
        case Largo: v[i] = qlonglong(sqlite3_column_int64(st, i)); break;
        case Real: case Moneda: v[i] = sqlite3_column_double(st, i); break;
        case Sencillo: v[i] = double(float(sqlite3_column_double(st, i))); break;
        case Logico: v[i] = sqlite3_column_int64(st, i) != 0; break;
        case Fecha: {
          const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
          try {
            v[i] = ConvertirATipo(s, adDate);
          } catch (const DbError &) {
            v[i] = s;
          }
          break;
        }
        case Libre:
          switch (t) {
            case SQLITE_INTEGER: {
              const qint64 x = sqlite3_column_int64(st, i);
              if (x >= INT_MIN && x <= INT_MAX) v[i] = int(x);
              else v[i] = qlonglong(x);
              break;
            }
            case SQLITE_FLOAT: v[i] = sqlite3_column_double(st, i); break;
            case SQLITE_BLOB:
              v[i] = QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i));
              break;
            default:
              v[i] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i));
          }
          if (!tipoPorValor[i]) {
            try {
              v[i] = ConvertirATipo(v[i], d.campos[i].Type);
            } catch (const DbError &) {
            }
          }
          break;
      }
    }
  }
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  // Fields without a declared type (expressions) take the type of their first value.
  for (int i = 0; i < n; ++i) {
    if (!tipoPorValor[i]) continue;
    CampoDef &c = d.campos[i];
    c.Type = adVarWChar;
    c.DefinedSize = 255;
    for (const auto &u : d.filas) {
      const QVariant &v = u->v[i];
      if (SinValor(v)) continue;
      switch (v.metaType().id()) {
        case QMetaType::Int: c.Type = adInteger; c.DefinedSize = 0; break;
        case QMetaType::LongLong: c.Type = adBigInt; c.DefinedSize = 0; break;
        case QMetaType::Double: c.Type = adDouble; c.DefinedSize = 0; break;
        case QMetaType::QByteArray: c.Type = adLongVarBinary; c.DefinedSize = 0; break;
        default: break;
      }
      break;
    }
  }
  rs.Open();
  return rs;
}

Recordset Comando::Open() {
  QString sql;
  QList<ParametroDeclarado> declarados;
  PrepararSql(&sql, &declarados);
  Conexion &cx = *ActiveConnection;
  Preparada p;
  const QByteArray u = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(cx.handle(), u.constData(), u.size(), &p.st, nullptr);
  if (rc != SQLITE_OK) cx.Fallar(rc);
  if (!p.st) throw DbError("El comando no tiene texto.");
  EnlazarParametros(cx, p.st, parametros_, declarados);
  return Leer(cx, p.st);
}

}  // namespace db
