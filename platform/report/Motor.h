// Inside the report layer: cuts a report into pages and paints them.
// Coordinates are tenths of a point (1/720 inch) from the paper's top left
// corner; a page is painted on any device by scaling.
#pragma once

#include "Diseno.h"

#include <QList>
#include <QSizeF>
#include <QVector>
#include <memory>

class QPainter;

namespace rpt::motor {

// One line of a listing page.
struct Elemento {
  enum Tipo { Fila, EncabezadoGrupo, Subtotal, Total, Cantidad, SinDatos } tipo = Fila;
  int fila = -1;   // Fila: the row
  int grupo = -1;  // EncabezadoGrupo, Subtotal: the group
  double alto = 0;
};

struct PaginaPlan {
  QList<Elemento> elementos;  // listings
  int fila = -1;              // forms: the row of the page
  double espaciado = 1.0;     // forms: the spacing between lines and blocks, 1 = full
};

// What the layer prints: the layout, the rows, the formulas, the paper.
struct Entrada {
  std::shared_ptr<const Definicion> definicion;  // nullptr: the report could not be opened
  QString error;                                  // why, when it could not
  const Datos *datos = nullptr;
  const QMap<int, QString> *formulas = nullptr;
  QDateTime impresion;
  QPageLayout pagina;
};

struct Plan {
  Entrada entrada;
  QSizeF hoja;                   // the paper, in tenths of a point
  QList<PaginaPlan> paginas;
  QVector<double> anchos;        // listings: column widths
  double escala = 1.0;           // listings: the size of the type, 1 = the layout's own
  bool sumasEnDosLineas = false; // listings: subtotals and totals take two lines
  // Why the report cannot be printed or saved (a voucher whose code cannot
  // be drawn, copies that do not fit the paper); empty when it can.
  QString impedimento;
  QVector<QVector<double>> subtotales;  // per group, per column
  QVector<QString> titulosGrupo;
  QVector<double> totales;       // per column
};

// Units per millimetre and per point.
inline constexpr double kMm = 7200.0 / 254.0;
inline constexpr double kPt = 10.0;

// The report's title on the page of row `fila` (-1: no row): the variable
// title when it gives a text, otherwise the layout's own. Empty without a
// layout.
QString Titulo(const Entrada &entrada, int fila);

Plan Planificar(const Entrada &entrada);
// Paints page `indice` (0-based) of the plan in paper coordinates.
void Dibujar(QPainter &p, const Plan &plan, int indice);

}  // namespace rpt::motor
