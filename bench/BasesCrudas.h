// The raw baselines the benchmarks time the program against, on the
// synthetic declaration (bench/DeclaracionSintetica.h: company
// "30-71234567-1", 2021/08 sequence 0): the same work done with the
// engine's own calls and stdio. Each answers its time in milliseconds.
#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

class CalcularAportes;

namespace bases {

// Runs one statement; false (with the engine's message on stderr) when it fails.
bool Sql(sqlite3 *db, const QByteArray &sql);
// A read-write connection to `ruta`.
sqlite3 *Abrir(const QString &ruta);
// Binds the synthetic declaration's key to parameters 1 to 3.
void VincularSintetica(sqlite3_stmt *st);

// The roster totals: the program's stored queries of the roster and its
// family members and the union base's sum, stepped, and the declaration's
// row updated with them in one transaction; `control` gets the sum of
// ImpArt57.
double Totales(const QString &ruta, double *control);
// The exchange file: the template copied, the program's database attached,
// five INSERT ... SELECT in one transaction, VACUUM INTO and a file copy to
// "base.DJS" in `destino`; `empleados` gets the rows it holds.
double ArchivoDJ(const QString &base, const QString &plantilla, const QString &trabajo,
                 const QString &destino, long *empleados);
// The recomputation of a roster row the way a raw loop does it: the
// calculator's inputs read from the columns of the row a statement stands
// on (found by name once), the same calculation the program uses
// (empleados::CargarEntradas, CalcularAportes::Calcular), and its results
// bound to an INSERT.
int Columna(sqlite3_stmt *st, const char *nombre);
struct ColumnasCalculo {
  explicit ColumnasCalculo(sqlite3_stmt *st);
  int actividad, condicion, adherentes, obraSocial, incapacitado, monotributo, sindicato, situacion, baseOS,
      baseZUR, decreto, adicional;
};
void Recalcular(sqlite3_stmt *st, const ColumnasCalculo &c, CalcularAportes &calc, const QString &cuit,
                const QString &periodo);
// Binds to `ins` CodigodeObraSocial, AporteAdicionaldeOS,
// RemuneracionImponible5 and ImpArt57 to ImpAdicOS at `parametros` (ten
// 1-based indexes, in that order); `obraSocial` keeps the text bound.
void VincularCalculo(sqlite3_stmt *ins, const int *parametros, const CalcularAportes &calc, QByteArray *obraSocial);

// The import of an exchange file: attached; its company and family members
// inserted with INSERT ... SELECT, its roster read row by row, recomputed
// (Recalcular) and written with one prepared INSERT, and the declaration's
// row written with the totals of the program's stored queries.
double ImportarDJ(const QString &base, const QString &djs);
// The tax agency's file: the join read, each line formatted with snprintf
// and written with stdio; `lineas` gets the lines written.
double ExportarSicoss(const QString &base, const QString &ruta, long *lineas);
// An amount of a line of that file, from its 1-based position.
double ImporteSicoss(const char *l, int inicio, int ancho);

}  // namespace bases
