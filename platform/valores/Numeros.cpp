#include "Numeros.h"

#include "platform/db/Ado.h"

#include <QLocale>
#include <QVarLengthArray>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <stdlib.h>

namespace numeros {

namespace {

// The leading number; `exponente`: an exponent with digits continues it.
double Prefijo(QStringView texto, bool exponente) {
  // The number's characters, without an allocation for a short one.
  QVarLengthArray<char, 64> t;
  qsizetype i = 0;
  const qsizetype n = texto.size();
  auto blancos = [&] {
    while (i < n && (texto[i] == ' ' || texto[i] == '\t')) ++i;
  };
  blancos();
  if (i < n && (texto[i] == '-' || texto[i] == '+')) {
    t.append(char(texto[i].unicode()));
    ++i;
  }
  bool punto = false, digitos = false;
  // A whole number of up to 15 digits is read as it goes: exactly the
  // double the text gives.
  qint64 entero = 0;
  int cifras = 0;
  bool conExponente = false;
  for (; i < n; ++i) {
    const QChar c = texto[i];
    if (c.isDigit() && c.unicode() < 128) {
      t.append(char(c.unicode()));
      digitos = true;
      if (entero != 0 || c != u'0') ++cifras;
      if (cifras <= 15) entero = entero * 10 + (c.unicode() - '0');
    } else if (c == '.' && !punto) {
      punto = true;
      t.append('.');
    } else if (c == ' ' || c == '\t') {
      continue;
    } else {
      break;
    }
  }
  // An exponent continues the number only when digits follow it.
  if (exponente && digitos && i < n && (texto[i] == 'E' || texto[i] == 'e')) {
    qsizetype j = i + 1;
    QByteArray e = "e";
    if (j < n && (texto[j] == '-' || texto[j] == '+')) e += char(texto[j++].unicode());
    const qsizetype inicio = j;
    while (j < n && texto[j].isDigit() && texto[j].unicode() < 128) e += char(texto[j++].unicode());
    if (j > inicio) {
      t.append(e.constData(), e.size());
      conExponente = true;
    }
  }
  if (!digitos) return 0.0;
  if (!punto && !conExponente && cifras <= 15) {
    const double x = double(entero);
    return t[0] == '-' ? -x : x;
  }
  t.append('\0');
  // The number has a point whatever the process's locale says.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return strtod_l(t.constData(), nullptr, c);
}

}  // namespace

double Val(QStringView texto) { return Prefijo(texto, true); }
double Val(const QString &texto) { return Val(QStringView(texto)); }
double NumeroInicial(QStringView texto) { return Prefijo(texto, false); }

// Digits of |valor| at 15 significant digits, rounded half away from zero to
// `decimales` places, as text with a point.
static QString Redondeado(double valor, int decimales, bool *negativo) {
  *negativo = std::signbit(valor) && valor != 0.0;
  const double a = std::fabs(valor);
  if (!std::isfinite(a)) return QString::number(a);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde±XX
  QByteArray digitos;
  digitos += buf[0];
  digitos += QByteArray(buf + 2, 14);
  const int exp = std::atoi(std::strchr(buf, 'e') + 1);
  // Value = 0.digitos * 10^(exp + 1). Position of the decimal point in digitos:
  int puntoEn = exp + 1;
  // Pad so the digit string covers the integer part and the wanted decimals.
  if (puntoEn <= 0) {
    digitos.prepend(QByteArray(-puntoEn + 1, '0'));
    puntoEn = 1;
  }
  const int largo = puntoEn + decimales;
  if (digitos.size() < largo + 1) digitos.append(QByteArray(largo + 1 - digitos.size(), '0'));
  const bool subir = digitos[largo] >= '5';
  QByteArray r = digitos.left(largo);
  if (subir) {
    int k = r.size() - 1;
    while (k >= 0) {
      if (r[k] == '9') {
        r[k] = '0';
        --k;
      } else {
        r[k] = char(r[k] + 1);
        break;
      }
    }
    if (k < 0) {
      r.prepend('1');
      ++puntoEn;
    }
  }
  QString entero = QString::fromLatin1(r.left(puntoEn));
  while (entero.size() > 1 && entero[0] == '0') entero.remove(0, 1);
  if (entero.isEmpty()) entero = "0";
  const QString dec = QString::fromLatin1(r.mid(puntoEn));
  if (r.count('0') == r.size()) *negativo = false;  // no "-0,00"
  return decimales > 0 ? entero + '.' + dec : entero;
}

QString Fijo(double valor, int decimales, QChar separador) {
  bool neg;
  QString s = Redondeado(valor, decimales, &neg);
  if (separador != '.') s.replace('.', separador);
  return neg ? '-' + s : s;
}

QString Importe(double valor) { return Fijo(valor, 2, ','); }
QString ImportePunto(double valor) { return Fijo(valor, 2, '.'); }

QString ImporteMiles(double valor) {
  QString s = Fijo(valor, 2, ',');
  const bool neg = s.startsWith('-');
  if (neg) s.remove(0, 1);
  int coma = s.indexOf(',');
  for (int i = coma - 3; i > 0; i -= 3) s.insert(i, '.');
  return neg ? '-' + s : s;
}

QString Texto(double valor) {
  if (valor == 0.0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", valor);
  QString s = QString::fromLatin1(buf);
  if (s.contains('e')) {
    // Run-time style exponent: 1E+16, 1E-05.
    s = s.toUpper();
  }
  s.replace('.', ',');
  return s;
}

// `valor` rounded to `decimales` places, halves away from zero, on its
// 15-digit value.
static double Redondear(double valor, int decimales) {
  bool neg;
  const double a = Redondeado(valor, decimales, &neg).toDouble();
  return neg ? -a : a;
}

double RedondearACentavos(double importe) { return Redondear(importe, 2); }
double RedondearAEntero(double valor) { return Redondear(valor, 0); }
long long EnteroMasCercano(double valor) { return std::llround(valor); }
double RedondearMoneda(double valor) { return std::round(valor * 10000.0) / 10000.0; }

double ANumero(const QVariant &valor) {
  if (db::SinValor(valor)) return 0.0;
  switch (valor.metaType().id()) {
    case QMetaType::QString: return Val(valor.toString());
    case QMetaType::Bool: return valor.toBool() ? -1.0 : 0.0;
    default: return valor.toDouble();
  }
}

QString TextoDeDato(double valor) { return QString::number(valor, 'g', 15); }

QString NumeroConPunto(const QVariant &valor) {
  if (db::SinValor(valor)) return "0.00";
  QString t;
  if (valor.metaType().id() == QMetaType::QString) {
    t = valor.toString();
    if (t.trimmed().isEmpty()) return "0.00";
  } else if (valor.metaType().id() == QMetaType::Bool) {
    t = valor.toBool() ? "-1" : "0";
  } else {
    t = Texto(valor.toDouble());
  }
  t.replace(',', '.');
  return t;
}

// The readers trim the text themselves and then let Qt's C-locale
// conversions read it: those take ASCII digits only, no thousands separator
// and never the process's locale, and fail on overflow.
bool LeerEntero(QStringView texto, qint64 *valor) {
  bool ok = false;
  const qint64 n = texto.trimmed().toLongLong(&ok);
  if (ok) *valor = n;
  return ok;
}

bool LeerEntero(QStringView texto, int *valor) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  if (ok) *valor = n;
  return ok;
}

int EnteroOCero(QStringView texto) {
  int n = 0;
  return LeerEntero(texto, &n) ? n : 0;
}

bool LeerNumeroPunto(QStringView texto, double *valor) {
  bool ok = false;
  const double d = texto.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d)) return false;
  *valor = d;
  return true;
}

