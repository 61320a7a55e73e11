/*
 * Draws all the program's pictures with `QPainter` instead of loading image files: nine button
 * pictures chosen by index, the program icon, a hand pointer and a splash background. `Lienzo`
 * provides a transparent square pixmap whose painter is scaled so that every drawing function
 * works on a 48-unit grid at any side length. `fin` must be called to end painting before the
 * pixmap is handed back. `Trazo` supplies the shared pen style and `Hoja` the folded sheet used by
 * the declaration picture.
 */
#include "Iconos.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kAzul(0x1f, 0x4e, 0x8c);
const QColor kAzulClaro(0x5b, 0x8f, 0xd0);
const QColor kVerde(0x2e, 0x8b, 0x57);
const QColor kOcre(0xd9, 0x8e, 0x1f);
const QColor kRojo(0xc0, 0x39, 0x2b);
const QColor kGris(0x5f, 0x63, 0x68);
const QColor kPapel(0xfb, 0xfb, 0xf7);

// Every picture is drawn on a 48 x 48 grid and scaled.
class Lienzo {
 public:
  // The scale factor is lado / 48. With lado 96 the factor is 2, so the grid point (24, 24) lands
  // on pixel (48, 48). `pm_` is declared before `p_`, so the pixmap already exists when painting
  // begins here.
  explicit Lienzo(int lado) : pm_(lado, lado) {
    pm_.fill(Qt::transparent);
    p_.begin(&pm_);
    p_.setRenderHint(QPainter::Antialiasing);
    p_.scale(lado / 48.0, lado / 48.0);
  }
  QPainter &p() { return p_; }
  // The painter is ended before the pixmap is returned, so the finished drawing is what the caller
  // gets.
  QPixmap fin() {
    p_.end();
    return pm_;
  }

 private:
  QPixmap pm_;
  QPainter p_;
};

// Widths are in grid units and scale with the canvas, and the caps and joins are round.
QPen Trazo(const QColor &c, double ancho = 1.6) {
  return QPen(c, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Cuts the top-right corner by `dobla`, then fills the fold triangle grey with the same pen. For
// the rectangle (9, 4, 28, 38) the right edge is 37, so the cut runs from (28, 4) to (37, 13).
void Hoja(QPainter &p, const QRectF &r, const QColor &borde) {
  QPainterPath h;
  const double dobla = 9;
  h.moveTo(r.left(), r.top());
  h.lineTo(r.right() - dobla, r.top());
  h.lineTo(r.right(), r.top() + dobla);
  h.lineTo(r.right(), r.bottom());
  h.lineTo(r.left(), r.bottom());
  h.closeSubpath();
  p.setPen(Trazo(borde));
  p.setBrush(kPapel);
  p.drawPath(h);
  QPainterPath esquina;
  esquina.moveTo(r.right() - dobla, r.top());
  esquina.lineTo(r.right() - dobla, r.top() + dobla);
  esquina.lineTo(r.right(), r.top() + dobla);
  p.setBrush(QColor(0xdd, 0xdd, 0xd5));
  p.drawPath(esquina);
}

void Empresas(QPainter &p) {
  p.setPen(Trazo(kAzul.darker(130)));
  QLinearGradient g(0, 8, 0, 44);
  g.setColorAt(0, kAzulClaro);
  g.setColorAt(1, kAzul);
  p.setBrush(g);
  p.drawRect(QRectF(8, 10, 20, 34));
  p.setBrush(QColor(0x8d, 0xa9, 0xc4));
  p.drawRect(QRectF(28, 20, 13, 24));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xf2, 0xb3));
  // Windows on the tall block step by 5.5 units: x = 11, 16.5, 22 and y = 14 to 36.
  for (int f = 0; f < 5; ++f)
    for (int c = 0; c < 3; ++c) p.drawRect(QRectF(11 + c * 5.5, 14 + f * 5.5, 3, 3));
  for (int f = 0; f < 3; ++f)
    for (int c = 0; c < 2; ++c) p.drawRect(QRectF(30.5 + c * 5, 24 + f * 5.5, 3, 3));
  p.setBrush(kGris);
  p.drawRect(QRectF(15, 38, 6, 6));
  p.setPen(Trazo(kGris, 2));
  p.drawLine(QPointF(4, 44.5), QPointF(44, 44.5));
}

