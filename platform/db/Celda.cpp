/*
 * Stores recordset values in the 16-byte Celda layout and moves them between that layout,
 * QVariant, field types and SQLite parameters. Byte 15 holds the type. Bytes 0 to 7 hold a whole
 * number, a real, or a pointer to a malloc'd block or to a QVariant, and bytes 8 to 11 hold a
 * block's length; a short text uses bytes 0 to 13 with its length in byte 14. Every Poner method
 * goes through Reiniciar, which frees what the cell held, so a cell owns at most one allocation at
 * a time. Conversions and comparisons handle the common types straight from the bytes and fall
 * back to Valor and the QVariant routines (ConvertirATipo, CompararValores, EnlazarValor) for the
 * rest.
 */
#include "Celda.h"

#include "Conexion.h"
#include "Intercalacion.h"
#include "RecordsetInterno.h"
#include "platform/valores/Fechas.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <cstdlib>
#include <sqlite3.h>

namespace db {

namespace {
// Milliseconds in a day; a FechaHora is day number times this plus the milliseconds since
// midnight.
constexpr qint64 kMsDia = 86400000;

// Division rounded toward minus infinity, so a negative dividend still leaves a non-negative
// remainder: DividirAbajo(-1, 86400000) gives 0 from the quotient minus 1 for the nonzero
// remainder of opposite sign, that is -1.
qint64 DividirAbajo(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

// ---------------------------------------------------------------------------
// Storage

void Celda::LiberarAparte() {
  // Reached only through Liberar, that is for Texto, Binario and Otro, the types whose bytes 0 to
  // 7 hold an owned pointer.
  switch (tipo()) {
    case Texto:
    case Binario: {
      char *p;
      std::memcpy(&p, b_, sizeof p);
      std::free(p);
      break;
    }
    case Otro: {
      QVariant *v;
      std::memcpy(&v, b_, sizeof v);
      delete v;
      break;
    }
    default:
      break;
  }
}

void Celda::Copiar(const Celda &o) {
  switch (o.tipo()) {
    case Texto:
    case Binario:
      // PonerBloque calls Reiniciar, which frees by the type in b_[15]. In the copy constructor b_
      // is uninitialized, and in assignment it still carries the old type after Liberar, so it is
      // zeroed first to read as Vacia and free nothing.
      std::memset(b_, 0, sizeof b_);
      PonerBloque(o.tipo(), o.datos(), o.largo());
      break;
    case Otro:
      std::memset(b_, 0, sizeof b_);
      PonerOtro(o.otro());
      break;
    default:
      // Inline types, including TextoCorto with its bytes and length, own nothing and copy
      // bitwise.
      std::memcpy(b_, o.b_, sizeof b_);
  }
}

void Celda::PonerBloque(Tipo t, const char *p, qsizetype n) {
  // At least one byte is requested so an empty text or binary still gets a distinct non-null
  // block; a zero-length block is never read.
  char *copia = static_cast<char *>(std::malloc(size_t(n > 0 ? n : 1)));
  if (!copia) throw std::bad_alloc();
  if (n > 0 && p) std::memcpy(copia, p, size_t(n));
  // The new block is allocated and filled before the old contents are freed, so a source pointing
  // into this cell's own block is still readable, and a failed allocation leaves the cell
  // unchanged.
  Reiniciar(t);
  const quint32 largo = quint32(n);
  std::memcpy(b_, &copia, sizeof copia);
  // The pointer goes in bytes 0 to 7 and the length in bytes 8 to 11, where datos() and largo()
  // read them.
  std::memcpy(b_ + 8, &largo, 4);
}

void Celda::PonerTexto(const char *p, qsizetype n) {
  // Up to kEnLinea (14) bytes fit inside the cell: "abc" fills bytes 0 to 2 with b_[14] = 3 and
  // needs no allocation.
  if (n <= kEnLinea) {
    Reiniciar(TextoCorto);
    if (n > 0) std::memcpy(b_, p, size_t(n));
    b_[14] = static_cast<unsigned char>(n);
    return;
  }
  PonerBloque(Texto, p, n);
}

char *Celda::EspacioTexto(qsizetype n) {
  // Same split as PonerTexto, but the bytes are left for the caller, who must write exactly n of
  // them before the cell is read.
  if (n <= kEnLinea) {
    Reiniciar(TextoCorto);
    b_[14] = static_cast<unsigned char>(n);
    return reinterpret_cast<char *>(b_);
  }
  // With a null source PonerBloque allocates without copying, so the block's contents are unset
  // until the caller writes them.
  PonerBloque(Texto, nullptr, n);
  char *p;
  std::memcpy(&p, b_, sizeof p);
  return p;
}

void Celda::PonerBinario(const char *p, qsizetype n) { PonerBloque(Binario, p, n); }

void Celda::PonerOtro(const QVariant &v) {
  QVariant *copia = new QVariant(v);
  Reiniciar(Otro);
  std::memcpy(b_, &copia, sizeof copia);
}

TextoDeCelda::TextoDeCelda(const Celda &c) {
  const char *p = c.datos();
  const qsizetype n = c.largo();
  buf_.resize(n);
  // Widens byte by byte while the text is ASCII; at the first byte of 0x80 or more the whole text
  // is decoded from UTF-8 into s_ instead, and the partly filled buf_ is no longer used by
  // vista().
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(p[i]);
    if (x >= 0x80) {
      ascii_ = false;
      s_ = QString::fromUtf8(p, n);
      return;
    }
    buf_[i] = char16_t(x);
  }
}

// ---------------------------------------------------------------------------
// Values in and out

// A text held as UTF-8; an ASCII text is narrowed straight into the cell.
static void PonerTextoDe(Celda &c, const QString &s) {
  const qsizetype n = s.size();
  const QChar *q = s.constData();
  qsizetype i = 0;
  while (i < n && q[i].unicode() < 0x80) ++i;
  // Every character below 0x80, so the UTF-16 units narrow one to one into the cell without
  // building a QByteArray.
  if (i == n) {
    char *p = c.EspacioTexto(n);
    for (qsizetype k = 0; k < n; ++k) p[k] = char(q[k].unicode());
    return;
  }
  // Any non-ASCII character sends the whole string through UTF-8 encoding.
  const QByteArray u = s.toUtf8();
  c.PonerTexto(u.constData(), u.size());
}

QVariant Valor(const Celda &c) {
  switch (c.tipo()) {
    case Celda::Vacia: return QVariant();
    case Celda::Nula: return Null();
    case Celda::Logico: return QVariant(c.entero() != 0);
    case Celda::Corto: return QVariant::fromValue<qint16>(qint16(c.entero()));
    case Celda::Entero: return QVariant(int(c.entero()));
    case Celda::Largo: return QVariant(qlonglong(c.entero()));
    case Celda::Real: return QVariant(c.real());
    case Celda::Fecha: return QVariant(QDate::fromJulianDay(c.entero()));
    case Celda::FechaHora: {
      const qint64 ms = c.entero();
      // The floor division keeps the time of day in [0, kMsDia): day 2460000 at 01:00 is 2460000 *
      // 86400000 + 3600000, which splits back into that day and 3600000 ms.
      const qint64 dia = DividirAbajo(ms, kMsDia);
      return QVariant(QDateTime(QDate::fromJulianDay(dia),
                                QTime::fromMSecsSinceStartOfDay(int(ms - dia * kMsDia)), Qt::UTC));
    }
    case Celda::TextoCorto:
    case Celda::Texto: return QVariant(QString::fromUtf8(c.datos(), c.largo()));
    case Celda::Binario: return QVariant(QByteArray(c.datos(), c.largo()));
    case Celda::Otro: return c.otro();
  }
  return QVariant();
}

void Guardar(Celda &c, const QVariant &v) {
  // An invalid QVariant becomes a cell never set (Vacia), not Null.
  if (!v.isValid()) {
    c = Celda();
    return;
  }
  switch (v.metaType().id()) {
    case QMetaType::Nullptr: c.PonerNula(); return;
    case QMetaType::Bool: c.PonerLogico(v.toBool()); return;
    case QMetaType::Short: c.PonerEntero(Celda::Corto, v.value<qint16>()); return;
    case QMetaType::Int: c.PonerEntero(Celda::Entero, v.toInt()); return;
    case QMetaType::LongLong: c.PonerEntero(Celda::Largo, v.toLongLong()); return;
    case QMetaType::Double: c.PonerReal(v.toDouble()); return;
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      // An invalid date has no day number to store, so the QVariant is kept aside as Otro and
      // comes back unchanged.
      if (d.isValid()) c.PonerEntero(Celda::Fecha, d.toJulianDay());
      else c.PonerOtro(v);
      return;
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // Only a valid UTC date and time is packed into milliseconds; any other time spec is kept
      // whole as Otro, so its zone is not lost.
      if (dt.isValid() && dt.timeSpec() == Qt::UTC)
        c.PonerEntero(Celda::FechaHora, dt.date().toJulianDay() * kMsDia + dt.time().msecsSinceStartOfDay());
      else c.PonerOtro(v);
      return;
    }
    case QMetaType::QString: PonerTextoDe(c, *static_cast<const QString *>(v.constData())); return;
    case QMetaType::QByteArray: {
      const QByteArray *b = static_cast<const QByteArray *>(v.constData());
      c.PonerBinario(b->constData(), b->size());
      return;
    }
    default: c.PonerOtro(v);
  }
}

bool LeerFecha(Celda &c, const char *p, qsizetype n) {
  QDate fecha;
  QTime hora;
  if (!fechas::LeerGuardadaPorCifras(p, n, &fecha, &hora)) return false;
  // A stored text whose time is exactly midnight reads back as a date alone (Fecha), so Valor
  // returns a QDate rather than a QDateTime.
  if (hora == QTime(0, 0)) c.PonerEntero(Celda::Fecha, fecha.toJulianDay());
  else c.PonerEntero(Celda::FechaHora, fecha.toJulianDay() * kMsDia + hora.msecsSinceStartOfDay());
  return true;
}

// A whole number into a field of whole numbers of type `tipo`; false when
// it is out of the type's range (the general path names the mismatch).
static bool PonerEnteroDe(Celda &c, double r, int tipo) {
  // The two byte types share the 0 to 255 range and are stored as Entero; every other type in this
  // group is checked against the 32-bit range.
  const bool corto = tipo == adSmallInt, byte = tipo == adTinyInt || tipo == adUnsignedTinyInt;
  const double min = corto ? -32768 : (byte ? 0 : -2147483648.0);
  const double max = corto ? 32767 : (byte ? 255 : 2147483647.0);
  // Written as a negated range test so a NaN, which fails both comparisons, is also refused: 300
  // for adTinyInt or NaN for adInteger returns false.
  if (!(r >= min && r <= max)) return false;
  c.PonerEntero(corto ? Celda::Corto : Celda::Entero, qint64(r));
  return true;
}

// The usual conversions made without going through a QVariant; false for
// the others, which ConvertirATipo makes.
static bool ConvertirDirecto(Celda &c, const QVariant &valor, int tipo) {
  const int id = valor.metaType().id();
  switch (tipo) {
    case adVarWChar: case adVarChar: case adLongVarWChar: case adLongVarChar:
      // Values are read straight from constData() once the meta type id matches, avoiding the
      // conversions a QVariant call would make.
      if (id != QMetaType::QString) return false;
      PonerTextoDe(c, *static_cast<const QString *>(valor.constData()));
      return true;
    case adDouble: case adSingle: case adCurrency: {
      double d;
      if (id == QMetaType::Double) d = *static_cast<const double *>(valor.constData());
      else if (id == QMetaType::Int) d = *static_cast<const int *>(valor.constData());
      else return false;
      c.PonerReal(AjustarReal(d, tipo));
      return true;
    }
    case adSmallInt: case adInteger: case adTinyInt: case adUnsignedTinyInt:
      // A real is rounded with std::nearbyint, which under the default rounding mode takes halves
      // to even, so 2.5 becomes 2 and 3.5 becomes 4.
      if (id != QMetaType::Int && id != QMetaType::Double) return false;
      return PonerEnteroDe(c, id == QMetaType::Int ? *static_cast<const int *>(valor.constData())
                                                   : std::nearbyint(*static_cast<const double *>(valor.constData())),
                           tipo);
    case adBoolean:
      if (id == QMetaType::Bool) c.PonerLogico(*static_cast<const bool *>(valor.constData()));
      else if (id == QMetaType::Int) c.PonerLogico(*static_cast<const int *>(valor.constData()) != 0);
      else return false;
      return true;
    case adDate:
      if (id == QMetaType::QDate) {
        const QDate &d = *static_cast<const QDate *>(valor.constData());
        if (!d.isValid()) return false;
        c.PonerEntero(Celda::Fecha, d.toJulianDay());
        return true;
      }
      if (id == QMetaType::QString) {
        const QString &s = *static_cast<const QString *>(valor.constData());
        // Only the two stored forms "yyyy-MM-dd" (10) and "yyyy-MM-dd HH:mm:ss" (19) are read
        // here, and only in ASCII, which is what lets them fit the 19-byte buffer; anything else
        // takes the general path.
        if (s.size() != 10 && s.size() != 19) return false;
        char buf[19];
        for (qsizetype i = 0; i < s.size(); ++i) {
          if (s[i].unicode() >= 0x80) return false;
          buf[i] = char(s[i].unicode());
        }
        return LeerFecha(c, buf, s.size());
      }
      return false;
    default:
      return false;
  }
}

void ConvertirEnCelda(Celda &c, const QVariant &valor, int tipo) {
  // An empty or null value stores Null whatever the field type.
  if (SinValor(valor)) {
    c.PonerNula();
    return;
  }
  // The general path stores whatever ConvertirATipo produces, and its exceptions on a mismatch
  // pass through.
  if (!ConvertirDirecto(c, valor, tipo)) Guardar(c, ConvertirATipo(valor, tipo));
}

static bool EsAscii(const char *p, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

// The conversions of ConvertirDirecto for a value held in a cell: the cell
// stored as Valor(origen) would be. False for the others.
static bool ConvertirCeldaDirecto(Celda &c, const Celda &origen, int tipo) {
  const Celda::Tipo t = origen.tipo();
  switch (tipo) {
    case adVarWChar: case adVarChar: case adLongVarWChar: case adLongVarChar:
      // Only ASCII: other text goes through QString as it always did.
      if (!origen.EsTexto() || !EsAscii(origen.datos(), origen.largo())) return false;
      // An ASCII text is the same bytes in any of these field types, so it is copied without
      // decoding.
      c.PonerTexto(origen.datos(), origen.largo());
      return true;
    case adDouble: case adSingle: case adCurrency:
      if (t != Celda::Real && t != Celda::Entero) return false;
      // An Entero cell is read through int, the same value Valor(origen) would give; Corto and
      // Largo cells take the general path.
      c.PonerReal(AjustarReal(t == Celda::Real ? origen.real() : double(int(origen.entero())), tipo));
      return true;
    case adSmallInt: case adInteger: case adTinyInt: case adUnsignedTinyInt:
      if (t != Celda::Real && t != Celda::Entero) return false;
      return PonerEnteroDe(c, t == Celda::Real ? std::nearbyint(origen.real()) : double(int(origen.entero())), tipo);
    case adBoolean:
      // A Logico keeps 1 or 0 in the whole number, and an Entero is true when it is nonzero.
      if (t != Celda::Logico && t != Celda::Entero) return false;
      c.PonerLogico(origen.entero() != 0);
      return true;
    default:
      return false;
  }
}

void ConvertirCelda(Celda &c, const Celda &origen, int tipo) {
  // Vacia and Nula both store Null.
  if (origen.SinValor()) {
    c.PonerNula();
    return;
  }
  if (!ConvertirCeldaDirecto(c, origen, tipo)) ConvertirEnCelda(c, Valor(origen), tipo);
}

qsizetype LargoUtf16(const Celda &c) {
  // A UTF-8 text has no more UTF-16 units than bytes, and as many when it
  // is ASCII.
  if (EsAscii(c.datos(), c.largo())) return c.largo();
  return QString::fromUtf8(c.datos(), c.largo()).size();
}

// ---------------------------------------------------------------------------
// Comparisons

bool Iguales(const Celda &a, const Celda &b) {
  // Vacia and Nula both count as no value, so a cell never set equals a Null one.
  const bool na = a.SinValor(), nb = b.SinValor();
  if (na || nb) return na == nb;
  // A short text and a block text are the same kind: both compare as UTF-8 bytes, as binaries do.
  if (a.tipo() == b.tipo() || (a.EsTexto() && b.EsTexto())) {
    if (a.EsTexto() || a.tipo() == Celda::Binario)
      return a.largo() == b.largo() && std::memcmp(a.datos(), b.datos(), size_t(a.largo())) == 0;
    if (a.tipo() == Celda::Real) return a.real() == b.real();
    // A value kept aside compares by QVariant equality when the meta types match, otherwise by its
    // string form.
    if (a.tipo() == Celda::Otro) {
      if (a.otro().metaType() == b.otro().metaType()) return a.otro() == b.otro();
      return a.otro().toString() == b.otro().toString();
    }
    return a.entero() == b.entero();
  }
  // Different cell types compare through their QVariants: Entero 5 and Largo 5 give int and
  // qlonglong, so the meta types differ and "5" == "5" decides they are equal.
  const QVariant x = Valor(a), y = Valor(b);
  if (x.metaType() == y.metaType()) return x == y;
  return x.toString() == y.toString();
}

static int Signo(double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); }

int CompararCelda(const Celda &a, const QVariant &b, bool ordinal) {
  const bool na = a.SinValor(), nb = SinValor(b);
  // A missing value sorts before any other, and two missing values are equal.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (a.EsTexto() && b.metaType().id() == QMetaType::QString) {
    const TextoDeCelda t(a);
    return CompararTextos(t.vista(), *static_cast<const QString *>(b.constData()), ordinal);
  }
  // Both sides are taken as the engine's numbers, so a True cell sorts as -1, below 0.
  if (a.EsNumero() && EsNumerico(b)) return Signo(a.numero(), Numero(b));
  return CompararValores(Valor(a), b, ordinal);
}

