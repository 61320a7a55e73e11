/*
 * Imports a declaration file in two presses of Aceptar, with its caption as the only record of
 * which press comes next. The constructor builds the import and general frames and sets up the
 * shared calculator and the work folder. PrimeraPresion recognises the file named by LbOrigen and
 * LbArchivo and opens either a DJS source (origen_) or the older dBASE pair (origenDBF_, flagged
 * by lOrigenDBF), fills the labels and sets the caption to "&Procesar". SegundaPresion then
 * imports whichever source the flag names. VolverAlInicio drops both sources and restores
 * "&Aceptar", so a new file choice or a new first press starts over.
 */
#include "imports/ui/FrmImportarDJS.h"

#include "calculator/CalcularAportes.h"
#include "core/CarpetaDatos.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "imports/ImportarDBF.h"
#include "imports/ImportarDJS.h"
#include "platform/ui/BarraProgreso.h"
#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace importaciones;

namespace {

// Aceptar_Click compares the caption with this exact text, ampersand included, to choose the
// press; changing one caption without the other breaks the two-state switch.
const char *const kAceptar = "&Aceptar";
const char *const kProcesar = "&Procesar";
// Shown in LbArchivo until the user picks a file.
const char *const kNombreInicial = "DJKOLT";

// Command3_Click preselects the entry at index 2, so reordering this list changes the default
// filter.
const QStringList &Filtros() {
  static const QStringList f{
      "Archivos Djkolt 3.x (Pmbenef0.dbf) (Pmbenef0.dbf PMBENEF0.DBF pmbenef0.dbf)",
      "Archivos Tarvine 1.x (DJTARVIN.DJS) (DJTARVIN.DJS djtarvin.djs)",
      "Archivos Tarvine 5.x (DJT????????????.DJZ) (DJT*.DJZ djt*.djz)",
      "Archivos Tarvine 5.x (DJT????????????.DJS) (DJT????????????*.DJS djt????????????*.djs)"};
  return f;
}

// Plain label with a minimum width; LbPeriodo is the only caller that asks for the sunken border.
QLabel *Etiqueta(QWidget *padre, const char *nombre, bool borde = false) {
  auto *l = new QLabel(padre);
  l->setObjectName(nombre);
  l->setMinimumWidth(Pixeles(2400));
  if (borde) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

// A bordered box for a folder or a company: wide enough for the CUIT and a
// company name of usual length; a longer text is cut at the end and shown
// whole in its tooltip.
QLabel *Recuadro(QWidget *padre, const char *nombre) {
  auto *l = new ui::EtiquetaRecortada(padre, 52);
  l->setObjectName(nombre);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

QLabel *EtiquetaOK(QWidget *padre, const char *nombre) {
  auto *l = new QLabel(padre);
  l->setObjectName(nombre);
  l->setStyleSheet("color: green; font-weight: bold;");
  return l;
}

QPushButton *Boton(QWidget *padre, const char *nombre, const char *texto, const char *ayuda = nullptr) {
  auto *b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(nombre);
  if (ayuda) b->setToolTip(QString::fromUtf8(ayuda));
  return b;
}

// Any icon other than Critico or Informacion is shown as vbOKOnly.
void Avisar(const AvisoImportacion &a) {
  using I = AvisoImportacion::Icono;
  ui::MsgBox(a.texto, a.icono == I::Critico       ? ui::vbCritical
                      : a.icono == I::Informacion ? ui::vbInformation
                                                  : ui::vbOKOnly);
}

// The folder shown in LbOrigen: native separators, ending in one.
QString ConSeparador(const QString &carpeta) {
  QString c = QDir::toNativeSeparators(carpeta);
  if (!c.endsWith(QDir::separator())) c += QDir::separator();
  return c;
}

// Wait cursor for the life of a scope; the destructor also restores it when an exception leaves
// the scope, before any message box is shown.
struct RelojArena {
  RelojArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RelojArena() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

FrmImportarDJS::FrmImportarDJS(SvrDatos &svr, QWidget *owner)
    : QWidget(owner, Qt::Window), svr_(svr) {
  setObjectName("FrmImportarDJS");
  setWindowTitle("Importar DDJJ desde Disquette Generado");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  // Pbar and the buttons must exist before MarcoGeneral runs, because that frame places Pbar in
  // its grid.
  Pbar = new QProgressBar(this);
  Pbar->setObjectName("Pbar");
  Pbar->setTextVisible(false);
  Aceptar = Boton(this, "Aceptar", kAceptar, "Iniciar Resguardo");
  Cancelar = Boton(this, "Cancelar", "&Cancelar", "Cancelar Operación y Salir");
  ui::CausaValidacion(Cancelar, false);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(MarcoImportar());
  lay->addWidget(MarcoGeneral());
  auto *botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  auto *tercero = new QGroupBox(this);
  tercero->setLayout(botones);
  lay->addWidget(tercero);

  // Command3 is created inside MarcoImportar, so this connect has to come after that frame is
  // built.
  connect(Command3, &QPushButton::clicked, this, &FrmImportarDJS::Command3_Click);
  connect(Aceptar, &QPushButton::clicked, this, &FrmImportarDJS::Aceptar_Click);
  connect(Cancelar, &QPushButton::clicked, this, &FrmImportarDJS::Cancelar_Click);

  // Load: one calculator for every row of the import, the work folder, and
  // the first state with the user's home folder as the origin.
  calc_ = std::make_unique<CalcularAportes>();
  // Uses the environment's path when it is set, otherwise the user's data folder.
  trabajo_ = std::make_unique<CarpetaTrabajoDJ>(
      gEntorno().path.isEmpty() ? datos::CarpetaDatosUsuario() : gEntorno().path);
  LbOrigen->setText(ConSeparador(QDir::homePath()));
  LbArchivo->setText(kNombreInicial);
  // Needs every label from both frames, so it runs only after they are built.
  VolverAlInicio();
  adjustSize();
  CentrarEnPantalla(this);
}

FrmImportarDJS::~FrmImportarDJS() = default;

QWidget *FrmImportarDJS::MarcoImportar() {
  auto *marco = new QGroupBox("Importar ", this);
  auto *g = new QGridLayout(marco);
  LbOrigen = Recuadro(marco, "LbOrigen");
  Command3 = Boton(marco, "Command3", "&Examinar");
  LbArchivo = Etiqueta(marco, "LbArchivo");
  LbVersion = Etiqueta(marco, "LbVersion");
  LbSistema = Etiqueta(marco, "LbSistema");
  g->addWidget(new QLabel("Origen : "), 0, 0);
  g->addWidget(LbOrigen, 0, 1);
  g->addWidget(Command3, 0, 2);
  g->addWidget(new QLabel("Archivo : "), 1, 0);
  g->addWidget(LbArchivo, 1, 1);
  g->addWidget(new QLabel("Version :"), 2, 0);
  g->addWidget(LbVersion, 2, 1);
  g->addWidget(new QLabel("Sistema :"), 3, 0);
  g->addWidget(LbSistema, 3, 1);
  return marco;
}

QWidget *FrmImportarDJS::MarcoGeneral() {
  auto *marco = new QGroupBox("General Declaracion Jurada", this);
  auto *g = new QGridLayout(marco);
  LbEmpresa = Recuadro(marco, "LbEmpresa");
  LbPeriodo = Etiqueta(marco, "LbPeriodo", true);
  LbRegistros = Etiqueta(marco, "LbRegistros");
  LbTitulares = Etiqueta(marco, "LbTitulares");
  LbFamiliares = Etiqueta(marco, "LbFamiliares");
  lbOKEmpre = EtiquetaOK(marco, "lbOKEmpre");
  lbOKEMPLE = EtiquetaOK(marco, "lbOKEMPLE");
  lbOKDecla = EtiquetaOK(marco, "lbOKDecla");
  const QList<QPair<const char *, QLabel *>> filas{
      {"Empresa :", LbEmpresa},           {"Periodo :", LbPeriodo},
      {"Cantidad de Registros :", LbRegistros}, {"Cantidad de Titulares :", LbTitulares},
      {"Cantidad de Familiares :", LbFamiliares}};
  // The company and the period take the whole row; the import's steps sit
  // beside the counts.
  for (int i = 0; i < filas.size(); ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(filas[i].first)), i, 0);
    g->addWidget(filas[i].second, i, 1, 1, i < 2 ? 3 : 1);
  }
  const QList<QPair<const char *, QLabel *>> pasos{
      {"Empresa :", lbOKEmpre}, {"Empleados :", lbOKEMPLE}, {"Declaración :", lbOKDecla}};
  // Step i goes in row i+2, so the Empresa step sits beside the record count, Empleados beside
  // titulares and Declaración beside familiares.
  for (int i = 0; i < pasos.size(); ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(pasos[i].first)), i + 2, 2);
    g->addWidget(pasos[i].second, i + 2, 3);
  }
  // filas has 5 entries, so the bar takes row 5 across all four columns.
  g->addWidget(Pbar, int(filas.size()), 0, 1, 4);
  return marco;
}

