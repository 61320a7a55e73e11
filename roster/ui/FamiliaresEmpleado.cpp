// The roster form's family tab: the grid and detail of the employee's family
// members and the buttons' family branch (FamiliaresEmpleado.h).
#include "FamiliaresEmpleado.h"
#include "FrmEmpleados.h"
#include "ValidacionEmpleados.h"

#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/Columnas.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/EtiquetaRecortada.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/TextoDeValor.h"
#include "shell/BuscarCodigo.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace db;
using namespace empleados;
using namespace empleados::campos;
using valores::TextoDeValor;

namespace {

constexpr const char *kAgregandoFamiliar = "Ud. esta Agregando un nuevo Registro familiar.";

// The grid's columns: header, width in twips (15 to a pixel), column.
struct ColumnaGrilla {
  const char *encabezado;
  int twips;
  const char *columna;
};
// Cargar reads each row's cells by `columna` in this order and formats index 4 (FechaNacimiento)
// as a date, so reordering the array moves that index. Widths are converted with integer division:
// for example, Documento's 950 twips / 15 = 63 pixels.
constexpr ColumnaGrilla kColumnas[] = {
    {"T.D", 400, "idTipoDocumento"},  {"Documento", 950, "NroDocumento"},
    {"Nombre", 2800, "Nombre"},       {"Parent.", 1300, "idParentesco"},
    {"Fech.Nac", 1000, "FechaNacimiento"}, {"Sexo", 500, "Sexo"},
};
// This is the divisor ArmarGrilla applies to each `twips`. The remainder is dropped: Nombre's 2800
// twips become 186 pixels, and T.D's 400 become 26.
constexpr int kTwipsPorPixel = 15;

// The required detail fields in the order the required check walks them:
// the date (-1) and then the text fields.
constexpr int kOrdenRequeridos[] = {-1, kFamTipoDocumento, kFamNroDocumento, kFamNombre, kFamSexo,
                                    kFamEstadoCivil, kFamNacionalidad, kFamParentesco};

// A date column as the short date format shows it.
QString TextoDeFecha(const QVariant &v) {
  // A value that does not convert to a valid date falls back to its plain text, so a cell still
  // shows whatever the column holds.
  const QDate d = fechas::ComoFecha(v);
  return d.isValid() ? d.toString(FormatoFechaCorta()) : TextoDeValor(v);
}

// A code shown in the detail: Null shows "0".
QString TextoDeCodigo(const QVariant &v) { return SinValor(v) ? QStringLiteral("0") : TextoDeValor(v); }

}  // namespace

// Only the form reference is kept here; no widget exists until CrearSolapa runs, and the form must
// outlive this object.
FamiliaresEmpleado::FamiliaresEmpleado(FrmEmpleados &formulario) : f_(formulario) {}

// ---------------------------------------------------------------------------
// Building

QWidget *FamiliaresEmpleado::CrearSolapa() {
  auto *p = new QWidget;
  p->setObjectName("Familiares");
  auto *v = new QVBoxLayout(p);
  auto *titular = new QHBoxLayout;
  titular->addWidget(new QLabel("CUIL :", p));
  titular->addWidget(f_.CrearEtiquetaCampo(p, 5, "CUIL"));
  titular->addSpacing(16);
  titular->addWidget(f_.CrearEtiquetaCampo(p, 1, "Nombre"), 1);
  v->addLayout(titular);
  // Stretch factor 1 gives the grid the tab's spare height, while the detail box below keeps its
  // natural size.
  v->addWidget(CrearGrilla(p), 1);

  auto *detalle = new QGroupBox(p);
  detalle->setObjectName("FrameFamiliar");
  CrearCampos(detalle);
  UbicarCampos(detalle);
  v->addWidget(detalle);
  ArmarGrilla();
  // Before any Cargar, the grid shows a single blank row, which is the same empty state Cargar
  // uses when the employee has no members.
  MSHFami->setRowCount(1);
  // The detail starts locked; only Nuevo and Modificar unlock it through EmpezarEdicion.
  HabilitarCampos(false);
  return p;
}

