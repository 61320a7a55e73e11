// "Importación de Archivos DJKOLT.XXX": the modal form through which the
// declarations form replaces the shown declaration's roster with a fund
// payroll file. The import itself (ImportarNomina.h) has no window; the form
// picks the format and the file, runs it once and shows its message.
#pragma once

#include "calculator/CalcularAportes.h"
#include "shell/ContextoDJ.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class SvrDatos;
class QProgressBar;
class QPushButton;
class QRadioButton;

class FrmImportarDJXXX : public QDialog {
  Q_OBJECT
 public:
  // The import writes the roster of the declaration of `ctx` through `svr`.
  FrmImportarDJXXX(SvrDatos &svr, const ContextoDJ &ctx, QWidget *parent = nullptr);

  QLabel *LbEmpresa = nullptr;
  QLabel *LbPeriodo = nullptr;
  QLabel *LbRegistros = nullptr;
  QProgressBar *Pbar = nullptr;
  QRadioButton *Opt007 = nullptr;
  QRadioButton *Opt008 = nullptr;
  QRadioButton *Optcsv = nullptr;
  QLabel *LbOrigen = nullptr;
  QPushButton *Command3 = nullptr;
  QLabel *Label2 = nullptr;
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;

  // The default path of a format: the home folder and "DJKOLT.007",
  // "DJKOLT.008" or "DJKOLT.csv".
  static QString RutaPredeterminada(const QString &extension);

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  QWidget *ArmarGeneral();
  QWidget *ArmarImportar();
  void Opcion_Click(const QString &extension);
  void Command3_Click();
  void Aceptar_Click();

  SvrDatos &svr_;
  const ContextoDJ ctx_;
  // One calculator for every row of the import.
  CalcularAportes calculadora_;
};

// Shows the form over `svr` modally with `owner`, then runs `alCerrar`.
void MostrarFrmImportarDJXXX(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                             const std::function<void()> &alCerrar);
// Makes the declarations form's launcher open this form over `svr`.
void RegistrarFrmImportarDJXXX(SvrDatos &svr);