// Empty only if called before the constructor has created the work folder.
QString FrmImportarDJS::CarpetaTrabajo() const { return trabajo_ ? trabajo_->ruta() : QString(); }

// Leaves LbOrigen, LbArchivo and the step labels as they are, and does not re-enable Aceptar.
void FrmImportarDJS::VolverAlInicio() {
  origen_ = OrigenDJS();
  origenDBF_ = OrigenDBF();
  lOrigenDBF = false;
  for (QLabel *l : {LbEmpresa, LbPeriodo, LbSistema, LbVersion, LbRegistros, LbTitulares, LbFamiliares})
    l->clear();
  Aceptar->setText(kAceptar);
}

void FrmImportarDJS::Command3_Click() {
  // The dialog opens in the folder currently shown; the label's native separators are converted
  // back first.
  const QString ruta = ui::ElegirArchivoAbrir(this, QString(), QDir::fromNativeSeparators(LbOrigen->text()),
                                              Filtros().join(";;"), Filtros().at(2));
  QApplication::processEvents();
  if (ruta.isEmpty()) return;  // cancelled: both labels stay
  const QFileInfo fi(QDir::fromNativeSeparators(ruta));
  LbArchivo->setText(fi.fileName());
  LbOrigen->setText(ConSeparador(fi.absolutePath()));
  // A new choice closes what the first press opened: the next press reads
  // the file now shown.
  if (Aceptar->isEnabled()) VolverAlInicio();
}

