// The period rules of the vouchers: which notice the voucher form shows for
// a declaration's period, where each difference concept may be printed, and
// the rates of the Art. 55 and Art. 58 differences. The windows themselves
// are rows of the declarations' period table (declarations/PeriodosDJ.h).
#pragma once

#include "declarations/PeriodosDJ.h"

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

}  // namespace boletas
