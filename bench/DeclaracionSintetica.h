// A synthetic declaration for the benchmarks, written with the engine's own
// calls: company "30-71234567-1", period 2021/08 sequence 0, `filas`
// employees with personal data and every contribution amount, a tenth of
// them with family (two members and one in turn).
#pragma once

#include <QString>

inline constexpr const char *kCuitSintetico = "30-71234567-1";

bool LlenarDeclaracionSintetica(const QString &ruta, int filas);
