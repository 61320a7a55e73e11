/*
 * Answers whether a period falls in a named window by scanning one constant table of period
 * ranges. Each row tags a window and gives two text ends: an empty end leaves that side open, and
 * the optional fourth field makes the upper end exclusive. En returns true at the first row of the
 * asked window that contains the period. A window is therefore the union of its rows, and a window
 * with no rows, such as PasoDeVersion, never matches.
 */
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
    {VentanaDJ::BoletaUnaExtraordinaria, "2006/07", "2006/10"},
    {VentanaDJ::BoletaUnaExtraordinaria, "2008/05", "2008/08"},
    {VentanaDJ::BoletaUnaExtraordinaria, "2009/07", "2009/09"},
    {VentanaDJ::BoletaUnaExtraordinaria, "2012/07", "2012/07"},
    {VentanaDJ::BoletaUnaExtraordinaria, "2013/07", ""},
    {VentanaDJ::BoletaDosExtraordinarias, "2010/05", "2011/02"},
    {VentanaDJ::BoletaDosExtraordinarias, "2011/04", "2012/03", true},
    // The form's window for the Art. 55 difference starts later than its rate.
    {VentanaDJ::BoletaDifArt55, "2007/04", ""},
    {VentanaDJ::BoletaDifArt58, "2012/08", ""},
    {VentanaDJ::BoletaDifExtraordinario, "2014/07", ""},
    {VentanaDJ::TasaDifArt55DosProductos, "2007/01", "2014/06"},
    {VentanaDJ::TasaDifArt55UnProducto, "2014/07", ""},
    {VentanaDJ::TasaDifArt58Hasta2013, "2012/08", "2013/06"},
    {VentanaDJ::TasaDifArt58Desde2013, "2013/07", ""},
    {VentanaDJ::InformeExtraordinario, "2005/07", "2005/07"},
    {VentanaDJ::InformeExtraordinario, "2006/07", "2006/10"},
    {VentanaDJ::InformeExtraordinario, "2008/05", "2008/08"},
    {VentanaDJ::InformeExtraordinario, "2009/07", "2009/09"},
    {VentanaDJ::InformeExtraordinario, "2010/05", "2011/02"},
    {VentanaDJ::InformeExtraordinario, "2011/04", "2012/03", true},
    {VentanaDJ::InformeExtraordinario2017, "2017/01", ""},
    {VentanaDJ::TasaArt55Al1, "2008/05", "2014/06"},
    {VentanaDJ::TasaArt57Al3, "2015/07", ""},
    {VentanaDJ::BoletaExtraordinariaSinAviso, "2013/07", ""},
    {VentanaDJ::DifExtraordinarioMitad, "2014/07", "2016/12"},
    {VentanaDJ::DifExtraordinarioTercio, "2017/01", ""},
    {VentanaDJ::ExtraordinarioRecalculo, "2009/07", "2009/09"},
    {VentanaDJ::ExtraordinarioRecalculo, "2010/05", "2011/02"},
    {VentanaDJ::ExtraordinarioRecalculo, "2011/04", "2012/03", true},
    {VentanaDJ::ExtraordinarioRecalculo, "2012/07", ""},
};

}  // namespace

bool TramoDJ::Contiene(QStringView periodo) const noexcept {
  // An empty desde (first character NUL) skips the lower test; otherwise a period before desde is
  // rejected here, before the upper end is looked at.
  if (desde[0] != 0 && !periodos::Desde(periodo, desde)) return false;
  // With an open upper end the lower test alone decides. Take the row 2011/04 to 2012/03 marked
  // exclusive: 2011/06 passes both tests, while 2012/03 passes the lower test but fails Antes, so
  // it lies outside that row.
  if (hasta[0] == 0) return true;
  return hastaExcluido ? periodos::Antes(periodo, hasta) : periodos::Hasta(periodo, hasta);
}

bool En(VentanaDJ ventana, QStringView periodo) noexcept {
  // Each call scans the whole table, and row order does not change the answer because any matching
  // row of the window is enough. LineaExtraordinaria with 2012/03 finds no row: the 2011/04 row
  // excludes that period and the next row covers only 2012/07.
  for (const TramoDJ &t : kTabla)
    if (t.ventana == ventana && t.Contiene(periodo)) return true;
  return false;
}

}  // namespace periodosdj
