/*
 * Shows the start-up splash and drives it with a one-second timer. The first two ticks change the
 * progress line, and the third stops the timer and accepts the dialog. One splash at a time lives
 * in gSplash, a QPointer that turns null once the dialog deletes itself after finishing. For that
 * reason, every free function here checks it before use. The timer starts in showEvent, so the
 * count begins only once the splash is on screen.
 */
#include "frmSplash.h"

#include "core/Version.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"
#include "shell/Iconos.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPointer>

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  setWindowTitle("Tarvine");
  setFixedSize(520, 300);
  // The background is built once at the fixed 520×300 size; paintEvent only copies it.
  fondo_ = FondoSplash(size());

  auto *titulo = new QLabel("Tarvine", this);
  titulo->setObjectName("lblTitulo");
  QFont ft = titulo->font();
  ft.setPointSize(30);
  ft.setBold(true);
  titulo->setFont(ft);
  titulo->setStyleSheet("color: white;");
  titulo->setGeometry(32, 40, 320, 56);

  auto *subtitulo = new QLabel("Sistema de Declaraciones Juradas\nZUR-KOLT", this);
  subtitulo->setObjectName("lblProducto");
  QFont fs = subtitulo->font();
  fs.setPointSize(12);
  subtitulo->setFont(fs);
  subtitulo->setStyleSheet("color: #e8eef7;");
  subtitulo->setGeometry(34, 100, 320, 50);

  // Load: the version as major.minor.
  lblVersion = new QLabel(QString("%1.%2").arg(kVersionMayor).arg(kVersionMenor), this);
  lblVersion->setObjectName("lblVersion");
  QFont fv = lblVersion->font();
  fv.setPointSize(11);
  fv.setBold(true);
  lblVersion->setFont(fv);
  lblVersion->setStyleSheet("color: white;");
  lblVersion->setGeometry(34, 158, 200, 24);

  lbproceso = new QLabel(this);
  lbproceso->setObjectName("lbproceso");
  lbproceso->setStyleSheet("color: white;");
  lbproceso->setGeometry(34, 250, 440, 24);

  Timer1 = new reloj::Temporizador(this);
  Timer1->setObjectName("Timer1");
  Timer1->FijarIntervalo(1000);
  connect(Timer1, &reloj::Temporizador::Vencio, this, &frmSplash::Timer1_Timer);
  // The tick count starts at zero; Timer1_Timer raises it before reading it, so the first tick is
  // case 1.
  contador_ = 0;
}

void frmSplash::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  CentrarEnPantalla(this);
  Timer1->Iniciar();
}

void frmSplash::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawPixmap(0, 0, fondo_);
}

void frmSplash::Timer1_Timer() {
  ++contador_;
  // Pending events are handled before the label changes, so start-up work queued meanwhile is not
  // held back by the tick.
  QCoreApplication::processEvents();
  switch (contador_) {
    case 1:
      lbproceso->setText("Cargando Modulo de Datos");
      QCoreApplication::processEvents();
      break;
    case 2:
      lbproceso->setText("Verificando Estación de trabajo");
      QCoreApplication::processEvents();
      break;
    case 3:
      Timer1->Detener();
      // accept() emits finished, which MostrarSplash ties to deleteLater. The timer is stopped
      // first, so no fourth tick reaches a dialog being deleted.
      accept();
      QCoreApplication::processEvents();
      break;
    default: break;
  }
}

namespace {
QPointer<frmSplash> gSplash;
}

void MostrarSplash() {
  // A second call while a splash exists is ignored.
  if (gSplash) return;
  gSplash = new frmSplash;
  // The splash deletes itself after either accept or reject, and gSplash then reads as null.
  QObject::connect(gSplash, &QDialog::finished, gSplash, &QObject::deleteLater);
  gSplash->show();
  QCoreApplication::processEvents();  // painted before start-up goes on
}

void EsperarSplash() {
  // No splash, or a hidden one, returns at once; a hidden splash might never emit finished.
  if (!gSplash || !gSplash->isVisible()) return;
  QEventLoop bucle;
  // Quitting on finished covers the normal close, and quitting on destroyed covers a deletion
  // without finishing.
  QObject::connect(gSplash, &QDialog::finished, &bucle, &QEventLoop::quit);
  QObject::connect(gSplash, &QObject::destroyed, &bucle, &QEventLoop::quit);
  bucle.exec();
}

void CerrarSplash() {
  // reject() also emits finished, so the splash is deleted the same way.
  if (gSplash) gSplash->reject();
}

// A splash that exists but is hidden counts as none.
frmSplash *SplashInicio() { return gSplash && gSplash->isVisible() ? gSplash.data() : nullptr; }