QTableWidget *FamiliaresEmpleado::CrearGrilla(QWidget *p) {
  MSHFami = new QTableWidget(p);
  MSHFami->setObjectName("MSHFami");
  // The grid is read-only: every change goes through the detail fields and the form's buttons.
  MSHFami->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFami->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSHFami->setSelectionMode(QAbstractItemView::SingleSelection);
  MSHFami->verticalHeader()->setVisible(false);
  MSHFami->horizontalHeader()->setStretchLastSection(false);
  MSHFami->setMinimumHeight(140);
  // The columns keep their designed widths: a compact font and rows fit
  // a document number and a date in them.
  QFont letra = MSHFami->font();
  // qMin only ever shrinks the font; a font already smaller than 7.5 points is kept as it is.
  letra.setPointSizeF(qMin(letra.pointSizeF(), 7.5));
  MSHFami->setFont(letra);
  MSHFami->horizontalHeader()->setFont(letra);
  MSHFami->setStyleSheet("QTableWidget::item { padding: 0px 1px; }");
  MSHFami->setWordWrap(false);
  MSHFami->verticalHeader()->setDefaultSectionSize(QFontMetrics(letra).height() + 4);
  // currentCellChanged passes the new row first. Rows are 0-based but Mostrar is 1-based, so row 0
  // shows member 1. A row of -1 (no current cell) is ignored. The flag stops the selections made
  // by Cargar and Mostrar from re-entering Mostrar.
  connect(MSHFami, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (!llenandoGrilla_ && fila >= 0) Mostrar(fila + 1);
  });
  return MSHFami;
}

void FamiliaresEmpleado::CrearCampos(QWidget *detalle) {
  // Each entry gives the map key, the column the field reads and writes, the name used in error
  // messages, the maximum length, and whether only digits may be typed.
  const struct {
    int indice;
    const char *columna, *descripcion;
    int largo;
    bool digitos;
  } detalles[] = {{kFamTipoDocumento, "idTipoDocumento", "Tipo Documento Familiar", 2, false},
                  {kFamNroDocumento, "NroDocumento", "Documento Familiar", 8, true},
                  {kFamNombre, "Nombre", "Nombre Familiar", 30, false},
                  {kFamParentesco, "idParentesco", "Parentesco Familiar", 2, true},
                  {kFamNacionalidad, "idNacionalidad", "Nacionalidad", 3, true},
                  {kFamSexo, "Sexo", "Sexo", 1, false},
                  {kFamEstadoCivil, "idEstadoCivil", "Estado Civil", 1, true}};
  for (const auto &c : detalles) {
    auto *t = new DrakmorText(detalle);
    t->setObjectName(FormularioRegistro::NombreArreglo("txtCamposFami", c.indice));
    t->setProperty("Index", c.indice);
    t->setDataField(c.columna);
    t->setRequerido(true);
    t->setDescripcion(c.descripcion);
    t->setLargoMaximo(c.largo);
    if (c.digitos) t->setTipoCaracteres(CampoDrakmor::SoloNumeros);
    // Only Nombre (30 characters) escapes the 110-pixel cap, which is why UbicarCampos lets it
    // span three grid columns.
    if (c.largo < 13) t->setMaximumWidth(110);
    const int i = c.indice;
    // The index is captured by value, so each field's Validate signal checks that field alone.
    connect(t, &DrakmorText::Validate, this, [this, i](bool &cancel) { txtCamposFami_Validate(i, cancel); });
    // QMap keeps its keys sorted, so every loop over txtCamposFami (Mostrar, GuardarCampos,
    // HabilitarCampos) visits the fields in key order.
    txtCamposFami.insert(i, t);
  }
  txtCamposFami.value(kFamTipoDocumento)->setConversion(CampoDrakmor::Mayusculas);
  txtCamposFami.value(kFamSexo)->setTipoCaracteres(CampoDrakmor::SoloLetras);
  txtCamposFami.value(kFamSexo)->setConversion(CampoDrakmor::Mayusculas);
  // Only these three code fields get a description label. Mostrar later passes their table and
  // field to BuscarDescripcion to fill the label for the stored code.
  for (const auto &[i, base, campo] : {std::tuple{kFamParentesco, "PM_Parentesco", "idParentesco"},
                                       std::tuple{kFamNacionalidad, "PM_Nacionalidad", "idNacionalidad"},
                                       std::tuple{kFamEstadoCivil, "PM_EstadoCivil", "idEstadocivil"}}) {
    txtCamposFami.value(i)->setBaseasociada(base);
    txtCamposFami.value(i)->setCampoasociado(campo);
    auto *l = new ui::EtiquetaRecortada(detalle);
    l->setObjectName(FormularioRegistro::NombreArreglo("lblDescripFami", i));
    // Mostrar passes the Tag as the column whose text BuscarDescripcion returns.
    l->setProperty("Tag", "Nombre");
    lblDescripFami.insert(i, l);
  }
  // The birth date is the only entry in dtpCamposFami, under the key kFamNacimiento, which
  // ValidarRequeridos relies on for its -1 entry.
  auto *nacimiento = new DrakmorFecha(detalle);
  nacimiento->setObjectName(FormularioRegistro::NombreArreglo("dtpCamposFami", kFamNacimiento));
  nacimiento->setProperty("Index", kFamNacimiento);
  nacimiento->setDataField("FechaNacimiento");
  nacimiento->setRequerido(true);
  nacimiento->setDescripcion("Fecha Nacimiento");
  nacimiento->setMaximumWidth(110);
  connect(nacimiento, &DrakmorFecha::Validate, this,
          [this](bool &cancel) { dtpCamposFami_Validate(kFamNacimiento, cancel); });
  // Enter and the arrows in the date move to the next field, as the main form does for its own
  // dates.
  connect(nacimiento, &DrakmorFecha::KeyDown, this, [](qint16 &k, int) { TeclaComoTab(k); });
  dtpCamposFami.insert(kFamNacimiento, nacimiento);
  lbsexofami = new QLabel(detalle);
  lbsexofami->setObjectName("lbsexofami");
}

