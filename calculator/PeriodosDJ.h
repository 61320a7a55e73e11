// The period windows: in which periods each period-bound rule of the
// declarations (form, totals, reports), the roster and the vouchers applies.
//
// One table holds them all: a window is the union of its rows, and each row
// is a range of periods (platform/valores/Periodo.h) against which a stored
// period text is compared as a whole text. A new window is one more name in
// `VentanaDJ` and its rows in the table of PeriodosDJ.cpp; nothing else
// changes.
#pragma once

#include "platform/valores/Periodo.h"

#include <QStringView>

#include <optional>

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
  // The contributions voucher adds AporteEspecial to its total and prints
  // its line (the code, the issuing, the form, the payment's debt, the
  // report).
  AporteEspecialEnBoleta,
  // ---- the roster form and its rules ----
  // Before 2009/02 the health-fund base also serves as the union base and the
  // union base field is hidden.
  BaseOSComoZUR,
  // The decree 1273/2641 amount (field 34) is shown.
  NominaDecreto,
  // The line above field 34 names the ZUR-Brusa non-remunerative amount, the
  // DNU 665/2019 amount; over field 9 the extraordinary remuneration, the
  // non-remunerative allowance, Expediente 1.518.947/12.
  NominaZurBrusa,
  NominaDnu665,
  NominaRemExtraordinaria,
  NominaAsigNoRemunerativa,
  NominaExpediente2012,
  // Field 9 is the extraordinary contribution of Exp. 1267214/08, Res.
  // 779/09, Exp. 1109343/05 and Res. 435/06.
  NominaAporteExp2008,
  NominaAporteRes2009,
  NominaAporteExp2005,
  NominaAporteRes2006,
  // The rate labels: Art. 55 at 0.3% and at 1%, Art. 58 at 1.5% and at 2.5%,
  // Art. 57 at 2.5% (each in this order: the first window that holds the
  // period decides).
  RotuloArt55Al03,
  RotuloArt55Al1,
  RotuloArt58Al15,
  RotuloArt58Al25,
  RotuloArt57Al25,
  // New rows start with the part-time extraordinary amount; with
  // NominaAporteRes2009 also, field 9 follows the working time.
  ExtraordinarioEnAlta,
  // A health-fund base below 1 takes the reference remuneration when the
  // working time changes.
  BaseMinimaPorJornada,
  // The computation writes the solidarity contribution into field 9, and
  // the decree amount back into field 34.
  AumentoCalculado,
  DecretoCalculado,
  // The union base may not be below the agreement amount (field 34).
  AcuerdoNomina,
  // ---- the voucher record ----
  // The union's extraordinary voucher of the contributions concept carries
  // no staff counts.
  ExtraordinarioSinPersonal,
  // ---- the roster's imports, copies and recomputations ----
  // Up to 2019/09 the decree field of an imported or copied row may take the
  // extraordinary amount; from 2020/04 it holds the agreement 223 amount.
  ExtraordinarioPrevioDnu665,
  Acuerdo223,
  // AumentoSalario is the extraordinary amount: of a row read from a payroll
  // file, of a row read from a tax-agency file.
  AumentoExtraordinarioImportado,
  AumentoExtraordinarioAFIP,
  // A copied row keeps the source's AumentoSalario, or takes the
  // destination period's extraordinary amount.
  AumentoDeLaFuente,
  AumentoExtraordinarioCopia,
  // Not in the table: the tag of the version steps' period ranges, which
  // their own step table holds as rows of this form.
  PasoDeVersion,
};

// One end of a row: a period written "yyyy/mm", or "" for an open end. A
// literal that is neither does not compile.
class ExtremoDJ {
 public:
  consteval ExtremoDJ(const char (&)[1]) {}
  consteval ExtremoDJ(const char (&periodo)[8]) : periodo_(valores::Periodo(periodo)) {}
  // The end's period; none when the end is open.
  constexpr const std::optional<valores::Periodo> &Periodo() const noexcept { return periodo_; }

 private:
  std::optional<valores::Periodo> periodo_;
};

// One row of the table: the periods from `desde` to `hasta` ("" leaves that
// end open); `hasta` is included unless `hastaExcluido`, `desde` unless
// `desdeExcluido`.
struct TramoDJ {
  VentanaDJ ventana;
  ExtremoDJ desde;
  ExtremoDJ hasta;
  bool hastaExcluido = false;
  bool desdeExcluido = false;
  bool Contiene(QStringView periodo) const noexcept;
};

// Whether the period lies in the window (in any of its rows).
bool En(VentanaDJ ventana, QStringView periodo) noexcept;

}  // namespace periodosdj
