// The voucher form's print button ("&Imprimir"): for the chosen concept, its
// checks, its register row (written before anything is printed; a failure is
// shown and nothing is printed) and its vouchers, each shown in the viewer
// over the form, one after the other. The rules are those of EmisionBoletas.h
// and the printers those of ImpresionBoletas.h.
#pragma once

class FrmGenerarBoletas;
class SvrDatos;
namespace db {
class Recordset;
}

class EmisorBoletas {
 public:
  EmisorBoletas(FrmGenerarBoletas &formulario, SvrDatos &svr);

  // Issues the chosen concept's vouchers; no concept chosen does nothing.
  void Emitir();
  // The printing routine `rutina` (boletas::Impresora): shows one voucher
  // in the viewer over the form and returns when the user has closed it.
  // The record gets its Code 128 text (and the rounded deposit where the
  // routine rounds it); the inspection-record voucher closes its record
  // afterwards. A record without a row is told and nothing is printed.
  void Imprimir(int rutina, db::Recordset &registro);

 private:
  void EmitirAportes();
  void EmitirIntereses();
  void EmitirActas();
  void EmitirInteresesObraSocial();
  void EmitirDiferencia(int concepto);

  FrmGenerarBoletas &f_;
  SvrDatos &svr_;
};
