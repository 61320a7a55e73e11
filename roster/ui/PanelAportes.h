// The roster form's contributions panel (on tab 1): the union amounts with
// the captions of the period's rates, the health fund's contributions of the
// employee and of the employer, and their totals, as the row holds them. It
// only shows: the amounts are computed by the roster model.
#pragma once

#include "roster/ReglasEmpleados.h"

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;
namespace db {
class Recordset;
}

class PanelAportes {
 public:
  // Builds the panel's three frames into row `fila` of `g`, in `padre`; the
  // rate captions are named "Label2(4)" to "Label2(6)".
  void Crear(QWidget *padre, QGridLayout *g, int fila);
  // The captions of the period's union rates.
  void PonerRotulos(const empleados::RotulosTasas &r);
  // The amounts of the current row of `fila` (empty with no row);
  // `adicional` is the additional health-fund amount as its field shows it.
  void Mostrar(const db::Recordset &fila, bool hayFila, const QString &adicional);

 private:
  QLabel *rotuloArt57_ = nullptr, *rotuloArt58_ = nullptr, *rotuloArt55_ = nullptr;
  QLabel *lbImpArt57 = nullptr, *lbImpArt58 = nullptr, *lbImpArt55 = nullptr;
  QLabel *lbImpAPOS = nullptr, *lblImp = nullptr, *LbTotalAPOS = nullptr;
  QLabel *lbImpCos = nullptr, *lbAporteAdicionaldeOS = nullptr, *lbImp1273 = nullptr,
         *lbTotalCOS = nullptr;
};
