/*
 * Hands the paint device's settings and page breaks to the engine it owns, and answers Qt's metric
 * queries from the page layout at the chosen resolution, so QPainter sizes its drawing in device
 * pixels at that resolution.
 */
#include "platform/pdf/EscritorPdf.h"

#include "platform/pdf/MotorPdf.h"

#include <algorithm>
#include <climits>

namespace pdf {

EscritorPdf::EscritorPdf(const QString &ruta, const QPageLayout &hoja, int resolucion)
    : hoja_(hoja), resolucion_(std::max(1, resolucion)), motor_(std::make_unique<MotorPdf>(hoja, resolucion_)) {
  motor_->ruta = ruta;
}

EscritorPdf::~EscritorPdf() = default;

void EscritorPdf::SetTitulo(const QString &titulo) { motor_->titulo = titulo; }
void EscritorPdf::SetCreador(const QString &creador) { motor_->creador = creador; }

// isActive is checked first, so a page break with no painter returns false without touching the
// file.
bool EscritorPdf::NuevaPagina() { return motor_->isActive() && motor_->NuevaPagina(); }

QString EscritorPdf::Error() const { return motor_->Error(); }

QPaintEngine *EscritorPdf::paintEngine() const { return motor_.get(); }

int EscritorPdf::metric(PaintDeviceMetric metrica) const {
  switch (metrica) {
    case PdmWidth: return hoja_.paintRectPixels(resolucion_).width();
    case PdmHeight: return hoja_.paintRectPixels(resolucion_).height();
    case PdmWidthMM: return qRound(hoja_.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM: return qRound(hoja_.paintRect(QPageLayout::Millimeter).height());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return resolucion_;
    // INT_MAX colors with 32 bits of depth report a true-color device.
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
  }
  return QPaintDevice::metric(metrica);
}

}  // namespace pdf
