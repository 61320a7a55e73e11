// The declarations form's controls: each part of the window built by its own
// routine, in the order of the tab chain, then laid out and connected.
#include "FrmDeclaracionJurada.h"

#include "platform/ui/DrakmorText.h"
#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds the array-style object name of a control: Arreglo("LbDatosDj", 9) gives "LbDatosDj(9)".
// Each member of a control array carries its index in its name this way.
QString Arreglo(const QString &nombre, int indice) {
  return nombre + "(" + QString::number(indice) + ")";
}

QLabel *Etiqueta(QWidget *padre, const QString &texto, const QString &nombre = QString()) {
  auto *l = new QLabel(texto, padre);
  if (!nombre.isEmpty()) l->setObjectName(nombre);
  return l;
}

// A figure's box: as tall and wide empty as with its value, so the form
// keeps its size whatever it shows.
QLabel *Valor(QWidget *padre, const QString &nombre) {
  auto *l = new ui::EtiquetaRecortada(padre, 16);
  l->setObjectName(nombre);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(Pixeles(1500));
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  return l;
}

}  // namespace

// A figure: its caption and LbDatosDj(i) on one row of a grid.
QLabel *FrmDeclaracionJurada::Figura(QWidget *padre, QGridLayout *g, int fila, int i,
                                     const QString &rotulo, int columna) {
  // Each figure takes two grid columns, with its caption at columna and its value at columna + 1.
  // A figure placed at column 4 fills columns 4 and 5.
  g->addWidget(Etiqueta(padre, rotulo), fila, columna);
  QLabel *l = Valor(padre, Arreglo("LbDatosDj", i));
  // The map is keyed by the figure's index, not by its place on screen. Inserting an index a
  // second time replaces the earlier label.
  LbDatosDj.insert(i, l);
  g->addWidget(l, fila, columna + 1);
  return l;
}

// The company.
QGroupBox *FrmDeclaracionJurada::ArmarEmpresa() {
  auto *frEmpresa = new QGroupBox("Empresa", this);
  frEmpresa->setObjectName("Frame1");
  auto *le = new QHBoxLayout(frEmpresa);
  CboEmpresas = new QComboBox(frEmpresa);
  CboEmpresas->setObjectName("CboEmpresas");
  CboEmpresas->setEditable(false);
  CboEmpresas->setMinimumWidth(Pixeles(6000));
  QLabel *razon = Etiqueta(frEmpresa, "Razón Social :");
  razon->setBuddy(CboEmpresas);
  le->addWidget(razon);
  le->addWidget(CboEmpresas, 1);
  return frEmpresa;
}

// The company's declarations.
QGroupBox *FrmDeclaracionJurada::ArmarDeclaraciones() {
  auto *frDeclaraciones = new QGroupBox("Declaraciones", this);
  frDeclaraciones->setObjectName("Frame2");
  auto *ld = new QVBoxLayout(frDeclaraciones);
  MSH1 = new QTableWidget(frDeclaraciones);
  MSH1->setObjectName("MSH1");
  MSH1->setColumnCount(2);
  MSH1->setHorizontalHeaderLabels({"Periodo", "Sec"});
  MSH1->verticalHeader()->setVisible(false);
  MSH1->verticalHeader()->setDefaultSectionSize(Pixeles(240));
  // Rows are read only and are selected whole, one at a time, so the selected row is the single
  // declaration the form shows.
  MSH1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSH1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSH1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSH1->setColumnWidth(0, Pixeles(900));
  MSH1->setColumnWidth(1, Pixeles(450));
  // The width is fixed to the two columns (900 and 450) plus 330, so the grid does not widen with
  // the figures beside it.
  MSH1->setFixedWidth(Pixeles(900 + 450 + 330));
  ld->addWidget(MSH1);
  return frDeclaraciones;
}

// The figures of the shown declaration: the general ones, then the social
// fund's frame and the union's frame.
void FrmDeclaracionJurada::ArmarCifras() {
  FrameDJ = new QGroupBox(this);
  FrameDJ->setObjectName("FrameDJ");
  auto *lf = new QGridLayout(FrameDJ);
  // Three figures go on each row, at columns 0, 2 and 4, so rows 0 and 1 span columns 0 to 5. The
  // numbers 22, 4, 5, 9, 19 and 3 are the LbDatosDj keys the values are filed under.
  Figura(FrameDJ, lf, 0, 22, "Cantidad de Empleados : ");
  Figura(FrameDJ, lf, 0, 4, "4 Horas :", 2);
  Figura(FrameDJ, lf, 0, 5, "8 Horas :", 4);
  Figura(FrameDJ, lf, 1, 9, "Remuneración Imponible : ");
  Figura(FrameDJ, lf, 1, 19, "Familiares :", 2);
  Figura(FrameDJ, lf, 1, 3, "Fecha :", 4);
  // Row 2 holds the two frames side by side, each spanning three of those six columns: the social
  // fund's frame takes 0 to 2 and the union's takes 3 to 5.
  lf->addWidget(ArmarObraSocial(), 2, 0, 1, 3);
  lf->addWidget(ArmarSindicato(), 2, 3, 1, 3);
}

