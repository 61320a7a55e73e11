// A label for texts of any length in a frame of fixed size (the description
// of a code, a name): its size does not follow its text, and a text longer
// than the label is elided ("Trabajador en activi…"), whole in its tooltip.
#pragma once

#include <QLabel>

namespace ui {

class EtiquetaRecortada : public QLabel {
  Q_OBJECT
 public:
  // `caracteres`: the width it asks for, in average characters of its font.
  explicit EtiquetaRecortada(QWidget *padre = nullptr, int caracteres = 20);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Whether the text shown is cut.
  bool Recortada() const;

 protected:
  void paintEvent(QPaintEvent *e) override;
  bool event(QEvent *e) override;

 private:
  int caracteres_;
};

}  // namespace ui
