// The period windows of the declarations: in which periods each period-bound
// rule of the declarations form, its totals and its reports applies.
//
// One table holds them all: a window is the union of its rows, and each row
// is a range of periods compared as whole texts (calculator/Periodos.h). A
// new window is one more name in `VentanaDJ` and its rows in the table of
// PeriodosDJ.cpp; nothing else changes.
#pragma once

#include <QStringView>

namespace periodosdj {

enum class VentanaDJ {
  // The summary's extraordinary-contribution line (`Label7`, `LbDatosDj(0)`).
  LineaExtraordinaria,
  // Within that line, the periods whose value takes the own fund's share at
  // 9% plus 5% of the whole, and those at 8.1% plus 2.5%.
  ExtraordinarioTasas2010,
  ExtraordinarioTasas2011,
  // The 2019/20 agreement and Decree 665 lines.
  Acuerdo2019,
  // The ZUR-Brusa non-remunerative line.
  ZurBrusa,
  // The special employer's Expediente line.
  Expediente,
  // The totals take the union base from the roster sum of the union members'
  // taxable remunerations instead of the totals query.
  BaseSindicalPorSuma,
  // The voucher form's notice with the contributions: one extraordinary
  // voucher (when the special contribution is above 0), or the union's and
  // the fund's.
  BoletaUnaExtraordinaria,
  BoletaDosExtraordinarias,
  // Where the voucher form lets each difference concept print.
  BoletaDifArt55,
  BoletaDifArt58,
  BoletaDifExtraordinario,
  // The rates of the Art. 55 and Art. 58 differences: two products, or one.
  TasaDifArt55DosProductos,
  TasaDifArt55UnProducto,
  TasaDifArt58Hasta2013,
  TasaDifArt58Desde2013,
  // The declaration report's extraordinary line (its label and amount): the
  // summary's line up to 2012/02, without 2012/07 and the later periods.
  InformeExtraordinario,
  // The declaration report's extraordinary amount from 2017/01 on.
  InformeExtraordinario2017,
  // The rate steps the differences' windows above do not cover: Art. 55 at
  // 1% (its 2% is TasaDifArt55UnProducto) and Art. 57 at 3.0%. Art. 58 steps
  // to 2.5% and 3.5% with TasaDifArt58Hasta2013 and TasaDifArt58Desde2013.
  TasaArt55Al1,
  TasaArt57Al3,
  // The contributions concept's union extraordinary voucher from 2013/07,
  // left out without a message when its amount is not above 0.
  BoletaExtraordinariaSinAviso,
  // The extraordinary difference (concept 6): half of the special
  // contribution, or a third.
  DifExtraordinarioMitad,
  DifExtraordinarioTercio,
  // The stored roster's recomputation writes the period's extraordinary
  // amount into AumentoSalario (the version upgrade's rule A).
  ExtraordinarioRecalculo,
  // Not in the table: the tag of the version steps' period ranges, which
  // their own step table holds as rows of this form.
  PasoDeVersion,
};

// One row of the table: the periods from `desde` to `hasta` ("" leaves that
// end open); `hasta` is included unless `hastaExcluido`.
struct TramoDJ {
  VentanaDJ ventana;
  const char *desde;
  const char *hasta;
  bool hastaExcluido = false;
  bool Contiene(QStringView periodo) const noexcept;
};

// Whether the period lies in the window (in any of its rows).
bool En(VentanaDJ ventana, QStringView periodo) noexcept;

}  // namespace periodosdj
