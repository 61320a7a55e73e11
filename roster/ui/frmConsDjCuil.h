// The contribution history by CUIL: lists every roster row the database
// holds for one employee, over all companies and declarations, and prints
// that list. It only reads. The main window opens it modeless; nothing is
// handed to it.
//
// The user types a CUIL (checked when the box is left), `Aceptar` runs the
// query and fills the grid, `Informe` previews the rows of the last query
// (whatever the box holds by then) in a modeless viewer owned by the form.
// The rules without a window are in HistoriaAportes.h.
#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>

class DrakmorText;
class QPushButton;
class QTableWidget;
class SvrDatos;

class frmConsDjCuil : public QDialog {
  Q_OBJECT

 public:
  // The form queries the history through `svr`.
  explicit frmConsDjCuil(SvrDatos &svr, QWidget *owner = nullptr);

  DrakmorText *txtBenef = nullptr;
  QTableWidget *grillaDj = nullptr;
  QPushButton *Informe = nullptr;
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;

  // The last query's rows (closed before the first query).
  const db::Recordset &Resultado() const { return rs_; }

  // The query of the typed CUIL (Aceptar).
  void ConsultarAportesCuil();
  // The report of the last query's rows (Informe).
  void Informe_Click();

 protected:
  void showEvent(QShowEvent *e) override;
  void changeEvent(QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void Form_Load();
  void txtBenef_Validate(bool &Cancel);
  // Every cell cleared and the grid left with its title row and one empty
  // row; the titles stay.
  void VaciarGrilla();
  void LlenarGrilla();

  SvrDatos &svr_;
  db::Recordset rs_;
  bool colocada_ = false;
};

// Builds the form over `svr` for the window registry.
QWidget *CrearfrmConsDjCuil(SvrDatos &svr, QWidget *owner);
