/*
 * Centres a window on the usable area of its screen or over its owner's window; only the position
 * changes, never the size.
 */
#include "Ventanas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void CentrarEnPantalla(QWidget *ventana) {
  const QScreen *s = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  // Without a native window the frame is not yet known, so the client size is centred from the
  // origin.
  QRect r = ventana->windowHandle() ? ventana->frameGeometry()
                                    : QRect(QPoint(0, 0), ventana->size());
  r.moveCenter(s->availableGeometry().center());
  ventana->move(r.topLeft());
}

void CentrarSobreDueno(QWidget *ventana) {
  const QWidget *dueno = ventana->parentWidget();
  if (!dueno) return;
  const QRect marco = dueno->window()->frameGeometry();
  // Centres by client size, not frame: an owner centre of (500,400) and a 200x100 window give
  // top-left (400,350).
  ventana->move(marco.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}
