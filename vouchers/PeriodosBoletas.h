// The period rules of the vouchers: which notice the voucher form shows for
// a declaration's period, where each difference concept may be printed, and
// the rates of the Art. 55 and Art. 58 differences. The windows themselves
// are rows of the declarations' period table (calculator/PeriodosDJ.h).
#pragma once

#include "calculator/PeriodosDJ.h"

#include <QString>
#include <QVariant>

namespace boletas {

// The notice of the contributions concept.
enum class AvisoPeriodo {
  Ninguno,     // the message line stays as it is
  UnaBoleta,   // one extraordinary voucher, when AporteEspecial is above 0
  DosBoletas,  // the union's and the fund's extraordinary vouchers
};
AvisoPeriodo AvisoDelPeriodo(const QString &periodo);

// The notices' texts.
extern const char *const kAvisoUnaBoleta;
extern const char *const kAvisoDosBoletas;

// Whether the contributions voucher adds AporteEspecial to its total and
// prints its line (VentanaDJ::AporteEspecialEnBoleta).
bool EspecialEnBoleta(const QString &periodo);
// The contributions voucher's total: Art. 57, Art. 58 and Art. 55 each
// rounded to the cent, plus AporteEspecial rounded likewise where
// EspecialEnBoleta. Null and Empty count as 0.
double TotalAportes(const QString &periodo, const QVariant &art57, const QVariant &art58,
                    const QVariant &art55, const QVariant &especial);

// The voucher form's concepts.
enum Concepto {
  kAportes = 0,
  kIntereses = 1,
  kActas = 2,
  kDifArt55 = 3,
  kInteresObraSocial = 4,
  kDifArt58 = 5,
  kDifExtraordinario = 6,
};

// The window in which the voucher form lets a difference concept (3, 5, 6)
// print, and the refusal it shows outside it. Null for other concepts.
struct GateConcepto {
  int Concepto;
  periodosdj::VentanaDJ Ventana;
  const char *Rechazo;
  bool Contiene(const QString &periodo) const { return periodosdj::En(Ventana, periodo); }
};
const GateConcepto *GateDelConcepto(int concepto);

// The difference of the Art. 55 ("D") or Art. 58 ("D2") voucher for the
// period and the declaration's RemuImponible: two products in double and
// their difference (one product where the second rate is 0). Null when the
// period has no rate or `remuneracion` is Null. The form shows and the
// issuing charges this same figure. The issuing's window for "D" starts at
// 2007/01, the form's at 2007/04.
QVariant Diferencia(const QString &tipo, const QString &periodo, const QVariant &remuneracion);

// Whether the issuing of a difference voucher ("D", "D2") has a rate for the
// period: "D" from 2007/01, "D2" from 2012/08.
bool HayDiferencia(const QString &tipo, const QString &periodo);

// ---- rate texts of the vouchers' formula fields ---------------------------
enum class TextoTasa {
  AportesArt55,    // contributions voucher, formula 7
  AportesArt58,    // contributions voucher, formula 8; interest voucher, formula 7
  AportesArt57,    // contributions voucher, formula 9
  InteresesArt55,  // interest voucher, formula 8
};
// The rate text for the period, as printed (blanks included), without the
// formula's quotes.
QString TextoDeTasa(TextoTasa texto, const QString &periodo);

// ---- extra vouchers of the contributions concept and the difference of the
// extraordinary contribution ------------------------------------------------
// The union's extraordinary voucher "E" of the contributions concept: the
// factor applied to AporteEspecial and whether an amount that is empty or
// not above 0 is told to the user (else the voucher is left out silently).
// The record's Dias and Capital are RegistroDeDeclaracion's.
struct VentanaExtraordinario {
  periodosdj::VentanaDJ Ventana;
  double Tasa;  // 1: AporteEspecial as it is
  bool Avisa;
};
// Null when the period has no "E".
const VentanaExtraordinario *Extraordinario(const QString &periodo);
// The fund's extraordinary voucher "EO": the factor over AporteEspecial - A,
// 0 when the period has none.
double TasaExtraordinarioObraSocial(const QString &periodo);
// The Decree 665/19 voucher "E6": its periods and factor over the roster's
// RemuneracionImponible5 sum.
bool HayDecreto665(const QString &periodo);
inline constexpr double kTasaDecreto665 = 0.09;
// The extraordinary difference of concept 6 for the period and
// AporteEspecial: Null when the period has none or the amount is Null.
QVariant DiferenciaExtraordinario(const QString &periodo, const QVariant &especial);

}  // namespace boletas
