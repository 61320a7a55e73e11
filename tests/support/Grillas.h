// What a grid shows of its texts, measured as the screen draws them.
#pragma once

#include <QStringList>

class QTableWidget;

namespace prueba {

// The titles (header or cell) and values that do not fit their column in the
// grid's font, margins included, each as "column: text"; empty when every
// text shows whole.
QStringList TextosCortados(const QTableWidget *grilla);

}  // namespace prueba
