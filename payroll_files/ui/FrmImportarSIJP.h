// The import of a tax agency's payroll file (SICOSS) into the roster of one
// declaration: the user picks the file and presses "Aceptar"; the file is
// read whole and merged into the roster (see ArchivoAFIPImportacion.h). The
// form keeps one calculator for its whole life, and the import may be run
// again while it is open. Opened modally by the declarations form, which
// recomputes the declaration's totals when it closes.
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

class FrmImportarSIJP : public QDialog {
  Q_OBJECT
 public:
  // The import writes the roster of the declaration of `ctx` through `svr`.
  FrmImportarSIJP(SvrDatos &svr, const ContextoDJ &ctx, QWidget *parent = nullptr);

  // Form load: the labels from the declaration; the file starts as the
  // user's home folder until one is chosen.
  void Cargar();

  QLabel *LbEmpresa = nullptr;
  QLabel *lbPeriodo = nullptr;
  QLabel *LbOrigen = nullptr;
  QPushButton *Command3 = nullptr;
  QProgressBar *Pbar = nullptr;
  QPushButton *Aceptar = nullptr;
  QPushButton *Cancelar = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void Command3_Click();
  void ImportarSicoss();

  SvrDatos &svr_;
  const ContextoDJ ctx_;
  CalcularAportes calc_;
  // A file was chosen: until then the label shows the starting folder,
  // which names no file.
  bool elegido_ = false;
};

// Opens the import over `svr` for the declaration of `ctx` modally (owner
// `owner`) and runs `alCerrar` once it has closed.
void MostrarFrmImportarSIJP(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                            const std::function<void()> &alCerrar);
