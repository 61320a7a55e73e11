/*
 * Builds the voucher form and connects its parts. The constructor makes the header and four frames
 * stacked in one grid cell, lets the declaration, interest and amounts parts build their controls
 * into those frames, then adds the footer, the focus order and the connections, which need every
 * control. On the first show, Form_Load fills the company list; when the form is opened for a
 * declaration it fixes the concept and the company. Form_Activate puts both sequence lists back on
 * their first item after each modal child. EntregarDeclaracionABoletas checks its inputs, copies
 * the declaration and runs the form modally.
 */
#include "FrmGenerarBoletas.h"

#include "DisenoBoletas.h"
#include "FrmConsultaBoletas.h"
#include "MarcoIntereses.h"

#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"
#include "platform/db/Ado.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"
#include "vouchers/EntregaBoletas.h"
#include "vouchers/PeriodosBoletas.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace boletas;
using namespace diseno;

namespace {

// A concept's index in CboPago is its position in this list.
const QStringList kConceptos = {"Aportes del Periodo",
                                "Intereses del Periodo",
                                "Pago de Actas",
                                "Dif Art. 55.",
                                "Interes Extraordinario Obra Social.",
                                "Dif Art. 58 (2012/07).",
                                "Dif Aporte Extraordinario (2017/01)"};

const QColor kRojoOscuro(0x80, 0, 0);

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
  // All four frames share cell 0,0 and overlap; only actas is hidden here.
  for (QGroupBox *g : {Periodo, Interes, actas, InteresKOLT}) marcos->addWidget(g, 0, 0);
  l->addLayout(marcos, 1);
  // The parts build into the frames made above and store their controls in the form's members, so
  // the frames must exist first.
  declaracion_.Crear();
  intereses_.Crear();
  importes_.Crear();
  actas->setVisible(false);
  CrearPie(l);
  // This comes last because it lists and connects controls that the parts made.
  OrdenarYConectar();
}

DrakmorText *FrmGenerarBoletas::CajaDeTexto(QWidget *marco, int i, int largo, int decimales,
                                            int anchoTwips, bool rojo) {
  auto *t = new DrakmorText(marco);
  // The box is both named and stored as TextDJ(i), so i must be below 16.
  t->setObjectName(QStringLiteral("TextDJ(%1)").arg(i));
  t->setTipoCaracteres(CampoDrakmor::SoloNumeros);
  t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setLargoMaximo(largo);
  t->setDecimales(decimales);
  if (rojo) t->setStyleSheet("color: red;");
  TextDJ[i] = t;
  return Medida(t, anchoTwips);
}

