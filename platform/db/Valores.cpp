// Values of the layer: conversion to a field's type, the text form of
// dates, and comparison as the engine's filters and sorts compare.
#include "RecordsetInterno.h"

#include "Intercalacion.h"
#include "platform/valores/Numeros.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace db {


// A QDate gives only its date part. Any other value is read as a QDateTime: a time of exactly
// midnight also drops to the date part, and other times keep whole seconds with no fraction.
QString FechaATexto(const QVariant &v) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  const QDateTime dt = v.toDateTime();
  if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
  return dt.toString("yyyy-MM-dd HH:mm:ss");
}

// Currency is rounded by numeros::RedondearMoneda. Single is narrowed to float and widened back,
// so 0.1 is kept as 0.100000001490116..., the value a single field holds. Every other type passes
// unchanged.
double AjustarReal(double d, int tipo) {
  if (tipo == adCurrency) return numeros::RedondearMoneda(d);
  if (tipo == adSingle) return double(float(d));
  return d;
}

static bool EsTexto(int tipo) {
  return tipo == adVarChar || tipo == adVarWChar || tipo == adLongVarChar ||
         tipo == adLongVarWChar;
}
static bool EsEntero(int tipo) {
  return tipo == adSmallInt || tipo == adInteger || tipo == adTinyInt ||
         tipo == adUnsignedTinyInt || tipo == adBigInt;
}
static bool EsReal(int tipo) { return tipo == adDouble || tipo == adSingle || tipo == adCurrency; }

// Bool counts as numeric here, so comparisons put booleans with the numbers and not with the
// texts.
bool EsNumerico(const QVariant &v) {
  switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Char: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

// True becomes -1 and False 0, as in Numero. Strings are parsed by numeros::LeerNumero, and its
// failure clears *ok. Dates and every other type set *ok to false and give 0.
static double ANumero(const QVariant &v, bool *ok) {
  *ok = true;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
  if (EsNumerico(v)) return v.toDouble();
  if (v.metaType().id() == QMetaType::QString) {
    double d = 0;
    *ok = numeros::LeerNumero(v.toString(), &d);
    return d;
  }
  *ok = false;
  return 0;
}

// Dates and times are plain calendar values with no time zone: they are
// held as UTC so that no local-time conversion is ever made.
static QDateTime ADateTime(const QVariant &v, bool *ok) {
  *ok = true;
  switch (v.metaType().id()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      // The stored forms first, read by hand: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
      auto num = [&s](int desde, int largo, int *r) {
        int x = 0;
        for (int i = desde; i < desde + largo; ++i) {
          const QChar c = s[i];
          if (c < '0' || c > '9') return false;
          x = x * 10 + (c.unicode() - '0');
        }
        *r = x;
        return true;
      };
      int a, m, d, hh = 0, mm = 0, ss = 0;
      // The length test runs first, so s[13], s[16] and the time digits are read only for
      // 19-character strings. A "T" or a space may separate date and time, and a 10-character
      // string keeps the time at 00:00:00.
      if ((s.size() == 10 || (s.size() == 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' &&
                              s[16] == ':' && num(11, 2, &hh) && num(14, 2, &mm) && num(17, 2, &ss))) &&
          s[4] == '-' && s[7] == '-' && num(0, 4, &a) && num(5, 2, &m) && num(8, 2, &d)) {
        const QDate fecha(a, m, d);
        const QTime hora(hh, mm, ss);
        // A shape that fits but an impossible value, such as month 13, is not refused here: it
        // falls through to the format list below.
        if (fecha.isValid() && hora.isValid()) return QDateTime(fecha, hora, Qt::UTC);
      }
      // Formats are tried in order, and the first that parses wins. The result is rebuilt from its
      // date and time so that it is held as UTC, like the hand-read forms.
      for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                            "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "d/M/yyyy"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
      }
      break;
    }
    default:
      break;
  }
  *ok = false;
  return {};
}

