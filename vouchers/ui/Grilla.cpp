/*
 * Helpers for the read-only QTableWidget grids of the voucher forms, where row 0 holds the titles
 * as ordinary cells instead of a header. Preparar styles a grid once. Vaciar clears every cell,
 * titles included, so Titulos must run again before Poner writes data rows from row 1 on. Texto
 * reads any cell back.
 */
#include "Grilla.h"

#include "platform/ui/Columnas.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace grilla {

// Rounds to the nearest pixel: 1000 twips give (1000 + 7) / 15 = 67, and 700 give 47.
int Pixeles(int twips) { return (twips + 7) / 15; }

void Preparar(QTableWidget *g) {
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  // Both headers are hidden because the titles live in row 0.
  g->horizontalHeader()->setVisible(false);
  g->verticalHeader()->setVisible(false);
  g->verticalHeader()->setDefaultSectionSize(17);
  // Column widths come in twips, laid out for a small font: the grid's font
  // and cells are kept as tight, and a text too long is cut, not elided.
  QFont f = g->font();
  f.setPointSizeF(std::min(f.pointSizeF(), 8.0));
  g->setFont(f);
  g->setStyleSheet("QTableWidget::item { padding: 0px 1px; }");
  g->setTextElideMode(Qt::ElideNone);
  g->setWordWrap(false);
}

void Vaciar(QTableWidget *g, int filas) {
  g->clearContents();
  g->setRowCount(filas);
}

void Titulos(QTableWidget *g, const QStringList &titulos, const QList<int> &anchos) {
  // The titles need row 0, so an empty grid gets one row, while a grid that has rows keeps its
  // count.
  if (g->rowCount() < 1) g->setRowCount(1);
  g->setColumnCount(int(titulos.size()));
  const QColor fondo = g->palette().color(QPalette::Button);
  for (int c = 0; c < titulos.size(); ++c) {
    auto *item = new QTableWidgetItem(titulos[c]);
    // Enabled but not selectable, unlike Poner's cells, so the single selection cannot land on the
    // title row.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(fondo);
    item->setTextAlignment(Qt::AlignCenter);
    g->setItem(0, c, item);
    // A column with no entry in anchos keeps its current width.
    if (c < anchos.size()) g->setColumnWidth(c, Pixeles(anchos[c]));
  }
  ui::AjustarColumnas(g);
}

QString Texto(const QTableWidget *g, int fila, int columna) {
  const QTableWidgetItem *i = g->item(fila, columna);
  // A cell never written has no item and reads as an empty string.
  return i ? i->text() : QString();
}

void Poner(QTableWidget *g, int fila, int columna, const QString &texto) {
  // Each call replaces the cell's item, and the table takes ownership of the new one.
  auto *item = new QTableWidgetItem(texto);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  g->setItem(fila, columna, item);
}

}  // namespace grilla
