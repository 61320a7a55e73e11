#include "FrmEmpleados.h"

#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Validacion.h"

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

namespace {

// The lookups every roster opens: the tax agency's take the period as six
// digits, the program's own take nothing.
const char *const kAuxiliaresPeriodo[] = {"AF_Actividades_TT", "AF_ObraSociales_TT",
                                          "AF_SituaciondeRevista_TT",
                                          "AF_ModalidaddeContratacion_TT", "AF_Condicion_TT"};
const char *const kAuxiliaresPropias[] = {"PM_MotivoBaja_TT", "PM_Nacionalidad_TT",
                                          "PM_Parentesco_TT", "PM_EstadoCivil_TT",
                                          "PM_TipoDocumento_TT"};
// The lists of tab 3's drop-down lists, opened only for a company that
// exports to the tax agency.
const char *const kAuxiliaresAFIP[] = {"AF_SituaciondeRevista_TT_CBO",
                                       "AF_LocalidadesGeograficas_TT", "AF_Regimen_TT",
                                       "AF_Siniestrados_TT", "AF_TiposEmpleador_TT"};

}  // namespace

FrmEmpleados::FrmEmpleados(QWidget *owner) : FormularioRegistro(owner) {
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
  QWidget *familia = CrearSolapaFamiliares();
  SSTab1->addTab(general, "General");
  SSTab1->addTab(declaracion, "Declaración");
  SSTab1->addTab(familia, "Familares");
  SSTab1->addTab(afip, " Exportación AFIP");
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { SolapaCambiada(i); });

  // Leaving the union member, disabled or self-employed box computes the
  // row again once there is a health-fund base.
  for (int i : {0, 1, 4})
    ui::AlValidar(chkCampos.value(i), [this](bool &) {
      if (modo_ != Consultando && ValorBase(28) > 0) CalcularAportesEmpleado();
    });
  for (int i : {0, 1}) cboCampos.value(i)->installEventFilter(this);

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

void FrmEmpleados::Cargar() { Form_Load(); }

// ---------------------------------------------------------------------------
// Opening

void FrmEmpleados::AbrirTablasAuxiliares() {
  SvrDatos &svr = gSvrDatos();
  const QString periodo6 = cPeriodo.left(4) + cPeriodo.right(2);
  auxiliares_.clear();
  for (const char *c : kAuxiliaresPeriodo)
    auxiliares_.insert(c, svr.ObtenerRecordset(c, false, adCmdStoredProc, periodo6));
  for (const char *c : kAuxiliaresPropias)
    auxiliares_.insert(c, svr.ObtenerRecordset(c, false, adCmdStoredProc));
  if (ExportaAFIP) {
    for (const char *c : kAuxiliaresAFIP)
      auxiliares_.insert(c, svr.ObtenerRecordset(c, false, adCmdStoredProc, periodo6));
    CargarCombosAFIP();
  }
}

QList<EntradaBusqueda> FrmEmpleados::EntradasBusqueda() const {
  return {{"CUIL", "CUIL", "XX-XXXXXXXX-X", CampoDrakmor::SoloNumeros},
          {"Nombre", "Nombre", "XXXXXXXX", 0}};
}

Recordset FrmEmpleados::LeerLista() {
  // The form's one calculator: its inputs persist from one computation to
  // the next, for the form's life.
  calc_ = CalcularAportes();
  static const QString kSql = QStringLiteral(
      "SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? ORDER BY CUIL");
  Recordset rs = gSvrDatos().ObtenerRecordset(
      kSql, false, adCmdText, QVariantList{cCuit, cPeriodo, QVariant::fromValue(nSecuencia)});
  // An empty roster has no row: the form shows its empty state (Modificar
  // and Borrar off) and nothing blank can reach the database.

  LbEmpresa->setText(cCuit + " " + cNombre);
  lbPeriodo->setText(cPeriodo);
  lbSecuencia->setText(QString::number(nSecuencia));
  // Hidden tabs keep their numbers.
  SSTab1->setTabVisible(3, ExportaAFIP);
  SSTab1->setTabVisible(2, !SistemaUnico);
  acuerdoEspecial_ = AcuerdoEspecial(cCuit, cPeriodo);
  chkKorvel->setVisible(acuerdoEspecial_);
  lbkorvel->setVisible(acuerdoEspecial_);
  AplicarDisenoPeriodo();
  SSTab1->setCurrentIndex(0);
  return rs;
}

