// The totals of a declaration, computed from its roster: the counts and sums
// stored in its row of DeclaracionesJuradas, and the roster sums the summary
// and the vouchers read. No windows: the declarations form (ModeloDJ.h) runs
// them on its current declaration and saves the row.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

class SvrDatos;

namespace declaraciones {

// The special employer, whose rows marked 98 make up the Expediente base.
inline constexpr const char *kEmpleadorEspecial = "30-70418263-1";
// The sample company: neither it nor its declarations can be deleted.
inline constexpr const char *kEmpresaEjemplo = "30-10000001-2";

// Roster sums of one declaration. Each answers 0 when nothing adds up (no
// row, or only empty values); the values reach the query as parameters.
//
// The union members' base before 2021/09: RemuneracionImponible5, or
// RemuneracionZUR where RemuneracionImponible5 is 0; an empty
// RemuneracionImponible5 adds nothing.
double SacaRemuImponibleSindicato(SvrDatos &svr, const QString &periodo, const QString &secuencia,
                                  const QString &cuit);
// RemuneracionImponible5 over the declaration's rows.
double SacaRemuneracionImponible5(SvrDatos &svr, const QString &periodo, const QString &secuencia,
                                  const QString &cuit);
// RemuneracionZUR of the special employer's rows marked 98 in that period
// and sequence.
double SacaImporteExpediente(SvrDatos &svr, const QString &periodo, const QString &secuencia);

// The values of the totals columns of a declaration computed from its roster
// through the stored queries CalcularFamiliares and CalcularDJ, dated `hoy`:
// column name to value, every totals column present. An empty roster gives 0
// everywhere. An empty sum stays Null (Null is not 0), and Null plus a value
// is Null. Errors of the engine reach the caller.
QVariantMap CalcularTotales(SvrDatos &svr, const QString &cuit, const QString &periodo,
                            qint16 secuencia, const QDate &hoy);

// The same totals as the two stored queries give them, without the
// declarations form's own rules: the family count of CalcularFamiliares,
// RemuImponibleZUR as CalcularDJ sums it in every period, and neither
// ControlImportacionAFIP nor AporteEspecial.
QVariantMap TotalesDeConsultas(SvrDatos &svr, const QString &cuit, const QString &periodo,
                               qint16 secuencia, const QDate &hoy);

}  // namespace declaraciones
