#include "FrmEmpleados.h"
#include "ImpresionNomina.h"

#include "core/Library.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Validacion.h"
#include "platform/valores/TextoDeValor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

using namespace db;
using namespace empleados;
using valores::TextoDeValor;

namespace {
constexpr int kSolapaFamilia = 2;
}  // namespace

FrmEmpleados::FrmEmpleados(SvrDatos &svr, const ContextoDJ &ctx, QWidget *owner)
    : FormularioRegistro(svr, owner), ctx_(ctx), modelo_(svr) {
  setObjectName("FrmEmpleados");
  setWindowTitle("Actualizar Nómina de Empleados");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  QWidget *encabezado = CrearEncabezado();
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  QWidget *afip = CrearSolapaAFIP();
  QWidget *declaracion = CrearSolapaDeclaracion();
  QWidget *general = CrearSolapaGeneral();
  QWidget *familia = familiares_.CrearSolapa();
  SSTab1->addTab(general, "General");
  SSTab1->addTab(declaracion, "Declaración");
  SSTab1->addTab(familia, "Familares");
  SSTab1->addTab(afip, " Exportación AFIP");
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { SolapaCambiada(i); });
  MarcarRequeridos();

  // Leaving the union member, disabled or self-employed box computes the
  // row again once there is a health-fund base.
  for (int i : {campos::kSindicato, campos::kIncapacitado, campos::kMonotributo})
    ui::AlValidar(chkCampos.value(i), [this](bool &) {
      if (modo_ != Consultando && ValorBase(campos::kBaseObraSocial) > 0) CalcularAportesEmpleado();
    });
  for (int i : {campos::kCantidadHoras, campos::kTipoOperacion})
    cboCampos.value(i)->installEventFilter(this);

  auto *botones = new QGroupBox(this);
  botones->setObjectName("Frame3");
  auto *b = new QHBoxLayout(botones);
  b->addWidget(CrearBotonera(botones), 1);
  b->addWidget(CrearCmImprimir(botones), 0, Qt::AlignBottom);

  auto *l = new QVBoxLayout(this);
  l->addWidget(encabezado);
  l->addWidget(SSTab1, 1);
  l->addWidget(botones);
}

void FrmEmpleados::Cargar() {
  modelo_.Declaracion = {ctx_.cCuit, ctx_.cPeriodo, quint8(ctx_.nSecuencia), ctx_.ExportaAFIP};
  Form_Load();
}

// ---------------------------------------------------------------------------
// Opening

void FrmEmpleados::AbrirTablasAuxiliares() {
  modelo_.AbrirAuxiliares();
  if (ctx_.ExportaAFIP)
    combosAF_.Cargar([this](const QString &nombre) { return TablaAuxiliar(nombre); });
}

QList<EntradaBusqueda> FrmEmpleados::EntradasBusqueda() const {
  return {{"CUIL", "CUIL", "XX-XXXXXXXX-X", CampoDrakmor::SoloNumeros},
          {"Nombre", "Nombre", "XXXXXXXX", 0}};
}

Recordset FrmEmpleados::LeerLista() {
  // An empty roster has no row: the form shows its empty state (Modificar
  // and Borrar off) and nothing blank can reach the database.
  Recordset rs = modelo_.Leer();

  LbEmpresa->setText(ctx_.cCuit + " " + ctx_.cNombre);
  lbPeriodo->setText(ctx_.cPeriodo);
  lbSecuencia->setText(QString::number(ctx_.nSecuencia));
  // Hidden tabs keep their numbers.
  SSTab1->setTabVisible(3, ctx_.ExportaAFIP);
  SSTab1->setTabVisible(2, !ctx_.SistemaUnico);
  acuerdoEspecial_ = AcuerdoEspecial(ctx_.cCuit, ctx_.cPeriodo);
  chkKorvel->setVisible(acuerdoEspecial_);
  lbkorvel->setVisible(acuerdoEspecial_);
  AplicarDisenoPeriodo();
  SSTab1->setCurrentIndex(0);
  return rs;
}

void FrmEmpleados::AplicarDisenoPeriodo() {
  const DisenoPeriodo d = DisenoDelPeriodo(ctx_.cPeriodo);
  txtCampos.value(campos::kRemuneracionZUR)->setVisible(d.zurVisible);
  Label2.value(34)->setVisible(d.zurVisible);
  Label2.value(1)->setText(d.rotuloBaseOS);
  lbDecreto14->setVisible(d.decretoVisible);
  lbDecreto14->setText(d.rotuloDecreto);
  txtCampos.value(campos::kDecreto)->setVisible(d.campo34);
  txtCampos.value(campos::kAumentoSalario)->setVisible(d.campo9);
  lbDecreto14->setBuddy(txtCampos.value(d.campo9 ? campos::kAumentoSalario : campos::kDecreto));
  const RotulosTasas r = RotulosDelPeriodo(ctx_.cPeriodo);
  aportes_.PonerRotulos(r);
}