void FrmEmpleados::AplicarDisenoPeriodo() {
  const DisenoPeriodo d = DisenoDelPeriodo(cPeriodo);
  txtCampos.value(11)->setVisible(d.zurVisible);
  Label2.value(34)->setVisible(d.zurVisible);
  Label2.value(1)->setText(d.rotuloBaseOS);
  lbDecreto14->setVisible(d.decretoVisible);
  lbDecreto14->setText(d.rotuloDecreto);
  txtCampos.value(34)->setVisible(d.campo34);
  txtCampos.value(9)->setVisible(d.campo9);
  lbDecreto14->setBuddy(d.campo9 ? txtCampos.value(9) : txtCampos.value(34));
  const RotulosTasas r = RotulosDelPeriodo(cPeriodo);
  Label2.value(4)->setText(r.art57);
  Label2.value(5)->setText(r.art58);
  Label2.value(6)->setText(r.art55);
}

Recordset FrmEmpleados::TablaAuxiliar(const QString &nombre) {
  // A list by its query's name or by its table's ("PM_Parentesco" is the
  // list "PM_Parentesco_TT"), in any letter case.
  for (auto it = auxiliares_.cbegin(); it != auxiliares_.cend(); ++it)
    if (it.key().compare(nombre, Qt::CaseInsensitive) == 0 ||
        it.key().compare(nombre + "_TT", Qt::CaseInsensitive) == 0)
      return it.value();
  return {};
}

QWidget *FrmEmpleados::CampoClave() const { return txtCampos.value(12); }

QString FrmEmpleados::ColumnaBuscador(int) const { return "Nombre"; }

// ---------------------------------------------------------------------------
// Showing and storing a row

void FrmEmpleados::AlMostrarRegistro() {
  const bool hay = HayFilaActual();
  if (ExportaAFIP) MostrarCombosAFIP();
  MostrarAportes();
  if (acuerdoEspecial_) {
    const QVariant marca = hay ? Lista().Value("idSituacionRevistaSSS") : Null();
    chkKorvel->setChecked(!SinValor(marca) && marca.toInt() == kMarcaEmpleadorEspecial);
  }
  lbSexo->setText(txtCampos.value(17)->Text() == "M" ? "MASCULINO" : "FEMENINO");
  if (SSTab1->currentIndex() == 2) CargarFamiliares();
}

void FrmEmpleados::AlGuardarCampos() {
  if (ExportaAFIP) GuardarCombosAFIP();
  if (acuerdoEspecial_)
    Lista().SetValue("idSituacionRevistaSSS", chkKorvel->isChecked() ? kMarcaEmpleadorEspecial : 0);
  if (limpiarMarca_) Lista().SetValue("ControlImportacionAFIP", false);
  limpiarMarca_ = false;
}

void FrmEmpleados::AlBloquear() {
  chkKorvel->setEnabled(false);
  for (QComboBox *c : std::as_const(cboCamposAF)) BloquearCombo(c, true);
  SSTab1->setTabEnabled(2, true);
}

void FrmEmpleados::AlDesbloquear(bool) {
  chkKorvel->setEnabled(true);
  for (QComboBox *c : std::as_const(cboCamposAF)) BloquearCombo(c, false);
  // The family tab waits until the employee is saved or cancelled.
  SSTab1->setTabEnabled(2, false);
}

// ---------------------------------------------------------------------------
// The buttons

bool FrmEmpleados::Familia() const { return SSTab1->currentIndex() == 2; }

void FrmEmpleados::Nuevo_Click() {
  if (Familia()) NuevoFamiliar();
  else FormularioRegistro::Nuevo_Click();
}

void FrmEmpleados::Modificar_Click() {
  if (Familia()) ModificarFamiliar();
  else FormularioRegistro::Modificar_Click();
}