bool LeerNumero(QStringView texto, double *valor) {
  if (LeerNumeroPunto(texto, valor)) return true;
  return texto.contains(u',') && LeerNumeroPunto(texto.toString().replace(u',', u'.'), valor);
}

static bool LeeComoNumero(const QVariant &v, double *d) {
  if (db::SinValor(v)) return false;
  if (v.metaType().id() == QMetaType::QString) {
    return LeerNumero(v.toString(), d);
  }
  if (v.metaType().id() == QMetaType::Bool) {
    *d = v.toBool() ? -1 : 0;
    return true;
  }
  bool ok = false;
  *d = v.toDouble(&ok);
  return ok;
}

// A number of any kind must be finite here (a stored infinity counts as 0).
static bool LeeComoNumeroFinito(const QVariant &v, double *d) {
  return LeeComoNumero(v, d) && std::isfinite(*d);
}

QString CompletarCeros(const QVariant &valor, qint16 ancho) {
  double d = 0;
  if (!LeeComoNumeroFinito(valor, &d)) d = 0;
  QString t = Texto(d).replace(',', '.');
  // Plain decimal notation, never an exponent (1e20 is twenty-one digits).
  if (t.contains('e', Qt::CaseInsensitive))
    t = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
  if (t.size() < ancho) t = QString(ancho - t.size(), '0') + t;
  return t;
}

}  // namespace numeros
