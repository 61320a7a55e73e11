/*
 * Tells whether a period text falls inside a named window of the declaration, roster and voucher
 * rules. The rules sit in one constant table of rows, each holding a window tag and a range whose
 * ends may be open ("") or excluded. A window is the union of every row with its tag, so one
 * window may be spread over several rows. En walks the table and asks each row of the window for
 * Contiene, which compares the stored text whole against that row's ends. Nothing is kept between
 * calls.
 */
#include "PeriodosDJ.h"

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
    {VentanaDJ::AporteEspecialEnBoleta, "2005/07", "2005/07"},
    {VentanaDJ::BaseOSComoZUR, "", "2009/02", true},
    {VentanaDJ::NominaDecreto, "", "2004/02"},
    {VentanaDJ::NominaDecreto, "2005/07", "2005/07"},
    {VentanaDJ::NominaDecreto, "2006/07", "2006/07"},
    {VentanaDJ::NominaDecreto, "2006/08", "2006/08"},
    {VentanaDJ::NominaDecreto, "2006/09", "2006/09"},
    {VentanaDJ::NominaDecreto, "2006/10", "2006/10"},
    {VentanaDJ::NominaZurBrusa, "2020/04", "2021/06"},
    {VentanaDJ::NominaDnu665, "2019/10", "2019/10"},
    {VentanaDJ::NominaDnu665, "2019/12", "2019/12"},
    {VentanaDJ::NominaDnu665, "2020/01", "2020/01"},
    {VentanaDJ::NominaRemExtraordinaria, "2010/04", "2011/03", true, true},
    {VentanaDJ::NominaAsigNoRemunerativa, "2011/04", "2012/03", true},
    {VentanaDJ::NominaExpediente2012, "2012/07", "2012/07"},
    {VentanaDJ::NominaAporteExp2008, "2008/05", "2008/05"},
    {VentanaDJ::NominaAporteExp2008, "2008/06", "2008/06"},
    {VentanaDJ::NominaAporteExp2008, "2008/07", "2008/07"},
    {VentanaDJ::NominaAporteExp2008, "2008/08", "2008/08"},
    {VentanaDJ::NominaAporteRes2009, "2009/07", "2009/09"},
    {VentanaDJ::NominaAporteExp2005, "2005/07", "2005/07"},
    {VentanaDJ::NominaAporteRes2006, "2006/07", "2006/07"},
    {VentanaDJ::NominaAporteRes2006, "2006/08", "2006/08"},
    {VentanaDJ::NominaAporteRes2006, "2006/09", "2006/09"},
    {VentanaDJ::NominaAporteRes2006, "2006/10", "2006/10"},
    {VentanaDJ::RotuloArt55Al03, "", "2008/05", true},
    {VentanaDJ::RotuloArt55Al1, "", "2014/06"},
    {VentanaDJ::RotuloArt58Al15, "", "2012/07"},
    {VentanaDJ::RotuloArt58Al25, "", "2013/06"},
    {VentanaDJ::RotuloArt57Al25, "", "2015/06"},
    {VentanaDJ::ExtraordinarioEnAlta, "2008/05", "2008/08"},
    {VentanaDJ::ExtraordinarioEnAlta, "2010/05", "2011/02"},
    {VentanaDJ::ExtraordinarioEnAlta, "2011/04", "2012/02"},
    {VentanaDJ::ExtraordinarioEnAlta, "2012/07", "2012/07"},
    {VentanaDJ::BaseMinimaPorJornada, "2010/05", ""},
    {VentanaDJ::AumentoCalculado, "2013/07", ""},
    {VentanaDJ::DecretoCalculado, "", "2007/01", true},
    {VentanaDJ::AcuerdoNomina, "2020/03", "2021/07"},
    {VentanaDJ::ExtraordinarioSinPersonal, "2006/07", "2006/10"},
    {VentanaDJ::ExtraordinarioPrevioDnu665, "", "2019/09"},
    {VentanaDJ::Acuerdo223, "2020/04", ""},
    {VentanaDJ::AumentoExtraordinarioImportado, "2008/05", "2008/08"},
    {VentanaDJ::AumentoExtraordinarioImportado, "2009/07", "2009/09"},
    {VentanaDJ::AumentoExtraordinarioImportado, "2010/05", "2011/02"},
    {VentanaDJ::AumentoExtraordinarioImportado, "2011/04", "2012/03", true},
    {VentanaDJ::AumentoExtraordinarioAFIP, "2009/07", "2009/09"},
    {VentanaDJ::AumentoExtraordinarioAFIP, "2010/05", "2011/02"},
    {VentanaDJ::AumentoExtraordinarioAFIP, "2011/04", "2012/02"},
    {VentanaDJ::AumentoExtraordinarioAFIP, "2012/07", "2012/07"},
    {VentanaDJ::AumentoDeLaFuente, "2005/07", "2005/07"},
    {VentanaDJ::AumentoDeLaFuente, "2006/07", "2006/10"},
    {VentanaDJ::AumentoDeLaFuente, "2013/07", ""},
    {VentanaDJ::AumentoExtraordinarioCopia, "2008/05", "2008/08"},
    {VentanaDJ::AumentoExtraordinarioCopia, "2009/07", "2009/09"},
    {VentanaDJ::AumentoExtraordinarioCopia, "2010/04", "2012/02"},
    {VentanaDJ::AumentoExtraordinarioCopia, "2012/07", "2012/07"},
    {VentanaDJ::ExtraordinarioRecalculo, "2009/07", "2009/09"},
    {VentanaDJ::ExtraordinarioRecalculo, "2010/05", "2011/02"},
    {VentanaDJ::ExtraordinarioRecalculo, "2011/04", "2012/03", true},
    {VentanaDJ::ExtraordinarioRecalculo, "2012/07", ""},
};

}  // namespace

// A row holds the period when the period is not before its lower end and not after its upper end;
// an open end sets no limit on its side. An excluded end also takes in suffixed texts: the row
// 2011/04 to 2012/03 with its upper end excluded holds "2012/02-1", which sorts after 2012/02,
// while 2012/03 itself compares equal and is left out.
bool TramoDJ::Contiene(QStringView periodo) const noexcept {
  if (const auto &d = desde.Periodo()) {
    const int c = d->CompararTexto(periodo);
    // c is below 0 when the period sorts before the lower end and 0 when it equals it, so an
    // excluded lower end also turns the end itself away: the row 2010/04 to 2011/03 with both ends
    // excluded holds 2010/05 to 2011/02.
    if (desdeExcluido ? c <= 0 : c < 0) return false;
  }
  const auto &h = hasta.Periodo();
  // With no upper end, every period at or after the lower end is held, as in the rows from 2013/07
  // onward.
  if (!h) return true;
  const int c = h->CompararTexto(periodo);
  // The sign reads as above: below 0 means the period sorts before the upper end, so an excluded
  // end admits only those periods, and an included end also admits the end itself.
  return hastaExcluido ? c < 0 : c <= 0;
}

// Rows are tried in table order and the first one that holds the period answers; because a window
// is a union, the order of its rows does not change the result.
bool En(VentanaDJ ventana, QStringView periodo) noexcept {
  for (const TramoDJ &t : kTabla)
    if (t.ventana == ventana && t.Contiene(periodo)) return true;
  // No row of the window holds the period. PasoDeVersion has no rows in the table, so a call for
  // it always ends here with false.
  return false;
}

}  // namespace periodosdj
