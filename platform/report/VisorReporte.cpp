/*
 * Shows one page of a Reporte at a time on a grey desk inside a scroll area, under a tool bar for
 * printing, saving as PDF, moving between pages, choosing a zoom, a warning and a progress bar.
 * SetReportSource takes the report and shows nothing; ViewReport opens page 1 and starts the
 * layout: a first batch of rows at once, then a zero-interval timer runs SeguirPreparando for more
 * batches until Preparado(). Actualizar renders the current page through ImagenPreparada at a
 * resolution derived from the zoom and the screen, and ActualizarControles brings the tool bar in
 * line. Printing and PDF wait until every page is laid out and the report is Imprimible().
 */
#include "VisorReporte.h"

#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace rpt {

namespace {
// Used both for HojaVista's size and in ZoomEfectivo's fit, so both move together when it changes.
constexpr int kMargenHoja = 14;  // grey around the page, in pixels
// Bounds for SetZoom and for the fitted zooms of ZoomEfectivo.
constexpr int kZoomMinimo = 25;
constexpr int kZoomMaximo = 400;
}  // namespace

// The page on its grey desk.
class HojaVista : public QWidget {
 public:
  explicit HojaVista(QWidget *parent) : QWidget(parent) {
    setObjectName("hoja");
    setAutoFillBackground(false);
  }
  void SetImagen(const QImage &img) {
    imagen_ = img;
    // The widget is sized in logical pixels: a 1600 x 2262 image at ratio 2 is 800 x 1131, which
    // with the margins gives a fixed size of 828 x 1159.
    const QSizeF logico = img.isNull() ? QSizeF() : QSizeF(img.size()) / img.devicePixelRatio();
    // A null image shrinks the sheet to 1 x 1, so the scroll area shows only its background.
    setFixedSize(img.isNull() ? QSize(1, 1)
                              : QSize(int(std::ceil(logico.width())) + 2 * kMargenHoja,
                                      int(std::ceil(logico.height())) + 2 * kMargenHoja));
    update();
  }
  const QImage &Imagen() const { return imagen_; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x8a, 0x93, 0x9c));
    if (imagen_.isNull()) return;
    const QSizeF logico = QSizeF(imagen_.size()) / imagen_.devicePixelRatio();
    const QRectF hoja(kMargenHoja, kMargenHoja, logico.width(), logico.height());
    // The shadow is painted before the page, so only its 3-pixel offset strip shows past the
    // page's right and bottom edges.
    p.fillRect(hoja.translated(3, 3), QColor(0, 0, 0, 70));
    p.drawImage(hoja.topLeft(), imagen_);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.drawRect(hoja.adjusted(-0.5, -0.5, 0.5, 0.5));
  }

 private:
  QImage imagen_;
};

// Draws on a 24 x 20 grid scaled evenly and centred: for 22 x 18, s = min(0.917, 0.9) = 0.9,
// offsets 0.2 and 0. `llave` adds a wrench.
QPixmap DibujoImpresora(const QSize &tam, bool llave) {
  QPixmap px(tam);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = tam.width(), h = tam.height();
  const double s = std::min(w / 24.0, h / 20.0);
  p.translate((w - 24 * s) / 2, (h - 20 * s) / 2);
  p.scale(s, s);
  // Paper in, body, paper out.
  p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 1.5, 11, 6));
  p.setBrush(QColor(0x6b, 0x7b, 0x8c));
  p.drawRoundedRect(QRectF(1.5, 7.5, 21, 8), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 12.5, 11, 6));
  p.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.8));
  p.drawLine(QPointF(8, 15), QPointF(16, 15));
  p.drawLine(QPointF(8, 17), QPointF(14, 17));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x7c, 0xd9, 0x4a));
  p.drawEllipse(QPointF(19.5, 10), 1, 1);
  if (llave) {
    // A wrench across the lower right corner.
    p.translate(17.5, 13.5);
    p.rotate(-45);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 0.8));
    p.setBrush(QColor(0xd8, 0xa1, 0x2c));
    p.drawRoundedRect(QRectF(-1.2, -1, 9, 2.4), 0.8, 0.8);
    QPainterPath boca;
    boca.addEllipse(QPointF(-2.2, 0.2), 2.8, 2.8);
    QPainterPath muesca;
    muesca.addRect(QRectF(-5.2, -0.9, 3.2, 2.2));
    // The wrench's jaw is a circle with a rectangular notch cut out of it.
    p.drawPath(boca.subtracted(muesca));
  }
  return px;
}

