/*
 * Answers period-dependent questions for the vouchers from fixed tables whose rows each name a
 * periodosdj::VentanaDJ window. Each lookup walks its table in order and takes the first row whose
 * window holds the period, so row order decides overlaps. The functions share no state beyond
 * these constant tables. A period that no row matches gives false, an empty or null value,
 * nullptr, 0 or Ninguno.
 */
#include "PeriodosBoletas.h"

#include "platform/db/Ado.h"
#include "platform/valores/Numeros.h"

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

// Each row holds a concept, the window tied to it and the text that goes with it; GateDelConcepto
// answers the first row with the concept, or nullptr.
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

// Two rows may share a Tipo; their windows decide which applies, and Diferencia and HayDiferencia
// take the first one that holds the period.
const FilaTasa kTasas[] = {
    {"D", periodosdj::VentanaDJ::TasaDifArt55DosProductos, 0.01, 0.003},
    {"D", periodosdj::VentanaDJ::TasaDifArt55UnProducto, 0.01, 0.0},
    {"D2", periodosdj::VentanaDJ::TasaDifArt58Hasta2013, 0.025, 0.015},
    {"D2", periodosdj::VentanaDJ::TasaDifArt58Desde2013, 0.035, 0.025},
};

using periodosdj::VentanaDJ;

// The rate texts, on the declaration report's rate windows: the rows of a
// text are looked up in order, and a row marked `Resto` holds every period
// the rows before it did not.
struct FilaTexto {
  TextoTasa Texto;
  VentanaDJ Ventana;
  const char *Tasa;
  bool Resto = false;
};

// A Resto row matches any period, so it must come last among its text's rows: any row placed after
// it would never be reached.
const FilaTexto kTextos[] = {
    {TextoTasa::AportesArt55, VentanaDJ::TasaDifArt55UnProducto, "(2 %)"},
    {TextoTasa::AportesArt55, VentanaDJ::TasaArt55Al1, "(1 %)"},
    {TextoTasa::AportesArt55, {}, "(0,3 %)", true},
    {TextoTasa::AportesArt58, VentanaDJ::TasaDifArt58Desde2013, "( 3,5 %)"},
    {TextoTasa::AportesArt58, VentanaDJ::TasaDifArt58Hasta2013, "( 2,5 %)"},
    {TextoTasa::AportesArt58, {}, "( 1,5 %)", true},
    {TextoTasa::AportesArt57, VentanaDJ::TasaArt57Al3, "(3,0%)"},
    {TextoTasa::AportesArt57, {}, "(2,5%)", true},
    // The interest voucher has no step after 1 %.
    {TextoTasa::InteresesArt55, VentanaDJ::TasaDifArt55UnProducto, "( 1 %)"},
    {TextoTasa::InteresesArt55, VentanaDJ::TasaArt55Al1, "( 1 %)"},
    {TextoTasa::InteresesArt55, {}, "( 0,3%)", true},
};

// Looked up in this order; the first window that holds the period wins.
const VentanaExtraordinario kExtraordinarios[] = {
    {VentanaDJ::ExtraordinarioTasas2010, 0.05, true},
    {VentanaDJ::ExtraordinarioTasas2011, 0.025, true},
    {VentanaDJ::BoletaExtraordinariaSinAviso, 1.0, false},
    {VentanaDJ::BoletaUnaExtraordinaria, 1.0, true},
};

const FilaTasa kTasasObraSocial[] = {
    {"EO", VentanaDJ::ExtraordinarioTasas2010, 0.09, 0.0},
    {"EO", VentanaDJ::ExtraordinarioTasas2011, 0.081, 0.0},
};

}  // namespace

bool HayDiferencia(const QString &tipo, const QString &periodo) {
  for (const FilaTasa &f : kTasas)
    if (tipo == QLatin1String(f.Tipo) && periodosdj::En(f.Ventana, periodo)) return true;
  return false;
}

QString TextoDeTasa(TextoTasa texto, const QString &periodo) {
  for (const FilaTexto &f : kTextos)
    if (f.Texto == texto && (f.Resto || periodosdj::En(f.Ventana, periodo))) return QString::fromUtf8(f.Tasa);
  return QString();
}

// The answer points into a static table, so it stays valid for the whole run; nullptr when no
// window holds the period.
const VentanaExtraordinario *Extraordinario(const QString &periodo) {
  for (const VentanaExtraordinario &v : kExtraordinarios)
    if (periodosdj::En(v.Ventana, periodo)) return &v;
  return nullptr;
}

// Only the row's Tasa is used; a period outside both windows gives 0.
double TasaExtraordinarioObraSocial(const QString &periodo) {
  for (const FilaTasa &f : kTasasObraSocial)
    if (periodosdj::En(f.Ventana, periodo)) return f.Tasa;
  return 0;
}

bool EspecialEnBoleta(const QString &periodo) {
  return periodosdj::En(periodosdj::VentanaDJ::AporteEspecialEnBoleta, periodo);
}

double TotalAportes(const QString &periodo, const QVariant &art57, const QVariant &art58,
                    const QVariant &art55, const QVariant &especial) {
  // Each amount is rounded to cents before the sum: 100.004, 50.004 and 25 give 175.00, where the
  // unrounded sum is 175.008.
  auto centavos = [](const QVariant &v) { return numeros::RedondearACentavos(numeros::ANumero(v)); };
  double total = centavos(art57) + centavos(art58) + centavos(art55);
  // The special contribution counts only inside the AporteEspecialEnBoleta window, the same test
  // that decides whether its line prints on the contributions voucher.
  if (EspecialEnBoleta(periodo)) total += centavos(especial);
  return total;
}

bool HayDecreto665(const QString &periodo) {
  return periodosdj::En(periodosdj::VentanaDJ::Acuerdo2019, periodo);
}

QVariant DiferenciaExtraordinario(const QString &periodo, const QVariant &especial) {
  if (db::SinValor(especial)) return QVariant();
  const double e = especial.toDouble();
  // The thirds window is tested first and wins over the halves window: 300 gives 300 - 200 = 100
  // there, 150 in the halves window, and a null value elsewhere.
  if (periodosdj::En(periodosdj::VentanaDJ::DifExtraordinarioTercio, periodo)) return e - (2 * e) / 3;
  if (periodosdj::En(periodosdj::VentanaDJ::DifExtraordinarioMitad, periodo)) return e * 0.5;
  return QVariant();
}

AvisoPeriodo AvisoDelPeriodo(const QString &periodo) {
  // UnaBoleta is tested first, so a period that lies in both windows gets UnaBoleta.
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
  if (db::SinValor(remuneracion)) return QVariant();
  const double r = remuneracion.toDouble();
  for (const FilaTasa &f : kTasas) {
    if (tipo != QLatin1String(f.Tipo) || !periodosdj::En(f.Ventana, periodo)) continue;
    // With a discount, the product is reduced by it: Tipo D2 in the TasaDifArt58Hasta2013 window
    // on 1000 gives 25 - 15 = 10. With no discount, Tipo D in the one-product window gives 10. A
    // null remuneration or no matching row gives a null value.
    return f.Descuento == 0.0 ? r * f.Tasa : r * f.Tasa - r * f.Descuento;
  }
  return QVariant();
}

}  // namespace boletas
