#include "PeriodosBoletas.h"

namespace boletas {

const char *const kAvisoUnaBoleta =
    "Importante.. Junto a la boleta de aportes del periodo se imprime la boleta PAGO DE APORTE "
    "EXTRAORDINARIO !!! Luego de imprimir la primer boleta cierre la ventana y aparece una segunda "
    "boleta de aporte Extraordinario";
const char *const kAvisoDosBoletas =
    "Importante.. Junto a la boleta de aportes del periodo se imprimen las 2 boleta PAGO DE APORTE "
    "EXTRAORDINARIO ZUR y OS !!! Luego de imprimir la primer boleta cierre la ventana y aparecen "
    "las boletas de aportes Extraordinarios";

namespace {

const GateConcepto kGates[] = {
    {kDifArt55, periodosdj::VentanaDJ::BoletaDifArt55,
     "Solo se permite la impresión de este concepto para periodo mayores a 2007/03"},
    {kDifArt58, periodosdj::VentanaDJ::BoletaDifArt58,
     "Solo se permite la impresión de este concepto para periodo 2012/08 o posterior."},
    {kDifExtraordinario, periodosdj::VentanaDJ::BoletaDifExtraordinario,
     "Solo se permite la impresión de este concepto para periodo mayores a 2014/06"},
};

struct FilaTasa {
  const char *Tipo;
  periodosdj::VentanaDJ Ventana;
  double Tasa;
  double Descuento;  // 0: one product only
};

const FilaTasa kTasas[] = {
    {"D", periodosdj::VentanaDJ::TasaDifArt55DosProductos, 0.01, 0.003},
    {"D", periodosdj::VentanaDJ::TasaDifArt55UnProducto, 0.01, 0.0},
    {"D2", periodosdj::VentanaDJ::TasaDifArt58Hasta2013, 0.025, 0.015},
    {"D2", periodosdj::VentanaDJ::TasaDifArt58Desde2013, 0.035, 0.025},
};

}  // namespace

AvisoPeriodo AvisoDelPeriodo(const QString &periodo) {
  if (periodosdj::En(periodosdj::VentanaDJ::BoletaUnaExtraordinaria, periodo)) return AvisoPeriodo::UnaBoleta;
  if (periodosdj::En(periodosdj::VentanaDJ::BoletaDosExtraordinarias, periodo)) return AvisoPeriodo::DosBoletas;
  return AvisoPeriodo::Ninguno;
}

const GateConcepto *GateDelConcepto(int concepto) {
  for (const GateConcepto &g : kGates)
    if (g.Concepto == concepto) return &g;
  return nullptr;
}

QVariant Diferencia(const QString &tipo, const QString &periodo, const QVariant &remuneracion) {
  if (remuneracion.isNull() || !remuneracion.isValid()) return QVariant();
  const double r = remuneracion.toDouble();
  for (const FilaTasa &f : kTasas) {
    if (tipo != QLatin1String(f.Tipo) || !periodosdj::En(f.Ventana, periodo)) continue;
    return f.Descuento == 0.0 ? r * f.Tasa : r * f.Tasa - r * f.Descuento;
  }
  return QVariant();
}

}  // namespace boletas
