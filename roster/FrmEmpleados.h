// The roster form: keeps the Empleados rows of one sworn declaration (one
// company CUIT, period and sequence), one row per employee CUIL. A record
// form (FormularioRegistro.h) with four tabs: 0 the personal data, 1 the
// working time, codes, remunerations and computed contributions, 2 the
// family members, 3 the tax agency's data of the row.
//
// The declarations form opens it with MostrarFrmEmpleados: it sets the six
// public values, the form reads its lookups and the roster, and after the
// form has closed the declarations form recomputes its totals from the
// stored rows. Nothing is handed back.
//
// The rows, their lookups, a new row's defaults, the computation and the
// save are the roster model's (ModeloEmpleados.h), which the form holds; the
// rules that need no window (period layout, captions, the special employer,
// the drop-down lists' codes, the calculator's inputs) live in
// ReglasEmpleados.h, and the data controls' indexes in CamposEmpleados.h.
#pragma once

#include "CamposEmpleados.h"
#include "shell/FormularioRegistro.h"
#include "ModeloEmpleados.h"
#include "ReglasEmpleados.h"

#include <QMap>
#include <functional>

class QTabWidget;
class QTableWidget;
class SvrDatos;

class FrmEmpleados : public FormularioRegistro {
  Q_OBJECT

 public:
  // The hand-off, set by the opener before Cargar.
  bool ExportaAFIP = false;
  bool SistemaUnico = false;
  QString cCuit;
  QString cNombre;
  QString cPeriodo;
  quint8 nSecuencia = 0;

  // Builds the controls; nothing is read until Cargar, through `svr`.
  explicit FrmEmpleados(SvrDatos &svr, QWidget *owner = nullptr);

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

  // ---- the field checks (FrmEmpleadosValidacion.cpp) -------------------------
  void txtCampos_Validate(int Index, bool &Cancel) override;
  void dtpCampos_Validate(int Index, bool &Cancel) override;
  void dtpCampos_KeyDown(int Index, qint16 &KeyCode, int Shift) override;

  // ---- the family tab (FrmEmpleadosFamilia.cpp) ------------------------------
  // Reads the family members of the employee shown, fills the grid and shows
  // the first member.
  void CargarFamiliares();
  void ArmarGrillaFamiliares();
  // Shows member `posicion` (1 for the first); empties the detail when the
  // employee has none.
  void MostrarFamiliar(long posicion);
  void HabilitarCamposFamiliar(bool habilitado);
  void GuardarCamposFamiliar();
  // False when a required detail field has not passed its check, after
  // telling the user and putting the focus in it.
  bool ValidarRequeridosFamiliar();
  // The buttons while tab 2 is current act on a family member.
  void NuevoFamiliar();
  void ModificarFamiliar();
  void GrabarFamiliar();
  void BorrarFamiliar();
  void DeshacerFamiliar();

 public Q_SLOTS:
  void Nuevo_Click() override;
  void Modificar_Click() override;
  void Grabar_Click() override;
  void Borrar_Click() override;
  void Deshacer_Click() override;
  // The roster's printing (FrmEmpleadosImprimir.cpp).
  virtual void Imprimir_Click();

 protected:
  QTabWidget *SSTab1 = nullptr;
  QPushButton *CmImprimir = nullptr;
  QMap<int, QComboBox *> cboCamposAF;
  QMap<int, QLabel *> Label2;
  QLabel *lbDecreto14 = nullptr;
  QCheckBox *chkKorvel = nullptr;
  QLabel *lbkorvel = nullptr;
  QLabel *lbSexo = nullptr;
  QLabel *LbEmpresa = nullptr, *lbPeriodo = nullptr, *lbSecuencia = nullptr;
  QLabel *lbImpArt57 = nullptr, *lbImpArt58 = nullptr, *lbImpArt55 = nullptr;
  QLabel *lbImpAPOS = nullptr, *lblImp = nullptr, *LbTotalAPOS = nullptr;
  QLabel *lbImpCos = nullptr, *lbAporteAdicionaldeOS = nullptr, *lbImp1273 = nullptr,
         *lbTotalCOS = nullptr;

