// The record finder's window: lists rows that the caller holds in memory,
// narrows them as the user types a key, and hands back the key of the row
// the user accepts. It is shown modally by Visualite::Visualizar
// (Visualite.h), which fills its settings, calls Form_Load and reads `Tag`
// ("OK" or "NO") and `TagGrilla` (the accepted key) once the window hides.
//
// The window reads nothing from the database, and a search text is only
// ever compared with the rows as literal characters.
#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmVisualite : public QDialog {
  Q_OBJECT

 public:
  // Characters the search box refuses.
  static constexpr const char *kRechazados = "'[]{}#%&?!";

  explicit frmVisualite(QWidget *owner = nullptr);

  // Settings, set before Form_Load.
  db::Recordset Origen;   // the caller's rows; the first column is the key
  QString ClavePrincipal;  // the key column
  QString ClavedeBusqueda;  // the search column, also the sort column
  QString Titulo;
  bool Incremental = true;
  bool Filtrar = false;

  // What the window hands back: "OK" when a row was accepted, "NO" when the
  // user cancelled; and the key (the first column's text) of that row.
  QString Tag;
  QString TagGrilla;

  // The window's load: the initial list, the boxes' states, the caption.
  void Form_Load();
  // Replaces the list by the caller's rows that match the search text.
  void Buscar();
  void Aceptar_Click();
  void Cancelar_Click();

  void reject() override;

 protected:
  bool eventFilter(QObject *obj, QEvent *ev) override;
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void ChkFiltro_Click();
  void Llenar();

  db::Recordset lista_;
  QTableWidget *Grd;
  QGroupBox *Frame1;
  QGroupBox *Frame2;
  QLabel *Label1;
  QLineEdit *txtClave;
  QCheckBox *chkCar;
  QCheckBox *ChkFiltro;
  QPushButton *Aceptar;
  QPushButton *Cancelar;
};
