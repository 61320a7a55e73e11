/*
 * Turns QPainter calls into PDF content operators gathered in one string per page, in device
 * pixels under a page matrix that scales to points and flips y. begin opens the file, resets state
 * and starts a page. Each draw call appends operators. NuevaPagina writes the page and its content
 * and starts the next. end writes the last page, then images, fonts, the shared resources, page
 * tree, information and catalog. Transform, pen, brush and clip arrive through updateState; the
 * clip is written lazily as a q…Q group before the next drawing that needs it.
 */
#include "platform/pdf/MotorPdf.h"

#include "platform/valores/Fechas.h"

#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

// The color a brush paints with: its own, or a gradient's first stop.
QColor ColorDe(const QBrush &b) {
  // A gradient is painted as the plain color of its first stop.
  if (const QGradient *g = b.gradient(); g && !g->stops().isEmpty()) return g->stops().first().second;
  return b.color();
}

}  // namespace

MotorPdf::MotorPdf(const QPageLayout &hoja, int resolucion)
    : QPaintEngine(AllFeatures &
                   ~(PorterDuff | PerspectiveTransform | ObjectBoundingModeGradients | ConicalGradientFill)),
      hoja_(hoja),
      resolucion_(resolucion) {}

bool MotorPdf::begin(QPaintDevice *) {
  // If the file cannot be opened, nothing is reset and the painter does not begin.
  if (!archivo_.Abrir(ruta)) return false;
  paginas_ = 0;
  fuentes_.Limpiar();
  imagenes_.Limpiar();
  matriz_ = QTransform();
  pluma_ = QPen();
  brocha_ = QBrush();
  recortes_.clear();
  recorteActivo_ = false;
  archivo_.Escribir("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // The first page starts at begin, so drawing can follow at once.
  IniciarPagina();
  return !archivo_.Error();
}

bool MotorPdf::end() {
  // The last page is written before the document's objects, whose numbers follow the pages'.
  TerminarPagina();
  TerminarDocumento();
  const bool ok = archivo_.Terminar();
  // Assigning a new string frees the page buffer's capacity, which clear would keep.
  contenido_ = std::string();
  fuentes_.Limpiar();
  imagenes_.Limpiar();
  return ok;
}

bool MotorPdf::NuevaPagina() {
  TerminarPagina();
  IniciarPagina();
  return !archivo_.Error();
}

void MotorPdf::updateState(const QPaintEngineState &estado) {
  const DirtyFlags f = estado.state();
  if (f & DirtyTransform) matriz_ = estado.transform();
  if (f & DirtyPen) pluma_ = estado.pen();
  if (f & DirtyBrush) brocha_ = estado.brush();
  if (f & DirtyClipPath) Recortar(estado.clipPath(), estado.clipOperation());
  if (f & DirtyClipRegion) {
    QPainterPath p;
    // A clip region becomes a path of its rectangles.
    for (const QRect &r : estado.clipRegion()) p.addRect(r);
    Recortar(p, estado.clipOperation());
  }
  if (f & DirtyClipEnabled) {
    // Enabling or disabling keeps the clip paths and only marks the clip to be rewritten.
    recorteActivo_ = estado.isClipEnabled();
    recorteSucio_ = true;
  }
}

// ---- drawing

void MotorPdf::drawPath(const QPainterPath &p) {
  Dibujar([&](const QTransform *m) { Trazado(p, m); }, true, p.fillRule());
}

void MotorPdf::drawRects(const QRectF *rects, int n) {
  Dibujar(
      [&](const QTransform *m) {
        // Rectangles are always filled with the winding rule.
        for (int i = 0; i < n; ++i) Rectangulo(rects[i], m);
      },
      true, Qt::WindingFill);
}

void MotorPdf::drawLines(const QLineF *lineas, int n) {
  Dibujar(
      [&](const QTransform *m) {
        for (int i = 0; i < n; ++i) {
          Punto(lineas[i].p1(), m);
          contenido_ += " m ";
          Punto(lineas[i].p2(), m);
          contenido_ += " l\n";
        }
      },
      false, Qt::WindingFill);
}

void MotorPdf::drawPolygon(const QPointF *puntos, int n, PolygonDrawMode modo) {
  // With no points there is nothing to write.
  if (n <= 0) return;
  Dibujar(
      [&](const QTransform *m) {
        for (int i = 0; i < n; ++i) {
          Punto(puntos[i], m);
          contenido_ += i == 0 ? " m\n" : " l\n";
        }
        if (modo != PolylineMode) contenido_ += "h\n";
      },
      modo != PolylineMode, modo == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
}

void MotorPdf::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) {
  drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void MotorPdf::drawImage(const QRectF &r, const QImage &img, const QRectF &sr, Qt::ImageConversionFlags) {
  if (img.isNull() || r.isEmpty()) return;
  const int i = imagenes_.Registrar(img, sr, archivo_);
  if (i < 0) return;
  PrepararRecorte();
  contenido_ += "q ";
  // Maps the image's unit square onto r. r = (10, 20, 100, 50) gives (100 0 0 -50 10 70), so y = 1
  // (the image's top row) lands at 20.
  Matriz(contenido_, QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * matriz_);
  contenido_ += " cm /Im";
  Ent(contenido_, i + 1);
  contenido_ += " Do Q\n";
}

void MotorPdf::drawTextItem(const QPointF &p, const QTextItem &ti) {
  const QString texto = ti.text();
  if (texto.isEmpty()) return;
  const FuenteUsada *f = fuentes_.Buscar(ti.font());
  if (!f) {
    QPaintEngine::drawTextItem(p, ti);  // drawn as outlines
    return;
  }
  const QColor color = ColorDe(pluma_.brush());
  // Text with no pen or a transparent color is skipped.
  if (pluma_.style() == Qt::NoPen || color.alpha() == 0) return;
  const QList<quint32> glifos = f->raw.glyphIndexesForString(texto);
  if (glifos.isEmpty()) return;
  const QList<QPointF> avances = Avances(*f, glifos, ti.width());
  Cara &cara = fuentes_.CaraDe(*f);
  MarcarGlifos(cara, glifos, texto);
  const double tam = f->raw.pixelSize();
  // Glyphs are marked before this check, so they are kept even when nothing is drawn.
  if (tam <= 0) return;

  PrepararRecorte();
  Relleno(color.rgb());
  contenido_ += "BT /F";
  // The resource is per face, not per size; the size goes in Tf.
  Ent(contenido_, f->cara + 1);
  contenido_ += ' ';
  Num(contenido_, tam);
  contenido_ += " Tf ";
  // Flips text space back to device y downward, with its origin at p, then applies the painter's
  // matrix.
  Matriz(contenido_, QTransform(1, 0, 0, -1, p.x(), p.y()) * matriz_);
  contenido_ += " Tm [<";
  // Each glyph where the painter's layout put it: the advance the file
  // gives, corrected where the layout's (kerning) differs.
  for (qsizetype i = 0; i < glifos.size(); ++i) {
    Hex4(contenido_, glifos[i]);
    if (i + 1 == glifos.size()) break;
    // TJ subtracts the value in thousandths of the size. Width 600 and a layout advance of 6.6 px
    // at 12 px (550) give 50, moving the next glyph 0.6 px left.
    const double ajuste = cara.Ancho(glifos[i]) - avances.value(i).x() * 1000.0 / tam;
    // Differences under 0.01 thousandths are not written.
    if (std::abs(ajuste) > 0.01) {
      contenido_ += '>';
      Num(contenido_, ajuste);
      contenido_ += '<';
    }
  }
  contenido_ += ">] TJ ET\n";
}

// ---- pages

void MotorPdf::IniciarPagina() {
  contenido_.clear();
  contenido_ += "q ";
  // Device pixels to points: at 1200 dpi each pixel is 0.06 pt, with y flipped about the page
  // height so device y = 0 is the top.
  const double escala = 72.0 / resolucion_;
  Matriz(contenido_, QTransform(escala, 0, 0, -escala, 0, hoja_.fullRectPoints().height()));
  contenido_ += " cm\n";
  // A new page has no clip group and no known fill color, so both are written again before they
  // are used.
  grupo_ = false;
  recorteSucio_ = true;
  hayRelleno_ = false;
}

void MotorPdf::TerminarPagina() {
  // Closes the clip group, then the page's own q.
  if (grupo_) contenido_ += "Q\n";
  contenido_ += "Q\n";
  grupo_ = false;
  // Page object numbers follow from the page index; the content stream takes the next number.
  const int n = ObjetoPagina(paginas_++);
  // After a failure, nothing more of the page is written.
  if (archivo_.Error()) return;
  const QRect hoja = hoja_.fullRectPoints();
  std::string s;
  archivo_.Objeto(n);
  s += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
  Ent(s, hoja.width());
  s += ' ';
  Ent(s, hoja.height());
  s += "] /Resources 4 0 R /Contents ";
  Ent(s, n + 1);
  s += " 0 R >>\nendobj\n";
  archivo_.Escribir(s);
  archivo_.Objeto(n + 1);
  archivo_.Flujo(contenido_.data(), contenido_.size(), {});
}

void MotorPdf::TerminarDocumento() {
  // The images and the fonts follow the last page, under the numbers after
  // its content's; all the pages share one resource dictionary.
  std::string imagenes, fuentes;
  // The first number after the last page's content: the one a further page would have taken.
  int n = ObjetoPagina(paginas_);
  n = imagenes_.Escribir(archivo_, n, imagenes);
  fuentes_.Escribir(archivo_, n, fuentes);

  std::string s;
  archivo_.Objeto(kRecursos);
  s = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" + fuentes + " >> /XObject <<" + imagenes +
      " >> >>\nendobj\n";
  archivo_.Escribir(s);

  // The page tree lists the pages by their numbers' rule.
  archivo_.Objeto(kArbolPaginas);
  s = "<< /Type /Pages /Count ";
  Ent(s, paginas_);
  s += " /Kids [";
  for (int i = 0; i < paginas_; ++i) {
    Ent(s, ObjetoPagina(i));
    // Ten references per line. The buffer is flushed past 8192 bytes, so it does not grow with the
    // page count.
    s += i % 10 == 9 ? " 0 R\n" : " 0 R ";
    if (s.size() > 8192) {
      archivo_.Escribir(s);
      s.clear();
    }
  }
  s += "] >>\nendobj\n";
  archivo_.Escribir(s);

  archivo_.Objeto(kInformacion);
  s = "<< /Creator ";
  TextoUtf16(s, creador);
  s += " /Title ";
  TextoUtf16(s, titulo);
  s += " /CreationDate (";
  s += fechas::EscribirFechaPdf(QDateTime::currentDateTimeUtc()).toStdString();
  s += ") >>\nendobj\n";
  archivo_.Escribir(s);

  archivo_.Objeto(kCatalogo);
  archivo_.Escribir("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
}

// ---- state

void MotorPdf::Recortar(const QPainterPath &p, Qt::ClipOperation op) {
  if (op == Qt::NoClip) {
    recortes_.clear();
    recorteActivo_ = false;
  } else {
    if (op == Qt::ReplaceClip) recortes_.clear();
    // The clip is mapped by the matrix in force when it is set, so it is kept in device pixels and
    // written later with no matrix.
    recortes_.append(matriz_.map(p));
    recorteActivo_ = true;
  }
  recorteSucio_ = true;
}

// The clip in force for what comes: a group of its own, replaced when the
// clip changes.
void MotorPdf::PrepararRecorte() {
  if (!recorteSucio_) return;
  recorteSucio_ = false;
  if (grupo_) {
    contenido_ += "Q\n";
    grupo_ = false;
    // Q restores the fill color saved before the group, so the tracked one is forgotten.
    hayRelleno_ = false;
  }
  if (!recorteActivo_ || recortes_.isEmpty()) return;
  contenido_ += "q\n";
  grupo_ = true;
  for (const QPainterPath &c : recortes_) {
    // An empty clip path clips everything away through a zero rectangle.
    if (c.isEmpty()) contenido_ += "0 0 0 0 re\n";
    else Trazado(c, nullptr);
    // W sets the clip and n ends the path without painting it; successive clips intersect.
    contenido_ += c.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
  }
}

void MotorPdf::Relleno(QRgb c) {
  // The fill color is written only when it changes within the current group.
  if (hayRelleno_ && relleno_ == c) return;
  hayRelleno_ = true;
  relleno_ = c;
  Color(contenido_, c);
  contenido_ += " rg\n";
}

// ---- shapes

void MotorPdf::Punto(const QPointF &p, const QTransform *m) {
  const QPointF q = m ? m->map(p) : p;
  Num(contenido_, q.x());
  contenido_ += ' ';
  Num(contenido_, q.y());
}

void MotorPdf::Rectangulo(const QRectF &r, const QTransform *m) {
  // Under only translation and scaling, a rectangle stays axis-aligned and is written as re; any
  // other transform gets four mapped corners.
  if (!m || m->type() <= QTransform::TxScale) {
    const QRectF d = m ? m->mapRect(r) : r;
    Num(contenido_, d.x());
    contenido_ += ' ';
    Num(contenido_, d.y());
    contenido_ += ' ';
    Num(contenido_, d.width());
    contenido_ += ' ';
    Num(contenido_, d.height());
    contenido_ += " re\n";
    return;
  }
  const QPointF esquinas[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
  for (int i = 0; i < 4; ++i) {
    Punto(esquinas[i], m);
    contenido_ += i == 0 ? " m\n" : " l\n";
  }
  contenido_ += "h\n";
}

// A path's segments; a subpath that ends where it began is closed, as Qt's
// stroker joins it there.
void MotorPdf::Trazado(const QPainterPath &p, const QTransform *m) {
  const int n = p.elementCount();
  QPointF inicio;
  int desde = -1;
  auto cerrar = [&](int hasta) {
    // Closes a subpath of more than one element whose last point returns to its start.
    if (desde >= 0 && hasta - desde > 1 && QPointF(p.elementAt(hasta - 1)) == inicio) contenido_ += "h\n";
  };
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element &e = p.elementAt(i);
    if (e.isMoveTo()) {
      cerrar(i);
      desde = i;
      inicio = e;
      Punto(e, m);
      contenido_ += " m\n";
    } else if (e.isLineTo()) {
      Punto(e, m);
      contenido_ += " l\n";
    } else if (e.isCurveTo() && i + 2 < n) {
      Punto(e, m);
      contenido_ += ' ';
      Punto(p.elementAt(i + 1), m);
      contenido_ += ' ';
      Punto(p.elementAt(i + 2), m);
      contenido_ += " c\n";
      i += 2;
    }
  }
  cerrar(n);
}

// Fills (when asked and the brush paints) and strokes (when the pen draws)
// the shape `escribir` writes, given the matrix to apply to its points
// (none: they are written as given, under a `cm`).
template <class F>
void MotorPdf::Dibujar(const F &escribir, bool rellenar, Qt::FillRule regla) {
  const QColor cr = ColorDe(brocha_);
  // Filling uses mapped points and comes before the stroke, so the outline is drawn over it.
  if (rellenar && brocha_.style() != Qt::NoBrush && cr.alpha() > 0) {
    PrepararRecorte();
    Relleno(cr.rgb());
    escribir(&matriz_);
    contenido_ += regla == Qt::OddEvenFill ? "f*\n" : "f\n";
  }
  const QColor ct = ColorDe(pluma_.brush());
  if (pluma_.style() == Qt::NoPen || ct.alpha() == 0) return;
  PrepararRecorte();
  // A cosmetic pen's width is in device pixels: its points are mapped.
  // Otherwise the matrix applies to the width and the dashes too.
  const bool cosmetica = pluma_.isCosmetic();
  // q…Q keeps the cm and stroke settings from leaking into later drawing.
  contenido_ += "q ";
  if (!cosmetica) {
    Matriz(contenido_, matriz_);
    contenido_ += " cm ";
  }
  Pluma(ct.rgb());
  escribir(cosmetica ? &matriz_ : nullptr);
  contenido_ += "S Q\n";
}

// The pen's stroke state, in `color`: width, caps, joins and dashes.
void MotorPdf::Pluma(QRgb color) {
  Color(contenido_, color);
  contenido_ += " RG ";
  // Width 0 (Qt's cosmetic hairline) becomes 1, which under the page matrix is one device pixel.
  const double ancho = pluma_.widthF() > 0 ? pluma_.widthF() : 1.0;
  Num(contenido_, ancho);
  contenido_ += " w ";
  // Square cap maps to 2, round to 1, and any other (flat) to 0.
  contenido_ += pluma_.capStyle() == Qt::SquareCap  ? "2 J "
                : pluma_.capStyle() == Qt::RoundCap ? "1 J "
                                                    : "0 J ";
  switch (pluma_.joinStyle()) {
    case Qt::RoundJoin: contenido_ += "1 j "; break;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin:
      contenido_ += "0 j ";
      // PDF needs a miter limit of at least 1.
      Num(contenido_, std::max(1.0, pluma_.miterLimit()));
      contenido_ += " M ";
      break;
    // Any other join is written as bevel (2).
    default: contenido_ += "2 j "; break;
  }
  if (pluma_.style() != Qt::SolidLine) {
    // Qt's dashes are in pen widths.
    contenido_ += '[';
    for (double d : pluma_.dashPattern()) {
      // Pattern {4, 2} at width 0.5 becomes [2 1].
      Num(contenido_, d * ancho);
      contenido_ += ' ';
    }
    contenido_ += "] ";
    Num(contenido_, pluma_.dashOffset() * ancho);
    contenido_ += " d ";
  }
  contenido_ += '\n';
}

}  // namespace pdf
