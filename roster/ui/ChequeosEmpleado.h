// The roster form's field checks: what each employee field checks when the
// focus leaves it, the codes completed from the lookup lists, the amounts
// copied to their twin field on the other tab and the contributions computed
// again. The form (FrmEmpleados) composes one and hands it its fields'
// checks; the window-less rules are in ValidacionEmpleados.h.
#pragma once

class FrmEmpleados;

class ChequeosEmpleado {
 public:
  explicit ChequeosEmpleado(FrmEmpleados &formulario);

  // The checks of text field `Index` (txtCampos) and date field `Index`
  // (dtpCampos) of an unlocked field; each answers through Cancel and marks
  // the field as checked or not.
  void AlDejarTexto(int Index, bool &Cancel);
  void AlDejarFecha(int Index, bool &Cancel);

 private:
  // Answers false when the field's mark must stay as it was.
  bool ChequearCampo(int Index, bool &Cancel);
  // A code of the field's lookup list: the typed code, or the one picked in
  // the record finder; false (label emptied) when cancelled.
  bool BuscarCodigoCampo(int Index);
  // The union and health-fund bases (fields 11, 28 and 50).
  bool ChequearBases(int Index, bool &Cancel);
  // One field's text into another (an amount and its twin on another tab).
  void Copiar(int origen, int destino);

  FrmEmpleados &f_;
};
