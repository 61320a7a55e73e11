/*
 * Lays out and paints a form report, with each page showing one data row as one or more copies
 * stacked in equal slices of the paper. Avanzar checks rows in order through RevisarFila. That
 * check rejects a row whose bar codes do not encode or would be too wide at the narrowest module.
 * With several copies, it also paints every copy onto a throwaway 1×1 image at falling spacing
 * factors until all of them fit above their footers. The chosen factor is kept per row in
 * espaciado_, and DibujarPagina reuses it to paint the copies, a cut line between them and a
 * footer in each. The first row that fails ends the layout and sets impedimento_.
 */
#include "MotorFicha.h"

#include "Code128.h"
#include "Pagina.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace rpt::motor {

namespace {

// Heights are in engine units. The two line heights are the ends of the range that AltoLinea spans
// as the spacing factor goes from 0 to 1.
constexpr double kAltoLinea = 13.5 * kPt;
constexpr double kAltoLineaMinimo = 11 * kPt;
constexpr double kAltoDestacada = 19 * kPt;
constexpr double kAltoTituloSeccion = 14 * kPt;
constexpr double kEntreBloques = 5 * kPt;
constexpr double kAltoBarras = 15 * kMm;  // a reader needs tall bars; each copy has room
constexpr double kAltoLectura = 11 * kPt;
constexpr double kAltoPieEjemplar = 14 * kPt;
constexpr double kAltoSinDatos = 26 * kPt;
// The module of the bars: near 0,40 mm, never under 0,33 mm on paper.
constexpr double kModuloPreferido = 0.40;
constexpr double kModuloMinimo = 0.33;

// The spacings of a form at a spacing factor (1 = full, smaller = tighter).
double AltoLinea(double esp) { return kAltoLineaMinimo + (kAltoLinea - kAltoLineaMinimo) * esp; }
// At a factor of 0.4, a line is 11 + 2.5 × 0.4 = 12 pt tall and the gap between blocks is 2 pt; at
// 0, lines are 11 pt and blocks touch.
double EntreBloques(double esp) { return kEntreBloques * esp; }

// A line without a SiNoVacio condition is always shown; a line with one is shown only when that
// text is not blank after trimming.
QList<const Linea *> LineasVisibles(const Bloque &b, const Contexto &c) {
  QList<const Linea *> r;
  for (const auto &l : b.Lineas)
    if (!l.SiNoVacio || !l.SiNoVacio(c).trimmed().isEmpty()) r.append(&l);
  return r;
}

void DibujarDestacada(QPainter &p, const QRectF &r, const QString &etiqueta, const QString &texto) {
  const QRectF caja = r.adjusted(kRelleno, 2 * kPt, -kRelleno, -2 * kPt);
  p.fillRect(caja, kSuave);
  p.setPen(Pluma(kAcento, 0.8));
  p.drawRect(caja);
  const QRectF dentro = caja.adjusted(kRelleno, 0, -kRelleno, 0);
  const QFont f = Fuente(10, true);
  // The value's width plus padding is reserved on the right, and the label is squeezed into what
  // remains.
  const double anchoTexto = QFontMetricsF(f).horizontalAdvance(texto) + 2 * kRelleno;
  Texto(p, QRectF(dentro.left(), dentro.top(), dentro.width() - anchoTexto, dentro.height()),
        etiqueta, f, kAcento, Qt::AlignLeft | Qt::AlignVCenter);
  Texto(p, dentro, texto, f, kTinta, Qt::AlignRight | Qt::AlignVCenter, false);
}

void DibujarLinea(QPainter &p, const Linea &l, const QRectF &r, const Contexto &c) {
  const QString etiqueta = l.Etiqueta ? l.Etiqueta(c) : QString();
  const QString texto = l.Texto ? l.Texto(c) : QString();
  if (l.Destacada) {
    DibujarDestacada(p, r, etiqueta, texto);
    return;
  }
  // The value prints whole; the label takes what is left.
  const QRectF dentro = r.adjusted(kRelleno * 2, 0, -kRelleno * 2, 0);
  const QFont fe = Fuente(8), fv = Fuente(8.5, true);
  const double anchoTexto = QFontMetricsF(fv).horizontalAdvance(texto) + kRelleno;
  Texto(p, QRectF(dentro.left(), dentro.top(), dentro.width() - anchoTexto, dentro.height()),
        etiqueta, fe, kGris, Qt::AlignLeft | Qt::AlignVCenter);
  Texto(p, QRectF(dentro.right() - anchoTexto, dentro.top(), anchoTexto, dentro.height()), texto,
        fv, kTinta, Qt::AlignRight | Qt::AlignVCenter, false);
  p.setPen(Pluma(kBanda, 0.4));
  p.drawLine(QPointF(dentro.left(), r.bottom()), QPointF(dentro.right(), r.bottom()));
}

double DibujarSeccion(QPainter &p, const Bloque &b, double x, double y, double ancho,
                      const Contexto &c, double esp) {
  const QList<const Linea *> lineas = LineasVisibles(b, c);
  // The layout's column count is clamped to 1 or 2.
  const int columnas = std::max(1, std::min(2, b.Columnas));
  const int filas = int((lineas.size() + columnas - 1) / columnas);
  // Lines go down the first column, then down the second.
  QVector<double> altos(filas, 0.0);
  for (int i = 0; i < lineas.size(); ++i) {
    const int f = i % std::max(1, filas);
    // Each row takes the height of its tallest line, so both columns keep their rows level.
    altos[f] = std::max(altos[f], lineas[i]->Destacada ? kAltoDestacada : AltoLinea(esp));
  }
  // The 1.5 pt is extra room at the bottom of the frame, on top of the optional title band.
  double alto = (b.Titulo.isEmpty() ? 0 : kAltoTituloSeccion) + 1.5 * kPt;
  for (double a : altos) alto += a;
  const QRectF caja(x, y, ancho, alto);
  double yy = y;
  if (!b.Titulo.isEmpty()) {
    p.fillRect(QRectF(x, y, ancho, kAltoTituloSeccion), kBanda);
    Texto(p, QRectF(x + 2 * kRelleno, y, ancho - 4 * kRelleno, kAltoTituloSeccion), b.Titulo,
          Fuente(8.5, true), kAcento, Qt::AlignLeft | Qt::AlignVCenter);
    yy += kAltoTituloSeccion;
  }
  const double anchoColumna = ancho / columnas;
  for (int i = 0; i < lineas.size(); ++i) {
    const int f = i % std::max(1, filas), k = i / std::max(1, filas);
    double yf = yy;
    // A line's top is the sum of the heights of the rows above it in its column.
    for (int j = 0; j < f; ++j) yf += altos[j];
    DibujarLinea(p, *lineas[i], QRectF(x + k * anchoColumna, yf, anchoColumna, altos[f]), c);
  }
  // The column divider runs from below the title to the frame's bottom, only when a second column
  // exists and holds lines.
  if (columnas == 2 && filas > 0) {
    p.setPen(Pluma(kBanda, 0.6));
    p.drawLine(QPointF(x + anchoColumna, yy), QPointF(x + anchoColumna, y + alto));
  }
  p.setPen(Pluma(kAcento, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(caja);
  // The returned value is where the next block starts, after the spacing-scaled gap.
  return y + alto + EntreBloques(esp);
}

// The bars of a Code 128 text and, under them, the data they encode: both
// from the same text, so they cannot disagree.
double DibujarCodigo(QPainter &p, const Bloque &b, double x, double y, double ancho,
                     const Contexto &c, double esp) {
  const QString texto = b.Contenido ? b.Contenido(c) : QString();
  const QRectF area(x, y, ancho, kAltoBarras);
  // When the bars cannot be drawn, a dashed box over the middle 60% of the width and a notice take
  // their place.
  if (!code128::Dibujar(p, area, texto, kMm, kModuloPreferido, kModuloMinimo)) {
    p.setPen(Pluma(kBanda, 0.6, Qt::DashLine));
    p.drawRect(area.adjusted(ancho * 0.2, 0, -ancho * 0.2, 0));
    Texto(p, area, QStringLiteral("Código de barras no disponible"), Fuente(8, false, true), kGris,
          Qt::AlignCenter);
  }
  const double yy = y + kAltoBarras + 1 * kPt;
  const QString lectura = code128::Lectura(code128::Simbolos(texto));
  // The human-readable line under the bars is printed only when the symbols yield text.
  if (!lectura.isEmpty())
    Texto(p, QRectF(x, yy, ancho, kAltoLectura), lectura, Fuente(8, false, false, true), kTinta,
          Qt::AlignHCenter | Qt::AlignVCenter, false);
  return yy + kAltoLectura + EntreBloques(esp);
}

double DibujarFirmas(QPainter &p, const Bloque &b, double x, double y, double ancho, double esp) {
  // n is at least 1 so the slice width is defined even with no labels. Each label gets an equal
  // slice, with its line centred in it and capped at 65 mm.
  const int n = std::max<int>(1, b.Rotulos.size());
  const double tramo = ancho / n;
  const double largo = std::min(tramo * 0.8, 65 * kMm);
  // The signing space above the line shrinks from 26 pt at full spacing to 14 pt at a factor of 0.
  const double yLinea = y + (14 + 12 * esp) * kPt;
  for (int i = 0; i < b.Rotulos.size(); ++i) {
    const double cx = x + tramo * (i + 0.5);
    p.setPen(Pluma(kTinta, 0.6, Qt::DotLine));
    p.drawLine(QPointF(cx - largo / 2, yLinea), QPointF(cx + largo / 2, yLinea));
    Texto(p, QRectF(cx - largo / 2, yLinea + 1 * kPt, largo, 10 * kPt), b.Rotulos[i],
          Fuente(7), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
  }
  return yLinea + 12 * kPt + EntreBloques(esp);
}

// The footer of one copy: the issue line (the layout's footer, or the print
// date) on the left, "Página N de M" on the right.
void DibujarPieEjemplar(QPainter &p, const Entrada &e, int indice, int total, const Contexto &c,
                        double x, double y, double ancho) {
  p.setPen(Pluma(kGris, 0.5));
  p.drawLine(QPointF(x, y + 1 * kPt), QPointF(x + ancho, y + 1 * kPt));
  const QRectF r(x, y + 2 * kPt, ancho, kAltoPieEjemplar - 3 * kPt);
  Texto(p, r, TextoPie(e, c), Fuente(7), kGris, Qt::AlignLeft | Qt::AlignVCenter, false);
  Texto(p, r, TextoPagina(indice, total), Fuente(7), kGris, Qt::AlignRight | Qt::AlignVCenter,
        false);
}

// The room of each copy on the page: top and bottom.
struct Tramo {
  double arriba, abajo;
};
Tramo TramoEjemplar(QSizeF hoja, const Ficha &fi, int k) {
  const int copias = std::max<int>(1, fi.Ejemplares.size());
  const double arriba = kMargenSup;
  // A single copy stops at the body's end, leaving the page footer its room. Several copies run
  // down to the bottom margin, since each carries its own footer.
  const double abajo = copias > 1 ? hoja.height() - kMargenInf : FinCuerpo(hoja);
  const double alto = (abajo - arriba) / copias;
  // Neighbouring slices each give up 6 pt at their shared edge. With two copies over height H,
  // copy 0 ends at H/2 − 6 pt and copy 1 starts at H/2 + 6 pt, leaving a 12 pt gap for the cut
  // line.
  return {arriba + k * alto + (k > 0 ? 6 * kPt : 0),
          arriba + (k + 1) * alto - (k + 1 < copias ? 6 * kPt : 0)};
}

// Draws one copy from its top; returns where its content ends.
double DibujarEjemplar(QPainter &p, const Entrada &e, QSizeF hoja, const Ficha &fi, int k,
                       const Contexto &c, double y, double esp) {
  const double x = Izquierda(), ancho = AnchoUtil(hoja);
  // The copy's name is printed only when the form names its copies; k indexes that list.
  if (!fi.Ejemplares.isEmpty())
    Texto(p, QRectF(x, y, ancho, kAltoEntidad), fi.Ejemplares[k], Fuente(7, false, true), kGris,
          Qt::AlignRight | Qt::AlignVCenter);
  y = DibujarEncabezado(p, x, y, ancho, TextosEncabezado(e, c));
  // A negative row means there is no data, so the copy shows only its header and a notice.
  if (c.fila < 0) {
    Texto(p, QRectF(x, y, ancho, kAltoSinDatos), QStringLiteral("No hay datos para mostrar."),
          Fuente(9, false, true), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
    return y + kAltoSinDatos;
  }
  for (const Bloque &b : fi.Bloques) {
    // A section whose lines are all hidden is skipped entirely, title and frame included.
    if (b.tipo == Bloque::Seccion && LineasVisibles(b, c).isEmpty()) continue;
    switch (b.tipo) {
      case Bloque::Seccion: y = DibujarSeccion(p, b, x, y, ancho, c, esp); break;
      case Bloque::CodigoBarras: y = DibujarCodigo(p, b, x, y, ancho, c, esp); break;
      case Bloque::Firmas: y = DibujarFirmas(p, b, x, y, ancho, esp); break;
      case Bloque::Nota:
        y = DibujarNota(p, b.Contenido ? b.Contenido(c) : QString(), x, y, ancho,
                        Fuente(7, false, true), kGris, EntreBloques(esp));
        break;
    }
  }
  return y;
}

}  // namespace

MotorFicha::MotorFicha(const Entrada &entrada, const Ficha &ficha)
    : Motor(entrada), ficha_(ficha), filas_(CantidadFilas(entrada)) {
  // There is one spacing factor per row, at least one, starting at full spacing. A report with no
  // rows counts as complete at once.
  espaciado_ = QVector<double>(std::max(1, filas_), 1.0);
  completo_ = filas_ == 0;
}

// While the layout is incomplete, only rows already checked count as pages.
int MotorFicha::Paginas() const { return completo_ ? int(espaciado_.size()) : revisadas_; }

// One unit for each row checked.
long MotorFicha::Trabajo() const { return std::max(1, filas_); }
long MotorFicha::Hecho() const { return completo_ ? Trabajo() : revisadas_; }

bool MotorFicha::Avanzar(long filas) {
  // Each pass checks one row. The loop stops after `filas` passes or on completion, so kTodo runs
  // it to the end.
  for (long hechas = 0; !completo_ && hechas < filas; ++hechas) {
    if (!RevisarFila(revisadas_)) completo_ = true;  // the rest cannot print either
    else completo_ = ++revisadas_ >= filas_;
  }
  return completo_;
}

// The row's bar codes must decode and fit the paper's width at the narrowest
// module allowed; its copies must fit their part of the page, at full
// spacing or tighter.
bool MotorFicha::RevisarFila(int fila) {
  const Contexto c = Ctx(entrada_, fila);
  for (const Bloque &b : ficha_.Bloques) {
    if (b.tipo != Bloque::CodigoBarras) continue;
    const QList<int> simbolos = code128::Simbolos(b.Contenido ? b.Contenido(c) : QString());
    if (!code128::Completo(simbolos)) {
      impedimento_ = ficha_.AvisoCodigoInvalido;
      return false;
    }
    // The width is the symbol's modules plus two quiet zones, times the minimum module in
    // millimetres, converted by kMm.
    const double necesario =
        (code128::Modulos(simbolos) + 2 * code128::kZonaSilenciosa) * kModuloMinimo * kMm;
    if (necesario > AnchoUtil(hoja_)) {
      impedimento_ = ficha_.AvisoCodigoAncho;
      return false;
    }
  }
  const int copias = std::max<int>(1, ficha_.Ejemplares.size());
  // A single copy is not measured, and its row keeps full spacing.
  if (copias < 2) return true;
  // The 1×1 image only gives a painter to run DibujarEjemplar on, because its return value (where
  // the content ends) is all that is needed.
  QImage lienzo(1, 1, QImage::Format_RGB32);
  QPainter medir(&lienzo);
  // Factors are tried from loosest to tightest, and the first one at which every copy fits is
  // stored for the row.
  for (double esp : {1.0, 0.7, 0.4, 0.0}) {
    bool todas = true;
    for (int k = 0; k < copias && todas; ++k) {
      const Tramo t = TramoEjemplar(hoja_, ficha_, k);
      // A copy fits when its content ends above the band kept for its own footer.
      todas = DibujarEjemplar(medir, entrada_, hoja_, ficha_, k, c, t.arriba, esp) <=
              t.abajo - kAltoPieEjemplar;
    }
    if (todas) {
      espaciado_[fila] = esp;
      return true;
    }
  }
  impedimento_ = ficha_.AvisoEjemplares;
  return false;
}

void MotorFicha::DibujarPagina(QPainter &p, int indice) const {
  const Contexto c = Ctx(entrada_, FilaDePagina(indice));
  const double x = Izquierda(), ancho = AnchoUtil(hoja_);
  const int copias = std::max<int>(1, ficha_.Ejemplares.size());
  for (int k = 0; k < copias; ++k) {
    const Tramo t = TramoEjemplar(hoja_, ficha_, k);
    if (k > 0) {
      // The cut line between two copies.
      const double corte = t.arriba - 6 * kPt;
      p.setPen(Pluma(kGris, 0.5, Qt::DashLine));
      p.drawLine(QPointF(x - 8 * kMm, corte), QPointF(x + ancho + 8 * kMm, corte));
    }
    // value() falls back to full spacing for an index with no stored factor.
    DibujarEjemplar(p, entrada_, hoja_, ficha_, k, c, t.arriba, espaciado_.value(indice, 1.0));
    // Copies are whole documents: each carries its own footer.
    if (copias > 1)
      DibujarPieEjemplar(p, entrada_, indice, TotalParaPie(), c, x, t.abajo - kAltoPieEjemplar,
                         ancho);
  }
}

}  // namespace rpt::motor