void Declaraciones(QPainter &p) {
  Hoja(p, QRectF(9, 4, 28, 38), kGris);
  p.setPen(Trazo(kAzul, 1.4));
  // Odd lines end at 27 and even ones at 31, which gives ragged text lines.
  for (int i = 0; i < 5; ++i) p.drawLine(QPointF(14, 14 + i * 5), QPointF(i % 2 ? 27 : 31, 14 + i * 5));
  // The seal of the sworn declaration.
  p.setPen(Trazo(kRojo.darker(120), 1.2));
  p.setBrush(kRojo);
  // The seal, radius 8, overlaps the sheet's lower right corner and carries a white tick.
  p.drawEllipse(QPointF(35, 36), 8, 8);
  p.setPen(Trazo(Qt::white, 2));
  p.drawPolyline(QPolygonF({QPointF(31.5, 36), QPointF(34.5, 39), QPointF(39, 32.5)}));
}

void SitioWeb(QPainter &p) {
  QRadialGradient g(QPointF(19, 17), 24);
  g.setColorAt(0, kAzulClaro.lighter(140));
  g.setColorAt(1, kAzul);
  p.setPen(Trazo(kAzul.darker(140)));
  p.setBrush(g);
  p.drawEllipse(QPointF(24, 24), 19, 19);
  p.setBrush(Qt::NoBrush);
  p.setPen(Trazo(QColor(255, 255, 255, 200), 1.3));
  p.drawEllipse(QPointF(24, 24), 8, 19);
  p.drawLine(QPointF(24, 5), QPointF(24, 43));
  p.drawLine(QPointF(5, 24), QPointF(43, 24));
  // Angles are in sixteenths of a degree: each arc spans 140° and starts at 200° (top arc) or 20°
  // (bottom arc).
  p.drawArc(QRectF(7, -2, 34, 20), 200 * 16, 140 * 16);
  p.drawArc(QRectF(7, 30, 34, 20), 20 * 16, 140 * 16);
  // Land.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x6a, 0xb0, 0x4c, 220));
  QPainterPath tierra;
  tierra.moveTo(14, 14);
  tierra.cubicTo(18, 10, 24, 12, 22, 18);
  tierra.cubicTo(20, 22, 26, 26, 22, 32);
  tierra.cubicTo(18, 36, 14, 28, 12, 24);
  tierra.closeSubpath();
  p.drawPath(tierra);
  QPainterPath tierra2;
  tierra2.moveTo(30, 26);
  tierra2.cubicTo(34, 24, 38, 28, 36, 33);
  tierra2.cubicTo(33, 38, 29, 34, 30, 26);
  p.drawPath(tierra2);
}

void Resguardo(QPainter &p) {
  // A disk with a label and its shutter.
  p.setPen(Trazo(kAzul.darker(150)));
  p.setBrush(kAzul);
  p.drawPolygon(QPolygonF({QPointF(7, 7), QPointF(36, 7), QPointF(42, 13), QPointF(42, 42), QPointF(7, 42)}));
  p.setBrush(QColor(0xc9, 0xd2, 0xdc));
  p.drawRect(QRectF(14, 7, 18, 12));
  p.setBrush(kAzul);
  p.drawRect(QRectF(26, 9, 4, 8));
  p.setBrush(kPapel);
  p.drawRect(QRectF(12, 25, 25, 17));
  p.setPen(Trazo(kGris, 1.2));
  p.drawLine(QPointF(15, 30), QPointF(34, 30));
  p.drawLine(QPointF(15, 35), QPointF(30, 35));
}