// A frame of figures inside FrameDJ, one figure a row.
QGroupBox *FrmDeclaracionJurada::ArmarMarcoCifras(const QString &titulo, const char *nombre,
                                                  std::initializer_list<std::pair<int, const char *>> figuras,
                                                  QGridLayout **grilla) {
  auto *g = new QGroupBox(titulo, FrameDJ);
  g->setObjectName(nombre);
  *grilla = new QGridLayout(g);
  int fila = 0;
  // Rows count from 0 in the order given. A frame with seven figures fills rows 0 to 6, and the
  // caller's next free row, reached through grilla, is 7.
  for (const auto &[i, rotulo] : figuras) Figura(g, *grilla, fila++, i, rotulo);
  return g;
}

QGroupBox *FrmDeclaracionJurada::ArmarObraSocial() {
  QGridLayout *lo = nullptr;
  QGroupBox *os = ArmarMarcoCifras("Obra Social", "Frame4",
                                   {{10, "Remu. Imp O.S : "},
                                    {13, "Aportes Personales : "},
                                    {14, "Contribución Patronal :"},
                                    {18, "Decreto 1273/02 :"},
                                    {21, "Total a Depositar O.S :"},
                                    {6, "Empleados :"},
                                    {8, "Monotributo :"}},
                                   &lo);
  // Index 12 gets a value label like the other figures, but it is never put in the grid and stays
  // hidden. LbDatosDj holds an entry for it while nothing of it shows.
  QLabel *oculto = Valor(os, Arreglo("LbDatosDj", 12));
  LbDatosDj.insert(12, oculto);
  oculto->setVisible(false);
  // The roster notice that AvisoNomina reads. It goes on row 7, just below the seven figures in
  // rows 0 to 6, and spans both columns.
  lbOK = new ui::EtiquetaRecortada(os, 30);
  lbOK->setObjectName("lbOK");
  lbOK->setStyleSheet("color: #c00000; font-weight: bold;");
  lo->addWidget(lbOK, 7, 0, 1, 2);
  // The stretch on row 8 takes any spare height, keeping the figures packed at the top when the
  // frame is given more height than its rows need.
  lo->setRowStretch(8, 1);
  return os;
}

// The union's frame, with the lines shown only for the periods they apply to.
QGroupBox *FrmDeclaracionJurada::ArmarSindicato() {
  QGridLayout *lz = nullptr;
  QGroupBox *zur = ArmarMarcoCifras("Sindicato - Vortan", "Frame5",
                                    {{7, "Cant. Emple :"},
                                     {11, "Remu. ART 57 : "},
                                     {16, "Apor. ART  57 :"},
                                     {15, "Apor. ART 58 :"},
                                     {17, "Apor. Vortan : "},
                                     {20, "Total a Depositar Boleta de Pago :"}},
                                    &lz);
  // Adds one hidden line on its own row. The caption and value are created, placed in columns 0
  // and 1, and written back through the references so the members point at them.
  auto linea = [&](int fila, QLabel *&rotulo, const QString &nombreRotulo, const QString &texto,
                   QLabel *&valorLinea, const QString &nombreValor) {
    rotulo = Etiqueta(zur, texto, nombreRotulo);
    valorLinea = Valor(zur, nombreValor);
    lz->addWidget(rotulo, fila, 0);
    lz->addWidget(valorLinea, fila, 1);
    rotulo->setVisible(false);
    valorLinea->setVisible(false);
  };
  QLabel *extraordinario = nullptr;
  // The union's six figures fill rows 0 to 5, so the extra lines start at row 6 and end at row 10.
  linea(6, Label7, "Label7", "Aporte Extraordinario :", extraordinario, Arreglo("LbDatosDj", 0));
  // Only the extraordinary line is also filed in LbDatosDj, as index 0, which is where
  // AporteExtraordinario reads it. The other four lines are kept in their own members instead.
  LbDatosDj.insert(0, extraordinario);
  linea(7, lbAcuerdo2019, "lbAcuerdo2019", "Acuerdo 2019/20  9% :", Acuerdo2019, "Acuerdo2019");
  linea(8, lbAcuerdoDNU665, "lbAcuerdoDNU665", "DNU 665 :", AcuerdoDNU665, "AcuerdoDNU665");
  linea(9, lbZurBrusa, "lbZurBrusa", "No Remunerativo ZUR-BRUSA:", ZurBrusa, "ZurBrusa");
  linea(10, Expediente, "Expediente", "Expediente :", LbExpediente, "LbExpediente");
  lz->setRowStretch(11, 1);
  return zur;
}

