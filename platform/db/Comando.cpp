// The command: statements and stored queries run with their parameters,
// and the declared types of columns and parameters.
#include "ComandoInterno.h"

#include "Autorizador.h"
#include "RecordsetInterno.h"
#include "platform/valores/Numeros.h"

#include <QRegularExpression>
#include <optional>
#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------------------
// Types by name

int TipoPorNombre(const QString &decl, int *tamanio) {
  // Splits a declared type into a name and an optional size with an optional second figure, which
  // is ignored: "DECIMAL(10,2)" gives "DECIMAL" and size 10.
  static const QRegularExpression re(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)");
  const auto m = re.match(decl);
  const QString nombre = (m.hasMatch() ? m.captured(1) : decl).trimmed().toUpper();
  // The size is 0 when the text does not match or gives no figure.
  if (tamanio) *tamanio = m.hasMatch() && !m.captured(2).isEmpty() ? numeros::EnteroOCero(m.captured(2)) : 0;
  // A parameter declared without a type, or with a name not listed below, is adVariant, which
  // SegunTipoDeclarado binds without conversion.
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
  // Commas inside parentheses do not split, so a declaration like "p DECIMAL(10,2)" stays one
  // part.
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
  // Each part is a name followed by a type, e.g. "[Mi fecha] DATETIME" gives Nombre "Mi fecha" and
  // adDate, and "@n INTEGER;" gives "n" and adInteger; empty parts are skipped.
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
    // A leading ':' or '@' is dropped, since EnlazarParametros tries each prefix itself.
    if (d.Nombre.startsWith(':') || d.Nombre.startsWith('@')) d.Nombre = d.Nombre.mid(1);
    d.Tipo = TipoPorNombre(tipo, &d.Tamanio);
    r.append(d);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Command

namespace {

// A stored query's text and the parameters declared with it, read by name from kTablaConsultas.
struct Consulta {
  QString sql;
  QList<ParametroDeclarado> declarados;
};

[[noreturn]] void SinConsulta(const QString &nombre) {
  throw DbError("El motor de base de datos no encuentra la consulta '" + nombre + "'.");
}

Consulta LeerConsulta(Conexion &cx, const QString &nombre) {
  sqlite3_stmt *st = nullptr;
  // The name is matched case-insensitively and is bound as a parameter, never spliced into the
  // text.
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
    // No row for the name means the query does not exist; any other step result is reported as the
    // connection's error.
    if (rc == SQLITE_DONE) SinConsulta(nombre);
    cx.Fallar(rc);
  }
  Consulta c;
  // The Parametros column is parsed into declared parameters, each with a name, type and size.
  c.declarados = LeerParametrosDeclarados(
      QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
  c.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  return c;
}

QVariant SegunTipoDeclarado(const QVariant &v, int tipo) {
  // A missing value and an untyped parameter are bound as they are.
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
    // Bools go in as -1 and 0, whole numbers of every width as 64-bit integers, and reals as
    // doubles.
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
      // Any other type is bound as its string form, copied by SQLite because the byte array is
      // local.
      default: {
        const QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
      }
    }
  }
  if (rc != SQLITE_OK) cx.Fallar(rc);
}

// The statement is finalized when the holder goes out of scope, including when an exception leaves
// the function that prepared it.
Preparada::~Preparada() { sqlite3_finalize(st); }

