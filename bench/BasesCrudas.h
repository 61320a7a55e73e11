// The raw baselines the benchmarks time the program against, on the
// synthetic declaration (bench/DeclaracionSintetica.h: company
// "30-71234567-1", 2021/08 sequence 0): the same work done with the
// engine's own calls and stdio. Each answers its time in milliseconds.
#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace bases {

// Runs one statement; false (with the engine's message on stderr) when it fails.
bool Sql(sqlite3 *db, const QByteArray &sql);
// A read-write connection to `ruta`.
sqlite3 *Abrir(const QString &ruta);
// Binds the synthetic declaration's key to parameters 1 to 3.
void VincularSintetica(sqlite3_stmt *st);

// The roster totals' aggregate, prepared and stepped; `control` gets the
// sum of ImpArt57.
double Totales(const QString &ruta, double *control);
// The exchange file: the template copied, the program's database attached,
// five INSERT ... SELECT in one transaction, VACUUM INTO and a file copy to
// "base.DJS" in `destino`; `empleados` gets the rows it holds.
double ArchivoDJ(const QString &base, const QString &plantilla, const QString &trabajo,
                 const QString &destino, long *empleados);
// The import of an exchange file: attached, and its company, roster,
// declaration and family members inserted with INSERT ... SELECT.
double ImportarDJ(const QString &base, const QString &djs);
// The tax agency's file: the join read, each line formatted with snprintf
// and written with stdio; `lineas` gets the lines written.
double ExportarSicoss(const QString &base, const QString &ruta, long *lineas);
// An amount of a line of that file, from its 1-based position.
double ImporteSicoss(const char *l, int inicio, int ancho);

}  // namespace bases