FrmGenerarBoletas::CajasPeriodo FrmGenerarBoletas::CajasDePeriodo(QWidget *marco, int anio, int mes) {
  QLabel *rotulo = Rotulo(marco, "Periodo :");
  QWidget *cajaAnio = CajaDeTexto(marco, anio, 4, 0, 700);
  // The year box is made first and the month box second.
  return {rotulo, cajaAnio, CajaDeTexto(marco, mes, 2, 0, 450)};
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
  QWidget *banner = CrearBanner(this);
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
  // The form starts with no concept chosen; the concept handler is connected later, so this does
  // not run CboPago_Click.
  CboPago->setCurrentIndex(-1);
  g->addWidget(CboPago, 0, 1);
  g->addWidget(Rotulo(Frame1, "Razón Social :"), 1, 0);
  // The list starts empty; LlenarEmpresas fills it on load.
  CboEmpresas = Lista(Frame1, "CboEmpresas", {}, 8800);
  g->addWidget(CboEmpresas, 1, 1, 1, 2, Qt::AlignLeft);
  l->addWidget(Frame1);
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
  // Every button gets the same fixed size and is added after the message line, in the order the
  // calls below make them.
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
  // Every control listed must already exist, so this runs after all the parts are built; TextDJ[4]
  // is never made and is left out.
  eleccion_.FijarOrden({CboPago, CboEmpresas, TextDJ[0], TextDJ[1], CboSecuencia,
                        TextDJ[3], TextDJ[2], Combo1, TextDJ[5], dtpFechaCapital, dtpFechaPago, TextDJ[6],
                        TextDJ[7], fechadelActa, TextDJ[9], TextDJ[10], TextDJ[11],
                        TextDJ[13], TextDJ[12], Combo2, FechaPagoOS, TextDJ[14], TextDJ[15], TextDJ[8],
                        Consulta, Cancelar});

  // Any change of concept runs the choice, including the one Form_Load makes.
  connect(CboPago, &QComboBox::currentIndexChanged, this, [this] { CboPago_Click(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(Consulta, &QPushButton::clicked, this, [this] { Consulta_Click(); });
  // Conectar runs after every frame exists; it creates CalculoIntereses, which the interest-grid
  // titles need at load.
  intereses_.Conectar(svr_);
  connect(CmImprimir, &QPushButton::clicked, this, [this] { CmImprimir_Click(); });
}

// Relies on CalculoIntereses, set by Conectar in the constructor, so it is not null by the time
// Form_Load calls this.
void FrmGenerarBoletas::TitulosGrillaIntereses() { CalculoIntereses->TitulosGrillaIntereses(); }

void FrmGenerarBoletas::Consulta_Click() {
  FrmConsultaBoletas consulta(svr_, this);
  // The consultation takes the CUIT from the first 13 characters of this text; with the prompt
  // chosen, it gets the prompt's text.
  consulta.cEmpresa = CboEmpresas->currentText();
  MostrarModalHijo(&consulta);
}

void FrmGenerarBoletas::LlenarEmpresas() {
  CboEmpresas->clear();
  // The prompt sits at position 0, so the first company is at position 1, as nEmpresa expects.
  CboEmpresas->addItem("Debe seleccionar una Empresa");
  db::Recordset empresas = svr_.ObtenerRecordset("EMPRESA_TT", true, db::adCmdStoredProc);
  // The row count is read before the loop, which runs the recordset to its end.
  const long filas = empresas.RecordCount();
  QString primera;
  for (; !empresas.Eof(); empresas.MoveNext()) {
    const QString cuit = empresas.Value("idEmpresa").toString();
    // Keeps the first row's CUIT for the preselection.
    if (primera.isNull()) primera = cuit;
    CboEmpresas->addItem(cuit + QLatin1Char(' ') + empresas.Value("Nombre").toString());
  }
  CboEmpresas->setCurrentIndex(declaraciones::EntradaPreseleccionada(int(filas), primera));
}

void FrmGenerarBoletas::Form_Load() {
  // Runs once, whether the first show or the opener calls it.
  if (cargada_) return;
  cargada_ = true;
  TitulosGrillaIntereses();
  try {
    // A read failure is shown, and the list keeps the prompt and any companies added before the
    // failure.
    LlenarEmpresas();
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description, ui::vbCritical);
  }
  // Without a declaration the form stays free: no concept is chosen and any company can be picked.
  if (!lDDJJ) return;
  // The concept connection already exists, so this runs CboPago_Click for contributions.
  CboPago->setCurrentIndex(kAportes);
  // The opener's position replaces any preselection, and the list is locked.
  CboEmpresas->setCurrentIndex(nEmpresa);
  CboEmpresas->setEnabled(false);
  declaracion_.Mostrar();
  // The period frame, now showing the declaration, is disabled so its data cannot be edited.
  Periodo->setEnabled(false);
}

void FrmGenerarBoletas::CboPago_Click() { eleccion_.Elegir(); }

void FrmGenerarBoletas::CmImprimir_Click() { emisor_.Emitir(); }

void FrmGenerarBoletas::Imprimir(int rutina, db::Recordset &registro) { emisor_.Imprimir(rutina, registro); }

void FrmGenerarBoletas::Form_Activate() {
  // Both sequence lists go back to their first item.
  Combo1->setCurrentIndex(0);
  Combo2->setCurrentIndex(0);
}

int FrmGenerarBoletas::MostrarModalHijo(QDialog *hijo) {
  const int r = ui::EjecutarModal(hijo);
  // Whatever the child returns, the sequence lists are reset before its result is passed back.
  Form_Activate();
  return r;
}

void FrmGenerarBoletas::showEvent(QShowEvent *e) {
  // Form_Load sets cargada_, so the load, the list reset and the centring happen only on the first
  // show.
  if (!cargada_) {
    Form_Load();
    Form_Activate();
    CentrarEnPantalla(this);
  }
  QDialog::showEvent(e);
}

bool FrmGenerarBoletas::eventFilter(QObject *objeto, QEvent *evento) {
  // The interest frame's key handling gets each event first; only what it lets through reaches the
  // dialog's own filter.
  if (intereses_.FiltrarTecla(objeto, evento)) return true;
  return QDialog::eventFilter(objeto, evento);
}

bool EntregarDeclaracionABoletas(SvrDatos &svr, QWidget *owner, int posicionEmpresa, const QString &lbOK,
                                 const db::Recordset &declaraciones) {
  // The checks run in order: company, roster, then declaration, and the first one that fails ends
  // the call.
  if (posicionEmpresa <= 0) {
    ui::MsgBox("Debe seleccionar una Empresa valida", ui::vbInformation);
    return false;
  }
  if (!lbOK.isEmpty()) {
    ui::MsgBox("Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ",
               ui::vbInformation);
    return false;
  }
  // The recordset must be open and sitting on a row.
  if (declaraciones.State() != db::adStateOpen || declaraciones.Bof() || declaraciones.Eof()) {
    ui::MsgBox("Debe seleccionar una Declaración valida", ui::vbInformation);
    return false;
  }
  CopiaDeclaracion copia;
  try {
    copia = CopiarParaBoletas(declaraciones, svr);
  } catch (const db::DbError &e) {
    // The previous declarations could not be read: nothing is opened.
    svr.Desconectar();
    ui::MsgBox(e.Description, ui::vbCritical);
    return false;
  }
  // The rectification notice is shown before the form opens.
  if (copia.Diferencias) ui::MsgBox(kAvisoRectificativa, ui::vbInformation, kTituloAvisoRectificativa);

  FrmGenerarBoletas f(svr, owner);
  // These are set before the modal run so that the first show's Form_Load reads them.
  f.nEmpresa = qint16(posicionEmpresa);
  f.lDDJJ = true;
  f.Decla = copia.Decla;
  ui::EjecutarModal(&f);
  // True once the form has been shown and closed.
  return true;
}
