#include "VentanaProvisoria.h"

VentanaProvisoria::VentanaProvisoria(const QString &nombre, const QString &titulo, QWidget *owner)
    : QWidget(owner, Qt::Window) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  resize(640, 420);
}
