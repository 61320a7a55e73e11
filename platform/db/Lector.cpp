// The reader: a query's rows read into a new disconnected recordset.
#include "ComandoInterno.h"

#include "Intercalacion.h"
#include "RecordsetInterno.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <sqlite3.h>

namespace db {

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

void DescribirColumnas(Conexion &cx, sqlite3_stmt *st, int base, RecordsetDatos &d, LecturaColumnas &l,
                       QList<int> *indexar) {
  const int n = sqlite3_column_count(st) - base;
  l.base = base;
  l.lectores.resize(n);
  l.tipoPorValor.fill(false, n);
  d.campos.resize(n);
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
        if (enClave && indexar) indexar->append(i);
      }
    }
    const char *decl = sqlite3_column_decltype(st, k);
    int tam = 0;
    c.Type = decl ? TipoPorNombre(QString::fromUtf8(decl), &tam) : adVariant;
    c.DefinedSize = tam;
    using L = LecturaColumnas;
    switch (c.Type) {
      case adVarWChar: case adLongVarWChar: case adVarChar: case adLongVarChar:
        l.lectores[i] = L::Texto_;
        if (c.DefinedSize == 0) c.DefinedSize = c.Type == adVarWChar ? 255 : 0;
        break;
      case adInteger: l.lectores[i] = L::Entero; break;
      case adSmallInt: l.lectores[i] = L::Corto; break;
      case adUnsignedTinyInt: case adTinyInt: l.lectores[i] = L::Byte_; break;
      case adBigInt: l.lectores[i] = L::Largo; break;
      case adDouble: l.lectores[i] = L::Real; break;
      case adCurrency: l.lectores[i] = L::Moneda; break;
      case adSingle: l.lectores[i] = L::Sencillo; break;
      case adBoolean: l.lectores[i] = L::Logico; break;
      case adDate: l.lectores[i] = L::Fecha; break;
      default: l.lectores[i] = L::Libre; l.tipoPorValor[i] = true; break;
    }
  }
  d.IndexarCampos();
}

void LeerCeldas(sqlite3_stmt *st, const LecturaColumnas &l, const RecordsetDatos &d, Celda *v) {
  using L = LecturaColumnas;
  const int n = int(l.lectores.size());
  for (int i = 0; i < n; ++i) {
    const int k = i + l.base;
    const int t = sqlite3_column_type(st, k);
    if (t == SQLITE_NULL) {
      v[i].PonerNula();
      continue;
    }
    const CampoDef &c = d.campos[i];
    L::Lector lector = l.lectores[i];
    // A value stored in another form than its column declares is read as
    // it is stored, then converted; one that does not convert is an error.
    if (lector != L::Texto_ && lector != L::Libre && lector != L::Fecha && t == SQLITE_TEXT) lector = L::Libre;
    if (lector != L::Texto_ && lector != L::Libre && lector != L::Fecha && t == SQLITE_BLOB) NoCabe(c, "(binario)");
    switch (lector) {
      case L::Texto_:
        v[i].PonerTexto(reinterpret_cast<const char *>(sqlite3_column_text(st, k)), sqlite3_column_bytes(st, k));
        break;
      case L::Entero: v[i].PonerEntero(Celda::Entero, EnteroEn(st, k, t, INT_MIN, INT_MAX, c)); break;
      case L::Corto: v[i].PonerEntero(Celda::Corto, EnteroEn(st, k, t, -32768, 32767, c)); break;
      case L::Byte_: v[i].PonerEntero(Celda::Entero, EnteroEn(st, k, t, 0, 255, c)); break;
      case L::Largo: v[i].PonerEntero(Celda::Largo, EnteroEn(st, k, t, LLONG_MIN, LLONG_MAX, c)); break;
      case L::Real: case L::Moneda: v[i].PonerReal(sqlite3_column_double(st, k)); break;
      case L::Sencillo: v[i].PonerReal(double(float(sqlite3_column_double(st, k)))); break;
      case L::Logico: v[i].PonerLogico(sqlite3_column_double(st, k) != 0.0); break;
      case L::Fecha: LeerFechaColumna(st, k, v[i]); break;
      case L::Libre: LeerLibre(st, k, t, c, !l.tipoPorValor[i], v[i]); break;
    }
  }
}

// Reads the rows of a prepared statement into a new recordset. When
// `columnaFila` is 0 the statement's first column is the row id of the
// recordset's one table, kept with each row to find it again on writing.
static Recordset Leer(Conexion &cx, sqlite3_stmt *st, int columnaFila = -1,
                      const QString &tablaFila = QString()) {
  Recordset rs;
  RecordsetDatos &d = rs.datos_();
  const int base = columnaFila == 0 ? 1 : 0;
  LecturaColumnas l;
  // Key texts (a CUIL) are indexed for finds as soon as the rows are read.
  QList<int> indexar;
  DescribirColumnas(cx, st, base, d, l, &indexar);
  const int n = int(l.lectores.size());
  d.tablaFila = base ? tablaFila : QString();
  for (int i = indexar.size() - 1; i >= 0; --i)
    if (l.lectores[indexar[i]] != LecturaColumnas::Texto_) indexar.removeAt(i);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Fila *f = d.NuevaFila();
    f->estado = adRecUnmodified;
    if (base) f->rowid = sqlite3_column_int64(st, 0);
    LeerCeldas(st, l, d, f->v);
  }
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  for (int i : indexar) d.Indice(i);  // made once the rows are known
  // Fields without a declared type (expressions) take the type of their first value.
  for (int i = 0; i < n; ++i) {
    if (!l.tipoPorValor[i]) continue;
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