VisorReporte::VisorReporte(QWidget *parent) : QWidget(parent) {
  setObjectName("CRViewer1");
  // Strong focus lets keyPressEvent receive the page and print keys; the tool buttons and the zoom
  // combo take no focus, so the keys stay here.
  setFocusPolicy(Qt::StrongFocus);

  auto *barra = new QWidget(this);
  barra->setObjectName("barra");
  auto *hb = new QHBoxLayout(barra);
  hb->setContentsMargins(4, 2, 4, 2);
  hb->setSpacing(2);
  auto boton = [&](const char *nombre, const QString &consejo) {
    auto *b = new QToolButton(barra);
    b->setObjectName(nombre);
    b->setToolTip(consejo);
    b->setAutoRaise(true);
    b->setFixedHeight(24);
    b->setFocusPolicy(Qt::NoFocus);
    hb->addWidget(b);
    return b;
  };
  imprimir_ = boton("cmdImprimir", "Imprimir el informe (Ctrl+P)");
  imprimir_->setIcon(QIcon(DibujoImpresora(QSize(22, 18), false)));
  imprimir_->setIconSize(QSize(22, 18));
  imprimir_->setFixedWidth(36);
  pdf_ = boton("cmdGuardarPdf", "Guardar el informe como PDF");
  pdf_->setText("PDF");
  pdf_->setFixedWidth(36);
  hueco_ = new QWidget(barra);
  hueco_->setObjectName("huecoBarra");
  hueco_->setFixedSize(30, 20);
  hb->addWidget(hueco_);
  primera_ = boton("cmdPrimera", "Primera página");
  primera_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  anterior_ = boton("cmdAnterior", "Página anterior");
  anterior_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
  txtPagina_ = new QSpinBox(barra);
  txtPagina_->setObjectName("txtPagina");
  txtPagina_->setToolTip("Página");
  txtPagina_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  txtPagina_->setAlignment(Qt::AlignRight);
  txtPagina_->setMinimumWidth(44);
  // valueChanged then fires only when the typed number is committed, not on each digit.
  txtPagina_->setKeyboardTracking(false);
  hb->addWidget(txtPagina_);
  lblPaginas_ = new QLabel(barra);
  lblPaginas_->setObjectName("lblPaginas");
  lblPaginas_->setMinimumWidth(44);
  hb->addWidget(lblPaginas_);
  siguiente_ = boton("cmdSiguiente", "Página siguiente");
  siguiente_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  ultima_ = boton("cmdUltima", "Última página");
  ultima_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
  hb->addSpacing(10);
  cboZoom_ = new QComboBox(barra);
  cboZoom_->setObjectName("cboZoom");
  cboZoom_->setToolTip("Zoom");
  // Each item's data holds its percentage, or one of the fitting values, and is what SetZoom is
  // given.
  for (int z : {400, 300, 200, 150, 125, 100, 75, 50, 25})
    cboZoom_->addItem(QStringLiteral("%1 %").arg(z), z);
  cboZoom_->addItem("Ancho de página", kAnchoPagina);
  cboZoom_->addItem("Página entera", kPaginaEntera);
  cboZoom_->setFocusPolicy(Qt::NoFocus);
  hb->addWidget(cboZoom_);
  hb->addSpacing(10);
  lblAviso_ = new QLabel(barra);
  lblAviso_->setObjectName("lblAviso");
  lblAviso_->setStyleSheet("QLabel { color: #8b0000; }");
  lblAviso_->setVisible(false);
  hb->addWidget(lblAviso_, 1);
  progreso_ = new QProgressBar(barra);
  progreso_->setObjectName("barraProgreso");
  // avance_ drives the progress bar; Preparar sets its Total when layout starts and its Valor
  // after each batch.
  avance_.emplace(progreso_);
  progreso_->setFormat("Preparando páginas… %p %");
  progreso_->setFixedWidth(220);
  progreso_->setVisible(false);
  hb->addWidget(progreso_);
  hb->addStretch(1);

  area_ = new QScrollArea(this);
  area_->setObjectName("areaPaginas");
  area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  area_->setBackgroundRole(QPalette::Dark);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setStyleSheet("QScrollArea { background: #8a939c; }");
  hoja_ = new HojaVista(area_);
  area_->setWidget(hoja_);
  // Not resizable, so HojaVista's fixed size sets the scroll extents.
  area_->setWidgetResizable(false);
  // Viewport resizes are caught in eventFilter to refit the fitting zooms.
  area_->viewport()->installEventFilter(this);

  auto *vb = new QVBoxLayout(this);
  vb->setContentsMargins(0, 0, 0, 0);
  vb->setSpacing(0);
  vb->addWidget(barra);
  vb->addWidget(area_, 1);

  connect(imprimir_, &QToolButton::clicked, this, [this] { Imprimir(); });
  connect(pdf_, &QToolButton::clicked, this, [this] { GuardarPdf(); });
  connect(primera_, &QToolButton::clicked, this, &VisorReporte::Primera);
  connect(anterior_, &QToolButton::clicked, this, &VisorReporte::Anterior);
  connect(siguiente_, &QToolButton::clicked, this, &VisorReporte::Siguiente);
  connect(ultima_, &QToolButton::clicked, this, &VisorReporte::Ultima);
  // ActualizarControles sets the range and value, which emits valueChanged; the actualizando_ flag
  // keeps that from turning back into IrAPagina.
  connect(txtPagina_, &QSpinBox::valueChanged, this, [this](int n) {
    if (!actualizando_) IrAPagina(n);
  });
  connect(cboZoom_, &QComboBox::activated, this, &VisorReporte::ElegirZoomDelCombo);
  // A zero interval runs one batch on each pass of the event loop, so the window keeps responding
  // during a long layout.
  tramo_.setInterval(0);
  connect(&tramo_, &QTimer::timeout, this, &VisorReporte::SeguirPreparando);
  MarcarZoomEnCombo();
  Actualizar();
}

