/*
 * Builds and drives the voucher form: a fixed-size dialog laid out in twips, with four concept
 * frames in one rectangle, only one of which is shown at a time. Choosing a concept in
 * CboPago_Click switches the frame, the tab order, the message line and whether Imprimir is
 * enabled; the contributions and difference concepts read Decla, the declaration copy.
 * EntregarDeclaracionABoletas is the entry from the declarations form: it checks the selection,
 * builds the copy, sets nEmpresa, lDDJJ and Decla, and runs the form modally. On first show
 * Form_Load fills the companies and, when a declaration was handed over, locks the company and
 * shows its amounts.
 */
#include "FrmGenerarBoletas.h"

#include "platform/db/Ado.h"
#include "EntregaBoletas.h"
#include "FrmConsultaBoletas.h"
#include "Grilla.h"
#include "MarcoIntereses.h"
#include "PeriodosBoletas.h"

#include "core/Numeros.h"
#include "declarations/ModeloDJ.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

using namespace boletas;

namespace {

// Layout figures are in twips, at 15 twips per pixel; integer division drops remainders, e.g.
// 10500 twips give 700 pixels.
constexpr int kTwipsPorPixel = 15;
QRect Twips(int x, int y, int ancho, int alto) {
  return QRect(x / kTwipsPorPixel, y / kTwipsPorPixel, ancho / kTwipsPorPixel, alto / kTwipsPorPixel);
}

// The combo's index is used as the concept number (kAportes, kIntereses, ...), so this order must
// match those constants.
const QStringList kConceptos = {"Aportes del Periodo",
                                "Intereses del Periodo",
                                "Pago de Actas",
                                "Dif Art. 55.",
                                "Interes Extraordinario Obra Social.",
                                "Dif Art. 58 (2012/07).",
                                "Dif Aporte Extraordinario (2017/01)"};
// The interest frames offer sequences 0 to 3 only, while CboSecuencia lists 0 to 12.
const QStringList kSecuencias = {"0-Original", "1-Rectificativa", "2-Rectificativa", "3-Rectificativa"};

const QColor kRojoOscuro(0x80, 0, 0);

// The banner under the instructions, drawn here: a band in the program's
// blue with the form's subject.
class Banner : public QWidget {
 public:
  explicit Banner(QWidget *padre) : QWidget(padre) { setObjectName("Image1"); }

