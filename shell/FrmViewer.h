// The report preview window: one report in the viewer control `CRViewer1`,
// which fills the window and carries its own toolbar (print through the
// printer dialog, save as PDF, pages, zoom), and the printer set-up picture
// `Picture1` near the top left corner.
//
// How a caller previews a report it has opened and given its data and
// formulas (platform/report/Reporte.h):
//
//   FrmViewer v(this);
//   v.Reporte = reporte;            // does not load the window
//   v.CRViewer1()->SetZoom(75);     // optional: loads it, so the zoom applies
//   v.MostrarModal();               // returns when the user closes it
//
// or, in one call, FrmViewer::Previsualizar(this, reporte, 75). A window
// shown modeless (FrmViewer::PrevisualizarNoModal) deletes itself when
// closed; asking for another preview meanwhile opens a second window.
// Closing the window lets go of the report; a window kept by its caller and
// shown again loads afresh, at the viewer's own zoom (100 %), with the
// report its `Reporte` then holds.
#pragma once

#include "platform/report/Reporte.h"
#include "platform/report/VisorReporte.h"

#include <QDialog>

class QToolButton;

class FrmViewer : public QDialog {
  Q_OBJECT
 public:
  explicit FrmViewer(QWidget *owner = nullptr);
  ~FrmViewer() override;

  // The report to show.
  rpt::Reporte Reporte;

  // The viewer control. Reaching it loads the window first (the report is
  // handed to the control and displayed), as showing the window does.
  rpt::VisorReporte *CRViewer1();
  QToolButton *Picture1() const { return picture1_; }

  // Shows the window modally over its owner; returns when it is closed.
  int MostrarModal();
  // Shows the window modeless over its owner; it deletes itself when closed.
  void MostrarNoModal();

  // Previews a report modally over `owner`; zoom 0 keeps the viewer's own.
  static void Previsualizar(QWidget *owner, const rpt::Reporte &reporte, int zoom = 0);
  // Previews a report modeless over `owner` and returns at once.
  static FrmViewer *PrevisualizarNoModal(QWidget *owner, const rpt::Reporte &reporte, int zoom = 0);

 public Q_SLOTS:
  void done(int r) override;

 protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void Form_Load();
  void Form_Resize();
  void Picture1_Click();
  void Form_Unload();

  rpt::VisorReporte *visor_ = nullptr;
  QToolButton *picture1_ = nullptr;
  bool cargada_ = false;
  bool descargada_ = false;
};
