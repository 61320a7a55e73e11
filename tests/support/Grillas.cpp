#include "Grillas.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace prueba {

namespace {
// A cell's text needs a few pixels more than its own width: the style's
// margins on each side and the grid line.
constexpr int kMargenCelda = 6;
constexpr int kMargenTitulo = 8;
}  // namespace

QStringList TextosCortados(const QTableWidget *g) {
  QStringList cortados;
  const QHeaderView *titulos = g->horizontalHeader();
  for (int c = 0; c < g->columnCount(); ++c) {
    const int ancho = g->columnWidth(c);
    if (!titulos->isHidden()) {
      const QTableWidgetItem *t = g->horizontalHeaderItem(c);
      const QString titulo = t ? t->text() : QString();
      if (QFontMetrics(titulos->font()).horizontalAdvance(titulo) + kMargenTitulo > ancho)
        cortados << QString("%1: %2").arg(c).arg(titulo);
    }
    for (int f = 0; f < g->rowCount(); ++f) {
      const QTableWidgetItem *i = g->item(f, c);
      if (!i || i->text().isEmpty()) continue;
      const QFont letra = i->data(Qt::FontRole).isValid() ? i->font() : g->font();
      if (QFontMetrics(letra).horizontalAdvance(i->text()) + kMargenCelda > ancho)
        cortados << QString("%1: %2").arg(c).arg(i->text());
    }
  }
  return cortados;
}

}  // namespace prueba
