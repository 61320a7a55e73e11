// The roster form's family tab (tab 2): the family members of the employee
// the form shows, read by the employee's CUIL (they belong to the CUIL, not
// to a declaration: every roster that holds the CUIL shows them, and
// deleting the roster row keeps them), a grid of them and the detail of one,
// and what the form's buttons do while the tab is current. The form
// (FrmEmpleados) composes one and hands it its buttons while the tab is in
// front; the members are written through the form's data server.
#pragma once

#include "platform/db/Recordset.h"

#include <QMap>
#include <QObject>

class DrakmorFecha;
class DrakmorText;
class FrmEmpleados;
class QLabel;
class QTableWidget;
class QWidget;

class FamiliaresEmpleado : public QObject {
  Q_OBJECT

 public:
  explicit FamiliaresEmpleado(FrmEmpleados &formulario);

  // Builds the tab's page (grid, detail, the employee's CUIL and name).
  QWidget *CrearSolapa();

  // Reads the family members of the employee shown, fills the grid and shows
  // the first member.
  void Cargar();
  // Whether no member is being added or modified.
  bool Consultando() const { return modo_ == ModoConsultando; }

  // The form's buttons while the tab is current act on a member.
  void Nuevo();
  void Modificar();
  void Grabar();
  void Borrar();
  void Deshacer();

 private:
  QTableWidget *CrearGrilla(QWidget *p);
  void CrearCampos(QWidget *detalle);
  void UbicarCampos(QWidget *detalle);
  void ArmarGrilla();
  // Shows member `posicion` (1 for the first); empties the detail when the
  // employee has none.
  void Mostrar(long posicion);
  void VaciarDetalle();
  void HabilitarCampos(bool habilitado);
  void GuardarCampos();
  // False when a required detail field has not passed its check, after
  // telling the user and putting the focus in it.
  bool ValidarRequeridos();
  void EmpezarEdicion();
  void TerminarEdicion();
  void txtCamposFami_Validate(int Index, bool &Cancel);
  void dtpCamposFami_Validate(int Index, bool &Cancel);

  FrmEmpleados &f_;
  QTableWidget *MSHFami = nullptr;
  QMap<int, DrakmorText *> txtCamposFami;
  QMap<int, DrakmorFecha *> dtpCamposFami;
  QMap<int, QLabel *> lblDescripFami;
  QLabel *lbsexofami = nullptr;
  db::Recordset filas_;
  enum Modo { ModoConsultando, Agregando, Modificando };
  Modo modo_ = ModoConsultando;
  bool llenandoGrilla_ = false;
};
