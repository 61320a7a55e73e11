// The hourglass pointer over one window while a command runs: set when the
// object is made, the form's own pointer back when it goes, whatever way the
// command ends.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

class PunteroEspera {
 public:
  explicit PunteroEspera(QWidget *formulario) : formulario_(formulario) {
    if (!formulario_) return;
    propio_ = formulario_->testAttribute(Qt::WA_SetCursor);
    if (propio_) anterior_ = formulario_->cursor();
    formulario_->setCursor(Qt::WaitCursor);
  }
  ~PunteroEspera() {
    if (!formulario_) return;
    if (propio_) formulario_->setCursor(anterior_);
    else formulario_->unsetCursor();
  }
  PunteroEspera(const PunteroEspera &) = delete;
  PunteroEspera &operator=(const PunteroEspera &) = delete;

 private:
  QPointer<QWidget> formulario_;
  bool propio_ = false;
  QCursor anterior_;
};