void FrmImportarDJS::Aceptar_Click() {
  // "&Aceptar" means nothing is open yet; any other caption means a source is ready to import.
  if (Aceptar->text() == QLatin1String(kAceptar))
    PrimeraPresion();
  else
    SegundaPresion();
}

void FrmImportarDJS::PrimeraPresion() {
  // Starting from the first state means a failed recognition leaves the caption at "&Aceptar".
  VolverAlInicio();
  Reconocimiento r;
  {
    RelojArena reloj;
    r = ReconocerOrigen(LbOrigen->text(), LbArchivo->text(), *trabajo_);
  }
  for (const AvisoImportacion &a : r.avisos) Avisar(a);
  if (r.tipo == TipoOrigen::DBF) {
    AbrirOrigenDBF();
    // Even when opening fails the flag is set, but the caption then stays "&Aceptar", so the next
    // press recognises again instead of importing.
    lOrigenDBF = true;  // whatever the opening gave
  } else if (r.tipo == TipoOrigen::DJS) {
    Mostrar(r);
  }
}

void FrmImportarDJS::Mostrar(const Reconocimiento &r) {
  origen_ = r.djs;
  const long titulares = origen_.rsOrigenTitulares.RecordCount();
  const long familiares = origen_.rsOrigenFamiliares.RecordCount();
  LbSistema->setText("Tarvine");
  LbVersion->setText(origen_.Version());
  LbEmpresa->setText(origen_.Cuit() + " - " + origen_.NombreEmpresa());
  LbPeriodo->setText(origen_.Periodo() + "-" + origen_.Secuencia());
  LbTitulares->setText(QString::number(titulares));
  LbFamiliares->setText(QString::number(familiares));
  // The total is the sum of both sets, e.g. 12 titulares and 30 familiares show 42 records.
  LbRegistros->setText(QString::number(titulares + familiares));
  Aceptar->setText(kProcesar);
}

bool FrmImportarDJS::AbrirOrigenDBF() {
  // Cleared first so that a failed read does not leave the previous pair's data behind.
  origenDBF_ = OrigenDBF();
  try {
    RelojArena reloj;
    origenDBF_ = LeerOrigenDBF(QDir::fromNativeSeparators(LbOrigen->text()));
  } catch (const FallaDBF &e) {
    // A refusal of the chosen pair, critical as every refusal of a file;
    // the exclusive-use notice with its own title.
    if (e.EnUso)
      ui::MsgBox(e.Description, ui::vbCritical, QString::fromUtf8(kTituloAvisoDBF));
    else
      ui::MsgBox(e.Description, ui::vbCritical);
    return false;
  }
  // Counted from the read vectors; the DJS source counts its recordsets instead.
  const long titulares = long(origenDBF_.titulares.size());
  const long familiares = long(origenDBF_.familiares.size());
  LbSistema->setText(kSistemaDBF);
  LbVersion->setText(origenDBF_.Version());
  LbEmpresa->setText(origenDBF_.Cuit() + " - " + origenDBF_.RazonSocial());
  LbPeriodo->setText(origenDBF_.periodo);
  LbTitulares->setText(QString::number(titulares));
  LbFamiliares->setText(QString::number(familiares));
  LbRegistros->setText(QString::number(titulares + familiares));
  Aceptar->setText(kProcesar);
  return true;
}

void FrmImportarDJS::SegundaPresion() {
  // Nothing in this file enables Aceptar again, on success or on failure.
  Aceptar->setEnabled(false);
  // The bar and the step labels: the import's passes and its company and
  // roster steps.
  ui::BarraProgreso avance(Pbar, nullptr, {lbOKEmpre, lbOKEMPLE});
  try {
    RelojArena reloj;
    // Both paths share one calculator and today's date; only the DJS import also receives the
    // program version.
    lOrigenDBF ? ImportarDesdeDBF(svr_, origenDBF_, *calc_, QDate::currentDate(), &avance)
               : ImportarDesdeDJS(svr_, origen_, *calc_, gEntorno().Version, QDate::currentDate(), &avance);
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description, ui::vbExclamation);
    return;
  }
  ui::MsgBox(QString::fromUtf8(kMsgProcesoFinalizado), ui::vbInformation);
}

void FrmImportarDJS::Cancelar_Click() {
  hide();
  QApplication::processEvents();
  close();
}

QWidget *CrearFrmImportarDJS(SvrDatos &svr, QWidget *owner) {
  // The window is parented to owner, which, as a QObject parent, deletes it with itself.
  return new FrmImportarDJS(svr, owner);
}