Recordset FrmEmpleados::TablaAuxiliar(const QString &nombre) { return modelo_.Auxiliar(nombre); }

QWidget *FrmEmpleados::CampoClave() const { return txtCampos.value(campos::kCuil); }

QString FrmEmpleados::ColumnaBuscador(int) const { return "Nombre"; }

// ---------------------------------------------------------------------------
// Showing and storing a row

void FrmEmpleados::AlMostrarRegistro() {
  const bool hay = HayFilaActual();
  if (ctx_.ExportaAFIP) combosAF_.Mostrar(Lista(), hay, nuevoEnCurso_);
  MostrarAportes();
  if (acuerdoEspecial_) {
    const QVariant marca = hay ? Lista().Value("idSituacionRevistaSSS") : Null();
    chkKorvel->setChecked(!SinValor(marca) && marca.toInt() == kMarcaEmpleadorEspecial);
  }
  lbSexo->setText(txtCampos.value(campos::kSexo)->Text() == "M" ? "MASCULINO" : "FEMENINO");
  if (SSTab1->currentIndex() == kSolapaFamilia) familiares_.Cargar();
}

void FrmEmpleados::AlGuardarCampos() {
  if (ctx_.ExportaAFIP) combosAF_.Guardar(Lista());
  if (acuerdoEspecial_)
    Lista().SetValue("idSituacionRevistaSSS", chkKorvel->isChecked() ? kMarcaEmpleadorEspecial : 0);
  if (limpiarMarca_) Lista().SetValue("ControlImportacionAFIP", false);
  limpiarMarca_ = false;
}

void FrmEmpleados::AlBloquear() {
  chkKorvel->setEnabled(false);
  for (QComboBox *c : combosAF_.Combos()) BloquearCombo(c, true);
  SSTab1->setTabEnabled(2, true);
}

void FrmEmpleados::AlDesbloquear(bool) {
  chkKorvel->setEnabled(true);
  for (QComboBox *c : combosAF_.Combos()) BloquearCombo(c, false);
  // The family tab waits until the employee is saved or cancelled.
  SSTab1->setTabEnabled(2, false);
}

// ---------------------------------------------------------------------------
// The family tab

QString FrmEmpleados::CuilTitular() const {
  if (!HayFilaActual()) return QString();
  return TextoDeValor(Lista().Value("CUIL")).trimmed();
}

void FrmEmpleados::SolapaCambiada(int indice) {
  if (indice == kSolapaFamilia) {
    setUpdatesEnabled(false);
    familiares_.Cargar();
    setUpdatesEnabled(true);
  }
  // Browsing, the buttons follow the tab: the family's need an employee.
  if (modo_ == Consultando && familiares_.Consultando()) BotonesConsulta();
}

void FrmEmpleados::BotonesConsulta() {
  FormularioRegistro::BotonesConsulta();
  // A member belongs to the CUIL of the employee shown: with none shown (an
  // empty roster) there is nobody to add a member to.
  if (Nuevo && Familia()) Nuevo->setEnabled(!CuilTitular().isEmpty());
}

// ---------------------------------------------------------------------------
// The field checks

void FrmEmpleados::txtCampos_Validate(int Index, bool &Cancel) { chequeos_.AlDejarTexto(Index, Cancel); }

void FrmEmpleados::dtpCampos_Validate(int Index, bool &Cancel) { chequeos_.AlDejarFecha(Index, Cancel); }

void FrmEmpleados::dtpCampos_KeyDown(int, qint16 &KeyCode, int) {
  // Enter and the arrows move between fields; the key itself goes on as it
  // came.
  TeclaComoTab(KeyCode);
}

// ---------------------------------------------------------------------------
// The buttons

bool FrmEmpleados::Familia() const { return SSTab1->currentIndex() == kSolapaFamilia; }

void FrmEmpleados::Nuevo_Click() {
  if (Familia()) familiares_.Nuevo();
  else FormularioRegistro::Nuevo_Click();
}

void FrmEmpleados::Modificar_Click() {
  if (Familia()) familiares_.Modificar();
  else FormularioRegistro::Modificar_Click();
}

void FrmEmpleados::Grabar_Click() {
  if (Familia()) familiares_.Grabar();
  else FormularioRegistro::Grabar_Click();
}

