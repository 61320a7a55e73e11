// The destination dialog of the exchange file ("Generar DJ"): the user types
// or browses to the folder the file goes to. Its answer is its Tag: the
// folder text (Aceptar), "NO" (Cancelar), or "" (closed, or Aceptar with
// an empty box). Shown modal without an owner through ui::EjecutarModal;
// the caller reads Tag and destroys it, so every run starts afresh at the
// user's home folder.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class FrmGenerar : public QDialog {
  Q_OBJECT
 public:
  explicit FrmGenerar(QWidget *parent = nullptr);

  QString Tag;

  QLineEdit *TxtDestino = nullptr;
  QPushButton *Command1 = nullptr;
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;
  // The save chooser's settings: FileName, Filter, InitDir.
  QObject *CommonDialog1 = nullptr;

  // Shows it modally and answers its Tag.
  static QString Preguntar();

 public Q_SLOTS:
  void reject() override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void Command1_Click();
  void Aceptar_Click();
  void Cancelar_Click();
};
