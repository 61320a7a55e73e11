// The voucher form's controls: the instructions and the banner, the concept
// and company lists, the four concept frames (one on top of the other, only
// the chosen one shown) and the bottom frame with the message line and the
// buttons, all placed by layouts at their designed sizes.
#include "FrmGenerarBoletas.h"

#include "Grilla.h"
#include "MarcoIntereses.h"

#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Validacion.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The designed sizes are in twips, 15 to a pixel.
constexpr int kTwipsPorPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPorPixel; }
constexpr int kAltoCampo = Px(360);

const QStringList kConceptos = {"Aportes del Periodo",
                                "Intereses del Periodo",
                                "Pago de Actas",
                                "Dif Art. 55.",
                                "Interes Extraordinario Obra Social.",
                                "Dif Art. 58 (2012/07).",
                                "Dif Aporte Extraordinario (2017/01)"};
const QStringList kSecuencias = {"0-Original", "1-Rectificativa", "2-Rectificativa", "3-Rectificativa"};

const QColor kRojoOscuro(0x80, 0, 0);

// The banner under the instructions, drawn here: a band in the program's
// blue with the form's subject.
class Banner : public QWidget {
 public:
  explicit Banner(QWidget *padre) : QWidget(padre) { setObjectName("Image1"); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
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
    for (int i = 0; x < boleta.right() - 6; ++i) {
      const double ancho = (i % 3 == 0) ? 2.5 : 1.2;
      p.drawRect(QRectF(x, boleta.bottom() - 14, ancho, 10));
      x += ancho + 1.6;
    }
    p.drawRect(QRectF(boleta.left() + 5, boleta.top() + 5, boleta.width() * 0.6, 3));
    p.drawRect(QRectF(boleta.left() + 5, boleta.top() + 11, boleta.width() * 0.4, 3));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(boleta.right() + 14, 0, width() - boleta.right() - 20, height()),
               Qt::AlignVCenter | Qt::AlignLeft, "Boletas de Pago - Aportes Sindicales");
  }
};

// A field at its designed width (in twips) and the fields' height.
template <typename W> W *Medida(W *w, int anchoTwips) {
  w->setFixedSize(Px(anchoTwips), kAltoCampo);
  return w;
}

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
  return Medida(f, 1400);
}

QLabel *Dato(QWidget *padre, const QString &nombre, int anchoTwips, bool rojo = false) {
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
  if (rojo) l->setStyleSheet("color: red;");
  return Medida(l, anchoTwips);
}

QGroupBox *Marco(QWidget *padre, const char *nombre, const QString &titulo) {
  auto *g = new QGroupBox(titulo, padre);
  g->setObjectName(nombre);
  return g;
}

// A row of widgets from the left, the rest of the row empty.
QHBoxLayout *Fila(std::initializer_list<QWidget *> widgets) {
  auto *h = new QHBoxLayout;
  for (QWidget *w : widgets) h->addWidget(w);
  h->addStretch(1);
  return h;
}

// A frame's grid: a first row across, then label and field rows.
QGridLayout *Grilla(QGroupBox *marco, QHBoxLayout *primera) {
  auto *g = new QGridLayout(marco);
  g->setContentsMargins(Px(240), Px(120), Px(240), Px(120));
  g->setVerticalSpacing(Px(120));
  g->addLayout(primera, 0, 0, 1, 3);
  g->setColumnStretch(2, 1);
  return g;
}

void FilaDeCampo(QGridLayout *g, int fila, const QString &rotulo, QWidget *campo) {
  g->addWidget(Rotulo(campo->parentWidget(), rotulo), fila, 0);
  g->addWidget(campo, fila, 1, Qt::AlignLeft);
}

void FilasRestantes(QGridLayout *g) { g->setRowStretch(g->rowCount(), 1); }

}  // namespace

