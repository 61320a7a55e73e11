/*
 * Forwards progress reports to a bar and labels held through QPointer, so each call does nothing
 * once its widget is gone or was never given.
 */
#include "BarraProgreso.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <climits>

namespace ui {

namespace {

// QProgressBar takes int: a negative count becomes 0, and one past INT_MAX, such as 3000000000,
// becomes INT_MAX.
int Entero(long v) { return int(std::clamp<long>(v, 0, INT_MAX)); }

}  // namespace

BarraProgreso::BarraProgreso(QProgressBar *barra, QLabel *cantidad, QList<QLabel *> pasos)
    : barra_(barra), cantidad_(cantidad) {
  for (QLabel *l : pasos) pasos_.append(l);
}

void BarraProgreso::Total(long maximo) {
  if (!barra_) return;
  barra_->setRange(0, Entero(maximo));
  barra_->setValue(0);
  barra_->repaint();
}

void BarraProgreso::Valor(long valor) {
  if (!barra_) return;
  // A value past the maximum would leave the bar as it was.
  barra_->setValue(std::min(Entero(valor), barra_->maximum()));
}

void BarraProgreso::Cantidad(long registros) {
  if (!cantidad_) return;
  cantidad_->setText(QString::number(registros));
  cantidad_->repaint();
}

void BarraProgreso::Paso(int paso, bool listo) {
  // A step without a label, or outside the list, is ignored.
  if (paso < 0 || paso >= pasos_.size() || !pasos_[paso]) return;
  pasos_[paso]->setText(listo ? QStringLiteral("OK") : QString());
  pasos_[paso]->repaint();
}

}  // namespace ui
