// The voucher form's control makers and its banner.
#include "DisenoBoletas.h"

#include "platform/ui/DrakmorFecha.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace diseno {

// Each item's position equals the number before its dash, so a list built from these items gives
// the sequence as its currentIndex. For example, "2-Rectificativa" sits at 2.
const QStringList kSecuencias = {"0-Original", "1-Rectificativa", "2-Rectificativa", "3-Rectificativa"};

namespace {

// The banner under the instructions, drawn here: a band in the program's
// blue with the form's subject.
class Banner : public QWidget {
 public:
  explicit Banner(QWidget *padre) : QWidget(padre) { setObjectName("Image1"); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs across the full width, from the dark blue at the left edge to the lighter
    // blue at the right.
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0x0b, 0x2e, 0x63));
    g.setColorAt(1, QColor(0x3d, 0x7a, 0xc4));
    p.fillRect(rect(), g);
    // A voucher with its bars at the left.
    const QRectF boleta(10, 6, height() * 1.4, height() - 12);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(boleta, 3, 3);
    p.setBrush(QColor(0x0b, 0x2e, 0x63));
    double x = boleta.left() + 5;
    // Every third bar (i = 0, 3, 6 and so on) is 2.5 wide and the rest are 1.2, each followed by a
    // 1.6 gap. New bars start while x is more than 6 pixels from the voucher's right edge.
    for (int i = 0; x < boleta.right() - 6; ++i) {
      const double ancho = (i % 3 == 0) ? 2.5 : 1.2;
      p.drawRect(QRectF(x, boleta.bottom() - 14, ancho, 10));
      x += ancho + 1.6;
    }
    // Two short lines near the top of the voucher, 60% and 40% of its width.
    p.drawRect(QRectF(boleta.left() + 5, boleta.top() + 5, boleta.width() * 0.6, 3));
    p.drawRect(QRectF(boleta.left() + 5, boleta.top() + 11, boleta.width() * 0.4, 3));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    p.setFont(f);
    p.setPen(Qt::white);
    // The title starts 14 pixels right of the voucher, keeps 6 pixels free at the right (20 minus
    // 14), and is centred vertically.
    p.drawText(QRectF(boleta.right() + 14, 0, width() - boleta.right() - 20, height()),
               Qt::AlignVCenter | Qt::AlignLeft, "Boletas de Pago - Aportes Sindicales");
  }
};

}  // namespace

QWidget *CrearBanner(QWidget *padre) { return new Banner(padre); }

QLabel *Rotulo(QWidget *padre, const QString &texto) { return new QLabel(texto, padre); }

QComboBox *Lista(QWidget *padre, const char *nombre, const QStringList &items, int anchoTwips) {
  auto *c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(false);  // a list: a typed text could name no position
  c->addItems(items);
  return Medida(c, anchoTwips);
}

DrakmorFecha *Fecha(QWidget *padre, const char *nombre) {
  auto *f = new DrakmorFecha(padre);
  f->setObjectName(nombre);
  // Date fields are 1400 twips wide, which is 93 pixels after integer division, at the common
  // field height of 24 pixels.
  return Medida(f, 1400);
}

QLabel *Dato(QWidget *padre, const QString &nombre, int anchoTwips, bool rojo) {
  auto *l = new QLabel(padre);
  l->setObjectName(nombre);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  // The sunken frame's light edges in grey: white ones vanish on the white
  // form, and the box would show no right or bottom border.
  QPalette pal = l->palette();
  pal.setColor(QPalette::Light, QColor(0xa0, 0xa0, 0xa0));
  l->setPalette(pal);
  // The red text is set through a style sheet only when asked for.
  if (rojo) l->setStyleSheet("color: red;");
  return Medida(l, anchoTwips);
}

QGroupBox *Marco(QWidget *padre, const char *nombre, const QString &titulo) {
  auto *g = new QGroupBox(titulo, padre);
  g->setObjectName(nombre);
  return g;
}

QHBoxLayout *Fila(std::initializer_list<QWidget *> widgets) {
  auto *h = new QHBoxLayout;
  for (QWidget *w : widgets) h->addWidget(w);
  h->addStretch(1);
  return h;
}

QGridLayout *Grilla(QGroupBox *marco, QHBoxLayout *primera) {
  auto *g = new QGridLayout(marco);
  // 240 twips make 16 pixels of side margin, and 120 twips make 8 pixels at top and bottom and
  // between rows.
  g->setContentsMargins(Px(240), Px(120), Px(240), Px(120));
  g->setVerticalSpacing(Px(120));
  // The first row spans all three columns. Column 2 takes the stretch, so labels (column 0) and
  // fields (column 1) keep their widths and the spare width goes to the right.
  g->addLayout(primera, 0, 0, 1, 3);
  g->setColumnStretch(2, 1);
  return g;
}

void FilaDeCampo(QGridLayout *g, int fila, const QString &rotulo, QWidget *campo) {
  // The label takes the field's parent, so both belong to the same frame.
  g->addWidget(Rotulo(campo->parentWidget(), rotulo), fila, 0);
  g->addWidget(campo, fila, 1, Qt::AlignLeft);
}

// rowCount is the first unused row index. Stretching it pushes the rows up and collects the spare
// height below them.
void FilasRestantes(QGridLayout *g) { g->setRowStretch(g->rowCount(), 1); }

}  // namespace diseno