FrmGenerarBoletas::FrmGenerarBoletas(SvrDatos &svr, QWidget *owner) : QDialog(owner), svr_(svr) {
  setObjectName("FrmGenerarBoletas");
  setWindowTitle("Generar Boletas De PAGO");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(Px(10740), Px(7800));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(Px(120), Px(60), Px(120), Px(120));
  l->setSpacing(Px(30));
  CrearEncabezado(l);
  // The four concept frames, one on top of the other.
  auto *marcos = new QGridLayout;
  Periodo = Marco(this, "Periodo", "Periodo");
  Interes = Marco(this, "Interes", "Interes");
  actas = Marco(this, "actas", "Actas");
  InteresKOLT = Marco(this, "InteresKOLT", "Interes Obra Social - Extraordinario 2010-2011");
  for (QGroupBox *g : {Periodo, Interes, actas, InteresKOLT}) marcos->addWidget(g, 0, 0);
  l->addLayout(marcos, 1);
  CrearMarcoPeriodo();
  CrearMarcoInteres();
  CrearMarcoActas();
  CrearMarcoInteresObraSocial();
  actas->setVisible(false);
  CrearPie(l);
  OrdenarYConectar();
}

DrakmorText *FrmGenerarBoletas::CajaDeTexto(QWidget *marco, int i, int largo, int decimales,
                                            int anchoTwips, bool rojo) {
  auto *t = new DrakmorText(marco);
  t->setObjectName(QStringLiteral("TextDJ(%1)").arg(i));
  t->setTipoCaracteres(CampoDrakmor::SoloNumeros);
  t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setLargoMaximo(largo);
  t->setDecimales(decimales);
  if (rojo) t->setStyleSheet("color: red;");
  TextDJ[i] = t;
  return Medida(t, anchoTwips);
}

