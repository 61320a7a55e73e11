/*
 * Computes one roster row's contributions. CargarPorcentajes sets the P_ rates from the period
 * text, the taxable pay and the row's flags, and Calcular calls it, then fills the O_ amounts and
 * the IO_ fields from the I_ inputs. The P_ rates are members, so a period outside every fund
 * window keeps the previous call's fund rates. Each amount passes through Importe, which throws on
 * a non-finite value. SacaImporteExtraordinario2008 looks a fixed amount up by period.
 */
#include "CalcularAportes.h"

#include "Periodos.h"
#include "platform/valores/Marca.h"

#include <QStringView>
#include <cmath>
#include <stdexcept>

using periodos::Antes;
using periodos::Desde;
using periodos::Entre;
using periodos::Hasta;

namespace {

constexpr QStringView kObraSocialPropia = u"104356";

// The union's activities, compared as exact texts ("049" is not "49").
bool ActividadGremial(QStringView a) noexcept { return a == u"47" || a == u"49" || a == u"127" || a == u"26"; }

// The upper end of the last fund window is no period (month 99): it holds
// every text that sorts up to "9999/99", compared whole as every bound is.
bool HastaElUltimoTexto(QStringView p) noexcept { return p.compare(u"9999/99") <= 0; }

// An amount is assigned only when it fits in a double; otherwise the
// computation stops with the overflow error and the property keeps its value.
inline double Importe(double valor) {
  // NaN and infinity both throw, so the assignment that called Importe does not take place.
  if (!std::isfinite(valor)) throw std::overflow_error("Desbordamiento");
  return valor;
}

}  // namespace

void CalcularAportes::CargarPorcentajes() {
  const QStringView p = I_Periodo;

  // These are reset on every call; only the three fund rates below can carry over from an earlier
  // computation.
  P_ART58 = 0.015;
  P_ADHERENTES = 0.015;
  P_ART55 = 0.003;
  P_ART57 = 0.025;
  P_1273 = 0.081;

  // Health-fund rates. A period that no window holds (before 1994/07) keeps
  // the rates of the previous computation.
  if (Entre(p, "1994/07", "2002/03")) {
    P_APOS = 0.027;
    P_COS = 0.045;
    P_ANSAL_APO = 0.1;
  } else {
    double umbral = -1;
    if (Entre(p, "2002/04", "2008/12")) {
      umbral = 1000;
    } else if (Desde(p, "2009/01") && HastaElUltimoTexto(p)) {
      umbral = 2400;
    }
    // `umbral` stays -1 when no later window holds the period, leaving the fund rates untouched.
    // In 2010/05, pay of 3000 is over 2400 and takes 0.85/0.0255/0.051, while exactly 2400 is not
    // over and takes 0.9/0.027/0.054.
    if (umbral > 0) {
      if (I_RemuImponible > umbral) {
        P_ANSAL_APO = 0.85;
        P_APOS = 0.0255;
        P_COS = 0.051;
      } else {
        P_ANSAL_APO = 0.9;
        P_APOS = 0.027;
        P_COS = 0.054;
      }
    }
  }

  if (Hasta(p, "2008/04")) {
    P_ART55 = 0.003;
  } else if (Entre(p, "2008/05", "2014/06")) {
    P_ART55 = 0.01;
  } else if (Desde(p, "2014/07")) {
    P_ART55 = 0.02;
  }

  if (Hasta(p, "2012/07")) {
    P_ART58 = 0.015;
  } else if (Entre(p, "2012/08", "2013/06")) {
    P_ART58 = 0.025;
  } else if (Desde(p, "2013/07")) {
    P_ART58 = 0.035;
  }

  P_ART57 = Antes(p, "2015/07") ? 0.025 : 0.03;

  // Set after the period rules so that it overrides them.
  if (I_Korvel) P_ART58 = 0.015;

  // Applied last, so it overrides every fund and 1273 rate chosen above.
  if (I_incapacitado) {
    P_COS = 0;
    P_1273 = 0.027;
  }
}

