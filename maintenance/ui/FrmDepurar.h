// The purge window: deletes the declarations, roster rows and family
// members of the periods before the one typed (maintenance/Depuracion.h).
#pragma once

#include <QDialog>

class DrakmorText;
class QLabel;
class QPushButton;

class FrmDepurar : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDepurar(QWidget *owner = nullptr);

  DrakmorText *TxtPeriodo = nullptr;
  QLabel *lbDDJJ = nullptr, *LbTitulares = nullptr, *LbFamiliares = nullptr;
  QPushButton *Aceptar = nullptr, *Cancelar = nullptr;

 public Q_SLOTS:
  void Aceptar_Click();
  void Cancelar_Click();

 private:
  void TxtPeriodo_Validate(bool &cancelar);
};
