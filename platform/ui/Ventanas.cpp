#include "Ventanas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void CentrarEnPantalla(QWidget *ventana) {
  const QScreen *s = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  QRect r = ventana->windowHandle() ? ventana->frameGeometry()
                                    : QRect(QPoint(0, 0), ventana->size());
  r.moveCenter(s->availableGeometry().center());
  ventana->move(r.topLeft());
}
