// The report viewer control: shows one report a page at a time, with its
// own toolbar for printing (through the printer dialog), saving as PDF, page
// navigation and zoom. The preview window (shell/FrmViewer) fills itself
// with one of these.
//
// Controls, by objectName: "barra" (the toolbar) holding "cmdImprimir",
// "cmdGuardarPdf", "huecoBarra" (room kept for the window's own button),
// "cmdPrimera", "cmdAnterior", "txtPagina" (spin box), "lblPaginas"
// ("de N"), "cmdSiguiente", "cmdUltima", "cboZoom", "lblAviso" (why the
// report cannot be printed, when it cannot), "barraProgreso" (while a long
// report is laid out); "areaPaginas" (scroll area) showing "hoja" (the
// page).
//
// A long report is laid out a few rows at a time while the window stays
// live: its first page shows as soon as it is laid out, the progress bar
// tells how far the rest has got, and printing, saving and the last page
// wait until every page is laid out.
#pragma once

#include "Reporte.h"
#include "platform/ui/BarraProgreso.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace rpt {

class HojaVista;

class VisorReporte : public QWidget {
  Q_OBJECT
 public:
  explicit VisorReporte(QWidget *parent = nullptr);

  // The report the viewer shows (ReportSource); the view is updated by
  // ViewReport. An empty Reporte() lets go of the report.
  void SetReportSource(const Reporte &reporte);
  Reporte ReportSource() const { return reporte_; }
  // Displays the report set as source, from its first page.
  void ViewReport();

  // Zoom: a percentage (25 to 400), or kAnchoPagina / kPaginaEntera to fit
  // the page's width or the whole page in the view.
  static constexpr int kAnchoPagina = 1;
  static constexpr int kPaginaEntera = 2;
  // The viewer's own zoom, until a caller or the user sets another.
  static constexpr int kZoomInicial = 100;
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // The percentage in use (the fitted one for the two fitting modes).
  int ZoomEfectivo() const;

  // The rows laid out when a report is shown, and then on each turn of the
  // event loop until every page is: a report of up to about half as many
  // rows shows laid out whole, without a progress bar.
  static constexpr long kPrimerTramo = 6000;
  static constexpr long kTramo = 1500;

  int PaginaActual() const { return pagina_; }
  // The pages laid out so far.
  int Paginas() const;
  void IrAPagina(int pagina);
  void Primera();
  void Anterior();
  void Siguiente();
  void Ultima();

  // Asks for the printer through the printer dialog and prints. Returns
  // whether anything was printed.
  bool Imprimir();
  // Asks for a file name and saves the report as PDF there.
  bool GuardarPdf();
  // Shows the report again after it changed (paper, formulas, rows).
  void Refrescar();

  // A place in the toolbar left free for a button of the window that holds
  // the viewer.
  QWidget *HuecoBarra() const { return hueco_; }

 Q_SIGNALS:
  void PaginaCambiada(int pagina);
  // A page was drawn on the screen (also the same page again, once every
  // page is laid out and its footer can give the number of pages).
  void PaginaMostrada(int pagina);

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void Actualizar();
  void ActualizarControles();
  void IniciarPreparacion();
  void SeguirPreparando();
  void ElegirZoomDelCombo(int indice);
  void MarcarZoomEnCombo();
  void AjustarAlEspacio();

  Reporte reporte_;
  int zoom_ = kZoomInicial;
  int pagina_ = 0;  // 0 while nothing is shown
  int zoomMostrado_ = 0;  // the percentage of the page on show
  QToolButton *imprimir_ = nullptr;
  QToolButton *pdf_ = nullptr;
  QWidget *hueco_ = nullptr;
  QToolButton *primera_ = nullptr;
  QToolButton *anterior_ = nullptr;
  QToolButton *siguiente_ = nullptr;
  QToolButton *ultima_ = nullptr;
  QSpinBox *txtPagina_ = nullptr;
  QLabel *lblPaginas_ = nullptr;
  QComboBox *cboZoom_ = nullptr;
  QLabel *lblAviso_ = nullptr;  // why the report cannot be printed
  QProgressBar *progreso_ = nullptr;
  // The bar's side of the report's progress (Reporte::Preparar).
  std::optional<ui::BarraProgreso> avance_;
  QTimer tramo_;  // the next few rows of a long report
  QScrollArea *area_ = nullptr;
  HojaVista *hoja_ = nullptr;
  bool actualizando_ = false;
};

// A small picture of a printer, drawn by the program (toolbar and set-up
// buttons); `llave` adds a wrench over it.
QPixmap DibujoImpresora(const QSize &tam, bool llave);

}  // namespace rpt
