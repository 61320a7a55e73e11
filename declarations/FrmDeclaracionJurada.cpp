/*
 * Builds the declarations form and wires it: a company list, a grid of that company's declarations
 * by period and sequence, a frame of figures for the one shown, entries for a new declaration's
 * period and sequence, and two rows of buttons. The form keeps no data of its own: a ModeloDJ
 * loads companies and declarations and is handed the form as its view, which the destructor takes
 * back. A new declaration is a pending state (nueva_) that locks the grid and most buttons until
 * Grabar stores it or Salir/Cancelar or closing drops it. Six buttons are dispatched by object
 * name through a registry that RegistrarAccionDJ fills, and every handler shows a thrown error as
 * a message instead of letting it escape.
 */
#include "FrmDeclaracionJurada.h"

#include "TotalesDJ.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/valores/Numeros.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace declaraciones;

namespace {

// A function-local static, so it exists whenever RegistrarAccionDJ first runs, and it is shared by
// every form instance.
QMap<QString, AccionDJ> &Acciones() {
  static QMap<QString, AccionDJ> a;
  return a;
}

// Gives array-style names, e.g. ("LbDatosDj", 12) gives "LbDatosDj(12)".
QString Arreglo(const QString &nombre, int indice) {
  return nombre + "(" + QString::number(indice) + ")";
}

constexpr const char *kSinEmpresa = "Debe seleccionar una Empresa valida";

}  // namespace

// Keys must be the button's object name (e.g. "cmGenerar"), since Accion looks actions up by it;
// registering a name again replaces the earlier action.
void RegistrarAccionDJ(const QString &boton, AccionDJ accion) { Acciones()[boton] = std::move(accion); }

