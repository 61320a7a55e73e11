/*
 * A QLabel that sizes itself from a fixed count of average characters instead of its text, paints
 * the text elided on the right inside its contents less the margins, and, when no tooltip was set,
 * shows the whole text as a tooltip only while it is cut.
 */
#include "EtiquetaRecortada.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace ui {

EtiquetaRecortada::EtiquetaRecortada(QWidget *padre, int caracteres)
    : QLabel(padre), caracteres_(caracteres) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// With 20 characters, an average width of 7, frame 1 and margin 2, the hint is 7 × 20 + 6 = 146
// pixels wide.
QSize EtiquetaRecortada::sizeHint() const {
  const int borde = 2 * (frameWidth() + margin());
  return {fontMetrics().averageCharWidth() * caracteres_ + borde,
          fontMetrics().height() + borde};
}

QSize EtiquetaRecortada::minimumSizeHint() const {
  const int borde = 2 * (frameWidth() + margin());
  return {fontMetrics().averageCharWidth() * 3 + borde, fontMetrics().height() + borde};
}

bool EtiquetaRecortada::Recortada() const {
  // Measures against the same width paintEvent elides to, so this is true exactly when an ellipsis
  // is drawn.
  return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

void EtiquetaRecortada::paintEvent(QPaintEvent *e) {
  // Calls QFrame rather than QLabel so that only the frame is drawn and the text is not painted
  // twice.
  QFrame::paintEvent(e);
  QPainter p(this);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString t = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
  style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), t, foregroundRole());
}

bool EtiquetaRecortada::event(QEvent *e) {
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    auto *ayuda = static_cast<QHelpEvent *>(e);
    if (Recortada()) QToolTip::showText(ayuda->globalPos(), text(), this);
    else QToolTip::hideText();
    // Consuming the event keeps QLabel from handling the tooltip itself.
    return true;
  }
  return QLabel::event(e);
}

}  // namespace ui