// Page 0 shows nothing until ViewReport; the timer stops so batches are not run for the new report
// before it is viewed.
void VisorReporte::SetReportSource(const Reporte &reporte) {
  reporte_ = reporte;
  pagina_ = 0;
  tramo_.stop();
  progreso_->setVisible(false);
  Actualizar();
}

void VisorReporte::ViewReport() {
  pagina_ = reporte_.EsNulo() ? 0 : 1;
  // A landscape listing opens fitted to the width of the view, unless a zoom
  // was asked for.
  if (pagina_ > 0 && zoom_ == kZoomInicial && reporte_.Pagina().orientation() == QPageLayout::Landscape) {
    zoom_ = kAnchoPagina;
    MarcarZoomEnCombo();
  }
  IniciarPreparacion();
  Actualizar();
}

int VisorReporte::Paginas() const { return reporte_.EsNulo() ? 0 : reporte_.PaginasPreparadas(); }

// The first rows at once; a report not laid out by then goes on a few rows
// at a time, with the progress bar.
void VisorReporte::IniciarPreparacion() {
  // A null report counts as ready; Preparar is told about avance_ through the optional's object.
  const bool listo = reporte_.EsNulo() || reporte_.Preparar(kPrimerTramo, &*avance_);
  progreso_->setVisible(!listo);
  if (listo) tramo_.stop();
  else tramo_.start();
}

void VisorReporte::SeguirPreparando() {
  // Page 0 means the report was replaced or never viewed, so the batches stop.
  if (reporte_.EsNulo() || pagina_ == 0) {
    tramo_.stop();
    progreso_->setVisible(false);
    return;
  }
  const bool listo = reporte_.Preparar(kTramo, &*avance_);
  if (listo) {
    tramo_.stop();
    progreso_->setVisible(false);
    Actualizar();  // the page's footer now gives the number of pages
  } else if (hoja_->Imagen().isNull() && Paginas() >= pagina_) {
    Actualizar();  // the page asked for is laid out
  } else {
    ActualizarControles();
  }
}

void VisorReporte::IrAPagina(int pagina) {
  const int n = Paginas();
  // With no pages, or nothing viewed, the request is ignored; otherwise it is clamped, e.g. page
  // 12 of 9 becomes 9.
  if (n == 0 || pagina_ == 0) return;
  pagina = std::clamp(pagina, 1, n);
  // The same page is redrawn but keeps its scroll position and emits no signal, so Anterior on
  // page 1 (asking for 0, clamped to 1) changes nothing else.
  if (pagina == pagina_) {
    Actualizar();
    return;
  }
  pagina_ = pagina;
  Actualizar();
  area_->verticalScrollBar()->setValue(0);
  Q_EMIT PaginaCambiada(pagina_);
}

void VisorReporte::Primera() { IrAPagina(1); }
void VisorReporte::Anterior() { IrAPagina(pagina_ - 1); }
void VisorReporte::Siguiente() { IrAPagina(pagina_ + 1); }
void VisorReporte::Ultima() { IrAPagina(Paginas()); }

