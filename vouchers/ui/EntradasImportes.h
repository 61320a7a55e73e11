// The voucher form's frames whose amounts the user types as they are and the
// issuing checks: the inspection record ("actas": its number TextDJ(7), its
// date, the capital and interest owed, the total TextDJ(11)) and the fund's
// extraordinary interest ("InteresKOLT": its period TextDJ(13)/TextDJ(12),
// sequence Combo2, payment date, days, capital and the total TextDJ(8)).
#pragma once

class FrmGenerarBoletas;

class EntradasImportes {
 public:
  explicit EntradasImportes(FrmGenerarBoletas &formulario);

  // Builds the controls into the form's frames actas and InteresKOLT.
  void Crear();

 private:
  void CrearActas();
  void CrearInteresObraSocial();

  FrmGenerarBoletas &f_;
};
