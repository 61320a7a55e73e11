// Full-time reference remuneration of a period.
#pragma once

#include <QString>

// The full-time reference remuneration of period cPeriodo ("yyyy/mm"): the
// first row of the period table that holds the period gives the amount;
// 1400 when no row holds it. Half-day employees' health-fund base is never
// below it.
double SacaRemuneracionMinima(const QString &cPeriodo);
