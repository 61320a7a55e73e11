// A PDF file as a paint device: a QPainter draws on it page by page, and each
// page is written to the file when the next one starts or the painter ends.
// What the writer keeps does not grow with the pages: a page's content while
// it is drawn, the fonts' used glyphs and the images' places in a spool. The
// offsets of the objects wait in a temporary file for the cross-reference
// table, and the pages' object numbers follow from their index.
//
// The file is written beside its name and takes it only when whole: a file
// that could not be written leaves the old one (or none) in place.
#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QString>
#include <memory>

namespace pdf {

class MotorPdf;

class EscritorPdf : public QPaintDevice {
 public:
  // Pages of `hoja`'s size (its margins are not used: the painter gets the
  // whole sheet) at `resolucion` device pixels per inch.
  EscritorPdf(const QString &ruta, const QPageLayout &hoja, int resolucion = 1200);
  ~EscritorPdf() override;

  // The document's information; set before the painter begins.
  void SetTitulo(const QString &titulo);
  void SetCreador(const QString &creador);

  // Ends the page being drawn and starts a new one; false when no painter
  // is drawing on the device or the file could not be written.
  bool NuevaPagina();
  // Why the file could not be written, in the safe write's one shape
  // (`No se pudo escribir el archivo "<ruta>": <causa>.`); empty when it
  // could.
  QString Error() const;

  QPaintEngine *paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metrica) const override;

 private:
  QPageLayout hoja_;
  int resolucion_;
  std::unique_ptr<MotorPdf> motor_;
};

}  // namespace pdf