void VisorReporte::SetZoom(int zoom) {
  // Fitting values pass unchanged; 500 becomes 400 and 10 becomes 25.
  if (zoom != kAnchoPagina && zoom != kPaginaEntera) zoom = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
  zoom_ = zoom;
  MarcarZoomEnCombo();
  Actualizar();
}

int VisorReporte::ZoomEfectivo() const {
  if (zoom_ != kAnchoPagina && zoom_ != kPaginaEntera) return zoom_;
  const QRectF pt = reporte_.Pagina().fullRect(QPageLayout::Point);  // A4 without a report
  const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  // The page's size at 100%: an A4 width of 595.3 pt at 96 dpi is 793.7 pixels.
  const double ancho100 = pt.width() * dpi / 72.0, alto100 = pt.height() * dpi / 72.0;
  const QSize vista = area_->viewport()->size();
  const int barraVertical = area_->verticalScrollBar()->sizeHint().width();
  // The page width fit reserves the vertical scroll bar: a 1000-pixel view gives (1000 - 28 - 17)
  // / 793.7, taking 17 as the bar's width, which floors to 120.
  double z = (vista.width() - 2 * kMargenHoja - (zoom_ == kAnchoPagina ? barraVertical : 0)) /
             ancho100;
  // The whole page takes the smaller of both fits: a 700-pixel-high view gives 672 / 1122.5, which
  // floors to 59.
  if (zoom_ == kPaginaEntera) z = std::min(z, (vista.height() - 2 * kMargenHoja) / alto100);
  // Flooring keeps the fitted page from running past the view by a pixel.
  return std::clamp(int(std::floor(z * 100)), kZoomMinimo, kZoomMaximo);
}

void VisorReporte::ElegirZoomDelCombo(int indice) {
  // A negative index, which names no item, is ignored.
  if (indice < 0) return;
  SetZoom(cboZoom_->itemData(indice).toInt());
}

void VisorReporte::MarcarZoomEnCombo() {
  int i = cboZoom_->findData(zoom_);
  if (i < 0) {
    // A percentage not in the list is added in its place.
    int donde = 0;
    // Walks past items whose data is above both zoom_ and kPaginaEntera: with those percentages,
    // 110 goes in just before "100 %".
    while (donde < cboZoom_->count() && cboZoom_->itemData(donde).toInt() > zoom_ &&
           cboZoom_->itemData(donde).toInt() > kPaginaEntera)
      ++donde;
    cboZoom_->insertItem(donde, QStringLiteral("%1 %").arg(zoom_), zoom_);
    i = donde;
  }
  cboZoom_->setCurrentIndex(i);
}

// Lays out again when a page is viewed; if the finished report now has fewer pages, e.g. 5 while
// page 7 was shown, it moves to the last.
void VisorReporte::Refrescar() {
  if (pagina_ > 0) IniciarPreparacion();
  if (reporte_.Preparado() && pagina_ > Paginas()) pagina_ = Paginas();
  Actualizar();
}

void VisorReporte::Actualizar() {
  ActualizarControles();
  const bool hay = pagina_ > 0 && pagina_ <= Paginas();
  if (!hay) {
    // Zero never equals a clamped effective zoom, so the next fitting check redraws.
    zoomMostrado_ = 0;
    hoja_->SetImagen(QImage());
    return;
  }
  const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
  zoomMostrado_ = ZoomEfectivo();
  // The image is drawn at the zoom's dpi times the screen's pixel ratio and tagged with that
  // ratio: 96 dpi at 150% and ratio 2 renders at 288 dpi but shows at logical size.
  const double dpi = (logicalDpiX() > 0 ? logicalDpiX() : 96) * zoomMostrado_ / 100.0;
  QImage img = reporte_.ImagenPreparada(pagina_, dpi * dpr);
  img.setDevicePixelRatio(dpr);
  hoja_->SetImagen(img);
  Q_EMIT PaginaMostrada(pagina_);
}

