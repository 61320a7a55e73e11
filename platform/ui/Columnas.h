// Grid columns that show what they hold.
#pragma once

class QTableWidget;

namespace ui {

// Widens the columns of a grid so that each fits its title (the header's, or
// the title row's) and every value it holds, in the grid's font: a column is
// never made narrower than it was set, only wider where a text needs it.
void AjustarColumnas(QTableWidget *grilla);

}  // namespace ui