void Importar(QPainter &p) {
  // A tray and an arrow coming down into it.
  p.setPen(Trazo(kGris.darker(120)));
  QLinearGradient g(0, 28, 0, 44);
  g.setColorAt(0, QColor(0xe8, 0xe8, 0xe3));
  g.setColorAt(1, QColor(0xb8, 0xbb, 0xbf));
  p.setBrush(g);
  p.drawPolygon(QPolygonF({QPointF(5, 30), QPointF(15, 30), QPointF(18, 35), QPointF(30, 35),
                           QPointF(33, 30), QPointF(43, 30), QPointF(43, 43), QPointF(5, 43)}));
  p.setPen(Trazo(kVerde.darker(130), 1.3));
  p.setBrush(kVerde);
  p.drawPolygon(QPolygonF({QPointF(20, 4), QPointF(28, 4), QPointF(28, 18), QPointF(34, 18),
                           QPointF(24, 30), QPointF(14, 18), QPointF(20, 18)}));
}

void Historial(QPainter &p) {
  // Bars over time and a magnifying glass (the history by CUIL).
  p.setPen(Trazo(kGris, 1.6));
  p.drawLine(QPointF(6, 6), QPointF(6, 42));
  p.drawLine(QPointF(6, 42), QPointF(43, 42));
  p.setPen(Qt::NoPen);
  const double alto[4] = {12, 20, 16, 27};
  const QColor colores[4] = {kAzulClaro, kAzul, kAzulClaro, kAzul};
  for (int i = 0; i < 4; ++i) {
    p.setBrush(colores[i]);
    // Bar bottoms sit at 41, just above the axis at 42. For example, i = 3 gives x = 32.5 and
    // height 27, so the top is at 14.
    p.drawRect(QRectF(10 + i * 7.5, 41 - alto[i], 5.5, alto[i]));
  }
  p.setPen(Trazo(kOcre.darker(140), 3));
  p.drawLine(QPointF(37, 21), QPointF(44, 28));
  p.setPen(Trazo(kOcre.darker(130), 2));
  p.setBrush(QColor(255, 255, 255, 170));
  // The glass is drawn after its handle, so its translucent fill covers the end of the handle.
  p.drawEllipse(QPointF(31, 15), 8, 8);
}

void Ayuda(QPainter &p) {
  QRadialGradient g(QPointF(19, 17), 24);
  g.setColorAt(0, QColor(0xff, 0xd8, 0x6b));
  g.setColorAt(1, kOcre);
  p.setPen(Trazo(kOcre.darker(150)));
  p.setBrush(g);
  p.drawEllipse(QPointF(24, 24), 19, 19);
  QFont f("DejaVu Sans");
  // The pixel size is in grid units, so the question mark scales with the canvas.
  f.setPixelSize(28);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(5, 4, 38, 40), Qt::AlignCenter, "?");
}

void Calculadora(QPainter &p) {
  p.setPen(Trazo(kGris.darker(150)));
  QLinearGradient g(0, 4, 0, 44);
  g.setColorAt(0, QColor(0x6f, 0x76, 0x7e));
  g.setColorAt(1, QColor(0x3b, 0x40, 0x46));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(10, 4, 28, 40), 3, 3);
  p.setBrush(QColor(0xcf, 0xe8, 0xc8));
  p.drawRect(QRectF(13, 8, 22, 8));
  p.setPen(Qt::NoPen);
  for (int f = 0; f < 4; ++f)
    for (int c = 0; c < 4; ++c) {
      // The last column of keys is coloured differently from the rest.
      p.setBrush(c == 3 ? kOcre : QColor(0xee, 0xee, 0xea));
      p.drawRoundedRect(QRectF(13 + c * 5.7, 19.5 + f * 5.8, 4.2, 4.2), 0.8, 0.8);
    }
}