static qint64 Milisegundos(const Celda &c) {
  return c.tipo() == Celda::Fecha ? c.entero() * kMsDia : c.entero();
}

int CompararCeldas(const Celda &a, const Celda &b, bool ordinal) {
  const bool na = a.SinValor(), nb = b.SinValor();
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (a.EsTexto() && b.EsTexto()) {
    const TextoDeCelda x(a), y(b);
    return CompararTextos(x.vista(), y.vista(), ordinal);
  }
  if (a.EsNumero() && b.EsNumero()) return Signo(a.numero(), b.numero());
  // A Fecha is turned into milliseconds from day 0, so day d compares equal to a FechaHora at
  // midnight of d.
  if (a.EsFecha() && b.EsFecha()) {
    const qint64 x = Milisegundos(a), y = Milisegundos(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return CompararValores(Valor(a), Valor(b), ordinal);
}

bool CumpleOpCelda(int op, const Condicion &c, const Celda &valor, bool ordinal) {
  // The kComo operator works on the QVariant; every other operator gets the missing-value flag and
  // a lambda that compares the cell directly, not a value computed here.
  if (op == kComo) return CumpleOp(op, c, Valor(valor), ordinal);
  return CumpleSegun(op, c, valor.SinValor(), [&] { return CompararCelda(valor, c.Valor, ordinal); });
}

// ---------------------------------------------------------------------------
// Binding

void EnlazarCelda(const Conexion &cx, sqlite3_stmt *st, int idx, const Celda &c) {
  int rc;
  switch (c.tipo()) {
    case Celda::Vacia:
    case Celda::Nula: rc = sqlite3_bind_null(st, idx); break;
    // Binding the cell's integer as -1 or 0 lets a stored flag compare equal to the -1 that
    // EnlazarValor binds for a true QVariant.
    case Celda::Logico: rc = sqlite3_bind_int(st, idx, c.entero() ? -1 : 0); break;  // True is -1
    case Celda::Corto:
    case Celda::Entero:
    case Celda::Largo: rc = sqlite3_bind_int64(st, idx, c.entero()); break;
    case Celda::Real: rc = sqlite3_bind_double(st, idx, c.real()); break;
    case Celda::TextoCorto:
    case Celda::Texto:
      // The cell outlives the statement's step: SQLite reads it in place.
      rc = sqlite3_bind_text(st, idx, c.datos(), int(c.largo()), SQLITE_STATIC);
      break;
    case Celda::Fecha: {
      char t[10];
      // The date is written as 10 characters into a local buffer, so SQLite must copy it
      // (SQLITE_TRANSIENT); a date that cannot be written so goes through EnlazarValor instead.
      if (!fechas::EscribirGuardadaPorCifras(QDate::fromJulianDay(c.entero()), t)) {
        EnlazarValor(cx, st, idx, Valor(c));
        return;
      }
      rc = sqlite3_bind_text(st, idx, t, 10, SQLITE_TRANSIENT);
      break;
    }
    // FechaHora, Binario and Otro are bound through their QVariant; EnlazarValor checks its own
    // result, so the function returns without reaching the check below.
    default:
      EnlazarValor(cx, st, idx, Valor(c));
      return;
  }
  if (rc != SQLITE_OK) cx.Fallar(rc);
}

}  // namespace db