void VisorReporte::ActualizarControles() {
  actualizando_ = true;
  const int n = Paginas();
  const bool preparado = !reporte_.EsNulo() && reporte_.Preparado();
  const bool hay = pagina_ > 0 && n > 0;
  // Printing and PDF wait for the whole layout and a printable report.
  const bool valido = hay && preparado && reporte_.Imprimible();
  imprimir_->setEnabled(valido);
  pdf_->setEnabled(valido);
  // Why it cannot be printed, where the user sees it.
  const QString motivo =
      (hay && preparado && reporte_.Valido() && !valido) ? reporte_.Error() : QString();
  lblAviso_->setText(motivo);
  lblAviso_->setToolTip(motivo);
  lblAviso_->setVisible(!motivo.isEmpty());
  primera_->setEnabled(hay && pagina_ > 1);
  anterior_->setEnabled(hay && pagina_ > 1);
  siguiente_->setEnabled(hay && pagina_ < n);
  // Última needs the full layout, since the last page is not known before; Siguiente only needs
  // the next page laid out.
  ultima_->setEnabled(hay && preparado && pagina_ < n);
  txtPagina_->setEnabled(hay && n > 1);
  // Range 0..0 and value 0 when there is nothing to show.
  txtPagina_->setRange(hay ? 1 : 0, hay ? n : 0);
  txtPagina_->setValue(hay ? pagina_ : 0);
  lblPaginas_->setText(!hay ? QString()
                       : preparado ? QStringLiteral("de %1").arg(n)
                                   : QStringLiteral("de %1…").arg(n));
  actualizando_ = false;
}

void VisorReporte::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  AjustarAlEspacio();
}

bool VisorReporte::eventFilter(QObject *o, QEvent *e) {
  // The fitting zooms follow the size of the view.
  if (o == area_->viewport() && e->type() == QEvent::Resize) AjustarAlEspacio();
  return QWidget::eventFilter(o, e);
}

void VisorReporte::AjustarAlEspacio() {
  if (zoom_ != kAnchoPagina && zoom_ != kPaginaEntera) return;
  // Redraws only when the fitted percentage changes, so resizes that floor to the same zoom render
  // nothing.
  if (pagina_ == 0 || ZoomEfectivo() == zoomMostrado_) return;
  Actualizar();
}

void VisorReporte::keyPressEvent(QKeyEvent *e) {
  if (e->matches(QKeySequence::Print)) {
    Imprimir();
    return;
  }
  switch (e->key()) {
    case Qt::Key_PageDown: Siguiente(); return;
    case Qt::Key_PageUp: Anterior(); return;
    case Qt::Key_Home:
      if (e->modifiers() & Qt::ControlModifier) {
        Primera();
        return;
      }
      break;
    case Qt::Key_End:
      if (e->modifiers() & Qt::ControlModifier) {
        Ultima();
        return;
      }
      break;
    default: break;
  }
  QWidget::keyPressEvent(e);
}

bool VisorReporte::Imprimir() {
  // The same checks as the buttons, because Ctrl+P reaches here even while they are disabled.
  if (pagina_ == 0 || !reporte_.Preparado() || !reporte_.Imprimible()) return false;
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setPageLayout(reporte_.Pagina());
  impresora.setDocName(reporte_.Titulo());
  // From 0 to 0 starts the dialog on all pages; setMinMax bounds a typed range to the report's
  // pages.
  impresora.setFromTo(0, 0);
  QPrintDialog dialogo(&impresora, this);
  dialogo.setWindowTitle("Imprimir");
  dialogo.setMinMax(1, Paginas());
  dialogo.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                     QAbstractPrintDialog::PrintShowPageSize);
  if (ui::EjecutarModal(&dialogo) != QDialog::Accepted) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    reporte_.Imprimir(impresora);
  } catch (const db::DbError &e) {
    QApplication::restoreOverrideCursor();
    // An empty reason falls back to a general message.
    ui::MsgBox(e.Description.isEmpty() ? QStringLiteral("No se pudo imprimir el informe.") : e.Description,
               ui::vbCritical, "Imprimir");
    return false;
  }
  QApplication::restoreOverrideCursor();
  return true;
}

bool VisorReporte::GuardarPdf() {
  if (pagina_ == 0 || !reporte_.Preparado() || !reporte_.Imprimible()) return false;
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when the documents folder is unknown or missing.
  if (carpeta.isEmpty() || !QDir(carpeta).exists()) carpeta = QDir::homePath();
  const QString sugerido =
      QDir(carpeta).filePath(QFileInfo(reporte_.Archivo()).completeBaseName() + ".pdf");
  QString ruta = ui::ElegirArchivoGuardar(this, "Guardar informe como PDF", sugerido,
                                          "Documentos PDF (*.pdf)");
  if (ruta.isEmpty()) return false;
  // "informe" becomes "informe.pdf"; "X.PDF" is kept as it is.
  if (!ruta.endsWith(".pdf", Qt::CaseInsensitive)) ruta += ".pdf";
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    reporte_.ExportarPdf(ruta);
  } catch (const db::DbError &e) {
    QApplication::restoreOverrideCursor();
    ui::MsgBox(e.Description, ui::vbCritical, "Guardar como PDF");
    return false;
  }
  QApplication::restoreOverrideCursor();
  return true;
}

}  // namespace rpt
