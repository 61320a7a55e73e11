// The option chooser: asks which of three listings or imports the user
// wants. The caller sets `cdonde` ("Nomina", "Importar", anything else for
// the declaration reports), shows the window modally without owner and
// reads `Tag`: the chosen option's index as text ("0", "1", "2"), or the
// empty text when the user cancelled or closed the window.
//
//   FrmListados f;
//   f.cdonde = "Nomina";
//   f.MostrarModal();
//   const QString eleccion = f.Tag;
//
// or, in one call, FrmListados::Elegir("Nomina").
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

class FrmListados : public QDialog {
  Q_OBJECT
 public:
  explicit FrmListados(QWidget *parent = nullptr);

  // The option set to offer.
  QString cdonde;
  // The answer, set when the window hides.
  QString Tag;

  // The three frames, in the same place, and their options (objectNames
  // "OptImp(0)" .. "OptDDJJ(2)").
  QGroupBox *Impor = nullptr;
  QGroupBox *Nomina = nullptr;
  QGroupBox *DDJJ = nullptr;
  QRadioButton *OptImp[3] = {};
  QRadioButton *OptNomina[3] = {};
  QRadioButton *OptDDJJ[3] = {};
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;

  // Shows the window modally; returns when it hides.
  int MostrarModal();
  // Asks with a new chooser and returns its Tag.
  static QString Elegir(const QString &cdonde);

 public Q_SLOTS:
  void reject() override;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void Form_Load();
  void Aceptar_Click();
  void Cancelar_Click();
  bool cargada_ = false;
};