void PrepararUna(const Conexion &cx, const QString &sql, Preparada *p, const QString &consulta) {
  std::optional<ConsultaConfinada> confinada;
  // Only a stored query, identified by a nonempty name, is prepared under the authorizer, which
  // stays set until the function returns.
  if (!consulta.isEmpty()) confinada.emplace(cx.handle(), consulta, sql);
  const QByteArray u = sql.toUtf8();
  const char *cola = nullptr;
  int rc = sqlite3_prepare_v2(cx.handle(), u.constData(), u.size(), &p->st, &cola);
  // A refusal by the authorizer shows up as a failed prepare; ExigirPermitida turns it into an
  // error naming the query and what it tried, before the generic error.
  if (rc != SQLITE_OK && confinada) confinada->ExigirPermitida();
  if (rc != SQLITE_OK) cx.Fallar(rc);
  // Text that is empty or only whitespace and comments prepares to no statement.
  if (!p->st) throw DbError("El comando no tiene texto.");
  const char *fin = u.constData() + u.size();
  // The rest of the text is prepared piece by piece: any further statement is refused, trailing
  // comments or whitespace prepare to nothing, and a tail that makes no progress ends the loop.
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

QList<Parametro> &Comando::Parameters() {
  // The declared parameters are loaded the first time they are asked for, so a caller sees them
  // before setting values.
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
  // Loading happens at most once, and only for a stored query with a connection and no parameters
  // added by the caller.
  if (declaradosCargados_ || !parametros_.isEmpty() || CommandType != adCmdStoredProc ||
      !ActiveConnection)
    return;
  // The flag is set before the lookup, so a failed lookup is not repeated on the next call.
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
  // A table command becomes SELECT * with the name in double quotes, any quote in it doubled:
  // Ventas"2 becomes "Ventas""2".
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

void EnlazarParametros(const Conexion &cx, sqlite3_stmt *st,
                              const QList<Parametro> &parametros,
                              const QList<ParametroDeclarado> &declarados, const QString &origen) {
  // The number of placeholders in the prepared statement.
  const int total = sqlite3_bind_parameter_count(st);
  if (!declarados.isEmpty()) {
    // Every declared parameter needs a value: a missing one would compare
    // as NULL and quietly find nothing.
    int dados = 0;
    // Only parameters with a valid value count: with 3 declared and 2 given, it throws "espera 3
    // valores y recibió 2".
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
  // Parameter i pairs with declaration i when one exists; otherwise it goes to placeholder i + 1.
  for (int i = 0; i < parametros.size(); ++i) {
    QVariant v = parametros[i].Value;
    if (i < declarados.size()) {
      // A declared parameter is bound by its name; one the query text does
      // not use is left alone.
      int idx = 0;
      const QByteArray nombre = declarados[i].Nombre.toUtf8();
      // A declared name is looked up as :name, then @name, then $name.
      for (const char *pre : {":", "@", "$"}) {
        idx = sqlite3_bind_parameter_index(st, QByteArray(QByteArray(pre) + nombre).constData());
        if (idx > 0) break;
      }
      // If the name is not found and placeholder i + 1 has no name, the value goes there by
      // position.
      if (idx == 0 && i + 1 <= total && sqlite3_bind_parameter_name(st, i + 1) == nullptr)
        idx = i + 1;  // a positional "?"
      if (idx > 0) EnlazarValor(cx, st, idx, SegunTipoDeclarado(v, declarados[i].Tipo));
      continue;
    }
    // A query with declarations refuses a parameter beyond them; the number in the message counts
    // from 0.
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
    // Captures the name, the optional parameter list and the query text after AS, ignoring one
    // trailing ';'.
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
      // Called without a query name, so the body is compiled without the authorizer only to check
      // that it is a single valid statement; nothing is run.
      PrepararUna(*ActiveConnection, m.captured(3), &p);
      // The stored query is inserted through a nested command, and its count of changed rows is
      // returned.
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
      // No row deleted means there was no query by that name.
      if (del.Execute() == 0)
        throw DbError("El motor de base de datos no encuentra la consulta '" + m.captured(1) + "'.");
      return 0;
    }
  }
  PrepararSql(&sql, &declarados);
  Conexion &cx = *ActiveConnection;
  // The change counter before and after the steps gives the rows changed while this statement ran.
  const sqlite3_int64 antes = sqlite3_total_changes64(cx.handle());
  Preparada p;
  PrepararUna(cx, sql, &p, CommandType == adCmdStoredProc ? CommandText : QString());
  EnlazarParametros(cx, p.st, parametros_, declarados, CommandText);
  int rc;
  // Rows a SELECT returns are stepped through and discarded.
  while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  // The difference is 0 for a statement that changes nothing, such as a SELECT.
  return long(sqlite3_total_changes64(cx.handle()) - antes);
}

long Conexion::Execute(const QString &sql, const QVariantList &valores) {
  if (!handle()) throw DbError("La operación no se permite si el objeto está cerrado.");
  const sqlite3_int64 antes = sqlite3_total_changes64(handle());
  Preparada p;
  PrepararUna(*this, sql, &p);
  // Values are bound by position to placeholders 1, 2 and on, without checking the number of
  // placeholders.
  for (int i = 0; i < valores.size(); ++i) EnlazarValor(*this, p.st, i + 1, valores[i]);
  int rc;
  while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Fallar(rc);
  return long(sqlite3_total_changes64(handle()) - antes);
}

QStringList Conexion::Textos(const QString &sql, const QVariantList &valores) {
  if (!handle()) throw DbError("La operación no se permite si el objeto está cerrado.");
  Preparada p;
  PrepararUna(*this, sql, &p);
  for (int i = 0; i < valores.size(); ++i) EnlazarValor(*this, p.st, i + 1, valores[i]);
  QStringList r;
  int rc;
  while ((rc = sqlite3_step(p.st)) == SQLITE_ROW) {
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(p.st, 0));
    // Only the first column is read, and a NULL in it gives a null QString.
    r << (t ? QString::fromUtf8(t, sqlite3_column_bytes(p.st, 0)) : QString());
  }
  if (rc != SQLITE_DONE) Fallar(rc);
  return r;
}

}  // namespace db
