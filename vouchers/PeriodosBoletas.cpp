#include "PeriodosBoletas.h"

namespace boletas {

bool VentanaPeriodos::Contiene(const QString &periodo) const {
  return (!*Desde || periodo >= QLatin1String(Desde)) && (!*Hasta || periodo <= QLatin1String(Hasta));
}

const char *const kAvisoUnaBoleta =
    "Importante.. Junto a la boleta de aportes del periodo se imprime la boleta PAGO DE APORTE "
    "EXTRAORDINARIO !!! Luego de imprimir la primer boleta cierre la ventana y aparece una segunda "
    "boleta de aporte Extraordinario";
const char *const kAvisoDosBoletas =
    "Importante.. Junto a la boleta de aportes del periodo se imprimen las 2 boleta PAGO DE APORTE "
    "EXTRAORDINARIO ZUR y OS !!! Luego de imprimir la primer boleta cierre la ventana y aparecen "
    "las boletas de aportes Extraordinarios";

namespace {

struct FilaAviso {
  VentanaPeriodos Ventana;
  AvisoPeriodo Aviso;
};

// Looked up in this order; the first window that holds the period wins.
const FilaAviso kAvisos[] = {
    {{"2006/07", "2006/10"}, AvisoPeriodo::UnaBoleta},
    {{"2008/05", "2008/08"}, AvisoPeriodo::UnaBoleta},
    {{"2009/07", "2009/09"}, AvisoPeriodo::UnaBoleta},
    {{"2012/07", "2012/07"}, AvisoPeriodo::UnaBoleta},
    {{"2013/07", ""}, AvisoPeriodo::UnaBoleta},
    {{"2010/05", "2011/02"}, AvisoPeriodo::DosBoletas},
    {{"2011/04", "2012/02"}, AvisoPeriodo::DosBoletas},
};

const GateConcepto kGates[] = {
    {kDifArt55, {"2007/04", ""},
     "Solo se permite la impresión de este concepto para periodo mayores a 2007/03"},
    {kDifArt58, {"2012/08", ""},
     "Solo se permite la impresión de este concepto para periodo 2012/08 o posterior."},
    {kDifExtraordinario, {"2014/07", ""},
     "Solo se permite la impresión de este concepto para periodo mayores a 2014/06"},
};

struct FilaTasa {
  const char *Tipo;
  VentanaPeriodos Ventana;
  double Tasa;
  double Descuento;  // 0: one product only
};

const FilaTasa kTasas[] = {
    {"D", {"2007/01", "2014/06"}, 0.01, 0.003},
    {"D", {"2014/07", ""}, 0.01, 0.0},
    {"D2", {"2012/08", "2013/06"}, 0.025, 0.015},
    {"D2", {"2013/07", ""}, 0.035, 0.025},
};

}  // namespace

AvisoPeriodo AvisoDelPeriodo(const QString &periodo) {
  for (const FilaAviso &f : kAvisos)
    if (f.Ventana.Contiene(periodo)) return f.Aviso;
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
    if (tipo != QLatin1String(f.Tipo) || !f.Ventana.Contiene(periodo)) continue;
    return f.Descuento == 0.0 ? r * f.Tasa : r * f.Tasa - r * f.Descuento;
  }
  return QVariant();
}

}  // namespace boletas
