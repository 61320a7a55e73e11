// The voucher form's interest frame ("Interes"): the period (TextDJ(3) year,
// TextDJ(2) month), its sequence (Combo1, where Enter and the arrows move the
// focus), the capital (TextDJ(5)) and the two payment dates, the due date,
// the detail grid (GrillaTrans) and the totals, with the total to deposit
// (TextDJ(6)). The late-payment interest over these controls is the
// MarcoIntereses the part hooks up (the form's CalculoIntereses).
#pragma once

class FrmGenerarBoletas;
class QEvent;
class QObject;
class SvrDatos;

class EntradaIntereses {
 public:
  explicit EntradaIntereses(FrmGenerarBoletas &formulario);

  // Builds the frame's controls into the form's frame Interes.
  void Crear();
  // Hooks up the interest computation on the frame's controls (once every
  // frame is built): it checks each box as it is left and computes again.
  void Conectar(SvrDatos &svr);
  // The frame is chosen: both payment dates show today.
  void AlElegir();
  // The sequence list's keys: true when the form's event filter swallows
  // `evento` (a key that moved the focus).
  bool FiltrarTecla(QObject *objeto, QEvent *evento);

 private:
  FrmGenerarBoletas &f_;
};
