// The export of the tax agency's roster file for one declaration: the user
// picks the target ("TASIJP.TXT" in the home folder by default) and presses
// "&Aceptar" as often as wanted; each press writes the whole file again.
// Opened modally by the declarations form on the declaration it hands over;
// nothing comes back.
#pragma once

#include "shell/ContextoDJ.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class SvrDatos;
class QPushButton;

class FrmExportaAFIP : public QDialog {
  Q_OBJECT
 public:
  // The roster of the declaration of `ctx` is read through `svr`.
  FrmExportaAFIP(SvrDatos &svr, const ContextoDJ &ctx, QWidget *parent = nullptr);

  // Form load: the labels from the declaration, the default target.
  void Cargar();

  QLabel *LbOrigen = nullptr;
  QPushButton *Command3 = nullptr;
  QLabel *LbEmpresa = nullptr;
  QLabel *LbPeriodo = nullptr;
  QLabel *LbRegistros = nullptr;
  QProgressBar *Pbar = nullptr;
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void Command3_Click();
  void Aceptar_Click();

  SvrDatos &svr_;
  const ContextoDJ ctx_;
};

// Opens the export over `svr` for the declaration of `ctx` modally (owner
// `owner`) and runs `alCerrar` once it has closed.
void MostrarFrmExportaAFIP(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                           const std::function<void()> &alCerrar);
