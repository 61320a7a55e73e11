// The start-up splash: a borderless, centred picture that says what start-up
// is doing and closes itself on the third of its one-second ticks (on the
// program's clock, platform/reloj/Reloj.h). It does
// not stay above other windows: a message of start-up must not hide under it.
#pragma once

#include "platform/reloj/Reloj.h"

#include <QDialog>
#include <QPixmap>

class QLabel;

class frmSplash : public QDialog {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget *parent = nullptr);

  QLabel *lblVersion = nullptr;
  QLabel *lbproceso = nullptr;
  reloj::Temporizador *Timer1 = nullptr;
  quint8 Contador() const { return contador_; }

 public Q_SLOTS:
  // One tick: "Cargando Modulo de Datos" at the first, "Verificando Estación
  // de trabajo" at the second, the splash closes at the third.
  void Timer1_Timer();

 protected:
  void showEvent(QShowEvent *e) override;
  void paintEvent(QPaintEvent *e) override;

 private:
  quint8 contador_ = 0;
  QPixmap fondo_;
};

// Start-up's splash: shows it and returns at once; it closes itself on its
// third tick while start-up goes on under it.
void MostrarSplash();
// Waits, dispatching events, until that splash has closed (at once when none
// is up).
void EsperarSplash();
// Closes that splash now.
void CerrarSplash();
// That splash while it is up, else null.
frmSplash *SplashInicio();
