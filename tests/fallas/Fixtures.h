// Small fixtures of the I/O-fault sweep: rows written straight into the
// program folder's database before the sweep copies it.
#pragma once

#include "tests/fallas/Barrido.h"

#include <QString>

namespace barrido {

inline constexpr const char *kCuit = "30-71234567-1";
inline constexpr const char *kPeriodo = "2024/05";

// Runs SQL on the program's database (no fault VFS).
void Sql(const Programa &p, const QString &sql);
// The company kCuit.
QString SqlEmpresa();
// A declaration header of kCuit for `periodo` and `secuencia`.
QString SqlDeclaracion(const QString &periodo, int secuencia);
// `n` roster rows of kCuit, `periodo`, `secuencia`, with CUILs from a
// running number, each a full-time employee with a salary.
QString SqlNomina(const QString &periodo, int secuencia, int n);
// The CUIL of roster row `i` of SqlNomina.
QString Cuil(int i);

}  // namespace barrido
