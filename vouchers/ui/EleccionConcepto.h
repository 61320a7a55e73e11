// The voucher form's concept choice (CboPago): shows the chosen concept's
// frame and hides the other three, puts the print button in the tab order
// right after the frame's last field, and sets the message line and whether
// the print button works: the declaration's notice for its contributions,
// the difference to deposit (or why there is none) for the three
// differences of a period.
#pragma once

#include <QList>

class FrmGenerarBoletas;
class QString;
class QWidget;

class EleccionConcepto {
 public:
  explicit EleccionConcepto(FrmGenerarBoletas &formulario);

  // The form's tab order without the print button, which the choice places.
  void FijarOrden(const QList<QWidget *> &orden);
  // Shows the concept CboPago holds.
  void Elegir();

 private:
  // Puts the print button in the tab order right after `ultimo`.
  void OrdenTabulacion(QWidget *ultimo);
  void MensajeDiferencia(int concepto, const QString &periodo);

  FrmGenerarBoletas &f_;
  QList<QWidget *> ordenBase_;
};
