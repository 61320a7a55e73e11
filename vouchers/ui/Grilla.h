// The vouchers' grids: a table whose row 0 is a fixed title row, as the
// forms lay them out (the titles live in the grid's first row, so that an
// emptied grid shows no titles at all).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

namespace grilla {

// Twips to screen pixels (15 twips a pixel).
int Pixeles(int twips);

// Makes a read-only grid with a fixed title row and no row headers.
void Preparar(QTableWidget *g);
// Sets the number of rows, row 0 included, and empties every cell.
void Vaciar(QTableWidget *g, int filas);
// Writes the titles into row 0 and sets the column widths (twips).
void Titulos(QTableWidget *g, const QStringList &titulos, const QList<int> &anchos);
// The text of a cell ("" for a cell never written).
QString Texto(const QTableWidget *g, int fila, int columna);
// Writes a cell of a data row.
void Poner(QTableWidget *g, int fila, int columna, const QString &texto);

}  // namespace grilla
