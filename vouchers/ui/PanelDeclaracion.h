// The voucher form's period frame ("Periodo"): the declaration handed over
// by the declarations form, shown and not edited: its period (TextDJ(0) year,
// TextDJ(1) month), its sequence (CboSecuencia), its contribution amounts and
// the total to deposit (LbDatosDj(1) to (5)), and the notice of its period on
// the message line. A declaration without its contributions shows no amounts
// and cannot be printed.
#pragma once

class FrmGenerarBoletas;

class PanelDeclaracion {
 public:
  explicit PanelDeclaracion(FrmGenerarBoletas &formulario);

  // Builds the frame's controls into the form's frame Periodo.
  void Crear();
  // Shows the form's declaration copy (Decla).
  void Mostrar();

 private:
  FrmGenerarBoletas &f_;
};
