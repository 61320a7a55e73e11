#include "Teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

qint16 TeclaComoTab(qint16 tecla) {
  if (tecla != kTeclaEnter && tecla != kTeclaAbajo && tecla != kTeclaArriba) return tecla;
  QWidget *w = QApplication::focusWidget();
  if (w) {
    // Delivered at once, as a Tab or Shift+Tab typed in the focused control.
    QKeyEvent ev(QEvent::KeyPress, tecla == kTeclaArriba ? Qt::Key_Backtab : Qt::Key_Tab,
                 tecla == kTeclaArriba ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
  }
  return 0;
}