 private:
  // Building (FrmEmpleadosControles.cpp).
  QWidget *CrearEncabezado();
  QPushButton *CrearCmImprimir(QWidget *padre);
  QWidget *CrearSolapaGeneral();
  QWidget *CrearSolapaDeclaracion();
  QWidget *CrearSolapaAFIP();
  QComboBox *CrearComboAFIP(QWidget *padre, int indice, int ancho);
  void CrearAportes(QWidget *padre, class QGridLayout *g, int fila);
  // Marks the data controls of the model's required columns, with their
  // descriptions.
  void MarcarRequeridos();

  // Opening.
  void AplicarDisenoPeriodo();
  void CargarCombosAFIP();
  // The drop-down lists of tab 3 (FrmEmpleadosAportes.cpp).
  void MostrarCombosAFIP();
  void GuardarCombosAFIP();
  // A change of the working time while editing.
  void cboCampos_Click(int Index);
  // A number into a field, as the field shows it.
  void PonerNumero(int indice, double valor);
  double ValorBase(int indice) const;   // from the storage form
  double ValorMostrado(int indice) const;  // from the shown text

  bool Familia() const;

  // The checks (FrmEmpleadosValidacion.cpp). Each answers through Cancel;
  // ChequearCampo answers false when the field's mark must stay as it was.
  bool ChequearCampo(int Index, bool &Cancel);
  // A code of the field's lookup list: the typed code, or the one picked in
  // the record finder; false (label emptied) when cancelled.
  bool BuscarCodigoCampo(int Index);
  // The union and health-fund bases (fields 11, 28 and 50).
  bool ChequearBases(int Index, bool &Cancel);
  // One field's text into another (an amount and its twin on another tab).
  void Copiar(int origen, int destino);

  // The family tab (FrmEmpleadosFamilia.cpp).
  QWidget *CrearSolapaFamiliares();
  QTableWidget *CrearGrillaFamiliares(QWidget *p);
  void CrearCamposFamiliar(QWidget *detalle);
  void UbicarCamposFamiliar(QWidget *detalle);
  void txtCamposFami_Validate(int Index, bool &Cancel);
  void dtpCamposFami_Validate(int Index, bool &Cancel);
  void SolapaCambiada(int indice);
  // The shown employee's CUIL: empty with no employee shown.
  QString CuilTitular() const;
  void VaciarDetalleFamiliar();
  void EmpezarEdicionFamiliar();
  void TerminarEdicionFamiliar();

  QTableWidget *MSHFami = nullptr;
  QMap<int, DrakmorText *> txtCamposFami;
  QMap<int, DrakmorFecha *> dtpCamposFami;
  QMap<int, QLabel *> lblDescripFami;
  QLabel *lbsexofami = nullptr;
  db::Recordset familia_;
  enum ModoFamilia { FamiliaConsultando, FamiliaAgregando, FamiliaModificando };
  ModoFamilia modoFamilia_ = FamiliaConsultando;
  bool llenandoGrilla_ = false;
  bool acuerdoEspecial_ = false;
  bool limpiarMarca_ = false;
  bool nuevoEnCurso_ = false;  // the new row's defaults are being shown
  empleados::ModeloEmpleados modelo_;
  QMap<int, empleados::ListaCombo> listasAF_;
  QMap<int, QVariant> ajenosAF_;  // a stored code the list lacks, per combo
  QList<QVariant> zonas_;         // the zone of each locality of cboCamposAF(2)
};

// The declarations form's way in: loads the roster form of one declaration,
// on the data server `svr`, with `owner` as owner, shows it modal and, once
// it has closed, runs `alCerrar`. An error of the load is shown (its
// description) and nothing runs.
void MostrarFrmEmpleados(SvrDatos &svr, QWidget *owner, bool ExportaAFIP, bool SistemaUnico,
                         const QString &cCuit, const QString &cNombre, const QString &cPeriodo,
                         quint8 nSecuencia, const std::function<void()> &alCerrar);