void FrmGenerarBoletas::CrearEncabezado(QVBoxLayout *l) {
  Label1 = new QLabel(
      " Impresión de Boletas de Pago para conceptos Sindicales (PERIODO, ACTAS,INTERESES) "
      "Seleccione e ingrese los datos correspondientes y luego imprima, IMPORTANTE:Tenga en cuenta "
      "la calidad de Impresión para que no sea rechazada por el Banco.",
      this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  QFont chica = font();
  chica.setPointSizeF(8);
  Label1->setFont(chica);
  Label1->setFixedHeight(Px(600));
  l->addWidget(Label1);
  auto *banner = new Banner(this);
  banner->setFixedHeight(Px(720));
  l->addWidget(banner);

  auto *Frame1 = new QGroupBox(this);
  Frame1->setObjectName("Frame1");
  auto *g = new QGridLayout(Frame1);
  g->setContentsMargins(Px(150), Px(150), Px(150), Px(120));
  g->setColumnMinimumWidth(0, Px(1300));
  g->setColumnStretch(2, 1);
  g->addWidget(Rotulo(Frame1, "Concepto :"), 0, 0);
  CboPago = Lista(Frame1, "CboPago", kConceptos, 4200);
  CboPago->setCurrentIndex(-1);
  g->addWidget(CboPago, 0, 1);
  g->addWidget(Rotulo(Frame1, "Razón Social :"), 1, 0);
  CboEmpresas = Lista(Frame1, "CboEmpresas", {}, 8800);
  g->addWidget(CboEmpresas, 1, 1, 1, 2, Qt::AlignLeft);
  l->addWidget(Frame1);
}

void FrmGenerarBoletas::CrearMarcoPeriodo() {
  // The declaration, shown and not editable.
  QLabel *rotulo = Rotulo(Periodo, "Periodo :");
  QWidget *anio = CajaDeTexto(Periodo, 0, 4, 0, 700);
  QWidget *mes = CajaDeTexto(Periodo, 1, 2, 0, 450);
  QLabel *rotuloSecuencia = Rotulo(Periodo, "Secuencia :");
  QStringList secuencias = {"0-Original"};
  for (int s = 1; s <= 12; ++s) secuencias << QStringLiteral("%1-Rectificativa").arg(s);
  CboSecuencia = Lista(Periodo, "CboSecuencia", secuencias, 2100);
  QHBoxLayout *primera = Fila({rotulo, anio, mes, rotuloSecuencia, CboSecuencia});
  primera->insertSpacing(3, Px(240));
  QGridLayout *g = Grilla(Periodo, primera);
  const char *rotulos[] = {"", "Apor. ART 57 :", "Apor. ART 58 :", "Apor. Vortan : ",
                           "Apor. Especial : ", "Total a Depositar Boleta de Pago"};
  for (int i = 1; i <= 5; ++i) {
    LbDatosDj[i] = Dato(Periodo, QStringLiteral("LbDatosDj(%1)").arg(i), 2200, i == 5);
    // The total stands apart from the amounts it adds.
    if (i == 5) g->setRowMinimumHeight(i, Px(240));
    FilaDeCampo(g, i == 5 ? 6 : i, rotulos[i], LbDatosDj[i]);
  }
  g->setColumnMinimumWidth(0, Px(3400));
  FilasRestantes(g);
}

void FrmGenerarBoletas::CrearMarcoInteres() {
  // Late-payment interest of a period.
  QLabel *rotulo = Rotulo(Interes, "Periodo :");
  QWidget *anio = CajaDeTexto(Interes, 3, 4, 0, 700);
  QWidget *mes = CajaDeTexto(Interes, 2, 2, 0, 450);
  Combo1 = Lista(Interes, "Combo1", kSecuencias, 1900);
  QLabel *rotuloVto = Rotulo(Interes, "Vto :");
  LbVencimiento = Dato(Interes, "LbVencimiento", 1400);
  QHBoxLayout *primera = Fila({rotulo, anio, mes, Combo1, rotuloVto, LbVencimiento});
  primera->insertSpacing(4, Px(150));
  QGridLayout *g = Grilla(Interes, primera);
  FilaDeCampo(g, 1, "Importe Capital :", CajaDeTexto(Interes, 5, 15, 2, 1800));
  dtpFechaCapital = Fecha(Interes, "dtpFechaCapital");
  FilaDeCampo(g, 2, "Fecha de Pago Capital :", dtpFechaCapital);
  dtpFechaPago = Fecha(Interes, "dtpFechaPago");
  FilaDeCampo(g, 3, "Fecha de Pago :", dtpFechaPago);
  GrillaTrans = new QTableWidget(1, 6, Interes);
  GrillaTrans->setObjectName("GrillaTrans");
  grilla::Preparar(GrillaTrans);
  g->addWidget(GrillaTrans, 1, 2, 4, 1);
  lbinteres = Dato(Interes, "lbinteres", 1400);
  FilaDeCampo(g, 4, "Total de Intereses :", lbinteres);
  lbResarcitorios = Dato(Interes, "lbResarcitorios", 1400);
  FilaDeCampo(g, 5, "Total Int. Capitalizado :", lbResarcitorios);
  QLabel *rotuloTotal = Rotulo(Interes, "Total a Depositar :");
  auto *total = new QHBoxLayout;
  total->addStretch(1);
  total->addWidget(rotuloTotal);
  total->addWidget(CajaDeTexto(Interes, 6, 10, 2, 1500, true));
  g->addLayout(total, 5, 2);
  g->setColumnMinimumWidth(0, Px(2300));
  FilasRestantes(g);
}

void FrmGenerarBoletas::CrearMarcoActas() {
  // An inspection record.
  QGridLayout *g = Grilla(actas, new QHBoxLayout);
  FilaDeCampo(g, 1, "Nº ACTA :", CajaDeTexto(actas, 7, 7, 0, 1200));
  fechadelActa = Fecha(actas, "fechadelActa");
  FilaDeCampo(g, 2, "Fecha del Acta :", fechadelActa);
  FilaDeCampo(g, 3, "Deuda Capital :", CajaDeTexto(actas, 9, 12, 2, 1800));
  FilaDeCampo(g, 4, "Deuda Intereses: ", CajaDeTexto(actas, 10, 12, 2, 1800));
  FilaDeCampo(g, 5, "Total a Depositar :", CajaDeTexto(actas, 11, 12, 2, 1800, true));
  g->setColumnMinimumWidth(0, Px(2000));
  FilasRestantes(g);
}

void FrmGenerarBoletas::CrearMarcoInteresObraSocial() {
  // The fund's extraordinary interest.
  QLabel *rotulo = Rotulo(InteresKOLT, "Periodo :");
  QWidget *anio = CajaDeTexto(InteresKOLT, 13, 4, 0, 700);
  QWidget *mes = CajaDeTexto(InteresKOLT, 12, 2, 0, 450);
  QLabel *rotuloSecuencia = Rotulo(InteresKOLT, "Secuencia :");
  Combo2 = Lista(InteresKOLT, "Combo2", kSecuencias, 1900);
  QHBoxLayout *primera = Fila({rotulo, anio, mes, rotuloSecuencia, Combo2});
  primera->insertSpacing(3, Px(180));
  QGridLayout *g = Grilla(InteresKOLT, primera);
  FechaPagoOS = Fecha(InteresKOLT, "FechaPagoOS");
  FilaDeCampo(g, 1, "Fecha Pago del Periodo", FechaPagoOS);
  FilaDeCampo(g, 2, "Cantidad de Dias: ", CajaDeTexto(InteresKOLT, 14, 4, 0, 800));
  FilaDeCampo(g, 3, "Importe Capital :", CajaDeTexto(InteresKOLT, 15, 7, 2, 1400));
  FilaDeCampo(g, 4, "Total a Depositar :", CajaDeTexto(InteresKOLT, 8, 7, 2, 1400, true));
  g->setColumnMinimumWidth(0, Px(2400));
  FilasRestantes(g);
}

void FrmGenerarBoletas::CrearPie(QVBoxLayout *l) {
  // The message line and the buttons.
  auto *Frame2 = new QGroupBox(this);
  Frame2->setObjectName("Frame2");
  Frame2->setFixedHeight(Px(1080));
  auto *h = new QHBoxLayout(Frame2);
  h->setContentsMargins(Px(150), Px(120), Px(150), Px(120));
  LbMensaje = new QLabel(Frame2);
  LbMensaje->setObjectName("LbMensaje");
  LbMensaje->setWordWrap(true);
  QFont chica = font();
  chica.setPointSizeF(8);
  LbMensaje->setFont(chica);
  LbMensaje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette pm = LbMensaje->palette();
  pm.setColor(QPalette::WindowText, kRojoOscuro);
  LbMensaje->setPalette(pm);
  // Hidden for some concepts, the message line keeps its place: the buttons
  // stay where they are.
  QSizePolicy sitio = LbMensaje->sizePolicy();
  sitio.setRetainSizeWhenHidden(true);
  LbMensaje->setSizePolicy(sitio);
  h->addWidget(LbMensaje, 1);
  auto boton = [Frame2, h](const char *nombre, const QString &texto) {
    auto *b = new QPushButton(texto, Frame2);
    b->setObjectName(nombre);
    b->setFixedSize(Px(1150), Px(480));
    h->addWidget(b);
    return b;
  };
  Consulta = boton("Consulta", "&Consulta");
  CmImprimir = boton("CmImprimir", "&Imprimir");
  Cancelar = boton("Cancelar", "&Salir");
  ui::CausaValidacion(Cancelar, false);
  l->addWidget(Frame2);
}

void FrmGenerarBoletas::OrdenarYConectar() {
  ordenBase_ = {CboPago, CboEmpresas, TextDJ[0], TextDJ[1], CboSecuencia,
                TextDJ[3], TextDJ[2], Combo1, TextDJ[5], dtpFechaCapital, dtpFechaPago, TextDJ[6],
                TextDJ[7], fechadelActa, TextDJ[9], TextDJ[10], TextDJ[11],
                TextDJ[13], TextDJ[12], Combo2, FechaPagoOS, TextDJ[14], TextDJ[15], TextDJ[8],
                Consulta, Cancelar};
  OrdenTabulacion(CboSecuencia);

  Combo1->installEventFilter(this);
  connect(CboPago, &QComboBox::currentIndexChanged, this, [this] { CboPago_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(Consulta, &QPushButton::clicked, this, [this] { Consulta_Click(); });

  // The interest frame checks its boxes and computes as they are accepted.
  CalculoIntereses = new MarcoIntereses(this, svr_, [this] { return Hoy(); });
  connect(CmImprimir, &QPushButton::clicked, this, [this] { CmImprimir_Click(); });
}