// Widgets are built and connected first and Form_Load runs last, so loading finds every widget in
// place.
FrmDeclaracionJurada::FrmDeclaracionJurada(SvrDatos &svr, QWidget *owner)
    : QWidget(owner), modelo_(std::make_unique<ModeloDJ>(svr)) {
  setObjectName("FrmDeclaracionJurada");
  setWindowTitle("Declaraciones Juradas ");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The model is told this form is its view; the destructor clears it again.
  modelo_->setVista(this);

  auto etiqueta = [](QWidget *padre, const QString &texto, const QString &nombre = QString()) {
    auto *l = new QLabel(texto, padre);
    if (!nombre.isEmpty()) l->setObjectName(nombre);
    return l;
  };
  // A figure's box: as tall and wide empty as with its value, so the form
  // keeps its size whatever it shows.
  auto valor = [](QWidget *padre, const QString &nombre) {
    auto *l = new ui::EtiquetaRecortada(padre, 16);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(Pixeles(1500));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
  };
  // A figure: its caption and LbDatosDj(i) on one row of a grid.
  auto figura = [&](QWidget *padre, QGridLayout *g, int fila, int i, const QString &rotulo,
                    int columna = 0) {
    g->addWidget(etiqueta(padre, rotulo), fila, columna);
    QLabel *l = valor(padre, Arreglo("LbDatosDj", i));
    // Boxes are keyed by their index; between this lambda and the hidden and extra boxes below,
    // every index from 3 to 22 plus 0 gets one, which the 3-to-22 loops of LimpiarDatos and
    // MostrarResumen rely on.
    LbDatosDj.insert(i, l);
    g->addWidget(l, fila, columna + 1);
    return l;
  };

  // Company.
  auto *frEmpresa = new QGroupBox("Empresa", this);
  frEmpresa->setObjectName("Frame1");
  auto *le = new QHBoxLayout(frEmpresa);
  CboEmpresas = new QComboBox(frEmpresa);
  CboEmpresas->setObjectName("CboEmpresas");
  CboEmpresas->setEditable(false);
  CboEmpresas->setMinimumWidth(Pixeles(6000));
  QLabel *razon = etiqueta(frEmpresa, "Razón Social :");
  razon->setBuddy(CboEmpresas);
  le->addWidget(razon);
  le->addWidget(CboEmpresas, 1);

  // The company's declarations.
  auto *frDeclaraciones = new QGroupBox("Declaraciones", this);
  frDeclaraciones->setObjectName("Frame2");
  auto *ld = new QVBoxLayout(frDeclaraciones);
  MSH1 = new QTableWidget(frDeclaraciones);
  MSH1->setObjectName("MSH1");
  MSH1->setColumnCount(2);
  MSH1->setHorizontalHeaderLabels({"Periodo", "Sec"});
  MSH1->verticalHeader()->setVisible(false);
  MSH1->verticalHeader()->setDefaultSectionSize(Pixeles(240));
  MSH1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSH1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSH1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSH1->setColumnWidth(0, Pixeles(900));
  MSH1->setColumnWidth(1, Pixeles(450));
  MSH1->setFixedWidth(Pixeles(900 + 450 + 330));
  ld->addWidget(MSH1);

  // The figures of the shown declaration.
  FrameDJ = new QGroupBox(this);
  FrameDJ->setObjectName("FrameDJ");
  auto *lf = new QGridLayout(FrameDJ);
  figura(FrameDJ, lf, 0, 22, "Cantidad de Empleados : ");
  figura(FrameDJ, lf, 0, 4, "4 Horas :", 2);
  figura(FrameDJ, lf, 0, 5, "8 Horas :", 4);
  figura(FrameDJ, lf, 1, 9, "Remuneración Imponible : ");
  figura(FrameDJ, lf, 1, 19, "Familiares :", 2);
  figura(FrameDJ, lf, 1, 3, "Fecha :", 4);

  // A frame of figures inside FrameDJ, one figure a row.
  auto marco = [&](const QString &titulo, const char *nombre,
                   std::initializer_list<std::pair<int, const char *>> figuras) {
    auto *g = new QGroupBox(titulo, FrameDJ);
    g->setObjectName(nombre);
    auto *grilla = new QGridLayout(g);
    int fila = 0;
    // Figures take consecutive rows in the order given, so the Obra Social frame fills rows 0 to
    // 6.
    for (const auto &[i, rotulo] : figuras) figura(g, grilla, fila++, i, rotulo);
    return std::pair{g, grilla};
  };
  const auto [os, lo] = marco("Obra Social", "Frame4",
                              {{10, "Remu. Imp O.S : "},
                               {13, "Aportes Personales : "},
                               {14, "Contribución Patronal :"},
                               {18, "Decreto 1273/02 :"},
                               {21, "Total a Depositar O.S :"},
                               {6, "Empleados :"},
                               {8, "Monotributo :"}});
  // Index 12 gets a box that is never shown, so the 3-to-22 loops find one; MostrarResumen skips
  // it.
  QLabel *oculto = valor(os, Arreglo("LbDatosDj", 12));
  LbDatosDj.insert(12, oculto);
  oculto->setVisible(false);
  lbOK = new ui::EtiquetaRecortada(os, 30);
  lbOK->setObjectName("lbOK");
  lbOK->setStyleSheet("color: #c00000; font-weight: bold;");
  // The roster warning spans both columns on row 7, just under the seven figures.
  lo->addWidget(lbOK, 7, 0, 1, 2);
  // The stretch under the last row keeps the figures packed at the top when the frame grows
  // taller.
  lo->setRowStretch(8, 1);

  const auto marcoSindicato = marco("Sindicato - Vortan", "Frame5",
                                    {{7, "Cant. Emple :"},
                                     {11, "Remu. ART 57 : "},
                                     {16, "Apor. ART  57 :"},
                                     {15, "Apor. ART 58 :"},
                                     {17, "Apor. Vortan : "},
                                     {20, "Total a Depositar Boleta de Pago :"}});
  QGroupBox *zur = marcoSindicato.first;
  QGridLayout *lz = marcoSindicato.second;
  // Each extra line starts hidden; MostrarResumen shows it or not from the summary's own flag.
  auto linea = [&](int fila, QLabel *&rotulo, const QString &nombreRotulo, const QString &texto,
                   QLabel *&valorLinea, const QString &nombreValor) {
    rotulo = etiqueta(zur, texto, nombreRotulo);
    valorLinea = valor(zur, nombreValor);
    lz->addWidget(rotulo, fila, 0);
    lz->addWidget(valorLinea, fila, 1);
    rotulo->setVisible(false);
    valorLinea->setVisible(false);
  };
  QLabel *extraordinario = nullptr;
  // The extraordinary contribution's box is LbDatosDj(0), outside the 3-to-22 loops, so only the
  // extraordinaria part of the summary touches it.
  linea(6, Label7, "Label7", "Aporte Extraordinario :", extraordinario, Arreglo("LbDatosDj", 0));
  LbDatosDj.insert(0, extraordinario);
  linea(7, lbAcuerdo2019, "lbAcuerdo2019", "Acuerdo 2019/20  9% :", Acuerdo2019, "Acuerdo2019");
  linea(8, lbAcuerdoDNU665, "lbAcuerdoDNU665", "DNU 665 :", AcuerdoDNU665, "AcuerdoDNU665");
  linea(9, lbZurBrusa, "lbZurBrusa", "No Remunerativo ZUR-BRUSA:", ZurBrusa, "ZurBrusa");
  linea(10, Expediente, "Expediente", "Expediente :", LbExpediente, "LbExpediente");
  lz->setRowStretch(11, 1);
  lf->addWidget(os, 2, 0, 1, 3);
  lf->addWidget(zur, 2, 3, 1, 3);

  // A new declaration.
  auto *frNueva = new QGroupBox("Nueva DDJJ", this);
  frNueva->setObjectName("Frame3");
  auto *ln = new QHBoxLayout(frNueva);
  // Entry 0 is the year (four digits), entry 1 the month (two); both take digits only, and the
  // Index property records which one is which.
  for (int i = 0; i < 2; ++i) {
    TextDJ[i] = new DrakmorText(frNueva);
    TextDJ[i]->setObjectName(Arreglo("TextDJ", i));
    TextDJ[i]->setProperty("Index", i);
    TextDJ[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextDJ[i]->setTipoCaracteres(CampoDrakmor::SoloNumeros);
    TextDJ[i]->setLargoMaximo(i == 0 ? 4 : 2);
    TextDJ[i]->setFixedWidth(Pixeles(i == 0 ? 700 : 450));
    // Setting the flag passed by reference refuses leaving the entry.
    connect(TextDJ[i], &DrakmorText::Validate, this,
            [this, i](bool &cancel) { TextDJ_Validate(i, cancel); });
  }
  TextDJ[0]->setDescripcion("Año");
  TextDJ[1]->setDescripcion("Mes");
  QLabel *lperiodo = etiqueta(frNueva, "Periodo :");
  lperiodo->setBuddy(TextDJ[0]);
  ln->addWidget(lperiodo);
  ln->addWidget(TextDJ[0]);
  ln->addWidget(etiqueta(frNueva, "/"));
  ln->addWidget(TextDJ[1]);
  ln->addSpacing(12);
  CboSecuencia = new QComboBox(frNueva);
  CboSecuencia->setObjectName("CboSecuencia");
  // The entry's index is the sequence itself: 0 the original, 1 to 12 the rectifications, and
  // Grabar_Click stores currentIndex as the sequence.
  CboSecuencia->setEditable(false);  // only the thirteen entries
  CboSecuencia->addItem("0-Original");
  for (int s = 1; s <= 12; ++s) CboSecuencia->addItem(QString::number(s) + "-Rectificativa");
  QLabel *lsec = etiqueta(frNueva, "Secuencia :");
  lsec->setBuddy(CboSecuencia);
  ln->addWidget(lsec);
  ln->addWidget(CboSecuencia);
  ln->addStretch(1);

  // Buttons.
  auto boton = [this](const char *nombre, const QString &texto) {
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // Without autoDefault, Enter in an entry does not press the focused button.
    b->setAutoDefault(false);
    return b;
  };
  Nuevo = boton("Nuevo", "&Nuevo");
  Grabar = boton("Grabar", "&Grabar");
  Borrar = boton("Borrar", "&Elimina");
  Deshacer = boton("Deshacer", "&Salir");
  CmNomina = boton("CmNomina", "&Nomina");
  CmCopia = boton("CmCopia", "&Copia dj");
  CmImporta = boton("CmImporta", "&Importar");
  cmExporta = boton("cmExporta", "&Exportar");
  cmGenerar = boton("cmGenerar", "&Generar");
  CmImprimir = boton("CmImprimir", "&Imprimir");
  cmBoletas = boton("cmBoletas", "&Boletas");
  ui::CausaValidacion(Deshacer, false);
  auto *lb1 = new QHBoxLayout;
  for (QPushButton *b : {Nuevo, Grabar, Borrar, Deshacer}) lb1->addWidget(b);
  auto *lb2 = new QHBoxLayout;
  for (QPushButton *b : {CmNomina, CmCopia, CmImporta, cmExporta, cmGenerar, CmImprimir, cmBoletas})
    lb2->addWidget(b);

  auto *izquierda = new QVBoxLayout;
  izquierda->addWidget(frDeclaraciones, 1);
  auto *medio = new QHBoxLayout;
  medio->addLayout(izquierda);
  medio->addWidget(FrameDJ, 1);
  auto *l = new QVBoxLayout(this);
  l->addWidget(frEmpresa);
  l->addLayout(medio, 1);
  l->addWidget(frNueva);
  l->addLayout(lb1);
  l->addLayout(lb2);
  // The form takes exactly its layout's size and never resizes, which is why the figures' boxes
  // and the frame's caption line are sized in advance.
  l->setSizeConstraint(QLayout::SetFixedSize);
  // Must run after the layout exists, since it measures the frame's size hint.
  ReservarTituloDelMarco();

  connect(CboEmpresas, &QComboBox::currentIndexChanged, this, [this] { CboEmpresas_Click(); });
  connect(MSH1, &QTableWidget::currentCellChanged, this,
          [this](int fila, int, int anterior, int) {
            // Only a change of row shows a declaration; moving between the two columns of one row
            // does not.
            if (fila != anterior) MSH1_CambioFila(fila);
          });
  connect(Nuevo, &QPushButton::clicked, this, [this] { Nuevo_Click(); });
  connect(Grabar, &QPushButton::clicked, this, [this] { Grabar_Click(); });
  connect(Deshacer, &QPushButton::clicked, this, [this] { Deshacer_Click(); });
  connect(Borrar, &QPushButton::clicked, this, [this] { Borrar_Click(); });
  // These six are looked up by object name at each click, so an action registered after the form
  // opened still works.
  for (QPushButton *b : {CmNomina, CmCopia, CmImporta, cmExporta, cmGenerar, cmBoletas})
    connect(b, &QPushButton::clicked, this, [this, b] { Accion(b->objectName()); });
  connect(CmImprimir, &QPushButton::clicked, this, [this] { CmImprimir_Click(); });

  Form_Load();
}

// The model keeps no pointer to a form that is being destroyed.
FrmDeclaracionJurada::~FrmDeclaracionJurada() { modelo_->setVista(nullptr); }

void FrmDeclaracionJurada::ReservarTituloDelMarco() {
  // The frame's caption names the declaration shown and is empty until one
  // is: its line is kept from the start, so the form does not grow when
  // the first declaration appears.
  ensurePolished();
  const QString antes = FrameDJ->title();
  // A sample title, only to measure a caption line; the earlier title is put back right after.
  FrameDJ->setTitle("Periodo : Nueva");
  FrameDJ->setMinimumHeight(FrameDJ->sizeHint().height());
  FrameDJ->setTitle(antes);
}

void FrmDeclaracionJurada::MostrarError(const std::exception &e) {
  // A data error's what() is its description.
  ui::MsgBox(QString::fromUtf8(e.what()));
}

// ---- loading and the company ---------------------------------------------

void FrmDeclaracionJurada::Form_Load() {
  modelo_->CargarEmpresas();
  // Blocked so that adding the entries and setting the preselected one do not each run
  // CboEmpresas_Click; it runs once, by hand, after unblocking.
  QSignalBlocker bloqueo(CboEmpresas);
  // A placeholder always sits at index 0, so the companies start at index 1 of the list.
  CboEmpresas->addItem("Debe seleccionar una Empresa");
  LimpiarNuevaDJ();
  HabilitarEdicion(false);
  db::Recordset &e = modelo_->rsEmpresas();
  for (e.MoveFirst(); !e.Eof(); e.MoveNext())
    CboEmpresas->addItem(e.Value("idEmpresa").toString() + " " + e.Value("Nombre").toString());
  MostrarGrilla({});
  // A negative entry leaves nothing selected and loads no declarations.
  const int entrada = modelo_->EntradaPreseleccionada();
  CboEmpresas->setCurrentIndex(entrada);
  bloqueo.unblock();
  if (entrada >= 0) CboEmpresas_Click();
}

void FrmDeclaracionJurada::CboEmpresas_Click() {
  try {
    // An empty period with sequence 0 is what a plain company change and a deletion pass.
    CargarDeclaraciones(QString(), 0);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::CargarDeclaraciones(const QString &periodo, qint16 secuencia) {
  // The list's index goes to the model as it is, placeholder included.
  modelo_->SeleccionarEmpresa(CboEmpresas->currentIndex());
  modelo_->CargarDeclaraciones(periodo, secuencia);
}

// ---- the grid and the figures ---------------------------------------------

void FrmDeclaracionJurada::MostrarGrilla(const QList<QPair<QString, QString>> &filas) {
  // Rebuilding the grid must not fire currentCellChanged and so show a declaration midway.
  QSignalBlocker bloqueo(MSH1);
  MSH1->clearContents();
  // The empty grid keeps one empty row under its header.
  MSH1->setRowCount(filas.isEmpty() ? 1 : int(filas.size()));
  for (int k = 0; k < filas.size(); ++k) {
    MSH1->setItem(k, 0, new QTableWidgetItem(filas[k].first));
    MSH1->setItem(k, 1, new QTableWidgetItem(filas[k].second));
  }
  MSH1->setColumnWidth(0, Pixeles(900));
  MSH1->setColumnWidth(1, Pixeles(450));
  // Leaving no current cell makes the user's first click a change of row, so it shows its
  // declaration.
  MSH1->setCurrentCell(-1, -1);
}

// n counts from 1: declaration n is row n-1. The earlier flag is restored, not cleared, so a call
// made while another selection runs keeps that one's guard.
void FrmDeclaracionJurada::SeleccionarFila(int n) {
  // Shown already: the change of row it makes must not show it again.
  const bool antes = seleccionando_;
  seleccionando_ = true;
  MSH1->setCurrentCell(n - 1, 0);
  MSH1->selectRow(n - 1);
  seleccionando_ = antes;
}

void FrmDeclaracionJurada::MSH1_CambioFila(int fila) {
  // Also ignores the -1 row the grid reports when it is cleared, and any change while a new header
  // is pending.
  if (seleccionando_ || nueva_ || fila < 0) return;
  if (!modelo_->HayEmpresa() || modelo_->CantidadDeclaraciones() == 0) return;
  try {
    // Grid rows count from 0 and declarations from 1: row 0 shows declaration 1.
    MostrarDeclaracion(fila + 1);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::MostrarExporta(bool visible) { cmExporta->setVisible(visible); }

void FrmDeclaracionJurada::LimpiarDatos() {
  // Index 0, the extraordinary contribution, is not cleared here; it is only hidden or refilled by
  // MostrarResumen.
  for (int i = 3; i <= 22; ++i) LbDatosDj.value(i)->clear();
}

void FrmDeclaracionJurada::MostrarResumen(const ResumenDJ &r) {
  for (int i = 3; i <= 22; ++i)
    if (i != 12) LbDatosDj.value(i)->setText(r.datos[i]);
  FrameDJ->setTitle(r.marco);
  lbOK->setText(r.lbOK);
  Label7->setVisible(r.extraordinaria.visible);
  LbDatosDj.value(0)->setVisible(r.extraordinaria.visible);
  if (r.extraordinaria.visible) LbDatosDj.value(0)->setText(r.extraordinaria.valor);
  auto linea = [](QLabel *rotulo, QLabel *valor, const LineaExtra &l) {
    rotulo->setVisible(l.visible);
    valor->setVisible(l.visible);
    if (l.visible) valor->setText(l.valor);
  };
  linea(lbAcuerdo2019, Acuerdo2019, r.acuerdo2019);
  linea(lbAcuerdoDNU665, AcuerdoDNU665, r.acuerdoDNU665);
  linea(lbZurBrusa, ZurBrusa, r.zurBrusa);
  linea(Expediente, LbExpediente, r.expediente);
}

// The actions read the roster warning and the extraordinary contribution from what the form shows.
QString FrmDeclaracionJurada::AvisoNomina() const { return lbOK->text(); }
QString FrmDeclaracionJurada::AporteExtraordinario() const { return LbDatosDj.value(0)->text(); }

// ---- new declaration -------------------------------------------------------

void FrmDeclaracionJurada::HabilitarNuevaDJ() {
  for (DrakmorText *t : TextDJ) t->setEnabled(true);
  CboSecuencia->setEnabled(true);
  // A new declaration always starts as the original, sequence 0.
  CboSecuencia->setCurrentIndex(0);
}

void FrmDeclaracionJurada::LimpiarNuevaDJ() {
  for (DrakmorText *t : TextDJ) {
    t->setText(QString());
    t->setEnabled(false);
  }
  CboSecuencia->setCurrentIndex(0);
  CboSecuencia->setEnabled(false);
}

void FrmDeclaracionJurada::HabilitarEdicion(bool editando) {
  Grabar->setEnabled(editando);
  // While editing, only Grabar (and Salir/Cancelar, left untouched) act; every other button and
  // the company list are off.
  for (QWidget *w : std::initializer_list<QWidget *>{Nuevo, Borrar, CmCopia, CmImporta, cmExporta,
                                                     CmImprimir, cmGenerar, CmNomina, CboEmpresas,
                                                     cmBoletas})
    w->setEnabled(!editando);
  // While a header is pending no other declaration can become current.
  MSH1->setEnabled(!editando);
}

void FrmDeclaracionJurada::Nuevo_Click() {
  try {
    if (!modelo_->HayEmpresa()) {
      ui::MsgBox(kSinEmpresa, ui::vbInformation);
      return;
    }
    // While a header is pending, the exit button cancels it instead of closing the form.
    Deshacer->setText("&Cancelar");
    nueva_ = true;
    // 0, below the 1-based rows of the grid, is what is passed for the new declaration.
    MostrarDeclaracion(0);
    HabilitarNuevaDJ();
    HabilitarEdicion(true);
    TextDJ[0]->setFocus();
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::TextDJ_Validate(int Index, bool &Cancel) {
  DrakmorText *t = TextDJ[Index];
  // Disabled entries, as after LimpiarNuevaDJ, are never checked.
  if (!t->isEnabled()) return;
  if (Index == 1) {
    // An empty month counts as 0, so it becomes "00" and is refused; "7" becomes "07".
    t->setText(numeros::CompletarCeros(t->Text().trimmed().isEmpty() ? QVariant(0) : QVariant(t->Text()), 2));
    // A text comparison is enough here because both sides now have two digits: "13" sorts after
    // "12".
    if (t->Text() < QLatin1String("01") || t->Text() > QLatin1String("12")) {
      ui::MsgBox("Ingrese un Mes Valido", ui::vbCritical);
      Cancel = true;
    }
  } else if (t->Text() < QLatin1String("1995")) {
    ui::MsgBox("Ingrese un Año Valido", ui::vbCritical);
    Cancel = true;
  }
}

std::optional<valores::Periodo> FrmDeclaracionJurada::PeriodoTecleado() {
  // The whole period, whatever entry the user left last, read as a period:
  // the year alone first (with a month always valid), from 1995.
  const QString anio = TextDJ[0]->Text();
  // The year is read with month 01, so a bad month is never reported as a bad year.
  const auto deAnio = valores::Periodo::Leer(QString(anio + u"/01"));
  if (!deAnio || deAnio->Anio() < 1995) {
    ui::MsgBox("Ingrese un Año Valido", ui::vbCritical);
    TextDJ[0]->setFocus();
    return std::nullopt;
  }
  // Only now is the month read; an invalid one returns nullopt after its message.
  const auto periodo = valores::Periodo::Leer(QString(anio + u'/' + TextDJ[1]->Text()));
  if (!periodo) {
    ui::MsgBox("Ingrese un Mes Valido", ui::vbCritical);
    TextDJ[1]->setFocus();
  }
  return periodo;
}

void FrmDeclaracionJurada::Grabar_Click() {
  try {
    if (!nueva_) return;
    const auto tecleado = PeriodoTecleado();
    if (!tecleado) return;
    const QString periodo = tecleado->Texto();
    const qint16 secuencia = qint16(CboSecuencia->currentIndex());
    // When the model refuses, the header stays pending with its entries, so the user can change
    // the period or sequence and save again.
    if (!modelo_->GrabarNueva(periodo, secuencia)) {
      ui::MsgBox("ya existe una Declaración para este periodo", ui::vbCritical);
      return;
    }
    nueva_ = false;
    HabilitarEdicion(false);
    Deshacer->setText("&Salir");
    LimpiarNuevaDJ();
    // Reloads the grid with the stored period and sequence passed to the model.
    CargarDeclaraciones(periodo, secuencia);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::Deshacer_Click() {
  // With nothing pending, this button is Salir and closes the form.
  if (!nueva_) {
    close();
    return;
  }
  try {
    nueva_ = false;
    HabilitarEdicion(false);
    Deshacer->setText("&Salir");
    LimpiarNuevaDJ();
    // Redisplays the selected declaration, since starting the new one replaced the figures shown.
    if (modelo_->CantidadDeclaraciones() > 0 && MSH1->currentRow() >= 0)
      MostrarDeclaracion(MSH1->currentRow() + 1);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

// ---- deletion ---------------------------------------------------------------

void FrmDeclaracionJurada::Borrar_Click() {
  try {
    if (!modelo_->HayEmpresa()) {
      ui::MsgBox(kSinEmpresa, ui::vbInformation);
      return;
    }
    // Declarations of the kEmpresaEjemplo company are never deleted.
    if (modelo_->Cuit() == QLatin1String(kEmpresaEjemplo)) {
      ui::MsgBox("No se puede Eliminar declaraciones de EstaEmpresa", ui::vbOKOnly);
      return;
    }
    if (!modelo_->HayDeclaracion()) {
      ui::MsgBox("Debe seleccionar una Declaración valida", ui::vbInformation);
      return;
    }
    // Only an OK answer deletes; Cancel or closing the box returns.
    if (ui::MsgBox("Realmente Desea Eliminar La declaracion y su nomi de Empleados ?",
                   ui::vbOKCancel | ui::vbQuestion, "Atención!!!") != ui::vbOK)
      return;
    modelo_->BorrarActual();
    CargarDeclaraciones(QString(), 0);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

// ---- hand-offs ----------------------------------------------------------------

void FrmDeclaracionJurada::Accion(const QString &boton) {
  const AccionDJ accion = Acciones().value(boton);
  // An unregistered button yields an empty action, and the click does nothing.
  if (!accion) return;
  try {
    // The action gets the form itself, and with it what the form shows, such as AvisoNomina.
    accion(*this);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::closeEvent(QCloseEvent *e) {
  // A pending header was never stored: closing simply drops it.
  nueva_ = false;
  QWidget::closeEvent(e);
}

QWidget *CrearFrmDeclaracionJurada(SvrDatos &svr, QWidget *owner) {
  try {
    // Form_Load runs in the constructor, so a failure while loading the companies lands here too.
    return new FrmDeclaracionJurada(svr, owner);
  } catch (const std::exception &e) {
    ui::MsgBox(QString::fromUtf8(e.what()));
    // Callers get null after the message and must check for it before showing the form.
    return nullptr;
  }
}
