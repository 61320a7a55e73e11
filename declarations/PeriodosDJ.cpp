#include "PeriodosDJ.h"

#include "calculator/Periodos.h"

#include <iterator>

namespace periodosdj {

namespace {

// A single period is a row whose two ends are the same.
constexpr TramoDJ kTabla[] = {
    {VentanaDJ::LineaExtraordinaria, "2005/07", "2005/07"},
    {VentanaDJ::LineaExtraordinaria, "2006/07", "2006/10"},
    {VentanaDJ::LineaExtraordinaria, "2008/05", "2008/08"},
    {VentanaDJ::LineaExtraordinaria, "2009/07", "2009/09"},
    {VentanaDJ::LineaExtraordinaria, "2010/05", "2011/02"},
    {VentanaDJ::LineaExtraordinaria, "2011/04", "2012/03", true},
    {VentanaDJ::LineaExtraordinaria, "2012/07", "2012/07"},
    {VentanaDJ::LineaExtraordinaria, "2013/07", ""},
    {VentanaDJ::ExtraordinarioTasas2010, "2010/05", "2011/02"},
    {VentanaDJ::ExtraordinarioTasas2011, "2011/04", "2012/03", true},
    {VentanaDJ::Acuerdo2019, "2019/10", "2019/10"},
    {VentanaDJ::Acuerdo2019, "2019/12", "2020/01"},
    {VentanaDJ::ZurBrusa, "2020/04", "2021/08"},
    {VentanaDJ::Expediente, "", "2022/06"},
    {VentanaDJ::BaseSindicalPorSuma, "", "2021/09", true},
};

}  // namespace

bool TramoDJ::Contiene(QStringView periodo) const noexcept {
  if (desde[0] != 0 && !periodos::Desde(periodo, desde)) return false;
  if (hasta[0] == 0) return true;
  return hastaExcluido ? periodos::Antes(periodo, hasta) : periodos::Hasta(periodo, hasta);
}

bool En(VentanaDJ ventana, QStringView periodo) noexcept {
  for (const TramoDJ &t : kTabla)
    if (t.ventana == ventana && t.Contiene(periodo)) return true;
  return false;
}

}  // namespace periodosdj
