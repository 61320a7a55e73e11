#include "Teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

qint16 TeclaComoTab(qint16 tecla) {
  if (tecla != kTeclaEnter && tecla != kTeclaAbajo && tecla != kTeclaArriba) return tecla;
  QWidget *w = QApplication::focusWidget();
  if (w && w->window()) {
    // A Tab or Shift+Tab delivered at once to the focused control's window,
    // which moves the focus along its tab order (a control that would take
    // the Tab itself, such as a multi-line text, does not see it).
    const bool atras = tecla == kTeclaArriba;
    QKeyEvent ev(QEvent::KeyPress, atras ? Qt::Key_Backtab : Qt::Key_Tab,
                 atras ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(w->window(), &ev);
  }
  return 0;
}

bool TeclaComoTabEvento(const QKeyEvent *evento) {
  if (!evento || evento->type() != QEvent::KeyPress) return false;
  switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TeclaComoTab(kTeclaEnter) == 0;
    case Qt::Key_Down: return TeclaComoTab(kTeclaAbajo) == 0;
    case Qt::Key_Up: return TeclaComoTab(kTeclaArriba) == 0;
    default: return false;
  }
}
