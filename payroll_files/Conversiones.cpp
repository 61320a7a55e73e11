#include "Conversiones.h"

#include "core/Library.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>

namespace fondo {

QString ConvertirCuil(const QString &campo) {
  const QStringView c(campo);
  return c.left(2) % QLatin1Char('-') % c.mid(2, 8) % QLatin1Char('-') % c.mid(10, 1);
}

bool SoloDigitos(QStringView campo) {
  const QStringView t = campo.trimmed();
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<qint32> NumeroEntero(QStringView campo) {
  qint32 n = 0;
  if (!numeros::LeerEntero(campo, &n)) return std::nullopt;
  return n;
}

std::optional<qint32> NumeroInicial(QStringView campo) {
  const double d = std::trunc(numeros::NumeroInicial(campo));
  if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
  return static_cast<qint32>(d);
}

QString NumeroComoTexto(qint32 numero) { return QString::number(numero); }

std::optional<double> Importe(QStringView campo) {
  // As NumeroConPunto writes the text, then in Latin-1 ('?' for what it
  // lacks): a blank field is 0, a comma a point.
  const QStringView v = campo.trimmed();
  if (v.isEmpty()) return 0.0;
  QVarLengthArray<char, 64> texto(v.size());
  for (qsizetype i = 0; i < v.size(); ++i) {
    const char16_t c = v[i].unicode();
    texto[i] = c == u',' ? '.' : c > 0xFF ? '?' : char(c);
  }
  const char *p = texto.constData();
  const char *fin = p + texto.size();
  const bool negativo = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // Digits with at most one decimal point, and at least one digit.
  int digitos = 0, puntos = 0;
  for (const char *q = p; q != fin; ++q) {
    if (*q == '.') {
      ++puntos;
    } else if (*q >= '0' && *q <= '9') {
      ++digitos;
    } else {
      return std::nullopt;
    }
  }
  if (digitos == 0 || puntos > 1) return std::nullopt;
  double valor = 0;
  const auto r = std::from_chars(p, fin, valor, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(valor)) return std::nullopt;
  return negativo ? -valor : valor;
}

QDate Fecha(const QString &ddmmyyyy) {
  const QString t = ValidarFecha(ddmmyyyy).trimmed();
  // The answer is the empty date or the text it accepted, most often
  // "dd/mm/yyyy" as the fixed-width readers write it.
  if (t == QLatin1String(kFechaVacia)) return QDate(1901, 1, 1);
  QDate d = fechas::LeerDiaMesAnioExacto(t);
  if (!d.isValid()) d = fechas::LeerDiaMesAnio(t);
  return d.isValid() ? d : QDate(1901, 1, 1);
}

namespace {

// The date of eight digits ddmmyyyy as Fecha reads them (a real date after
// 1900 and before 3000, otherwise 01/01/1901), or nothing when the field is
// not eight digits.
std::optional<QDate> FechaDeDigitos(QStringView campo) {
  if (campo.size() != 8) return std::nullopt;
  int n[8];
  for (int i = 0; i < 8; ++i) {
    const char16_t c = campo[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    n[i] = c - u'0';
  }
  const int anio = n[4] * 1000 + n[5] * 100 + n[6] * 10 + n[7];
  const QDate d(anio, n[2] * 10 + n[3], n[0] * 10 + n[1]);
  return d.isValid() && anio > 1900 && anio < 3000 ? d : QDate(1901, 1, 1);
}

}  // namespace

QDate FechaFija(QStringView campo) {
  if (const auto d = FechaDeDigitos(campo)) return *d;
  const QString c = campo.toString().leftJustified(8, ' ');
  return Fecha(c.left(2) + '/' + c.mid(2, 2) + '/' + c.mid(4, 4));
}

QString CodigoActividad(qint32 numero) {
  if (numero < 0 || numero > 9999) return numeros::CompletarCeros(numero, 4);
  const char16_t cifras[4] = {char16_t(u'0' + numero / 1000), char16_t(u'0' + numero / 100 % 10),
                              char16_t(u'0' + numero / 10 % 10), char16_t(u'0' + numero % 10)};
  return QString(reinterpret_cast<const QChar *>(cifras), 4);
}

}  // namespace fondo
