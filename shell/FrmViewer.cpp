#include "FrmViewer.h"

#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QScreen>
#include <QToolButton>

namespace {
// Picture1's place and size: 1230 and 30 twips from the left and the top,
// 375 x 285 twips, at 15 twips a pixel.
const QRect kLugarPicture1(82, 2, 25, 19);
}  // namespace

FrmViewer::FrmViewer(QWidget *owner) : QDialog(owner) {
  setObjectName("FrmViewer");
  setWindowTitle(" Impresión de Informe");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  visor_ = new rpt::VisorReporte(this);

  picture1_ = new QToolButton(this);
  picture1_->setObjectName("Picture1");
  picture1_->setToolTip("Configurar impresora");
  picture1_->setAutoRaise(true);
  picture1_->setFocusPolicy(Qt::NoFocus);
  picture1_->setIcon(QIcon(rpt::DibujoImpresora(QSize(23, 17), true)));
  picture1_->setIconSize(QSize(23, 17));
  picture1_->setGeometry(kLugarPicture1);
  picture1_->setEnabled(false);  // until a report is loaded
  connect(picture1_, &QToolButton::clicked, this, [this] { Picture1_Click(); });

  // Big enough for an A4 page's width at 100 %.
  QSize tam(900, 980);
  if (const QScreen *s = (owner ? owner->screen() : QApplication::primaryScreen())) {
    const QRect libre = s->availableGeometry();
    tam = tam.boundedTo(QSize(libre.width() * 95 / 100, libre.height() * 90 / 100));
  }
  resize(tam);
  Form_Resize();
}

FrmViewer::~FrmViewer() = default;

rpt::VisorReporte *FrmViewer::CRViewer1() {
  Form_Load();
  return visor_;
}

void FrmViewer::Form_Load() {
  if (cargada_ && !descargada_) return;
  // Loaded again after it was closed: the viewer starts afresh, at its own
  // zoom, so a zoom asked for an earlier report does not carry over.
  if (descargada_) visor_->SetZoom(rpt::VisorReporte::kZoomInicial);
  cargada_ = true;
  descargada_ = false;
  visor_->SetReportSource(Reporte);
  visor_->ViewReport();
  // The printer set-up belongs to a report that was opened.
  picture1_->setEnabled(Reporte.Valido());
}

void FrmViewer::Form_Resize() {
  visor_->setGeometry(0, 0, width(), height());
  picture1_->setGeometry(kLugarPicture1);
  picture1_->raise();
}

void FrmViewer::Picture1_Click() {
  // The printer set-up of the report; a new paper cuts the pages again.
  rpt::Reporte r = visor_->ReportSource();
  if (r.EsNulo()) return;
  if (r.ConfigurarImpresora(this)) visor_->Refrescar();
}

void FrmViewer::Form_Unload() {
  if (descargada_ || !cargada_) return;
  descargada_ = true;
  hide();
  QApplication::processEvents();
  Reporte = rpt::Reporte();
  visor_->SetReportSource(rpt::Reporte());
  picture1_->setEnabled(false);
}

int FrmViewer::MostrarModal() {
  setAttribute(Qt::WA_DeleteOnClose, false);
  return ui::EjecutarModal(this);
}

void FrmViewer::MostrarNoModal() {
  setAttribute(Qt::WA_DeleteOnClose, true);
  setModal(false);
  show();
  raise();
  activateWindow();
}

void FrmViewer::Previsualizar(QWidget *owner, const rpt::Reporte &reporte, int zoom) {
  FrmViewer v(owner);
  v.Reporte = reporte;
  if (zoom > 0) v.CRViewer1()->SetZoom(zoom);
  v.MostrarModal();
}

FrmViewer *FrmViewer::PrevisualizarNoModal(QWidget *owner, const rpt::Reporte &reporte, int zoom) {
  auto *v = new FrmViewer(owner);
  v->Reporte = reporte;
  if (zoom > 0) v->CRViewer1()->SetZoom(zoom);
  v->MostrarNoModal();
  return v;
}

// Every way of closing (the close box and Escape reject) ends here.
void FrmViewer::done(int r) {
  Form_Unload();
  QDialog::done(r);
}

void FrmViewer::showEvent(QShowEvent *e) {
  Form_Load();
  QDialog::showEvent(e);
}

void FrmViewer::resizeEvent(QResizeEvent *e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}
