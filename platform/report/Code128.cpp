#include "Code128.h"

#include <QPainter>
#include <cmath>

namespace rpt::code128 {

namespace {

// The Code 128 symbol table: for each value 0..106 the widths of its bars and
// spaces in modules, bar first. Values 103, 104 and 105 are the starts of
// sets A, B and C; 106 is the stop (with its final two-module bar).
const char *const kPatrones[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

constexpr int kStop = 106;
constexpr int kCambioC = 99, kCambioB = 100, kInicioB = 104, kInicioC = 105;

// Whether `largo` digits start at `i`.
bool Digitos(const QString &t, qsizetype i, qsizetype largo) {
  if (i + largo > t.size()) return false;
  for (qsizetype k = i; k < i + largo; ++k)
    if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

int ValorDeCaracter(QChar c) {
  const int u = c.unicode();
  if (u >= 32 && u <= 126) return u - 32;
  // Codes 200..211 of Windows-1252 are the same characters in Unicode.
  if (u >= 200 && u <= 211) return u - 105;
  return -1;
}

QChar CaracterDeValor(int valor) {
  if (valor < 0 || valor > 106) return QChar();
  return QChar(valor < 95 ? valor + 32 : valor + 105);
}

QList<int> Simbolos(const QString &textoFuente) {
  QList<int> r;
  r.reserve(textoFuente.size());
  for (QChar c : textoFuente) {
    const int v = ValorDeCaracter(c);
    if (v < 0) return {};
    r.append(v);
  }
  return r;
}

bool Completo(const QList<int> &s) {
  if (s.size() < 3) return false;
  if (s.first() < 103 || s.first() > 105 || s.last() != kStop) return false;
  long suma = s.first();
  for (int k = 1; k < s.size() - 2; ++k) {
    if (s[k] > 102) return false;
    suma += long(k) * s[k];
  }
  return s[s.size() - 2] == int(suma % 103);
}

const char *Patron(int valor) {
  if (valor < 0 || valor > 106) return nullptr;
  return kPatrones[valor];
}

int Modulos(const QList<int> &simbolos) {
  int n = 0;
  for (int v : simbolos)
    for (const char *p = Patron(v); p && *p; ++p) n += *p - '0';
  return n;
}

QString Lectura(const QList<int> &s) {
  if (!Completo(s)) return QString();
  enum { A, B, C } juego = s.first() == 103 ? A : s.first() == 104 ? B : C;
  QString r;
  for (int k = 1; k < s.size() - 2; ++k) {
    const int v = s[k];
    if (juego == C) {
      if (v < 100) r += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
      else if (v == 100) juego = B;
      else if (v == 101) juego = A;
      continue;
    }
    if (v == 99) juego = C;
    else if (juego == B && v == 101) juego = A;
    else if (juego == A && v == 100) juego = B;
    else if (v < 64 || (juego == B && v < 96)) r += QChar(v + 32);
    else if (juego == A && v < 96) r += QChar(v - 64);
    // FNC and shift symbols carry no character.
  }
  return r;
}

int PixelesPorModulo(double pixelesPorMm, double preferido, double minimo) {
  int n = std::max(1, int(std::lround(preferido * pixelesPorMm)));
  if (n / pixelesPorMm < minimo) ++n;
  return n;
}

bool Dibujar(QPainter &p, const QRectF &area, const QString &textoFuente, double unidadesPorMm,
             double preferido, double minimo) {
  // Only a whole code is drawn: bars without their start, check or stop
  // symbol would print a bar code that no reader accepts.
  const QList<int> simbolos = Simbolos(textoFuente);
  if (!Completo(simbolos)) return false;
  const int modulos = Modulos(simbolos) + 2 * kZonaSilenciosa;

  // Work in device pixels so that every module is the same whole number of
  // pixels: a scanner reads the ratios between bar widths.
  const QTransform t = p.deviceTransform();
  const QRectF enDispositivo = t.mapRect(area);
  const double pixelesPorMm = std::abs(t.m11()) * unidadesPorMm;
  if (pixelesPorMm <= 0) return false;
  const int cabe = int(std::floor(enDispositivo.width() / modulos));
  const int elegido = PixelesPorModulo(pixelesPorMm, preferido, minimo);
  double modulo = elegido;
  if (elegido > cabe) {
    // Narrower, down to the minimum; below it only on a coarse screen.
    modulo = cabe;
    if (cabe < 1) modulo = enDispositivo.width() / modulos;
  }
  const bool entero = modulo >= 1.0 && modulo == std::floor(modulo);
  if (modulo <= 0) return false;

  const double ancho = modulo * modulos;
  double izquierda = enDispositivo.left() + (enDispositivo.width() - ancho) / 2.0;
  double arriba = enDispositivo.top();
  double alto = enDispositivo.height();
  if (entero) {
    izquierda = std::round(izquierda);
    arriba = std::round(arriba);
    alto = std::round(enDispositivo.bottom()) - arriba;
  }
  if (alto <= 0) return false;

  p.save();
  p.setWorldTransform(QTransform());
  p.setViewTransformEnabled(false);
  // What stays is the painter's own offset on its device (a child widget
  // painted into its window's buffer): the device rectangles are drawn
  // through its inverse, so they land where they were measured.
  const QTransform alDispositivo = p.deviceTransform().inverted();
  auto rellenar = [&](const QRectF &r, Qt::GlobalColor color) {
    p.fillRect(alDispositivo.mapRect(r), color);
  };
  p.setRenderHint(QPainter::Antialiasing, !entero);
  p.setPen(Qt::NoPen);
  rellenar(QRectF(izquierda, arriba, ancho, alto), Qt::white);
  double x = izquierda + modulo * kZonaSilenciosa;
  for (int v : simbolos) {
    bool barra = true;
    for (const char *e = Patron(v); *e; ++e) {
      const double w = modulo * (*e - '0');
      if (barra) rellenar(QRectF(x, arriba, w, alto), Qt::black);
      x += w;
      barra = !barra;
    }
  }
  p.restore();
  return true;
}

QString Codificar(const QString &texto) {
  if (texto.isEmpty()) return QString();
  for (QChar c : texto)
    if ((c.unicode() < 32 || c.unicode() > 126) && c.unicode() != 203) return QString();

  const qsizetype n = texto.size();
  QString salida;
  bool enC = false;
  qsizetype i = 0;
  while (i < n) {
    if (!enC) {
      // Set C pays from four digits at the start or at the end, six elsewhere.
      const qsizetype largo = (i == 0 || n - i == 4) ? 4 : 6;
      if (Digitos(texto, i, largo)) {
        salida += CaracterDeValor(i == 0 ? kInicioC : kCambioC);
        enC = true;
      } else if (i == 0) {
        salida += CaracterDeValor(kInicioB);
      }
    }
    if (enC) {
      if (Digitos(texto, i, 2)) {
        salida += CaracterDeValor(texto.mid(i, 2).toInt());
        i += 2;
      } else {
        salida += CaracterDeValor(kCambioB);
        enC = false;
      }
    }
    if (!enC) {
      salida += texto[i];
      ++i;
    }
  }

  int suma = ValorDeCaracter(salida[0]);
  for (qsizetype k = 1; k < salida.size(); ++k)
    suma = int((suma + k * ValorDeCaracter(salida[k])) % 103);
  salida += CaracterDeValor(suma);
  salida += CaracterDeValor(kStop);
  return salida;
}

}  // namespace rpt::code128
