/*
 * A dialog that lists every stored roster row of one CUIL in a grid and previews a report of the
 * same rows. The CUIL box refuses a wrong check digit when left. Aceptar runs the query into rs_,
 * fills the grid and enables Informe, and Informe previews the report of rs_ without blocking the
 * dialog. rs_ is the state these share: Form_Load and closing reset it. A failed query leaves rs_
 * and the grid as they were, though Informe ends disabled.
 */
#include "frmConsDjCuil.h"

#include "shell/FormularioRegistro.h"
#include "HistoriaAportes.h"
#include "platform/ui/PunteroEspera.h"
#include "core/Entorno.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Columnas.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "platform/ui/Ventanas.h"
#include "shell/FrmViewer.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char *const kSinInformacion = "No Existe Informacion Para La Consulta";
}  // namespace

frmConsDjCuil::frmConsDjCuil(SvrDatos &svr, QWidget *owner) : QDialog(owner), svr_(svr) {
  setObjectName("frmConsDjCuil");
  setWindowTitle("Consulta de Declaraciones Juradas por CUIL");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  auto *empleados = new QGroupBox("Empleados", this);
  empleados->setObjectName("Frame1");
  auto *e = new QHBoxLayout(empleados);
  auto *rotulo = new QLabel("CUIL:", empleados);
  rotulo->setObjectName("Label1");
  txtBenef = new DrakmorText(empleados);
  txtBenef->setObjectName("txtBenef");
  // The mask holds 11 digits with two dashes, so the maximum length of 13 counts the dashes.
  txtBenef->setMascara("XX-XXXXXXXX-X");
  txtBenef->setLargoMaximo(13);
  txtBenef->setDescripcion("Cuil Titular");
  txtBenef->setFixedWidth(130);
  rotulo->setBuddy(txtBenef);
  e->addWidget(rotulo);
  e->addWidget(txtBenef);
  e->addStretch(1);
  // A Cancel set to true by txtBenef_Validate refuses the value just typed.
  connect(txtBenef, &CampoDrakmor::Validate, this, [this](bool &c) { txtBenef_Validate(c); });

  auto *declaraciones = new QGroupBox("Declaraciones Juradas", this);
  declaraciones->setObjectName("Frame2");
  auto *d = new QVBoxLayout(declaraciones);
  grillaDj = new QTableWidget(declaraciones);
  grillaDj->setObjectName("grillaDj");
  grillaDj->verticalHeader()->setVisible(false);  // no fixed column
  grillaDj->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grillaDj->setSelectionBehavior(QAbstractItemView::SelectRows);
  grillaDj->setSelectionMode(QAbstractItemView::SingleSelection);
  grillaDj->setWordWrap(false);
  // The grid's type is the size its column widths were made for, and its
  // rows as tight as the type.
  QFont letra = grillaDj->font();
  letra.setPointSizeF(8);
  grillaDj->setFont(letra);
  grillaDj->horizontalHeader()->setFont(letra);
  // Each row is the font's height plus 6 pixels.
  grillaDj->verticalHeader()->setDefaultSectionSize(QFontMetrics(letra).height() + 6);
  d->addWidget(grillaDj);

  Informe = new QPushButton("Informe", this);
  Informe->setObjectName("Informe");
  Informe->setToolTip("Informe");
  Aceptar = new QPushButton("Aceptar", this);
  Aceptar->setObjectName("Aceptar");
  Cancelar = new QPushButton("&Cancelar", this);
  Cancelar->setObjectName("Cancelar");
  // With auto-default off, no button becomes the dialog's default, so Enter in the box does not
  // press one.
  for (QPushButton *b : {Informe, Aceptar, Cancelar}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
  }
  ui::CausaValidacion(Cancelar, false);
  connect(Informe, &QPushButton::clicked, this, [this] { Informe_Click(); });
  // Aceptar queries whatever the box holds at the moment it is pressed.
  connect(Aceptar, &QPushButton::clicked, this, [this] { ConsultarAportesCuil(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { close(); });
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(Informe);
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);

  auto *l = new QVBoxLayout(this);
  l->addWidget(empleados);
  l->addWidget(declaraciones, 1);
  l->addLayout(botones);
  l->setSizeConstraint(QLayout::SetFixedSize);

  // Form_Load runs inside the constructor, so the grid has its columns and widths before the first
  // show.
  Form_Load();
}

void frmConsDjCuil::Form_Load() {
  grillaDj->setColumnCount(int(historia::kColumnas.size()));
  QStringList titulos;
  for (int i = 0; i < int(historia::kColumnas.size()); ++i) {
    const historia::Columna &c = historia::kColumnas[i];
    titulos << QString::fromUtf8(c.Titulo);
    // Widths are given in twips: CUIL's 1500 / 15 makes 100 pixels, and Secuencia's 800 rounds to
    // 53.
    grillaDj->setColumnWidth(i, qRound(double(c.Ancho) / historia::kTwipsPorPixel));
  }
  grillaDj->setHorizontalHeaderLabels(titulos);
  grillaDj->horizontalHeader()->setHighlightSections(false);
  // Every title shows whole, and the grid is as wide as its columns.
  ui::AjustarColumnas(grillaDj);
  int ancho = 0;
  for (int i = 0; i < grillaDj->columnCount(); ++i) ancho += grillaDj->columnWidth(i);
  // The minimum width is the columns' sum plus both frame edges plus 20 spare pixels; the height
  // is at least 300.
  grillaDj->setMinimumSize(ancho + 2 * grillaDj->frameWidth() + 20, 300);
  VaciarGrilla();
  Informe->setEnabled(false);
  // With Informe off and rs_ empty, the report can only follow a successful query.
  rs_ = db::Recordset();
}

void frmConsDjCuil::showEvent(QShowEvent *e) {
  if (!colocada_) {
    // Centred on its owner the first time it shows.
    colocada_ = true;
    // adjustSize runs before centring so that the fixed size is known when the position is
    // computed.
    adjustSize();
    CentrarSobreDueno(this);
  }
  QDialog::showEvent(e);
}

void frmConsDjCuil::changeEvent(QEvent *e) {
  QDialog::changeEvent(e);
  // Every time the dialog becomes the active window, focus returns to the CUIL box.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) txtBenef->setFocus();
}

void frmConsDjCuil::closeEvent(QCloseEvent *e) {
  // Dropping rs_ on close means a reopened dialog starts without the previous rows.
  rs_ = db::Recordset();
  QDialog::closeEvent(e);
}

void frmConsDjCuil::txtBenef_Validate(bool &Cancel) {
  // A right check digit accepts the text and keeps the grid as it was.
  if (VerificarDigitoCuit(txtBenef->Text())) return;
  ui::MsgBox("El CUIL es inválido", ui::vbCritical, "Atención !");
  VaciarGrilla();
  Cancel = true;
}

void frmConsDjCuil::VaciarGrilla() {
  grillaDj->clearContents();
  // The grid keeps one blank row rather than none.
  grillaDj->setRowCount(1);
}

void frmConsDjCuil::ConsultarAportesCuil() {
  // Informe is switched off first and comes back on only when a query returns rows.
  Informe->setEnabled(false);
  db::Recordset nuevo;
  {
    // The hourglass covers only the query; it ends before any message appears.
    PunteroEspera espera(this);
    try {
      nuevo = historia::ConsultarAportesCuil(svr_, txtBenef->Text());
    } catch (const std::exception &e) {
      // The form stays as it was, usable; the query can be asked again.
      FormularioRegistro::MostrarError(e);
      return;
    }
  }
  // The previous rows are replaced only after the query succeeded.
  rs_ = nuevo;
  if (rs_.RecordCount() == 0) {
    VaciarGrilla();
    ui::MsgBox("No Existen Aportes para este Empleado !!", ui::vbCritical, "Consulta ");
    return;
  }
  LlenarGrilla();
  Informe->setEnabled(true);
}

void frmConsDjCuil::LlenarGrilla() {
  const QVector<QVector<QVariant>> filas = rs_.ValoresVisibles();
  grillaDj->clearContents();
  grillaDj->setRowCount(int(filas.size()));
  for (int c = 0; c < int(historia::kColumnas.size()); ++c) {
    const historia::Columna &col = historia::kColumnas[c];
    // A column missing from the result leaves its cells empty instead of failing.
    const int indice = rs_.FieldIndex(col.Campo);
    const Qt::Alignment alineacion =
        Qt::AlignVCenter | (col.Importe ? Qt::AlignRight : Qt::AlignLeft);
    for (int r = 0; r < int(filas.size()); ++r) {
      auto *celda = new QTableWidgetItem(
          historia::TextoCelda(indice < 0 ? QVariant() : filas[r].value(indice), col.Importe));
      celda->setTextAlignment(alineacion);
      grillaDj->setItem(r, c, celda);
    }
  }
  // Columns are fitted again after filling, so that the new cell texts show whole.
  ui::AjustarColumnas(grillaDj);
}

void frmConsDjCuil::Informe_Click() {
  PunteroEspera espera(this);
  try {
    // A copy of the last query's rows, whatever the box holds now.
    // The report copies them when it takes them.
    if (rs_.State() != db::adStateOpen || rs_.RecordCount() == 0) {
      ui::MsgBox(kSinInformacion, ui::vbCritical, "Aviso !! ");
      return;
    }
    // The preview is not modal, so the dialog stays usable while it is open.
    FrmViewer::PrevisualizarNoModal(this, historia::InformeHistoria(rs_, gEntorno().path));
  } catch (const std::exception &e) {
    FormularioRegistro::MostrarError(e);
  }
}

QWidget *CrearfrmConsDjCuil(SvrDatos &svr, QWidget *owner) {
  return new frmConsDjCuil(svr, owner);
}
