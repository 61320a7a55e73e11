// Inside the report layer: the page both engines share. Paper units,
// margins, type and colours, the title block and the page footer.
#pragma once

#include "Motor.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QStringList>

namespace rpt::motor {

// Units per millimetre and per point.
inline constexpr double kMm = 7200.0 / 254.0;
inline constexpr double kPt = 10.0;

inline constexpr double kMargenIzq = 15 * kMm;
inline constexpr double kMargenDer = 15 * kMm;
inline constexpr double kMargenSup = 12 * kMm;
inline constexpr double kMargenInf = 10 * kMm;
inline constexpr double kAltoPie = 16 * kPt;
inline constexpr double kRelleno = 2.5 * kPt;  // inner padding of cells
inline constexpr double kAltoEntidad = 11 * kPt;

extern const QColor kTinta, kAcento, kGris, kBanda, kSuave, kGrupo;

QFont Fuente(double puntos, bool negrita = false, bool italica = false, bool mono = false);
QPen Pluma(const QColor &c, double puntos, Qt::PenStyle estilo = Qt::SolidLine);

// One line of text in a rectangle; when `recortar`, a text that does not fit
// ends in an ellipsis (only fixed captions use it: values print whole).
void Texto(QPainter &p, const QRectF &r, const QString &t, const QFont &f, const QColor &c,
           Qt::Alignment a, bool recortar = true);
// The lines a text takes in a width: broken at blanks, and inside a word only
// when the word alone is wider than the width.
QStringList Envolver(const QString &t, const QFont &f, double ancho);
// A wrapped note; returns where the next block starts, `separacion` below
// it.
double DibujarNota(QPainter &p, const QString &texto, double x, double y, double ancho,
                   const QFont &f, const QColor &color, double separacion);

// What the values of row `fila` (-1: none) see.
Contexto Ctx(const Entrada &e, int fila);
int CantidadFilas(const Entrada &e);

inline double Izquierda() { return kMargenIzq; }
inline double AnchoUtil(QSizeF hoja) { return hoja.width() - kMargenIzq - kMargenDer; }
inline double FinCuerpo(QSizeF hoja) { return hoja.height() - kMargenInf - kAltoPie; }

// The title block: the small line above, the title, the subtitles.
struct Encabezado {
  QString entidad;
  QString titulo;
  QStringList subtitulos;
};
Encabezado TextosEncabezado(const Entrada &e, const Contexto &c);
double AltoEncabezado(const Encabezado &h);
// Draws the title block from `y`; returns where the body starts.
double DibujarEncabezado(QPainter &p, double x, double y, double ancho, const Encabezado &h);

// "Página N de M"; "Página N de …" while the number of pages (`total`) is
// not known (-1).
QString TextoPagina(int indice, int total);
// The left of a footer: the layout's footer, or the print date.
QString TextoPie(const Entrada &e, const Contexto &c);
// The footer at the bottom of the page.
void DibujarPie(QPainter &p, const Entrada &e, QSizeF hoja, int indice, int total,
                const Contexto &c);

}  // namespace rpt::motor
