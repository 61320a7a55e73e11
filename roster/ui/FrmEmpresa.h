// The companies form: keeps the table Empresa, one row per employer keyed by
// its CUIT. A record form (FormularioRegistro.h) with its own rules: the CUIT
// of a new company must carry a right check digit and be new, the name is
// required, a new company starts in the single family-allowance system, and
// the sample company cannot be deleted.
#pragma once

#include "shell/FormularioRegistro.h"

class FrmEmpresa : public FormularioRegistro {
  Q_OBJECT

 public:
  // The sample company, which comes with the database.
  static constexpr const char *kEmpresaEjemplo = "30-10000001-2";

  // Builds the form and runs its load (the companies and the ART list are
  // read through `svr`); an error reaches the caller.
  explicit FrmEmpresa(SvrDatos &svr, QWidget *owner = nullptr);

  // The CUIT check of a new company: right check digit, not yet stored.
  // Shows its own messages.
  bool ValidarCuit(const QString &cuit);

 protected:
  void AbrirTablasAuxiliares() override;
  QList<EntradaBusqueda> EntradasBusqueda() const override;
  db::Recordset LeerLista() override;
  db::Recordset TablaAuxiliar(const QString &nombre) override;
  QString ColumnaClave() const override { return "idEmpresa"; }
  QWidget *CampoClave() const override;
  QString ColumnaBuscador(int entrada) const override;
  QString TituloBuscador() const override { return "Empresas"; }
  bool HayRegistroActual() const override;
  void DespuesDeMostrarNuevo() override;
  bool PuedeBorrar() override;
  void txtCampos_Validate(int Index, bool &Cancel) override;
  void setVisible(bool visible) override;

 private:
  db::Recordset art_;
  bool centrada_ = false;
};

// Builds the companies form over `svr` for the window registry: an error of
// its load is shown (its description) and no window comes back.
QWidget *CrearFrmEmpresa(SvrDatos &svr, QWidget *owner);
