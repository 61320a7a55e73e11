// The roster copy form: the user picks, among the company's other
// declarations, the one whose roster replaces the roster of the target
// declaration. Modal; the rules are in CopiaDJ.h.
#pragma once

#include "shell/ContextoDJ.h"

#include <QDialog>
#include <functional>
#include <memory>

class CalcularAportes;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class SvrDatos;

class FrmCopiarDJ : public QDialog {
  Q_OBJECT
 public:
  // The roster of the declaration of `ctx` is replaced through `svr`; the
  // sources offered are the other rows of its rsDecla.
  FrmCopiarDJ(SvrDatos &svr, const ContextoDJ &ctx, QWidget *owner = nullptr);
  ~FrmCopiarDJ() override;

  QLabel *LbEmpresa = nullptr, *lbPeriodo = nullptr, *lbSecuencia = nullptr, *LbDjCopiar = nullptr;
  QLabel *Label2 = nullptr;
  QTableWidget *MSH1 = nullptr;
  QProgressBar *Pbar = nullptr;
  QPushButton *Aceptar = nullptr, *Cancelar = nullptr;

  // Load: the calculator, the labels and the grid.
  void Cargar();

 public Q_SLOTS:
  void MSH1_Click();
  void Aceptar_Click();
  void Cancelar_Click();

 private:
  void CargarGrillaDeclaraciones();
  SvrDatos &svr_;
  const ContextoDJ ctx_;
  std::unique_ptr<CalcularAportes> calc_;
};

// Shows the form over `svr` modally for the declaration of `ctx`, then runs
// `alCerrar`.
void MostrarFrmCopiarDJ(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                        const std::function<void()> &alCerrar);