// A midnight value goes back as a QDate, so a date-only entry in a date field reads back as a date
// and not as a date-time.
static QVariant FechaComoVariant(const QDateTime &dt) {
  if (dt.time() == QTime(0, 0)) return QVariant(dt.date());
  return QVariant(dt);
}

// Throws DbError naming the value's text and the numeric type code. Since it never returns,
// callers need no value after calling it.
[[noreturn]] static void NoCoincide(const QVariant &valor, int tipo) {
  throw DbError(QString("No coinciden los tipos de datos: el valor '%1' no se puede guardar en "
                        "un campo de tipo %2.")
                    .arg(valor.toString())
                    .arg(tipo));
}

// Empty values become Null() for every field type. Failed conversions throw through NoCoincide.
// Field types not tested here get the value back unchanged.
QVariant ConvertirATipo(const QVariant &valor, int tipo) {
  if (SinValor(valor)) return Null();
  if (EsTexto(tipo)) {
    if (valor.metaType().id() == QMetaType::QString) return valor;
    if (valor.metaType().id() == QMetaType::QDate || valor.metaType().id() == QMetaType::QDateTime)
      return FechaATexto(valor);
    if (valor.metaType().id() == QMetaType::Double) return numeros::TextoDeDato(valor.toDouble());
    return valor.toString();
  }
  if (EsEntero(tipo)) {
    bool ok;
    double d = ANumero(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    // Whole-number conversion rounds halves to even, as the original run time did.
    const double r = std::nearbyint(d);
    switch (tipo) {
      case adSmallInt:
        // The range is checked after rounding: 32767.4 gives 32767 and is kept, while 32767.5
        // rounds to 32768 and throws.
        if (r < -32768 || r > 32767) NoCoincide(valor, tipo);
        return QVariant::fromValue<qint16>(qint16(r));
      case adUnsignedTinyInt:
      case adTinyInt:
        // Both tiny types take only 0 to 255, so -1 throws even for adTinyInt.
        if (r < 0 || r > 255) NoCoincide(valor, tipo);
        // Held as an int: an 8-bit value would read back as a character.
        return QVariant::fromValue<int>(int(r));
      case adBigInt:
        return QVariant::fromValue<qlonglong>(qlonglong(r));
      default:
        // adInteger is the only whole-number type that reaches this branch, and it is held to the
        // 32-bit signed range.
        if (r < -2147483648.0 || r > 2147483647.0) NoCoincide(valor, tipo);
        return QVariant::fromValue<int>(int(r));
    }
  }
  if (EsReal(tipo)) {
    bool ok;
    double d = ANumero(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    return AjustarReal(d, tipo);
  }
  if (tipo == adBoolean) {
    if (valor.metaType().id() == QMetaType::Bool) return valor;
    if (valor.metaType().id() == QMetaType::QString) {
      const QString s = valor.toString().trimmed().toLower();
      // The text is trimmed and lowercased first, so " Sí " and "TRUE" are both read. Other text
      // goes on to the number parse: "0" gives false, "-1" gives true, and "abc" throws.
      if (s == "true" || s == "verdadero" || s == "sí" || s == "si") return true;
      if (s == "false" || s == "falso" || s == "no") return false;
    }
    bool ok;
    double d = ANumero(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    return d != 0.0;
  }
  if (tipo == adDate) {
    bool ok;
    QDateTime dt = ADateTime(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    return FechaComoVariant(dt);
  }
  return valor;
}

// The ordinal form compares the code values ignoring case. Otherwise CompararEspaniol decides the
// order.
int CompararTextos(QStringView a, QStringView b, bool ordinal) {
  return ordinal ? a.compare(b, Qt::CaseInsensitive) : CompararEspaniol(a, b);
}

// A number as the engine stores it: True is -1.
double Numero(const QVariant &v) {
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
  return v.toDouble();
}

// Rules apply in a fixed order. Empty values come first, then two texts, then two numbers, then a
// date with anything that parses as a date. Next comes a number with anything that parses as a
// number, and the text forms are the fallback. So 10 against "9" gives 1 as numbers, where text
// would give -1.
int CompararValores(const QVariant &a, const QVariant &b, bool ordinal) {
  const bool na = SinValor(a), nb = SinValor(b);
  // An empty value sorts before any value, and two empty values compare equal.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  const int ta = a.metaType().id(), tb = b.metaType().id();
  if (ta == QMetaType::QString && tb == QMetaType::QString)
    return CompararTextos(a.toString(), b.toString(), ordinal);
  if (EsNumerico(a) && EsNumerico(b)) {
    const double x = Numero(a), y = Numero(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const bool fa = ta == QMetaType::QDate || ta == QMetaType::QDateTime;
  const bool fb = tb == QMetaType::QDate || tb == QMetaType::QDateTime;
  if (fa || fb) {
    bool oka, okb;
    const QDateTime x = ADateTime(a, &oka), y = ADateTime(b, &okb);
    // When one side will not parse as a date, the comparison goes on to the numeric and text
    // rules.
    if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (EsNumerico(a) || EsNumerico(b)) {
    bool oka, okb;
    const double x = ANumero(a, &oka), y = ANumero(b, &okb);
    if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
  }
  return CompararTextos(a.toString(), b.toString(), ordinal);
}

// LIKE with the engine's wildcards: * or % any run, ? or _ one character.
// Matched in place (no pattern is compiled per row): a filter over a long
// list runs this once for every row.
static bool Como(QStringView texto, QStringView patron) {
  // Only the latest star is retried. On a mismatch it absorbs one more text character. Matching
  // "abcbd" against "*bd": 'a' and 'c' fail and are absorbed, then "bd" matches, giving true. Each
  // character is compared ignoring case.
  qsizetype t = 0, p = 0, estrella = -1, desde = 0;
  while (t < texto.size()) {
    if (p < patron.size() && (patron[p] == '*' || patron[p] == '%')) {
      estrella = p++;
      desde = t;
    } else if (p < patron.size() &&
               (patron[p] == '?' || patron[p] == '_' ||
                patron.mid(p, 1).compare(texto.mid(t, 1), Qt::CaseInsensitive) == 0)) {
      ++p;
      ++t;
    } else if (estrella >= 0) {
      p = estrella + 1;
      t = ++desde;
    } else {
      return false;
    }
  }
  while (p < patron.size() && (patron[p] == '*' || patron[p] == '%')) ++p;
  return p == patron.size();
}

int OperadorDe(const QString &texto) {
  // Trimming and uppercasing let " like " and " <= " through. Any other text, "!=" among them,
  // throws.
  const QString op = texto.trimmed().toUpper();
  if (op == "=") return kIgual;
  if (op == "<>") return kDistinto;
  if (op == "<") return kMenor;
  if (op == ">") return kMayor;
  if (op == "<=") return kMenorIgual;
  if (op == ">=") return kMayorIgual;
  if (op == "LIKE") return kComo;
  throw DbError("Operador de criterio no válido: " + texto);
}

bool CumpleOp(int op, const Condicion &c, const QVariant &valor, bool ordinal) {
  if (op == kComo) {
    // With LIKE, an empty field or an empty pattern never matches, not even with "*".
    if (SinValor(valor) || SinValor(c.Valor)) return false;
    return Como(valor.toString(), c.Valor.toString());
  }
  // CumpleSegun gets the operator, whether the row value is empty, and the comparison as a
  // callable instead of its result.
  return CumpleSegun(op, c, SinValor(valor), [&] { return CompararValores(valor, c.Valor, ordinal); });
}

bool Cumple(const Condicion &c, const QVariant &valor, bool ordinal) {
  // The operator text is parsed again on every call. A caller that has already resolved it can
  // call CumpleOp directly.
  return CumpleOp(OperadorDe(c.Operador), c, valor, ordinal);
}

}  // namespace db