// The roster's rows are written by its model alone: the declaration is
// checked inside the transaction that writes them.
void FrmEmpleados::EscribirLista() { modelo_.Grabar(); }

void FrmEmpleados::Borrar_Click() {
  // Only the roster row goes: the family members belong to the CUIL and
  // serve every declaration that holds it.
  if (Familia()) familiares_.Borrar();
  else FormularioRegistro::Borrar_Click();
}

void FrmEmpleados::Deshacer_Click() {
  if (Familia() && modo_ == Consultando && Deshacer->text() != "&Salir") familiares_.Deshacer();
  else FormularioRegistro::Deshacer_Click();
}

void FrmEmpleados::AntesDeNuevo() {
  SSTab1->setCurrentIndex(0);
  limpiarMarca_ = false;
}

void FrmEmpleados::TrasInicializarValidados() {
  // The health fund, the situation and the activity start with defaults.
  for (int i : {campos::kObraSocial, campos::kSituacion, campos::kActividad})
    txtCampos.value(i)->setValidado(true);
}

void FrmEmpleados::AntesDeMostrarNuevo() {
  modelo_.ValoresNuevos();
  nuevoEnCurso_ = true;
}

void FrmEmpleados::DespuesDeMostrarNuevo() { nuevoEnCurso_ = false; }

namespace {
bool MarcadoComoImportado(const Recordset &l) {
  const QVariant v = l.Value("ControlImportacionAFIP");
  return !SinValor(v) && v.toBool();
}
}  // namespace

void FrmEmpleados::AlModificar() {
  limpiarMarca_ = false;
  // A row imported with incomplete data must pass its own required checks:
  // marks left by the employee shown before do not count.
  if (HayFilaActual() && MarcadoComoImportado(Lista())) InicializarValidados();
}

bool FrmEmpleados::ValidarAntesDeGrabar() {
  limpiarMarca_ = false;
  // The amounts are computed first; they stay in the row even when a check
  // then stops the save.
  try {
    CalcularAportesEmpleado();
  } catch (const std::exception &e) {
    MostrarError(e);
    return false;
  }
  if (lAlta) return ValidarRequeridos();
  if (!MarcadoComoImportado(Lista())) return true;
  // The import filled the CUIL and tab 1; the check asks for the rest.
  txtCampos.value(campos::kCuil)->setValidado(true);
  for (int i = campos::kAdherentes; i <= campos::kDecreto; ++i)
    if (DrakmorText *t = txtCampos.value(i)) t->setValidado(true);
  if (!ValidarRequeridos()) return false;
  limpiarMarca_ = true;
  return true;
}

bool FrmEmpleados::eventFilter(QObject *obj, QEvent *ev) {
  // Enter and the arrows move between fields in both drop-down lists.
  if (ev->type() == QEvent::KeyPress &&
      (obj == cboCampos.value(campos::kCantidadHoras) ||
       obj == cboCampos.value(campos::kTipoOperacion)) &&
      TeclaComoTabEvento(static_cast<QKeyEvent *>(ev)))
    return true;
  return FormularioRegistro::eventFilter(obj, ev);
}

// ---------------------------------------------------------------------------
// Printing: the listings' rules are in ImpresionNomina.h.

QPushButton *FrmEmpleados::CrearCmImprimir(QWidget *padre) {
  CmImprimir = new QPushButton("&Imprimir", padre);
  CmImprimir->setObjectName("CmImprimir");
  CmImprimir->setToolTip("Informe");
  CmImprimir->setAutoDefault(false);
  // On in every state of the form: no state of the record form turns it off.
  connect(CmImprimir, &QPushButton::clicked, this, [this] { Imprimir_Click(); });
  return CmImprimir;
}

void FrmEmpleados::Imprimir_Click() {
  // The labels as the form set them when it opened.
  nomina::ImprimirNomina(this, Lista(), LbEmpresa->text(), lbPeriodo->text(), lbSecuencia->text());
}

// ---------------------------------------------------------------------------

void MostrarFrmEmpleados(SvrDatos &svr, QWidget *owner, const ContextoDJ &ctx,
                         const std::function<void()> &alCerrar) {
  std::unique_ptr<FrmEmpleados> f = std::make_unique<FrmEmpleados>(svr, ctx, owner);
  try {
    f->Cargar();
  } catch (const std::exception &e) {
    FormularioRegistro::MostrarError(e);
    return;
  }
  ui::EjecutarModal(f.get());
  f.reset();
  if (alCerrar) alCerrar();
}
