// The preferences: the zip flag and the backup flag, kept in step with the
// settings values Comprimir and AutoBack.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class FrmPreferencias : public QDialog {
  Q_OBJECT
 public:
  explicit FrmPreferencias(QWidget *owner = nullptr);

  QCheckBox *chkComprimir = nullptr;
  QCheckBox *chkBackup = nullptr;
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;

 public Q_SLOTS:
  // Writes both values; a flag takes the box's state only when its value
  // was written. Then the dialog closes.
  void Aceptar_Click();
  // Closes without writing.
  void Cancelar_Click();
};
