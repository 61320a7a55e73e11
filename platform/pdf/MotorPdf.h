// The paint engine of the PDF writer: what the painter draws goes to the
// page's content as PDF operators, and each page goes to the file when it
// ends; the fonts and images it used go at the document's end. Internal to
// the PDF writer.
#pragma once

#include "platform/pdf/ArchivoPdf.h"
#include "platform/pdf/FuentesPdf.h"
#include "platform/pdf/ImagenesPdf.h"

#include <QBrush>
#include <QList>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <string>

namespace pdf {

class MotorPdf : public QPaintEngine {
 public:
  MotorPdf(const QPageLayout &hoja, int resolucion);

  QString ruta, titulo, creador;

  bool begin(QPaintDevice *) override;
  bool end() override;
  // Ends the page being drawn and starts a new one; false when the file
  // could not be written.
  bool NuevaPagina();
  // Why the file could not be written; empty when it could.
  QString Error() const { return archivo_.Mensaje(); }

  Type type() const override { return User; }
  void updateState(const QPaintEngineState &estado) override;

  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;

  void drawPath(const QPainterPath &p) override;
  void drawRects(const QRectF *rects, int n) override;
  void drawLines(const QLineF *lineas, int n) override;
  void drawPolygon(const QPointF *puntos, int n, PolygonDrawMode modo) override;
  void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
  void drawImage(const QRectF &r, const QImage &img, const QRectF &sr, Qt::ImageConversionFlags) override;
  void drawTextItem(const QPointF &p, const QTextItem &ti) override;

 private:
  // Pages.
  void IniciarPagina();
  void TerminarPagina();
  // The resources, the page tree, the information and the catalog.
  void TerminarDocumento();

  // State.
  void Recortar(const QPainterPath &p, Qt::ClipOperation op);
  void PrepararRecorte();
  void Relleno(QRgb c);

  // Shapes.
  void Punto(const QPointF &p, const QTransform *m);
  void Rectangulo(const QRectF &r, const QTransform *m);
  void Trazado(const QPainterPath &p, const QTransform *m);
  template <class F>
  void Dibujar(const F &escribir, bool rellenar, Qt::FillRule regla);
  void Pluma(QRgb color);

  QPageLayout hoja_;
  int resolucion_;
  Archivo archivo_;
  int paginas_ = 0;

  // The page being drawn, and what its content already set.
  std::string contenido_;
  bool grupo_ = false, recorteSucio_ = true, hayRelleno_ = false;
  QRgb relleno_ = 0;

  // The painter's state.
  QTransform matriz_;
  QPen pluma_;
  QBrush brocha_;
  QList<QPainterPath> recortes_;  // in device pixels, all of them in force
  bool recorteActivo_ = false;

  Fuentes fuentes_;
  Imagenes imagenes_;
};

}  // namespace pdf
