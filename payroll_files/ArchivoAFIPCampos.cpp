#include "ArchivoAFIPCampos.h"

#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"
#include "platform/texto/Windows1252.h"

#include <array>

namespace archivo_afip {

bool EsNumero(QStringView texto, double *valor) {
  const QStringView t = texto.trimmed();
  qsizetype i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  bool digitos = false, punto = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c >= u'0' && c <= u'9') {
      digitos = true;
    } else if (c == u'.' && !punto) {
      punto = true;
    } else {
      return false;
    }
  }
  if (!digitos) return false;
  if (valor) *valor = numeros::Val(t);
  return true;
}

namespace {

// The value as a number; false for a text that is not one.
bool Numero(const QVariant &valor, double *x) {
  if (db::SinValor(valor)) {
    *x = 0;
    return true;
  }
  if (valor.metaType().id() == QMetaType::QString) return EsNumero(valor.toString(), x);
  *x = numeros::ANumero(valor);
  return true;
}

// `texto` ("-12.5" or "7") with its whole part zero-filled to `enteros`.
QByteArray Rellenar(const QString &texto, int enteros) {
  QByteArray t = texto.toLatin1();
  const qsizetype desde = t.startsWith('-') ? 1 : 0;  // the zeros go after the sign
  const qsizetype punto = t.indexOf('.');
  const qsizetype largo = (punto < 0 ? t.size() : punto) - desde;
  if (largo < enteros) t.insert(desde, enteros - largo, '0');
  return t;
}

// `n` zeros; the widths of the record's fields share one text each, so
// that a roster's many empty fields take no memory of their own.
QByteArray Ceros(int n) {
  static const std::array<QByteArray, 13> ceros = [] {
    std::array<QByteArray, 13> c;
    for (int i = 0; i < int(c.size()); ++i) c[size_t(i)] = QByteArray(i, '0');
    return c;
  }();
  return n >= 0 && n < int(ceros.size()) ? ceros[size_t(n)] : QByteArray(n, '0');
}

QByteArray CampoImporte(const QVariant &valor, int enteros) {
  const double x = db::SinValor(valor) ? 0.0 : numeros::ANumero(valor);
  // Most of a roster's amounts are none or 0: their text needs no rounding.
  if (x == 0) {
    static const QByteArray cero6 = Ceros(6) + ".00", cero9 = Ceros(9) + ".00";
    return enteros == 6 ? cero6 : enteros == 9 ? cero9 : Ceros(enteros) + ".00";
  }
  return Rellenar(numeros::ImportePunto(x), enteros);
}

}  // namespace

QByteArray CampoNumerico(const QVariant &valor, int n) {
  double x = 0;
  if (!Numero(valor, &x)) return texto::AWindows1252(valor.toString());
  if (x == 0) return Ceros(n);
  return Rellenar(numeros::Fijo(x, 0, '.'), n);
}

QByteArray CampoTexto(const QVariant &valor, int n) {
  QByteArray b = db::SinValor(valor) ? QByteArray() : texto::AWindows1252(valor.toString());
  if (b.size() < n) b.append(QByteArray(n - b.size(), ' '));
  b.truncate(n);
  return b;
}

QByteArray CampoImporte9(const QVariant &valor) { return CampoImporte(valor, 6); }
QByteArray CampoImporte12(const QVariant &valor) { return CampoImporte(valor, 9); }

}  // namespace archivo_afip
