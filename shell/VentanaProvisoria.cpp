/*
 * A blank white top-level window, 640x420, that centres itself on its owner the first time it
 * shows.
 */
#include "VentanaProvisoria.h"

#include "platform/ui/Ventanas.h"

#include <QShowEvent>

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

void VentanaProvisoria::showEvent(QShowEvent *e) {
  // Later shows leave the window wherever it was.
  if (!colocada_) {
    colocada_ = true;
    CentrarSobreDueno(this);
  }
  QWidget::showEvent(e);
}
