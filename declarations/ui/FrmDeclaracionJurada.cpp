/*
 * Qt form for browsing, creating and deleting a company's declarations. The data work lives in
 * ModeloDJ, which receives this form as its view on construction and is detached from it in the
 * destructor. The form builds its widgets and fills the company combo in Form_Load. It then shows
 * what the model sends through MostrarGrilla, MostrarResumen and SeleccionarFila. The flag nueva_
 * switches the form into entry of a new header, which saving, cancelling or closing ends. Other
 * buttons run callbacks looked up by button name in one shared registry.
 */
#include "FrmDeclaracionJurada.h"

#include "declarations/TotalesDJ.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/valores/Numeros.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Ventanas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace declaraciones;

namespace {

QMap<QString, AccionDJ> &Acciones() {
  // A function-local static, so every form shares one registry; registering a button again
  // replaces its earlier action.
  static QMap<QString, AccionDJ> a;
  return a;
}

constexpr const char *kSinEmpresa = "Debe seleccionar una Empresa valida";

}  // namespace

void RegistrarAccionDJ(const QString &boton, AccionDJ accion) { Acciones()[boton] = std::move(accion); }

FrmDeclaracionJurada::FrmDeclaracionJurada(SvrDatos &svr, QWidget *owner)
    : QWidget(owner), modelo_(std::make_unique<ModeloDJ>(svr)) {
  setObjectName("FrmDeclaracionJurada");
  setWindowTitle("Declaraciones Juradas ");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The model gets its view before any widget exists. Form_Load runs last because it needs the
  // combo and the grid that the Armar calls build.
  modelo_->setVista(this);
  // The parts in the order of the tab chain (FrmDeclaracionJuradaArmado.cpp).
  QGroupBox *empresa = ArmarEmpresa();
  QGroupBox *declaraciones = ArmarDeclaraciones();
  ArmarCifras();
  QGroupBox *nueva = ArmarNuevaDJ();
  ArmarBotones();
  Disponer(empresa, declaraciones, nueva);
  Conectar();
  Form_Load();
}

// Detaches the view from the model before modelo_ is destroyed along with the form's members.
FrmDeclaracionJurada::~FrmDeclaracionJurada() { modelo_->setVista(nullptr); }

void FrmDeclaracionJurada::ReservarTituloDelMarco() {
  // The frame's caption names the declaration shown and is empty until one
  // is: its line is kept from the start, so the form does not grow when
  // the first declaration appears.
  ensurePolished();
  // ensurePolished above makes sizeHint use the final style and font. The sample caption sets the
  // height, and the earlier caption is then put back.
  const QString antes = FrameDJ->title();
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
  // The company recordset must be loaded before the loop below reads it. Signals stay blocked
  // while the placeholder, the companies and the preselected index go in, so filling the combo
  // does not load declarations.
  modelo_->CargarEmpresas();
  QSignalBlocker bloqueo(CboEmpresas);
  CboEmpresas->addItem("Debe seleccionar una Empresa");
  LimpiarNuevaDJ();
  HabilitarEdicion(false);
  db::Recordset &e = modelo_->rsEmpresas();
  for (e.MoveFirst(); !e.Eof(); e.MoveNext())
    CboEmpresas->addItem(e.Value("idEmpresa").toString() + " " + e.Value("Nombre").toString());
  MostrarGrilla({});
  const int entrada = modelo_->EntradaPreseleccionada();
  CboEmpresas->setCurrentIndex(entrada);
  bloqueo.unblock();
  // The blocked setCurrentIndex fired nothing, so a preselected company is loaded by calling the
  // handler directly. An index of -1 leaves the combo unselected and loads nothing.
  if (entrada >= 0) CboEmpresas_Click();
}