void FamiliaresEmpleado::UbicarCampos(QWidget *detalle) {
  auto *g = new QGridLayout(detalle);
  auto campo = [this](int i) { return txtCamposFami.value(i); };
  DrakmorFecha *nacimiento = dtpCamposFami.value(kFamNacimiento);
  // Each caption is right-aligned and bound as the buddy of its field, so its mnemonic focuses
  // that field.
  auto rotulo = [&](int fila, int col, const QString &texto, QWidget *c) {
    auto *l = new QLabel(texto, detalle);
    l->setBuddy(c);
    g->addWidget(l, fila, col, Qt::AlignRight);
  };
  rotulo(0, 0, "T. Documento :", campo(kFamTipoDocumento));
  auto *documento = new QHBoxLayout;
  documento->addWidget(campo(kFamTipoDocumento));
  documento->addWidget(campo(kFamNroDocumento));
  g->addLayout(documento, 0, 1);
  rotulo(1, 0, "Nombre :", campo(kFamNombre));
  g->addWidget(campo(kFamNombre), 1, 1, 1, 3);
  rotulo(2, 0, "Fecha Nacimiento:", nacimiento);
  g->addWidget(nacimiento, 2, 1);
  rotulo(2, 2, "Sexo :", campo(kFamSexo));
  auto *sexo = new QHBoxLayout;
  sexo->addWidget(campo(kFamSexo));
  sexo->addWidget(lbsexofami, 1);
  g->addLayout(sexo, 2, 3);
  // Estado Civil, Nacionalidad and Parentesco take rows 3 to 5, each with its description label
  // spanning columns 2 and 3.
  int fila = 3;
  for (const auto &[i, texto] : {std::pair{kFamEstadoCivil, "Estado Civil :"},
                                 std::pair{kFamNacionalidad, "Nacionalidad :"},
                                 std::pair{kFamParentesco, "Parentesco :"}}) {
    rotulo(fila, 0, texto, campo(i));
    g->addWidget(campo(i), fila, 1);
    g->addWidget(lblDescripFami.value(i), fila, 2, 1, 2);
    ++fila;
  }
  // Column 3 takes the spare width, which lets the long Nombre field and the description labels
  // grow.
  g->setColumnStretch(3, 1);

  // Tab follows the detail as it reads, then goes to the save button.
  QWidget *orden[] = {campo(kFamTipoDocumento), campo(kFamNroDocumento), campo(kFamNombre),
                      nacimiento,              campo(kFamSexo),         campo(kFamEstadoCivil),
                      campo(kFamNacionalidad), campo(kFamParentesco)};
  // Chaining neighbours pairwise links the eight widgets with seven setTabOrder calls. The final
  // hop, from Parentesco to the save button, is set by Nuevo.
  for (size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

// ---------------------------------------------------------------------------
// Routines

void FamiliaresEmpleado::ArmarGrilla() {
  // The headers and widths are rebuilt on every Cargar, not only when the tab is created, and then
  // handed to AjustarColumnas.
  MSHFami->setColumnCount(int(std::size(kColumnas)));
  int c = 0;
  for (const ColumnaGrilla &col : kColumnas) {
    MSHFami->setHorizontalHeaderItem(c, new QTableWidgetItem(col.encabezado));
    MSHFami->setColumnWidth(c, col.twips / kTwipsPorPixel);
    ++c;
  }
  ui::AjustarColumnas(MSHFami);
}

void FamiliaresEmpleado::Cargar() {
  ArmarGrilla();
  // The flag is set before clearContents, so the currentCellChanged signals emitted while clearing
  // and refilling do not call Mostrar against a half-filled grid.
  llenandoGrilla_ = true;
  MSHFami->clearContents();
  // Resetting first means a skipped or failed read leaves a closed recordset; Mostrar, Nuevo and
  // Borrar all test State before using it.
  filas_ = Recordset();
  const QString cuil = f_.CuilTitular();
  try {
    // Without an employee there is no CUIL to read members by.
    if (!cuil.isEmpty())
      filas_ = f_.Servidor().ObtenerRecordset("SELECT * FROM Familiares WHERE CUILTitular = ?",
                                              false, adCmdText, QVariantList{cuil});
  } catch (const std::exception &e) {
    // After the error is shown, execution continues: n becomes 0, the grid gets one blank row, and
    // Mostrar(0) empties the detail.
    filas_ = Recordset();
    llenandoGrilla_ = false;
    FormularioRegistro::MostrarError(e);
  }
  const long n = filas_.State() == adStateOpen ? filas_.RecordCount() : 0;
  // The grid always keeps at least one row, blank when there are no members.
  MSHFami->setRowCount(n > 0 ? int(n) : 1);
  if (n > 0) {
    int fila = 0;
    for (filas_.MoveFirst(); !filas_.Eof(); filas_.MoveNext(), ++fila) {
      int c = 0;
      for (const ColumnaGrilla &col : kColumnas) {
        const QVariant v = filas_.Value(col.columna);
        const QString texto = c == 4 ? TextoDeFecha(v) : TextoDeValor(v);
        MSHFami->setItem(fila, c++, new QTableWidgetItem(texto));
      }
    }
    // The first row is selected while the flag is still set; Mostrar(1) below is what actually
    // shows it.
    MSHFami->setCurrentCell(0, 0);
    MSHFami->selectRow(0);
    ui::AjustarColumnas(MSHFami);
  }
  llenandoGrilla_ = false;
  Mostrar(n > 0 ? 1 : 0);
}

void FamiliaresEmpleado::VaciarDetalle() {
  // std::as_const keeps the range loop from detaching the shared QMap.
  for (DrakmorText *t : std::as_const(txtCamposFami)) t->setText(QString());
  for (QLabel *l : std::as_const(lblDescripFami)) l->clear();
  for (DrakmorFecha *d : std::as_const(dtpCamposFami)) d->setFecha(QDate());
  lbsexofami->clear();
}

void FamiliaresEmpleado::Mostrar(long posicion) {
  const long n = filas_.State() == adStateOpen ? filas_.RecordCount() : 0;
  if (n == 0) {
    VaciarDetalle();
    return;
  }
  // An out-of-range position falls back to the first member. For example, after a reload with 4
  // members, Mostrar(5) or Mostrar(0) both show member 1.
  filas_.SetAbsolutePosition(posicion >= 1 && posicion <= n ? posicion : 1);
  for (int i : {0, 2, 5})
    txtCamposFami.value(i)->setText(TextoDeValor(filas_.Value(txtCamposFami.value(i)->DataField())));
  // A code or number never stored shows 0 (and is saved so if left).
  for (int i : {1, 3, 4, 6})
    txtCamposFami.value(i)->setText(TextoDeCodigo(filas_.Value(txtCamposFami.value(i)->DataField())));
  // The date receives the raw column value, including Null, through setValor.
  dtpCamposFami.value(kFamNacimiento)->setValor(filas_.Value("FechaNacimiento"));
  // Only the three code fields with a description label are looked up. A Null code clears its
  // label without calling BuscarDescripcion.
  for (auto it = lblDescripFami.constBegin(); it != lblDescripFami.constEnd(); ++it) {
    DrakmorText *t = txtCamposFami.value(it.key());
    const QVariant codigo = filas_.Value(t->DataField());
    it.value()->setText(SinValor(codigo) ? QString()
                                         : f_.BuscarDescripcion(t->baseasociada(), codigo,
                                                             t->campoasociado(),
                                                             it.value()->property("Tag").toString()));
  }
  // The sex name is taken from the text the field was just given, not read again from the
  // recordset.
  lbsexofami->setText(NombreSexo(txtCamposFami.value(kFamSexo)->Text()));
  // The grid row is 0-based and the recordset position 1-based. The grid is reselected only when
  // they differ, with the flag set so selectRow does not call back into Mostrar.
  if (MSHFami->currentRow() != filas_.AbsolutePosition() - 1) {
    llenandoGrilla_ = true;
    MSHFami->selectRow(int(filas_.AbsolutePosition() - 1));
    llenandoGrilla_ = false;
  }
}

void FamiliaresEmpleado::HabilitarCampos(bool habilitado) {
  // Text fields are locked and the date is disabled. The Validate handlers return early on exactly
  // these states, so field checks run only while editing.
  for (DrakmorText *t : std::as_const(txtCamposFami)) t->setLocked(!habilitado);
  for (DrakmorFecha *d : std::as_const(dtpCamposFami)) d->setEnabled(habilitado);
}

void FamiliaresEmpleado::GuardarCampos() {
  for (DrakmorText *t : std::as_const(txtCamposFami))
    filas_.SetValue(t->DataField(), t->Text().isEmpty() ? Null() : QVariant(t->TextCargaBase()));
  // The birth date is written as the control's text.
  for (DrakmorFecha *d : std::as_const(dtpCamposFami)) filas_.SetValue(d->DataField(), d->Text());
}

bool FamiliaresEmpleado::ValidarRequeridos() {
  // The walk stops at the first required field not yet validated, so the user is told about one
  // field at a time.
  for (int i : kOrdenRequeridos) {
    CampoDrakmor *c = i < 0 ? static_cast<CampoDrakmor *>(dtpCamposFami.value(kFamNacimiento))
                            : static_cast<CampoDrakmor *>(txtCamposFami.value(i));
    if (!c->Requerido() || c->Validado()) continue;
    ui::MsgBox("El Dato ingresado en : " + c->Descripcion() + " es incorrecto", ui::vbCritical,
               "Error de Carga !!");
    c->setFocus();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The tab and the buttons

void FamiliaresEmpleado::Nuevo() {
  const QString cuil = f_.CuilTitular();
  if (cuil.isEmpty()) return;
  // The recordset is read on demand. If it is still closed afterwards (a failed read), no row can
  // be added.
  if (filas_.State() != adStateOpen) Cargar();
  if (filas_.State() != adStateOpen) return;
  filas_.AddNew();
  // The employee's CUIL and today's date are set directly on the new row; neither comes from a
  // detail field.
  filas_.SetValue("CUILTitular", cuil);
  filas_.SetValue("FechaAlta", QDate::currentDate());
  // This makes Tab from the last detail field reach the form's save button while adding.
  QWidget::setTabOrder(txtCamposFami.value(kFamParentesco), f_.Grabar);
  VaciarDetalle();
  // Every required field is marked unvalidated, so Grabar's ValidarRequeridos makes the user pass
  // through each one.
  for (DrakmorText *t : std::as_const(txtCamposFami))
    if (t->Requerido()) t->setValidado(false);
  for (DrakmorFecha *d : std::as_const(dtpCamposFami))
    if (d->Requerido()) d->setValidado(false);
  EmpezarEdicion();
  MostrarEstado(kAgregandoFamiliar);
  modo_ = Agregando;
  // The form reads lAlta to know an addition is in progress; TerminarEdicion sets it back to
  // false.
  f_.lAlta = true;
}

void FamiliaresEmpleado::Modificar() {
  // With no members loaded there is nothing to modify, and the detail stays locked.
  if (filas_.State() != adStateOpen || filas_.RecordCount() == 0) return;
  EmpezarEdicion();
  MostrarEstado(FormularioRegistro::kModificando);
  modo_ = Modificando;
}

void FamiliaresEmpleado::EmpezarEdicion() {
  // The member is edited alone: the other tabs and the grid wait.
  HabilitarCampos(true);
  // Tab 2 (the family tab) stays enabled while the other tabs are disabled.
  for (int i : {0, 1, 3}) f_.SSTab1->setTabEnabled(i, false);
  f_.BotonesEdicion();
  MSHFami->setEnabled(false);
  txtCamposFami.value(kFamTipoDocumento)->setFocus();
}

void FamiliaresEmpleado::TerminarEdicion() {
  HabilitarCampos(false);
  for (int i : {0, 1, 3}) f_.SSTab1->setTabEnabled(i, true);
  MSHFami->setEnabled(true);
  modo_ = ModoConsultando;
  f_.lAlta = false;
  f_.BotonesConsulta();
}

void FamiliaresEmpleado::Grabar() {
  // While browsing, the save button does nothing on this tab.
  if (modo_ == ModoConsultando) return;
  // A new member must have passed every field's check; a modified one was
  // checked field by field as the user left them.
  if (modo_ == Agregando && !ValidarRequeridos()) return;
  long posicion = 0;
  try {
    GuardarCampos();
    // The position is read after the fields are stored and before the write, so the same member
    // can be shown again once the grid is reloaded.
    posicion = filas_.AbsolutePosition();
    f_.EscribirLote(filas_);
  } catch (const std::exception &e) {
    // Nothing was written: the member stays open with what was typed.
    FormularioRegistro::MostrarError(e);
    return;
  }
  // TerminarEdicion runs only after a successful write. Saving the 3rd of 4 members, for example,
  // reloads and shows the 3rd again; a position beyond the reloaded count falls back to 1.
  TerminarEdicion();
  Cargar();
  Mostrar(posicion);
}

void FamiliaresEmpleado::Borrar() {
  if (ui::MsgBox("Realmente Desea Eliminar el familiar ?", ui::vbQuestion | ui::vbOKCancel,
                 "Atención!!!") != ui::vbOK)
    return;
  if (filas_.State() != adStateOpen) return;
  // A current row exists only when the recordset is at neither BOF nor EOF. Without one, nothing
  // is deleted, but the batch is still written.
  const bool hay = !filas_.Bof() && !filas_.Eof();
  const long posicion = hay ? filas_.AbsolutePosition() : 0;
  try {
    if (hay) filas_.Delete();
    try {
      f_.EscribirLote(filas_);
    } catch (...) {
      // The deletion was not written: it must not stay pending for the next
      // save of a member to write.
      filas_.CancelBatch();
      // The members are reloaded and the same position is shown before rethrowing, so the outer
      // catch reports the error over a grid that matches the database.
      Cargar();
      Mostrar(posicion);
      throw;
    }
  } catch (const std::exception &e) {
    FormularioRegistro::MostrarError(e);
    return;
  }
  Cargar();
  // After a successful delete, the first remaining member is shown, or the detail is emptied when
  // none remain.
  Mostrar(filas_.State() == adStateOpen && filas_.RecordCount() > 0 ? 1 : 0);
}

void FamiliaresEmpleado::Deshacer() {
  // CancelBatch discards every pending change, including a row started by Nuevo, before the reload
  // reads the stored members.
  if (filas_.State() == adStateOpen) filas_.CancelBatch();
  TerminarEdicion();
  Cargar();
  // When no members remain after the reload, Mostrar(1) empties the detail.
  Mostrar(1);
  MostrarEstado(FormularioRegistro::kDeshecho);
}

// ---------------------------------------------------------------------------
// The detail's checks

void FamiliaresEmpleado::txtCamposFami_Validate(int Index, bool &Cancel) {
  DrakmorText *t = txtCamposFami.value(Index);
  // A locked field means browsing, so no check runs and its Validado mark is left untouched.
  if (!t || t->Locked()) return;
  QLabel *nombre = lblDescripFami.value(Index);
  switch (Index) {
    case kFamTipoDocumento: case kFamParentesco: case kFamNacionalidad: case kFamEstadoCivil: {
      const ListaCodigo *l = ListaDeCampoFamiliar(Index);
      // The typed text is looked up in the field's auxiliary table. Of the result, r[0] is the
      // code written back to the field and r[1] is the name shown in its label.
      const CodigoBuscado r = BuscarCodigo(t->Text(), f_.TablaAuxiliar(l->lista), l->clave,
                                           l->nombre, l->titulo, l->claveEsTexto);
      if (SinValor(r[0])) {
        // Only the relationship tells the user why.
        if (Index == kFamParentesco) AvisarDatoIncorrecto(t->Descripcion());
        if (nombre) nombre->clear();
        Cancel = true;
      } else if (Index == kFamParentesco && numeros::ANumero(r[0]) == 0) {
        // 0 is the employee himself: never a family member's relationship.
        nombre->clear();
        Cancel = true;
      } else {
        // The field's text is replaced by the code as the table stores it.
        t->setText(TextoDeValor(r[0]));
        if (nombre) nombre->setText(TextoDeValor(r[1]));
      }
      break;
    }
    case kFamNroDocumento: case kFamNombre:
      // Document number and name only need to be non-empty; ControlarNoVacio reports to the user
      // when they are empty.
      Cancel = !ControlarNoVacio(t->Text(), t->Descripcion());
      break;
    case kFamSexo:
      Cancel = !ControlarSexo(t->Text());
      // The sex name is cleared when the check fails, so a rejected letter shows no name.
      lbsexofami->setText(Cancel ? QString() : NombreSexo(t->Text()));
      break;
    default:
      break;
  }
  // The Validado mark mirrors this check's result, and it is the mark ValidarRequeridos reads
  // before a new member is saved.
  t->setValidado(!Cancel);
}

void FamiliaresEmpleado::dtpCamposFami_Validate(int Index, bool &Cancel) {
  DrakmorFecha *d = dtpCamposFami.value(Index);
  // A disabled date means browsing, so no check runs.
  if (!d || !d->isEnabled()) return;
  // Any date but none: there is no lower limit here.
  if (d->Vacia()) {
    ui::MsgBox(kMensajeFechaVacia, ui::vbCritical, TituloSeleccionar(d->Descripcion()));
    Cancel = true;
  }
  // An empty date leaves the date unvalidated, so saving a new member stops on it.
  d->setValidado(!Cancel);
}