void CalcularAportes::Calcular() {
  CargarPorcentajes();

  const QStringView p = I_Periodo;
  const bool gremial = ActividadGremial(I_Actividad);
  const double R = I_RemuImponible;
  const double B = I_RemuImponibleZUR;
  const double D = IO_Decreto;

  // Union dues and solidarity contribution.
  if (!gremial) {
    O_Imp57 = 0;
    IO_Aumento = 0;
  } else if (D > 0 && Entre(p, "2020/04", "2021/07")) {
    if (I_Sindicato) {
      O_Imp57 = Importe(P_ART57 * D);
      IO_Aumento = 0;
    } else {
      O_Imp57 = 0;
      IO_Aumento = Importe(D * 0.03);
    }
  } else if (I_Sindicato) {
    O_Imp57 = Importe(B * P_ART57);
    // Before 2013/07 a member's IO_Aumento keeps whatever value it came in with.
    if (Desde(p, "2013/07")) IO_Aumento = 0;
  } else {
    O_Imp57 = 0;
    // A non-member's contribution rate depends on the period: B = 100000 in 2018/03 gives 3000.
    if (Entre(p, "2013/07", "2014/06")) {
      IO_Aumento = Importe(B * 0.01);
    } else if (Entre(p, "2014/07", "2016/12")) {
      IO_Aumento = Importe(B * 0.02);
    } else if (Entre(p, "2017/01", "2025/04")) {
      IO_Aumento = Importe(B * 0.03);
    } else if (Desde(p, "2025/05")) {
      IO_Aumento = Importe(B * 0.025);
    } else {
      IO_Aumento = 0;
    }
  }

  // Art. 58 and Art. 55.
  if (QStringView(I_Actividad) == u"127" || QStringView(I_Actividad) == u"49") {
    O_Imp58 = Importe(P_ART58 * B);
    O_Imp55 = Importe(P_ART55 * B);
  } else {
    O_Imp58 = 0;
    O_Imp55 = 0;
  }

  // Health-insurance fund.
  if (valores::Marcado(I_Monotributo) || QStringView(I_CodOS) != kObraSocialPropia || !gremial ||
      I_Condicion == 2) {
    O_Imp1273 = 0;
    O_ImpApOS = 0;
    O_ImpCOS = 0;
    O_ImpAdicOS = QVariant::fromValue<qint16>(0);
    IO_ImpAdicional = 0;
    if (I_Condicion == 2) {
      static const QString kSinObraSocial = QStringLiteral("000000");
      // Condition 2 also rewrites the input fund code, so a later computation on the same object
      // sees "000000".
      I_CodOS = kSinObraSocial;
    }
  } else {
    const double A = I_Adherentes;
    O_Imp1273 = Antes(p, "2006/01") ? Importe(D * P_1273) : 0;
    // With A = 2 and R = 100000 in 2010, the amount is 2 × 100000 × 0.015 × 0.85 + 0.0255 × 100000
    // = 2550 + 2550 = 5100.
    O_ImpApOS = Importe((A * R * P_ADHERENTES * P_ANSAL_APO) + (P_APOS * R));
    O_ImpCOS = Importe(P_COS * R);
    O_ImpAdicOS = Importe(IO_ImpAdicional * P_ANSAL_APO);
  }
}

double CalcularAportes::SacaImporteExtraordinario2008(const QString &cPer, bool JC) const {
  struct Fila {
    periodos::Tramo tramo;
    double completa;
    double parcial;
  };
  // The first row whose range holds the period wins: 2011/06 falls within the 2011/05–2011/09 row
  // and gives 200 when JC is set, 100 when it is not.
  static constexpr Fila kTabla[] = {
      {{"2008/05"}, 29.72, 15.42},
      {{"2008/06"}, 29.72, 15.42},
      {{"2008/07"}, 32.34, 16.76},
      {{"2008/08"}, 35, 18.12},
      {{"2009/07"}, 3.5, 1.75},
      {{"2009/08"}, 5.6, 2.8},
      {{"2009/09"}, 8.75, 4.37},
      {{"2010/05", "2011/02"}, 100, 100},
      {{"2011/04"}, 100, 50},
      {{"2011/05", "2011/09"}, 200, 100},
      {{"2011/10"}, 300, 150},
      {{"2011/11", "2012/01"}, 200, 100},
      {{"2012/02"}, 100, 50},
      {{"2012/07"}, 80, 40},
      {{"2019/10"}, 1000, 500},
      {{"2019/12"}, 1000, 500},
      {{"2020/01"}, 1000, 500},
  };
  const QStringView p = cPer;
  for (const Fila &f : kTabla) {
    if (f.tramo.Contiene(p)) return JC ? f.completa : f.parcial;
  }
  // A period that no row holds, such as 2008/09, gets 0.
  return 0;
}