void FrmDeclaracionJurada::CboEmpresas_Click() {
  try {
    // An empty period with sequence 0 is the same reload that Borrar_Click uses after a deletion.
    CargarDeclaraciones(QString(), 0);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::CargarDeclaraciones(const QString &periodo, qint16 secuencia) {
  // The raw combo index goes to the model, placeholder entry 0 included.
  modelo_->SeleccionarEmpresa(CboEmpresas->currentIndex());
  modelo_->CargarDeclaraciones(periodo, secuencia);
}

// ---- the grid and the figures ---------------------------------------------

void FrmDeclaracionJurada::MostrarGrilla(const QList<QPair<QString, QString>> &filas) {
  // Blocked so that clearing and refilling the grid do not trigger MSH1_CambioFila.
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
  // No cell is current afterwards, so no row looks selected until SeleccionarFila is called.
  MSH1->setCurrentCell(-1, -1);
}

void FrmDeclaracionJurada::SeleccionarFila(int n) {
  // Shown already: the change of row it makes must not show it again.
  const bool antes = seleccionando_;
  // n is 1-based. Restoring the earlier value rather than false keeps an outer call's guard in
  // force when calls nest.
  seleccionando_ = true;
  MSH1->setCurrentCell(n - 1, 0);
  MSH1->selectRow(n - 1);
  seleccionando_ = antes;
}

void FrmDeclaracionJurada::MSH1_CambioFila(int fila) {
  // fila is 0-based and becomes the 1-based number MostrarDeclaracion takes, where 0 stands for a
  // new declaration (Nuevo_Click). Changes made by SeleccionarFila or while a new header is
  // pending are ignored.
  if (seleccionando_ || nueva_ || fila < 0) return;
  if (!modelo_->HayEmpresa() || modelo_->CantidadDeclaraciones() == 0) return;
  try {
    MostrarDeclaracion(fila + 1);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::MostrarExporta(bool visible) { cmExporta->setVisible(visible); }

void FrmDeclaracionJurada::LimpiarDatos() {
  for (int i = 3; i <= 22; ++i) LbDatosDj.value(i)->clear();
}

void FrmDeclaracionJurada::MostrarResumen(const ResumenDJ &r) {
  for (int i = 3; i <= 22; ++i)
    if (i != 12) LbDatosDj.value(i)->setText(r.datos[i]);
  FrameDJ->setTitle(r.marco);
  lbOK->setText(r.lbOK);
  Label7->setVisible(r.extraordinaria.visible);
  LbDatosDj.value(0)->setVisible(r.extraordinaria.visible);
  // A hidden line keeps its old value text, so AporteExtraordinario can return an earlier
  // declaration's amount while Label7 is hidden.
  if (r.extraordinaria.visible) LbDatosDj.value(0)->setText(r.extraordinaria.valor);
  auto linea = [](QLabel *rotulo, QLabel *valor, const LineaExtra &l) {
    rotulo->setVisible(l.visible);
    valor->setVisible(l.visible);
    if (l.visible) valor->setText(l.valor);
  };
  linea(lbAcuerdo2019, Acuerdo2019, r.acuerdo2019);
  linea(lbAcuerdoDNU665, AcuerdoDNU665, r.acuerdoDNU665);
  linea(lbZurBrusa, ZurBrusa, r.zurBrusa);
  // For this line the caption widget is Expediente and the value widget is LbExpediente, the
  // reverse of the other lines' naming.
  linea(Expediente, LbExpediente, r.expediente);
}

QString FrmDeclaracionJurada::AvisoNomina() const { return lbOK->text(); }
QString FrmDeclaracionJurada::AporteExtraordinario() const { return LbDatosDj.value(0)->text(); }

// ---- new declaration -------------------------------------------------------

void FrmDeclaracionJurada::HabilitarNuevaDJ() {
  for (DrakmorText *t : TextDJ) t->setEnabled(true);
  CboSecuencia->setEnabled(true);
  // Sequence entry 0 is preselected, and the selected index is the sequence Grabar_Click stores.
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
  // Grabar is enabled exactly when the other commands, the company combo and the grid are
  // disabled.
  Grabar->setEnabled(editando);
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
    Deshacer->setText("&Cancelar");
    // nueva_ is set before MostrarDeclaracion(0), so any row change that call causes is ignored by
    // MSH1_CambioFila.
    nueva_ = true;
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
  if (!t->isEnabled()) return;
  if (Index == 1) {
    t->setText(numeros::CompletarCeros(t->Text().trimmed().isEmpty() ? QVariant(0) : QVariant(t->Text()), 2));
    // The month text, after CompletarCeros, must lie between 01 and 12 as text, with a blank field
    // passed in as 0; for example 12 passes and 13 fails.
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
  // Adding month 01 tests the year alone, so a bad year is reported before the month is looked at.
  const auto deAnio = valores::Periodo::Leer(QString(anio + u"/01"));
  if (!deAnio || deAnio->Anio() < 1995) {
    ui::MsgBox("Ingrese un Año Valido", ui::vbCritical);
    TextDJ[0]->setFocus();
    return std::nullopt;
  }
  const auto periodo = valores::Periodo::Leer(QString(anio + u'/' + TextDJ[1]->Text()));
  if (!periodo) {
    ui::MsgBox("Ingrese un Mes Valido", ui::vbCritical);
    TextDJ[1]->setFocus();
  }
  // For an invalid month, the message has already been shown and the empty optional is returned.
  return periodo;
}

void FrmDeclaracionJurada::Grabar_Click() {
  try {
    if (!nueva_) return;
    const auto tecleado = PeriodoTecleado();
    if (!tecleado) return;
    const QString periodo = tecleado->Texto();
    const qint16 secuencia = qint16(CboSecuencia->currentIndex());
    // A false result means a declaration for that period and sequence already exists. The form
    // stays in new-header mode so the entry can be corrected.
    if (!modelo_->GrabarNueva(periodo, secuencia)) {
      ui::MsgBox("ya existe una Declaración para este periodo", ui::vbCritical);
      return;
    }
    nueva_ = false;
    HabilitarEdicion(false);
    Deshacer->setText("&Salir");
    LimpiarNuevaDJ();
    // The reload receives the stored period and sequence instead of the empty ones used after a
    // deletion.
    CargarDeclaraciones(periodo, secuencia);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::Deshacer_Click() {
  // Outside new-header entry the button reads Salir and closes the form.
  if (!nueva_) {
    close();
    return;
  }
  try {
    nueva_ = false;
    HabilitarEdicion(false);
    Deshacer->setText("&Salir");
    LimpiarNuevaDJ();
    // Cancelling shows again the declaration of the current grid row, converted to 1-based, if
    // there is one.
    if (modelo_->CantidadDeclaraciones() > 0 && MSH1->currentRow() >= 0)
      MostrarDeclaracion(MSH1->currentRow() + 1);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

// ---- deletion ---------------------------------------------------------------

void FrmDeclaracionJurada::Borrar_Click() {
  // The checks run in order: a company is chosen, it is not the sample company, a declaration is
  // current, and the user confirms. Any failure returns without deleting.
  try {
    if (!modelo_->HayEmpresa()) {
      ui::MsgBox(kSinEmpresa, ui::vbInformation);
      return;
    }
    if (modelo_->Cuit() == QLatin1String(kEmpresaEjemplo)) {
      ui::MsgBox("No se puede Eliminar declaraciones de EstaEmpresa", ui::vbOKOnly);
      return;
    }
    if (!modelo_->HayDeclaracion()) {
      ui::MsgBox("Debe seleccionar una Declaración valida", ui::vbInformation);
      return;
    }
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
  // For an unregistered button, value() gives an empty function and nothing runs. Exceptions
  // thrown by the action are shown in a message box, not passed on.
  const AccionDJ accion = Acciones().value(boton);
  if (!accion) return;
  try {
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
    // If construction throws, for example through a data error in Form_Load, the message is shown
    // and nullptr is returned.
    return new FrmDeclaracionJurada(svr, owner);
  } catch (const std::exception &e) {
    ui::MsgBox(QString::fromUtf8(e.what()));
    return nullptr;
  }
}