 protected:
  // Everything is drawn from the current size at each paint: the gradient, a white voucher whose
  // size follows the height, and the title to its right.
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
    // Every third bar is wide, and the bars stop 6 pixels before the voucher's right edge.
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

QLabel *Rotulo(QWidget *padre, const QString &texto, const QRect &lugar) {
  auto *l = new QLabel(texto, padre);
  l->setGeometry(lugar);
  return l;
}

QComboBox *Lista(QWidget *padre, const char *nombre, const QStringList &items, const QRect &lugar) {
  auto *c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(false);  // a list: a typed text could name no position
  c->addItems(items);
  c->setGeometry(lugar);
  return c;
}

DrakmorFecha *Fecha(QWidget *padre, const char *nombre, const QRect &lugar) {
  auto *f = new DrakmorFecha(padre);
  f->setObjectName(nombre);
  f->setGeometry(lugar);
  return f;
}

// Builds a read-only amount box, right-aligned in a sunken panel; rojo shows the text in red.
QLabel *Dato(QWidget *padre, const char *nombre, const QRect &lugar, bool rojo = false) {
  auto *l = new QLabel(padre);
  l->setObjectName(nombre);
  l->setGeometry(lugar);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  // The sunken frame's light edges in grey: white ones vanish on the white
  // form, and the box would show no right or bottom border.
  QPalette pal = l->palette();
  pal.setColor(QPalette::Light, QColor(0xa0, 0xa0, 0xa0));
  l->setPalette(pal);
  if (rojo) l->setStyleSheet("color: red;");
  return l;
}

QGroupBox *Marco(QWidget *padre, const char *nombre, const QString &titulo) {
  auto *g = new QGroupBox(titulo, padre);
  g->setObjectName(nombre);
  // Every concept frame gets this same rectangle, so they overlap and only visibility decides
  // which one shows.
  g->setGeometry(Twips(120, 2640, 10500, 3900));
  return g;
}

}  // namespace

FrmGenerarBoletas::FrmGenerarBoletas(QWidget *owner) : QDialog(owner) {
  setObjectName("FrmGenerarBoletas");
  setWindowTitle("Generar Boletas De PAGO");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // 10740 × 7800 twips give a fixed 716 × 520 pixels.
  setFixedSize(10740 / kTwipsPorPixel, 7800 / kTwipsPorPixel);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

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
  Label1->setGeometry(Twips(120, 60, 10500, 600));
  (new Banner(this))->setGeometry(Twips(120, 690, 10500, 720));

  auto *Frame1 = new QGroupBox(this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(Twips(120, 1440, 10500, 1140));
  Rotulo(Frame1, "Concepto :", Twips(150, 240, 1300, 330));
  CboPago = Lista(Frame1, "CboPago", kConceptos, Twips(1500, 210, 4200, 360));
  // No concept is chosen at first; this runs before the signal is connected, so it starts no
  // switch.
  CboPago->setCurrentIndex(-1);
  Rotulo(Frame1, "Razón Social :", Twips(150, 690, 1300, 330));
  CboEmpresas = Lista(Frame1, "CboEmpresas", {}, Twips(1500, 660, 8800, 360));

  // The four concept frames, one on top of the other.
  Periodo = Marco(this, "Periodo", "Periodo");
  Interes = Marco(this, "Interes", "Interes");
  actas = Marco(this, "actas", "Actas");
  InteresKOLT = Marco(this, "InteresKOLT", "Interes Obra Social - Extraordinario 2010-2011");

  // Creates a digits-only box with a maximum length and number of decimals, names it after i and
  // stores it in TextDJ[i]; the indexes do not follow screen order.
  auto texto = [this](QWidget *padre, int i, int largo, int decimales, const QRect &lugar,
                      bool rojo = false) {
    auto *t = new DrakmorText(padre);
    t->setObjectName(QStringLiteral("TextDJ(%1)").arg(i));
    t->setTipoCaracteres(CampoDrakmor::SoloNumeros);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setLargoMaximo(largo);
    t->setDecimales(decimales);
    t->setGeometry(lugar);
    if (rojo) t->setStyleSheet("color: red;");
    TextDJ[i] = t;
    return t;
  };

  // Periodo: the declaration, shown and not editable.
  Rotulo(Periodo, "Periodo :", Twips(240, 420, 1500, 330));
  // TextDJ[0] and TextDJ[1] receive the declaration's year and month in MostrarDeclaracion.
  texto(Periodo, 0, 4, 0, Twips(1800, 390, 700, 360));
  texto(Periodo, 1, 2, 0, Twips(2560, 390, 450, 360));
  Rotulo(Periodo, "Secuencia :", Twips(3300, 420, 1100, 330));
  QStringList secuencias = {"0-Original"};
  // Items 0 to 12, so MostrarDeclaracion can use the sequence number as the item index.
  for (int s = 1; s <= 12; ++s) secuencias << QStringLiteral("%1-Rectificativa").arg(s);
  CboSecuencia = Lista(Periodo, "CboSecuencia", secuencias, Twips(4450, 390, 2100, 360));
  const char *rotulos[] = {"", "Apor. ART 57 :", "Apor. ART 58 :", "Apor. Vortan : ",
                           "Apor. Especial : ", "Total a Depositar Boleta de Pago"};
  for (int i = 1; i <= 5; ++i) {
    // Rows are 480 twips apart, and the total row (i = 5) gets an extra 240, e.g. 900 + 4 × 480 +
    // 240 = 3060.
    const int y = 900 + (i - 1) * 480 + (i == 5 ? 240 : 0);
    Rotulo(Periodo, rotulos[i], Twips(240, y + 30, 3400, 330));
    // LbDatosDj[0] is never set; indexes 1 to 5 match the rotulos entries.
    LbDatosDj[i] = Dato(Periodo, QStringLiteral("LbDatosDj(%1)").arg(i).toLatin1().constData(),
                        Twips(3700, y, 2200, 360), i == 5);
  }

  // Interes: late-payment interest of a period.
  Rotulo(Interes, "Periodo :", Twips(240, 390, 900, 330));
  // The year is in TextDJ[3], left of the month in TextDJ[2], and ordenBase_ lists them in that
  // screen order.
  texto(Interes, 3, 4, 0, Twips(1200, 360, 700, 360));
  texto(Interes, 2, 2, 0, Twips(1960, 360, 450, 360));
  Combo1 = Lista(Interes, "Combo1", kSecuencias, Twips(2500, 360, 1900, 360));
  Rotulo(Interes, "Vto :", Twips(4550, 390, 600, 330));
  LbVencimiento = Dato(Interes, "LbVencimiento", Twips(5150, 360, 1400, 360));
  Rotulo(Interes, "Importe Capital :", Twips(240, 870, 1900, 330));
  texto(Interes, 5, 15, 2, Twips(2200, 840, 1800, 360));
  Rotulo(Interes, "Fecha de Pago Capital :", Twips(240, 1350, 2300, 330));
  dtpFechaCapital = Fecha(Interes, "dtpFechaCapital", Twips(2600, 1320, 1400, 360));
  Rotulo(Interes, "Fecha de Pago :", Twips(240, 1830, 2300, 330));
  dtpFechaPago = Fecha(Interes, "dtpFechaPago", Twips(2600, 1800, 1400, 360));
  // A one-row, six-column grid whose headings TitulosGrillaIntereses sets through MarcoIntereses.
  GrillaTrans = new QTableWidget(1, 6, Interes);
  GrillaTrans->setObjectName("GrillaTrans");
  GrillaTrans->setGeometry(Twips(4300, 840, 6000, 2000));
  grilla::Preparar(GrillaTrans);
  Rotulo(Interes, "Total de Intereses :", Twips(240, 2370, 2300, 330));
  lbinteres = Dato(Interes, "lbinteres", Twips(2600, 2340, 1400, 360));
  Rotulo(Interes, "Total Int. Capitalizado :", Twips(240, 2850, 2300, 330));
  lbResarcitorios = Dato(Interes, "lbResarcitorios", Twips(2600, 2820, 1400, 360));
  Rotulo(Interes, "Total a Depositar :", Twips(4300, 3150, 2000, 330));
  texto(Interes, 6, 10, 2, Twips(6350, 3120, 1500, 360), true);

  // actas: an inspection record.
  Rotulo(actas, "Nº ACTA :", Twips(240, 420, 2000, 330));
  texto(actas, 7, 7, 0, Twips(2300, 390, 1200, 360));
  Rotulo(actas, "Fecha del Acta :", Twips(240, 900, 2000, 330));
  fechadelActa = Fecha(actas, "fechadelActa", Twips(2300, 870, 1400, 360));
  Rotulo(actas, "Deuda Capital :", Twips(240, 1380, 2000, 330));
  texto(actas, 9, 12, 2, Twips(2300, 1350, 1800, 360));
  Rotulo(actas, "Deuda Intereses: ", Twips(240, 1860, 2000, 330));
  texto(actas, 10, 12, 2, Twips(2300, 1830, 1800, 360));
  Rotulo(actas, "Total a Depositar :", Twips(240, 2340, 2000, 330));
  texto(actas, 11, 12, 2, Twips(2300, 2310, 1800, 360), true);

  // InteresKOLT: the fund's extraordinary interest.
  Rotulo(InteresKOLT, "Periodo :", Twips(240, 420, 1000, 330));
  texto(InteresKOLT, 13, 4, 0, Twips(1300, 390, 700, 360));
  texto(InteresKOLT, 12, 2, 0, Twips(2060, 390, 450, 360));
  Rotulo(InteresKOLT, "Secuencia :", Twips(2700, 420, 1100, 330));
  Combo2 = Lista(InteresKOLT, "Combo2", kSecuencias, Twips(3850, 390, 1900, 360));
  Rotulo(InteresKOLT, "Fecha Pago del Periodo", Twips(240, 900, 2400, 330));
  FechaPagoOS = Fecha(InteresKOLT, "FechaPagoOS", Twips(2700, 870, 1400, 360));
  Rotulo(InteresKOLT, "Cantidad de Dias: ", Twips(240, 1380, 2400, 330));
  texto(InteresKOLT, 14, 4, 0, Twips(2700, 1350, 800, 360));
  Rotulo(InteresKOLT, "Importe Capital :", Twips(240, 1860, 2400, 330));
  texto(InteresKOLT, 15, 7, 2, Twips(2700, 1830, 1400, 360));
  Rotulo(InteresKOLT, "Total a Depositar :", Twips(240, 2340, 2400, 330));
  texto(InteresKOLT, 8, 7, 2, Twips(2700, 2310, 1400, 360), true);
  // The other three frames stay visible and overlapping until CboPago_Click shows only the chosen
  // one.
  actas->setVisible(false);

  // The bottom frame: the message line and the buttons.
  auto *Frame2 = new QGroupBox(this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(Twips(120, 6600, 10500, 1080));
  LbMensaje = new QLabel(Frame2);
  LbMensaje->setObjectName("LbMensaje");
  LbMensaje->setGeometry(Twips(150, 180, 6585, 765));
  LbMensaje->setWordWrap(true);
  LbMensaje->setFont(chica);
  LbMensaje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette pm = LbMensaje->palette();
  // The message line's text is in dark red.
  pm.setColor(QPalette::WindowText, kRojoOscuro);
  LbMensaje->setPalette(pm);
  auto boton = [Frame2](const char *nombre, const QString &texto, int x) {
    auto *b = new QPushButton(texto, Frame2);
    b->setObjectName(nombre);
    b->setGeometry(Twips(x, 330, 1150, 480));
    return b;
  };
  Consulta = boton("Consulta", "&Consulta", 6900);
  CmImprimir = boton("CmImprimir", "&Imprimir", 8100);
  Cancelar = boton("Cancelar", "&Salir", 9300);
  ui::CausaValidacion(Cancelar, false);

  // This is the tab order across all frames. Imprimir is left out here and OrdenTabulacion inserts
  // it after the chosen frame's last box.
  ordenBase_ = {CboPago, CboEmpresas, TextDJ[0], TextDJ[1], CboSecuencia,
                TextDJ[3], TextDJ[2], Combo1, TextDJ[5], dtpFechaCapital, dtpFechaPago, TextDJ[6],
                TextDJ[7], fechadelActa, TextDJ[9], TextDJ[10], TextDJ[11],
                TextDJ[13], TextDJ[12], Combo2, FechaPagoOS, TextDJ[14], TextDJ[15], TextDJ[8],
                Consulta, Cancelar};
  // At first Imprimir follows CboSecuencia, the contributions frame's last box.
  OrdenTabulacion(CboSecuencia);

  // Key presses on Combo1 pass through eventFilter and Combo1_KeyPress.
  Combo1->installEventFilter(this);
  // This is connected after the list was filled and cleared, so building the form starts no
  // concept switch.
  connect(CboPago, &QComboBox::currentIndexChanged, this, [this] { CboPago_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(Consulta, &QPushButton::clicked, this, [this] { Consulta_Click(); });

  // The interest frame checks its boxes and computes as they are accepted.
  CalculoIntereses = new MarcoIntereses(this, [this] { return Hoy(); });
  connect(CmImprimir, &QPushButton::clicked, this, [this] { CmImprimir_Click(); });
}

void FrmGenerarBoletas::TitulosGrillaIntereses() { CalculoIntereses->TitulosGrillaIntereses(); }

void FrmGenerarBoletas::Consulta_Click() {
  FrmConsultaBoletas consulta(this);
  // The query form gets the company text as shown, the CUIT followed by the name.
  consulta.cEmpresa = CboEmpresas->currentText();
  MostrarModalHijo(&consulta);
}

void FrmGenerarBoletas::LlenarEmpresas() {
  CboEmpresas->clear();
  CboEmpresas->addItem("Debe seleccionar una Empresa");
  // Each row of EMPRESA_TT adds "CUIT Name" after the placeholder at index 0, so row n becomes
  // item n + 1.
  db::Recordset empresas = gSvrDatos().ObtenerRecordset("EMPRESA_TT", true, db::adCmdStoredProc);
  const long filas = empresas.RecordCount();
  QString primera;
  for (; !empresas.Eof(); empresas.MoveNext()) {
    const QString cuit = empresas.Value("idEmpresa").toString();
    // isNull rather than isEmpty: only the first row sets it, even when that row's CUIT is empty.
    if (primera.isNull()) primera = cuit;
    CboEmpresas->addItem(cuit + QLatin1Char(' ') + empresas.Value("Nombre").toString());
  }
  // The starting item is chosen from the row count and the first CUIT.
  CboEmpresas->setCurrentIndex(declaraciones::EntradaPreseleccionada(int(filas), primera));
}

void FrmGenerarBoletas::Form_Load() {
  // Later calls neither refill the companies nor show the declaration again.
  if (cargada_) return;
  cargada_ = true;
  TitulosGrillaIntereses();
  try {
    // If the companies cannot be read, the error is shown and loading goes on with only the
    // placeholder.
    LlenarEmpresas();
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description, ui::vbCritical);
  }
  // Without a handed-over declaration the form stays open to any concept.
  if (!lDDJJ) return;
  // The selection fires CboPago_Click at once, before the company is set and the declaration is
  // shown; MostrarDeclaracion may then disable Imprimir again.
  CboPago->setCurrentIndex(kAportes);
  // nEmpresa, the position given by the declarations form, is used directly as the item index.
  CboEmpresas->setCurrentIndex(nEmpresa);
  CboEmpresas->setEnabled(false);
  MostrarDeclaracion();
  Periodo->setEnabled(false);
}

void FrmGenerarBoletas::MostrarDeclaracion() {
  const QString periodo = Decla.Value("Periodo").toString();
  TextDJ[0]->setText(periodo.left(4));
  TextDJ[1]->setText(periodo.right(2));
  // Sequences up to 12 all have their item.
  CboSecuencia->setCurrentIndex(Decla.Value("Secuencia").toInt());

  // An empty Art. 58 amount clears the boxes, disables printing and skips both the notice and the
  // total.
  if (db::SinValor(Decla.Value("AporteArt58"))) {
    for (int i = 1; i <= 5; ++i) LbDatosDj[i]->clear();
    CmImprimir->setEnabled(false);
    return;
  }
  const QVariant especial = Decla.Value("AporteEspecial");
  switch (AvisoDelPeriodo(periodo)) {
    case AvisoPeriodo::UnaBoleta:
      // The one-voucher notice shows only for a special contribution above 0; otherwise the line
      // is cleared.
      LbMensaje->setText(!db::SinValor(especial) && especial.toDouble() > 0 ? kAvisoUnaBoleta : "");
      break;
    case AvisoPeriodo::DosBoletas: LbMensaje->setText(kAvisoDosBoletas); break;
    // Ninguno leaves the line's current text.
    case AvisoPeriodo::Ninguno: break;
  }

  // The total adds the amounts as shown, each rounded to the cent.
  double total = 0;
  const char *campos[] = {"AporteArt57", "AporteArt58", "AporteArt55"};
  for (int i = 0; i < 3; ++i) {
    const double v = numeros::ANumero(Decla.Value(campos[i]));
    LbDatosDj[i + 1]->setText(numeros::ImporteMiles(v));
    // The amounts are added as each is rounded, e.g. 10.006 and 20.004 give 10.01 + 20.00 = 30.01.
    total += numeros::Redondear(v, 2);
  }
  // Only period 2005/07 shows the special contribution and adds it to the total.
  if (periodo == QLatin1String("2005/07")) {
    LbDatosDj[4]->setText(db::SinValor(especial) ? QString() : numeros::ImporteMiles(especial.toDouble()));
    total += numeros::Redondear(numeros::ANumero(especial), 2);
  } else {
    LbDatosDj[4]->clear();
  }
  LbDatosDj[5]->setText(numeros::Texto(total));
}

void FrmGenerarBoletas::CboPago_Click() {
  const int concepto = CboPago->currentIndex();
  // -1 means no concept is chosen, as set in the constructor.
  if (concepto < 0) return;
  // Every other concept, the difference ones included, uses the Periodo frame.
  QGroupBox *marco = concepto == kIntereses ? Interes
                     : concepto == kActas ? actas
                     : concepto == kInteresObraSocial ? InteresKOLT
                                                      : Periodo;
  for (QGroupBox *g : {Periodo, Interes, actas, InteresKOLT}) g->setVisible(g == marco);
  // Imprimir goes after the chosen frame's total box, or after the sequence list for Periodo.
  OrdenTabulacion(concepto == kIntereses ? static_cast<QWidget *>(TextDJ[6])
                  : concepto == kActas ? static_cast<QWidget *>(TextDJ[11])
                  : concepto == kInteresObraSocial ? static_cast<QWidget *>(TextDJ[8])
                                                   : static_cast<QWidget *>(CboSecuencia));

  // Decla counts only when it is open and on a row.
  const bool hayDecla = Decla.State() == db::adStateOpen && !Decla.Eof() && !Decla.Bof();
  switch (concepto) {
    case kAportes:
      LbMensaje->setVisible(true);
      // Printing contributions needs a declaration with an Art. 58 amount.
      CmImprimir->setEnabled(hayDecla && !db::SinValor(Decla.Value("AporteArt58")));
      break;
    case kIntereses: {
      LbMensaje->setVisible(false);
      CmImprimir->setEnabled(true);
      const QDate hoy = Hoy();
      // Both interest dates start at the day Hoy() gives.
      dtpFechaPago->setFecha(hoy);
      dtpFechaCapital->setFecha(hoy);
      break;
    }
    case kActas:
      LbMensaje->setVisible(false);
      CmImprimir->setEnabled(true);
      break;
    case kInteresObraSocial:
      LbMensaje->setVisible(true);
      LbMensaje->clear();
      CmImprimir->setEnabled(true);
      break;
    default: {
      LbMensaje->setVisible(true);
      // Difference concepts need the declaration's period; without one, printing is disabled and
      // the message line keeps its text.
      const QString periodo = hayDecla ? Decla.Value("Periodo").toString() : QString();
      if (periodo.isEmpty()) {
        CmImprimir->setEnabled(false);
        break;
      }
      MensajeDiferencia(concepto, periodo);
    }
  }
}

void FrmGenerarBoletas::MensajeDiferencia(int concepto, const QString &periodo) {
  const GateConcepto *gate = GateDelConcepto(concepto);
  // Outside the concept's window, the gate's refusal is shown and printing is disabled.
  if (!gate->Contiene(periodo)) {
    LbMensaje->setText(gate->Rechazo);
    CmImprimir->setEnabled(false);
    return;
  }
  if (concepto == kDifExtraordinario) {
    LbMensaje->setText("Importe de la diferencia Aporte Solidario, Presione imprimir para generar la boleta");
  } else {
    // An Art. 55 difference is kind "D" and any other is "D2", both computed from RemuImponible;
    // an empty result shows nothing after the equals sign.
    const QVariant d = Diferencia(concepto == kDifArt55 ? "D" : "D2", periodo, Decla.Value("RemuImponible"));
    LbMensaje->setText(QStringLiteral("Importe de la diferencia = ") +
                       (db::SinValor(d) ? QString() : numeros::ImporteMiles(d.toDouble())) +
                       QStringLiteral("\r\n Presione imprimir para generar la boleta"));
  }
  CmImprimir->setEnabled(true);
}

void FrmGenerarBoletas::OrdenTabulacion(QWidget *ultimo) {
  QList<QWidget *> orden = ordenBase_;
  // ultimo must be in ordenBase_: indexOf would give -1, and Imprimir would then go first.
  orden.insert(orden.indexOf(ultimo) + 1, CmImprimir);
  // Chaining each pair sets the whole sequence in list order.
  for (qsizetype i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);
}

void FrmGenerarBoletas::Form_Activate() {
  // Runs on first show and after each modal child closes; both interest sequence lists return to
  // 0-Original.
  Combo1->setCurrentIndex(0);
  Combo2->setCurrentIndex(0);
}

int FrmGenerarBoletas::MostrarModalHijo(QDialog *hijo) {
  const int r = ui::EjecutarModal(hijo);
  Form_Activate();
  return r;
}

void FrmGenerarBoletas::showEvent(QShowEvent *e) {
  // Only the first show loads the form and centres it; later shows keep its state.
  if (!cargada_) {
    Form_Load();
    Form_Activate();
    CentrarEnPantalla(this);
  }
  QDialog::showEvent(e);
}

// eventFilter swallows the key when the code comes back as 0.
void FrmGenerarBoletas::Combo1_KeyPress(qint16 &KeyAscii) { KeyAscii = TeclaComoTab(KeyAscii); }

bool FrmGenerarBoletas::eventFilter(QObject *objeto, QEvent *evento) {
  if (objeto == Combo1 && evento->type() == QEvent::KeyPress) {
    const QString texto = static_cast<QKeyEvent *>(evento)->text();
    // Only the first character counts, and only below 0x8000, so it fits qint16 as a positive
    // value.
    if (!texto.isEmpty() && texto[0].unicode() < 0x8000) {
      qint16 codigo = qint16(texto[0].unicode());
      Combo1_KeyPress(codigo);
      // Any code other than 0 lets the original key through, even if Combo1_KeyPress changed the
      // code.
      if (codigo == 0) return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

bool EntregarDeclaracionABoletas(QWidget *owner, int posicionEmpresa, const QString &lbOK,
                                 const db::Recordset &declaraciones) {
  if (posicionEmpresa <= 0) {
    ui::MsgBox("Debe seleccionar una Empresa valida", ui::vbInformation);
    return false;
  }
  // A non-empty lbOK text stops the entry with the missing-roster message.
  if (!lbOK.isEmpty()) {
    ui::MsgBox("Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ",
               ui::vbInformation);
    return false;
  }
  if (declaraciones.State() != db::adStateOpen || declaraciones.Bof() || declaraciones.Eof()) {
    ui::MsgBox("Debe seleccionar una Declaración valida", ui::vbInformation);
    return false;
  }
  CopiaDeclaracion copia;
  try {
    // The copy is built before the form exists, so a failed query leaves no form open.
    copia = CopiarParaBoletas(declaraciones, gSvrDatos());
  } catch (const db::DbError &e) {
    // The previous declarations could not be read: nothing is opened.
    gSvrDatos().Desconectar();
    ui::MsgBox(e.Description, ui::vbCritical);
    return false;
  }
  // The notice comes before the form, and only when the amounts became differences.
  if (copia.Diferencias) ui::MsgBox(kAvisoRectificativa, ui::vbInformation, kTituloAvisoRectificativa);

  FrmGenerarBoletas f(owner);
  // These fields are set before the form is shown, so that Form_Load, run on first show, sees
  // lDDJJ and the copy.
  f.nEmpresa = qint16(posicionEmpresa);
  f.lDDJJ = true;
  f.Decla = copia.Decla;
  ui::EjecutarModal(&f);
  // Returns true once the form has been shown, whatever the user did there.
  return true;
}
