// The declaration-file import dialog: the user chooses a file, the first
// press of Aceptar recognises it, brings it into a private work folder,
// opens it and shows what it holds ("&Procesar"), the second press imports
// it. Modeless; the rules are in ReconocerDJS.h and ImportarDJS.h.
#pragma once

#include "imports/OrigenDBF.h"
#include "imports/ReconocerDJS.h"

#include <QWidget>
#include <memory>

class CalcularAportes;
class QLabel;
class QProgressBar;
class QPushButton;
class SvrDatos;

class FrmImportarDJS : public QWidget {
  Q_OBJECT
 public:
  // The declaration is imported through `svr`.
  explicit FrmImportarDJS(SvrDatos &svr, QWidget *owner = nullptr);
  ~FrmImportarDJS() override;

  QLabel *LbOrigen = nullptr, *LbArchivo = nullptr, *LbVersion = nullptr, *LbSistema = nullptr;
  QLabel *LbEmpresa = nullptr, *LbPeriodo = nullptr, *LbRegistros = nullptr, *LbTitulares = nullptr,
         *LbFamiliares = nullptr;
  QLabel *lbOKEmpre = nullptr, *lbOKEMPLE = nullptr, *lbOKDecla = nullptr;
  QProgressBar *Pbar = nullptr;
  QPushButton *Command3 = nullptr, *Aceptar = nullptr, *Cancelar = nullptr;

  // The source opened by the first press is the older program's dBASE pair.
  bool lOrigenDBF = false;

  // The private work folder, while the dialog is open.
  QString CarpetaTrabajo() const;

 public Q_SLOTS:
  void Command3_Click();
  void Aceptar_Click();
  void Cancelar_Click();

 private:
  QWidget *MarcoImportar();
  QWidget *MarcoGeneral();
  void PrimeraPresion();
  void SegundaPresion();
  void Mostrar(const importaciones::Reconocimiento &r);
  // The older program's dBASE pair in the folder of LbOrigen, found by
  // rule a: read and summarised, or a message and the first state.
  bool AbrirOrigenDBF();
  void VolverAlInicio();

  SvrDatos &svr_;
  std::unique_ptr<CalcularAportes> calc_;
  std::unique_ptr<importaciones::CarpetaTrabajoDJ> trabajo_;
  importaciones::OrigenDJS origen_;
  importaciones::OrigenDBF origenDBF_;
};

// The window registry's factory (modeless, owned by `owner`, over `svr`).
QWidget *CrearFrmImportarDJS(SvrDatos &svr, QWidget *owner);
