// The backup and restore window: zips the database file into a backup
// archive, or puts it back from one. The rules are in maintenance/Mantenimiento.h.
#pragma once

#include <QDialog>

class SvrDatos;

class QLineEdit;
class QPushButton;
class QTabWidget;

class frmResguardo : public QDialog {
  Q_OBJECT
 public:
  // `svr` is closed while the database file is copied or replaced.
  explicit frmResguardo(SvrDatos &svr, QWidget *owner = nullptr);

  QTabWidget *SSTab1 = nullptr;
  QLineEdit *txtorigen = nullptr, *txtNombre = nullptr, *TxtDestino = nullptr;
  QPushButton *Command1 = nullptr;
  QLineEdit *txtOrigenRes = nullptr, *txtDestinoRes = nullptr;
  QPushButton *Command3 = nullptr;
  QPushButton *Aceptar = nullptr, *Cancelar = nullptr;

 public Q_SLOTS:
  // "&Examinar" of each tab.
  void Command1_Click();
  void Command3_Click();
  // "&Iniciar": closes the connection, runs the tab's process, opens it again.
  // A restore is refused, before anything is asked or touched, while another
  // window of the program is open.
  void Aceptar_Click();
  void Cancelar_Click();

 private:
  SvrDatos &svr_;
  void GenerarResguardo();
  void RecuperarResguardo();
};
