/*
 * Provides the drawing helpers both engines share: type and pens, one-line and wrapped text,
 * notes, the title block, the footer, and the row contexts built from an Entrada. Sizes given in
 * points become layer units through kPt, 10 units per point. AltoEncabezado must equal how far
 * DibujarEncabezado advances y, since the engines reserve the body's top from the first and draw
 * with the second.
 */
#include "Pagina.h"
#include "platform/valores/Fechas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace rpt::motor {

const QColor kTinta(0x1a, 0x1a, 0x1a);
const QColor kAcento(0x1f, 0x3a, 0x5f);
const QColor kGris(0x5a, 0x62, 0x6b);
const QColor kBanda(0xdc, 0xe3, 0xeb);
const QColor kSuave(0xf3, 0xf6, 0xf9);
const QColor kGrupo(0xe8, 0xed, 0xf3);

QFont Fuente(double puntos, bool negrita, bool italica, bool mono) {
  QFont f(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  f.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
  // The size is in layer units, rounded. For example, 7 points gives 70.
  f.setPixelSize(int(std::lround(puntos * kPt)));
  f.setBold(negrita);
  f.setItalic(italica);
  f.setHintingPreference(QFont::PreferNoHinting);
  // No typographic ligatures: "fi" stays two letters in the PDF's text, so a
  // search for "Afiliados" finds it.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

QPen Pluma(const QColor &c, double puntos, Qt::PenStyle estilo) {
  QPen p(c, puntos * kPt, estilo);
  // Flat caps end a rule exactly at its endpoints, so a rule from x to x + ancho does not overhang
  // the margins.
  p.setCapStyle(Qt::FlatCap);
  return p;
}

void Texto(QPainter &p, const QRectF &r, const QString &t, const QFont &f, const QColor &c,
           Qt::Alignment a, bool recortar) {
  p.setFont(f);
  p.setPen(c);
  const QString s = recortar ? QFontMetricsF(f).elidedText(t, Qt::ElideRight, r.width()) : t;
  // TextDontClip lets a text wider than its rectangle print past it, which is how values print
  // whole.
  p.drawText(r, int(a) | Qt::TextSingleLine | Qt::TextDontClip, s);
}

QStringList Envolver(const QString &t, const QFont &f, double ancho) {
  // An empty text, or one that already fits, is returned as one line without running a layout.
  if (t.isEmpty() || QFontMetricsF(f).horizontalAdvance(t) <= ancho) return {t};
  QTextLayout tl(t, f);
  QTextOption o;
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  tl.setTextOption(o);
  QStringList r;
  tl.beginLayout();
  for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
    // The width is held to at least one unit.
    l.setLineWidth(std::max(1.0, ancho));
    // Blanks left at break points are trimmed.
    r << t.mid(l.textStart(), l.textLength()).trimmed();
  }
  tl.endLayout();
  // The result always has at least one line.
  if (r.isEmpty()) r << t;
  return r;
}

double DibujarNota(QPainter &p, const QString &texto, double x, double y, double ancho,
                   const QFont &f, const QColor &color, double separacion) {
  // A blank note draws nothing and adds no separation.
  if (texto.trimmed().isEmpty()) return y;
  // The height is measured with the same wrap width and an unbounded height, so the whole note is
  // counted.
  const QRectF medida =
      QFontMetricsF(f).boundingRect(QRectF(0, 0, ancho, 1e7), Qt::TextWordWrap, texto);
  p.setFont(f);
  p.setPen(color);
  p.drawText(QRectF(x, y, ancho, medida.height() + 1 * kPt), Qt::TextWordWrap | Qt::AlignLeft,
             texto);
  return y + medida.height() + separacion;
}

Contexto Ctx(const Entrada &e, int fila) {
  Contexto c;
  c.datos = e.datos;
  c.fila = fila;
  c.formulas = e.formulas;
  c.impresion = e.impresion;
  return c;
}

// No data source means 0 rows.
int CantidadFilas(const Entrada &e) { return e.datos ? e.datos->Filas() : 0; }

// ---- title block -------------------------------------------------------------------

namespace {
constexpr double kAltoTitulo = 19 * kPt;
constexpr double kAltoSubtitulo = 12 * kPt;
constexpr double kFinEncabezado = 8 * kPt;
}  // namespace

Encabezado TextosEncabezado(const Entrada &e, const Contexto &c) {
  Encabezado h;
  // Without a definition, a fixed entity and title stand in, with no subtitles.
  if (!e.definicion) {
    h.entidad = QStringLiteral("Tarvine");
    h.titulo = QStringLiteral("Informe no disponible");
    return h;
  }
  const Definicion &d = *e.definicion;
  h.entidad = d.Entidad;
  h.titulo = Titulo(e, c.fila);
  for (const auto &s : d.Subtitulos) {
    // Null or blank subtitles are dropped, so they take no height.
    const QString t = s ? s(c) : QString();
    if (!t.trimmed().isEmpty()) h.subtitulos << t;
  }
  return h;
}

double AltoEncabezado(const Encabezado &h) {
  // This must match DibujarEncabezado: the 2.5-point rule offset plus the remaining kFinEncabezado
  // - 2.5 add up to kFinEncabezado.
  return (h.entidad.isEmpty() ? 0 : kAltoEntidad) + kAltoTitulo +
         kAltoSubtitulo * h.subtitulos.size() + kFinEncabezado;
}

double DibujarEncabezado(QPainter &p, double x, double y, double ancho, const Encabezado &h) {
  if (!h.entidad.isEmpty()) {
    Texto(p, QRectF(x, y, ancho, kAltoEntidad), h.entidad.toUpper(), Fuente(7, true), kGris,
          Qt::AlignLeft | Qt::AlignVCenter);
    y += kAltoEntidad;
  }
  Texto(p, QRectF(x, y, ancho, kAltoTitulo), h.titulo, Fuente(14, true), kAcento,
        Qt::AlignLeft | Qt::AlignVCenter, false);
  y += kAltoTitulo;
  for (const QString &s : h.subtitulos) {
    Texto(p, QRectF(x, y, ancho, kAltoSubtitulo), s, Fuente(9), kTinta,
          Qt::AlignLeft | Qt::AlignVCenter, false);
    y += kAltoSubtitulo;
  }
  y += 2.5 * kPt;
  p.setPen(Pluma(kAcento, 1.2));
  p.drawLine(QPointF(x, y), QPointF(x + ancho, y));
  return y + kFinEncabezado - 2.5 * kPt;
}

// ---- footer --------------------------------------------------------------------------

QString TextoPagina(int indice, int total) {
  // `indice` counts from 0 and is shown from 1.
  return total < 0 ? QStringLiteral("Página %1 de …").arg(indice + 1)
                   : QStringLiteral("Página %1 de %2").arg(indice + 1).arg(total);
}

QString TextoPie(const Entrada &e, const Contexto &c) {
  QString izquierda;
  if (e.definicion && e.definicion->Pie) izquierda = e.definicion->Pie(c);
  // A blank layout footer falls back to the print date.
  if (izquierda.trimmed().isEmpty())
    izquierda = QStringLiteral("Tarvine - impreso el ") +
                fechas::EscribirDiaMesAnio(e.impresion, false);
  return izquierda;
}

void DibujarPie(QPainter &p, const Entrada &e, QSizeF hoja, int indice, int total,
                const Contexto &c) {
  const double x = Izquierda(), ancho = AnchoUtil(hoja);
  // The footer rule sits 4 points below FinCuerpo, inside kAltoPie.
  const double y = hoja.height() - kMargenInf - kAltoPie + 4 * kPt;
  p.setPen(Pluma(kGris, 0.5));
  p.drawLine(QPointF(x, y), QPointF(x + ancho, y));
  const QRectF r(x, y + 1.5 * kPt, ancho, 10 * kPt);
  // The left text gets 70% of the width and is elided. The page number is right-aligned over the
  // full width.
  Texto(p, QRectF(r.left(), r.top(), r.width() * 0.7, r.height()), TextoPie(e, c), Fuente(7),
        kGris, Qt::AlignLeft | Qt::AlignVCenter);
  Texto(p, r, TextoPagina(indice, total), Fuente(7), kGris, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace rpt::motor
