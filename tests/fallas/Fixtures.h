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

// The first column of the first row of `sql` in `base`, read without the
// program's layers (read-only); empty when there is none.
QString Valor(const QString &base, const char *sql);

// The name of the company kCuit.
inline constexpr const char *kSqlNombreEmpresa = "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'";

// The restore's fixture: the company and a declaration of kPeriodo with 20
// roster rows, backed up into "copias/copia.Zip" (kResguardo); since then
// (committed) the company's name became "CAMBIADA" and the roster was
// deleted and the file compacted, so that few of its pages are the
// backup's. False when the backup could not be made.
inline constexpr const char *kResguardo = "copias/copia.Zip";
bool ConResguardo(const Programa &p);

// Leaves beside the program's database the journal of a write killed half
// done: a process of its own adds a declaration of `periodo` with `filas`
// roster rows in one transaction, with a cache so small that changed pages
// reach the file (their old contents the journal first), and is killed
// (SIGKILL) before it commits. False when it left no such journal.
bool EscrituraCortada(const Programa &p, const QString &periodo, int filas);

}  // namespace barrido
