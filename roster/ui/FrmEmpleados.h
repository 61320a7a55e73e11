// The roster form: keeps the Empleados rows of one sworn declaration (one
// company CUIT, period and sequence), one row per employee CUIL. A record
// form (FormularioRegistro.h) with four tabs: 0 the personal data, 1 the
// working time, codes, remunerations and computed contributions, 2 the
// family members (FamiliaresEmpleado.h, a part the form composes), 3 the tax
// agency's data of the row.
//
// The declarations form opens it with MostrarFrmEmpleados on the declaration
// it hands over (a ContextoDJ: the company's CUIT, name and flags, the period
// and the sequence); the form reads its lookups and the roster, and after the
// form has closed the declarations form recomputes its totals from the
// stored rows. Nothing is handed back.
//
// The rows, their lookups, a new row's defaults, the computation and the
// save are the roster model's (ModeloEmpleados.h), which the form holds and
// writes through (EscribirLista); its parts are the family tab, the
// contributions panel (PanelAportes.h), the tax agency's lists of tab 3
// (CombosAFIP.h) and the field checks (ChequeosEmpleado.h); the
// rules that need no window (period layout, captions, the special employer,
// the drop-down lists' codes, the calculator's inputs) live in
// ReglasEmpleados.h, and the data controls' indexes in CamposEmpleados.h.
#pragma once

#include "ChequeosEmpleado.h"
#include "CombosAFIP.h"
#include "FamiliaresEmpleado.h"
#include "PanelAportes.h"
#include "roster/CamposEmpleados.h"
#include "shell/FormularioRegistro.h"
#include "roster/ModeloEmpleados.h"
#include "roster/ReglasEmpleados.h"
#include "shell/ContextoDJ.h"

#include <QMap>
#include <functional>

class QTabWidget;
class SvrDatos;

class FrmEmpleados : public FormularioRegistro {
  Q_OBJECT
  // The family tab works the form's buttons and reads the employee shown;
  // the field checks read and fill the fields.
  friend class FamiliaresEmpleado;
  friend class ChequeosEmpleado;

 public:
  // Builds the controls for the declaration of `ctx`; nothing is read until
  // Cargar, through `svr`.
  FrmEmpleados(SvrDatos &svr, const ContextoDJ &ctx, QWidget *owner = nullptr);

  // Opens the lookups and the roster and shows the first row, browsing. An
  // error reaches the caller.
  void Cargar();

  // The contributions of the row from its fields: the calculator's results
  // go into the row (in memory) and into the fields the next save stores.
  void CalcularAportesEmpleado();
  // Shows the row's computed amounts.
  void MostrarAportes();
  // Sums the tax agency's remuneration parts of tab 3 into the row and the
  // remuneration fields (the field checks of tab 3 call it).
  void SumarRemuneracionesAFIP();

 protected:
  // ---- FormularioRegistro ----------------------------------------------------
  void AbrirTablasAuxiliares() override;
  QList<EntradaBusqueda> EntradasBusqueda() const override;
  db::Recordset LeerLista() override;
  db::Recordset TablaAuxiliar(const QString &nombre) override;
  QString ColumnaClave() const override { return "CUIL"; }
  QWidget *CampoClave() const override;
  QString ColumnaBuscador(int entrada) const override;
  QString TituloBuscador() const override { return "Empleados"; }
  void AlMostrarRegistro() override;
  void AlGuardarCampos() override;
  void AlBloquear() override;
  void AlDesbloquear(bool agregando) override;
  void AntesDeNuevo() override;
  void TrasInicializarValidados() override;
  void AntesDeMostrarNuevo() override;
  void DespuesDeMostrarNuevo() override;
  void AlModificar() override;
  bool ValidarAntesDeGrabar() override;
  void EscribirLista() override;
  bool eventFilter(QObject *obj, QEvent *ev) override;

  void BotonesConsulta() override;

  // ---- the field checks (ChequeosEmpleado.h) ----------------------------------
  void txtCampos_Validate(int Index, bool &Cancel) override;
  void dtpCampos_Validate(int Index, bool &Cancel) override;
  void dtpCampos_KeyDown(int Index, qint16 &KeyCode, int Shift) override;

 public Q_SLOTS:
  void Nuevo_Click() override;
  void Modificar_Click() override;
  void Grabar_Click() override;
  void Borrar_Click() override;
  void Deshacer_Click() override;
  // The roster's printing (ImpresionNomina.h).
  virtual void Imprimir_Click();

 protected:
  QTabWidget *SSTab1 = nullptr;
  QPushButton *CmImprimir = nullptr;
  QMap<int, QLabel *> Label2;
  QLabel *lbDecreto14 = nullptr;
  QCheckBox *chkKorvel = nullptr;
  QLabel *lbkorvel = nullptr;
  QLabel *lbSexo = nullptr;
  QLabel *LbEmpresa = nullptr, *lbPeriodo = nullptr, *lbSecuencia = nullptr;

 private:
  // Building the tabs (FrmEmpleadosControles.cpp).
  QWidget *CrearEncabezado();
  QPushButton *CrearCmImprimir(QWidget *padre);
  QWidget *CrearSolapaGeneral();
  QWidget *CrearSolapaDeclaracion();
  QWidget *CrearSolapaAFIP();
  // Marks the data controls of the model's required columns, with their
  // descriptions.
  void MarcarRequeridos();

  // Opening.
  void AplicarDisenoPeriodo();
  // A change of the working time while editing.
  void cboCampos_Click(int Index);
  // A number into a field, as the field shows it.
  void PonerNumero(int indice, double valor);
  double ValorBase(int indice) const;   // from the storage form
  double ValorMostrado(int indice) const;  // from the shown text

  bool Familia() const;

  // The tab changed: the family tab reads the members of the employee shown.
  void SolapaCambiada(int indice);
  // The shown employee's CUIL: empty with no employee shown.
  QString CuilTitular() const;

  const ContextoDJ ctx_;
  bool acuerdoEspecial_ = false;
  bool limpiarMarca_ = false;
  bool nuevoEnCurso_ = false;  // the new row's defaults are being shown
  empleados::ModeloEmpleados modelo_;
  FamiliaresEmpleado familiares_{*this};
  PanelAportes aportes_;
  CombosAFIP combosAF_;
  ChequeosEmpleado chequeos_{*this};
};

// The declarations form's way in: loads the roster form of one declaration,
// on the data server `svr`, with `owner` as owner, shows it modal and, once
// it has closed, runs `alCerrar`. An error of the load is shown (its
// description) and nothing runs.
void MostrarFrmEmpleados(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                         const std::function<void()> &alCerrar);
