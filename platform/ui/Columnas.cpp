#include "Columnas.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace ui {

void AjustarColumnas(QTableWidget *g) {
  // The margins the style leaves on each side of a cell's text, with room for
  // a little padding and the grid line.
  const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 4;
  QHeaderView *titulos = g->horizontalHeader();
  for (int c = 0; c < g->columnCount(); ++c) {
    int ancho = g->columnWidth(c);
    if (!titulos->isHidden()) ancho = std::max(ancho, titulos->sectionSizeHint(c));
    for (int f = 0; f < g->rowCount(); ++f) {
      const QTableWidgetItem *i = g->item(f, c);
      if (!i || i->text().isEmpty()) continue;
      const QFont letra = i->data(Qt::FontRole).isValid() ? i->font() : g->font();
      ancho = std::max(ancho, QFontMetrics(letra).horizontalAdvance(i->text()) + margen);
    }
    if (ancho != g->columnWidth(c)) g->setColumnWidth(c, ancho);
  }
}

}  // namespace ui