void Calendario(QPainter &p) {
  p.setPen(Trazo(kGris.darker(130)));
  p.setBrush(kPapel);
  p.drawRoundedRect(QRectF(5, 8, 38, 35), 3, 3);
  p.setBrush(kRojo);
  p.drawRect(QRectF(5, 8, 38, 9));
  p.setPen(Trazo(kGris.darker(150), 2.5));
  p.drawLine(QPointF(14, 5), QPointF(14, 11));
  p.drawLine(QPointF(34, 5), QPointF(34, 11));
  p.setPen(Qt::NoPen);
  for (int f = 0; f < 4; ++f)
    for (int c = 0; c < 6; ++c) {
      // A single cell, row 2 column 3, is highlighted.
      p.setBrush(f == 2 && c == 3 ? kAzul : QColor(0xbb, 0xbf, 0xc4));
      p.drawRect(QRectF(8.5 + c * 5.5, 20.5 + f * 5.5, 3.5, 3.5));
    }
}

}  // namespace

QPixmap IconoBoton(int indice, int lado) {
  // A canvas is always made, so an index outside 1 to 9 returns a transparent pixmap of the
  // requested size.
  Lienzo l(lado);
  QPainter &p = l.p();
  switch (indice) {
    case 1: Empresas(p); break;
    case 2: Declaraciones(p); break;
    case 3: SitioWeb(p); break;
    case 4: Resguardo(p); break;
    case 5: Importar(p); break;
    case 6: Historial(p); break;
    case 7: Ayuda(p); break;
    case 8: Calculadora(p); break;
    case 9: Calendario(p); break;
    default: break;
  }
  return l.fin();
}

QIcon IconoPrograma() {
  QIcon icono;
  // The program icon is picture 2, added at five sizes so each use can pick the closest one.
  for (int lado : {16, 24, 32, 48, 64}) icono.addPixmap(IconoBoton(2, lado));
  return icono;
}

QPixmap PunteroMano() {
  Lienzo l(32);
  QPainter &p = l.p();
  // The scale is reset, so the hand is drawn in plain pixels on the 32 × 32 canvas rather than on
  // the 48 grid.
  p.resetTransform();
  QPainterPath mano;
  mano.moveTo(6, 1);
  mano.cubicTo(8, 0, 9, 1, 9, 3);
  mano.lineTo(9, 11);
  mano.cubicTo(10, 9, 13, 9, 13, 11);
  mano.cubicTo(14, 9, 17, 9, 17, 12);
  mano.cubicTo(18, 10, 21, 11, 21, 13);
  mano.lineTo(21, 20);
  mano.cubicTo(21, 25, 18, 28, 14, 28);
  mano.lineTo(11, 28);
  mano.cubicTo(8, 28, 6, 26, 4, 23);
  mano.lineTo(1, 17);
  mano.cubicTo(0, 15, 2, 13, 4, 15);
  mano.lineTo(4, 3);
  mano.cubicTo(4, 1.5, 5, 1, 6, 1);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(mano);
  return l.fin();
}

QPixmap FondoSplash(const QSize &tamanio) {
  QPixmap pm(tamanio);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(tamanio));
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x16, 0x3a, 0x6b));
  g.setColorAt(1, QColor(0x3f, 0x7c, 0xc2));
  p.fillRect(r, g);
  // Soft bands across the picture.
  p.setPen(Qt::NoPen);
  // Six bands with alpha from 10 to 25, starting at 45 % to 90 % of the height. For a height of
  // 300 that gives y = 135, 162, …, 270.
  for (int i = 0; i < 6; ++i) {
    p.setBrush(QColor(255, 255, 255, 10 + i * 3));
    QPainterPath banda;
    const double y = r.height() * (0.45 + i * 0.09);
    banda.moveTo(0, y);
    banda.cubicTo(r.width() * 0.3, y - 40, r.width() * 0.6, y + 30, r.width(), y - 20);
    banda.lineTo(r.width(), r.height());
    banda.lineTo(0, r.height());
    banda.closeSubpath();
    p.drawPath(banda);
  }
  // The declaration sheet, large, at the right.
  const QPixmap hoja = IconoBoton(2, int(r.height() * 0.55));
  p.drawPixmap(QPointF(r.width() - hoja.width() - r.height() * 0.08, r.height() * 0.12), hoja);
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.setBrush(Qt::NoBrush);
  // Inset by half a pixel, so the 1-px border falls on pixel centres inside the picture.
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  return pm;
}