// A new declaration: its period and its sequence.
QGroupBox *FrmDeclaracionJurada::ArmarNuevaDJ() {
  auto *frNueva = new QGroupBox("Nueva DDJJ", this);
  frNueva->setObjectName("Frame3");
  auto *ln = new QHBoxLayout(frNueva);
  for (int i = 0; i < 2; ++i) {
    TextDJ[i] = new DrakmorText(frNueva);
    TextDJ[i]->setObjectName(Arreglo("TextDJ", i));
    // The entry's position is also stored as the "Index" property. Conectar passes the same i to
    // TextDJ_Validate.
    TextDJ[i]->setProperty("Index", i);
    TextDJ[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextDJ[i]->setTipoCaracteres(CampoDrakmor::SoloNumeros);
    // The year entry takes four digits and the month entry two.
    TextDJ[i]->setLargoMaximo(i == 0 ? 4 : 2);
    TextDJ[i]->setFixedWidth(Pixeles(i == 0 ? 700 : 450));
  }
  TextDJ[0]->setDescripcion("Año");
  TextDJ[1]->setDescripcion("Mes");
  QLabel *lperiodo = Etiqueta(frNueva, "Periodo :");
  lperiodo->setBuddy(TextDJ[0]);
  ln->addWidget(lperiodo);
  ln->addWidget(TextDJ[0]);
  ln->addWidget(Etiqueta(frNueva, "/"));
  ln->addWidget(TextDJ[1]);
  ln->addSpacing(12);
  CboSecuencia = new QComboBox(frNueva);
  CboSecuencia->setObjectName("CboSecuencia");
  CboSecuencia->setEditable(false);  // only the thirteen entries
  // An item's position is its sequence number: item 0 is the original and item 3 reads
  // "3-Rectificativa".
  CboSecuencia->addItem("0-Original");
  for (int s = 1; s <= 12; ++s) CboSecuencia->addItem(QString::number(s) + "-Rectificativa");
  QLabel *lsec = Etiqueta(frNueva, "Secuencia :");
  lsec->setBuddy(CboSecuencia);
  ln->addWidget(lsec);
  ln->addWidget(CboSecuencia);
  ln->addStretch(1);
  return frNueva;
}

void FrmDeclaracionJurada::ArmarBotones() {
  auto boton = [this](const char *nombre, const QString &texto) {
    auto *b = new QPushButton(texto, this);
    // The objectName is the key a hand-off action is registered under, so "CmNomina" and the rest
    // must stay as RegistrarAccionDJ expects. The captions may differ from it: Borrar shows
    // "&Elimina".
    b->setObjectName(nombre);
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
}

// The window: the company on top, the declarations beside their figures,
// the new declaration, and the two rows of buttons.
void FrmDeclaracionJurada::Disponer(QGroupBox *empresa, QGroupBox *declaraciones, QGroupBox *nueva) {
  auto *lb1 = new QHBoxLayout;
  for (QPushButton *b : {Nuevo, Grabar, Borrar, Deshacer}) lb1->addWidget(b);
  auto *lb2 = new QHBoxLayout;
  for (QPushButton *b : {CmNomina, CmCopia, CmImporta, cmExporta, cmGenerar, CmImprimir, cmBoletas})
    lb2->addWidget(b);

  auto *izquierda = new QVBoxLayout;
  izquierda->addWidget(declaraciones, 1);
  auto *medio = new QHBoxLayout;
  medio->addLayout(izquierda);
  medio->addWidget(FrameDJ, 1);
  auto *l = new QVBoxLayout(this);
  l->addWidget(empresa);
  l->addLayout(medio, 1);
  l->addWidget(nueva);
  l->addLayout(lb1);
  l->addLayout(lb2);
  // The window takes its layout's size and cannot be resized. Together with the figures' minimum
  // widths, this keeps its size the same whatever it shows.
  l->setSizeConstraint(QLayout::SetFixedSize);
  ReservarTituloDelMarco();
}

void FrmDeclaracionJurada::Conectar() {
  for (int i = 0; i < 2; ++i)
    connect(TextDJ[i], &DrakmorText::Validate, this,
            [this, i](bool &cancel) { TextDJ_Validate(i, cancel); });
  // Every change of the index, whether made by the user or by code, reloads through
  // CboEmpresas_Click.
  connect(CboEmpresas, &QComboBox::currentIndexChanged, this, [this] { CboEmpresas_Click(); });
  connect(MSH1, &QTableWidget::currentCellChanged, this,
          [this](int fila, int, int anterior, int) {
            // currentCellChanged also fires when only the column changes. A move from (2,0) to
            // (2,1) is dropped here, so MSH1_CambioFila runs only for a new row.
            if (fila != anterior) MSH1_CambioFila(fila);
          });
  connect(Nuevo, &QPushButton::clicked, this, [this] { Nuevo_Click(); });
  connect(Grabar, &QPushButton::clicked, this, [this] { Grabar_Click(); });
  connect(Deshacer, &QPushButton::clicked, this, [this] { Deshacer_Click(); });
  connect(Borrar, &QPushButton::clicked, this, [this] { Borrar_Click(); });
  for (QPushButton *b : {CmNomina, CmCopia, CmImporta, cmExporta, cmGenerar, cmBoletas})
    connect(b, &QPushButton::clicked, this, [this, b] { Accion(b->objectName()); });
  connect(CmImprimir, &QPushButton::clicked, this, [this] { CmImprimir_Click(); });
}
