#include "VentanaProvisoria.h"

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
  if (!colocada_) {
    colocada_ = true;
    if (QWidget *owner = parentWidget()) {
      const QRect marco = owner->window()->geometry();
      move(marco.center() - QPoint(width() / 2, height() / 2));
    }
  }
  QWidget::showEvent(e);
}
