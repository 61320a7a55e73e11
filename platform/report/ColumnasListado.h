// Inside the report layer: the columns of a listing. Their texts, what the
// rows need of them, and the widths they get on the paper.
#pragma once

#include "Diseno.h"

#include <QFont>
#include <QFontMetricsF>
#include <QVector>

namespace rpt::motor {

// The fonts of a listing's lines, at the listing's scale: one size a line.
QFont FuenteFila(double escala);
QFont FuenteSubtotal(double escala);
QFont FuenteTotal(double escala);
QFont FuenteCabecera(double escala);

bool HayTotales(const Listado &l);
// Whether a column's values must print on one line: amounts, numbers,
// dates and yes/no. Texts wrap within their cell.
bool EnUnaLinea(const Columna &c);
QString TextoCelda(const Columna &col, const Contexto &c);
QString TextoTotal(const Columna &c, double valor);

// What the rows need of each column, measured row by row without keeping
// their texts: the widest text on one line and, for texts, the widest word.
struct Medidas {
  QVector<double> linea, palabra;
  explicit Medidas(int columnas = 0) : linea(columnas, 0.0), palabra(columnas, 0.0) {}
  // Takes in one row's texts, measured in the rows' type at scale 1.
  void Medir(const Listado &l, const QVector<QString> &celdas, const QFontMetricsF &mf);
};

// The widths of the columns and the size of the type.
struct Columnas {
  QVector<double> anchos;
  double escala = 1.0;            // the size of the type, 1 = the layout's own
  bool sumasEnDosLineas = false;  // subtotals and totals take two lines
};

// The widths for a body `util` wide. A column of amounts, numbers or dates
// gets at least the width of its widest value; the text columns get what
// their longest value needs when there is room, and wrap inside their cell
// when there is not; what is left goes to every column in the layout's
// proportions. The sums (`sumas`: every subtotal line and the totals) print
// whole too: under their columns when they fit, on two lines when they do
// not (see LugaresSumas), and when even that does not serve the columns are
// made as wide as their sums. When the one-line values alone do not fit the
// paper, the whole listing is set smaller (every line the same size).
Columnas Anchos(double util, const Listado &l, const Medidas &medidas,
                const QVector<QVector<double>> &sumas);

// Where the sums of a subtotal or total line go: on one line under their
// columns, or, when a sum is wider than its column, on two lines, the summed
// columns taking turns, each sum reaching left over the columns up to the
// previous sum of its own line.
struct LugarSuma {
  int linea = 0;         // 0 or 1
  double izquierda = 0;  // from the left of the body
  double derecha = 0;
};
QVector<LugarSuma> LugaresSumas(const Columnas &c, const Listado &l);

}  // namespace rpt::motor