void FrmEmpleados::Grabar_Click() {
  if (Familia()) GrabarFamiliar();
  else FormularioRegistro::Grabar_Click();
}

void FrmEmpleados::AntesDeEscribirLista() {
  // The roster's rows belong to its declaration: another program may have
  // deleted it (and its roster) since the form read them.
  Recordset n = gSvrDatos().ObtenerRecordset(
      "SELECT COUNT(*) AS n FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
      false, adCmdText, QVariantList{cCuit, cPeriodo, QVariant::fromValue(nSecuencia)});
  if (n.Value("n").toLongLong() == 0)
    throw DbError(kMsgDeclaracionEliminada);
}

void FrmEmpleados::Borrar_Click() {
  // Only the roster row goes: the family members belong to the CUIL and
  // serve every declaration that holds it.
  if (Familia()) BorrarFamiliar();
  else FormularioRegistro::Borrar_Click();
}

void FrmEmpleados::Deshacer_Click() {
  if (Familia() && modo_ == Consultando && Deshacer->text() != "&Salir") DeshacerFamiliar();
  else FormularioRegistro::Deshacer_Click();
}

void FrmEmpleados::AntesDeNuevo() {
  SSTab1->setCurrentIndex(0);
  limpiarMarca_ = false;
}

void FrmEmpleados::TrasInicializarValidados() {
  // The health fund, the situation and the activity start with defaults.
  for (int i : {26, 30, 32}) txtCampos.value(i)->setValidado(true);
}

void FrmEmpleados::AntesDeMostrarNuevo() {
  Recordset &l = Lista();
  l.SetValue("CUIT", cCuit);
  l.SetValue("Periodo", cPeriodo);
  l.SetValue("Secuencia", nSecuencia);
  l.SetValue("CodigodeActividad", 49);
  l.SetValue("CodigodeSituacion", 1);
  l.SetValue("CodigodeObraSocial", "104356");
  l.SetValue("FechaAlta", QDate::currentDate());
  // A new row starts half day, with the part-time extraordinary amount of
  // the periods that have one.
  if (ExtraordinarioEnAlta(cPeriodo))
    l.SetValue("AumentoSalario", calc_.SacaImporteExtraordinario2008(cPeriodo, false));
  nuevoEnCurso_ = true;
  if (ExportaAFIP) {
    l.SetValue("AF_Situacion1", 1);
    l.SetValue("AF_Dia1", 1);
    l.SetValue("AF_ProvinciaLocalidad", 0);
    l.SetValue("AF_CodigodeSiniestrado", 0);
    l.SetValue("AF_TipoEmpresa", 1);
    l.SetValue("AF_Regimen", 1);
  }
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
  txtCampos.value(12)->setValidado(true);
  for (int i = 25; i <= 34; ++i)
    if (DrakmorText *t = txtCampos.value(i)) t->setValidado(true);
  if (!ValidarRequeridos()) return false;
  limpiarMarca_ = true;
  return true;
}

bool FrmEmpleados::eventFilter(QObject *obj, QEvent *ev) {
  // Enter and the arrows move between fields in both drop-down lists.
  if (ev->type() == QEvent::KeyPress &&
      (obj == cboCampos.value(0) || obj == cboCampos.value(1)) &&
      TeclaComoTabEvento(static_cast<QKeyEvent *>(ev)))
    return true;
  return FormularioRegistro::eventFilter(obj, ev);
}

// ---------------------------------------------------------------------------

void MostrarFrmEmpleados(QWidget *owner, bool ExportaAFIP, bool SistemaUnico, const QString &cCuit,
                         const QString &cNombre, const QString &cPeriodo, quint8 nSecuencia,
                         const std::function<void()> &alCerrar) {
  std::unique_ptr<FrmEmpleados> f = std::make_unique<FrmEmpleados>(owner);
  f->ExportaAFIP = ExportaAFIP;
  f->SistemaUnico = SistemaUnico;
  f->cCuit = cCuit;
  f->cNombre = cNombre;
  f->cPeriodo = cPeriodo;
  f->nSecuencia = nSecuencia;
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
