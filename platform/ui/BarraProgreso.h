// The window's side of a progreso::Progreso: a form's progress bar, the
// label that shows the count of records, and the labels that show "OK" once
// each step is done (indexed by the step's number; any of them may be
// missing).
//
// Work that reports progress usually holds the event loop, so the controls
// are repainted at once; the bar repaints itself only when its value moves
// by a visible step, when it empties and when it fills.
#pragma once

#include "platform/progreso/Progreso.h"

#include <QList>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace ui {

class BarraProgreso final : public progreso::Progreso {
 public:
  explicit BarraProgreso(QProgressBar *barra, QLabel *cantidad = nullptr, QList<QLabel *> pasos = {});

  void Total(long maximo) override;
  void Valor(long valor) override;
  void Cantidad(long registros) override;
  void Paso(int paso, bool listo) override;

 private:
  QPointer<QProgressBar> barra_;
  QPointer<QLabel> cantidad_;
  QList<QPointer<QLabel>> pasos_;
};

}  // namespace ui
