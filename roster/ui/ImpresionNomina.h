// The roster's printing: the three listings of one declaration's roster,
// chosen in the option chooser and previewed modally over the roster form.
//
// The rules (which listing an answer asks for, its report file, its rows
// and its title) need no window; ImprimirNomina runs the command as the
// roster form's print button does:
//
//   nomina::ImprimirNomina(this, Lista(), LbEmpresa->text(), lbPeriodo->text(),
//                          lbSecuencia->text());
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Reporte.h"

#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace nomina {

enum class Listado {
  Aportes,      // "Aportes y Contribuciones": every row, RpNomiApo.rpt
  Personal,     // "Datos Personal": every row, RpNomiPersonal.rpt
  Incompletos,  // "Personal con datos Incompletos": the flagged rows, RpNomiPersonal.rpt
};

// The listing of the chooser's answer ("0", "1", "2"); none for the empty
// answer (cancelled) or any other.
std::optional<Listado> ListadoElegido(const QString &respuesta);

// The report file of a listing.
QString ArchivoListado(Listado listado);

// The title: "Empresa: " company, "   Periodo: " period, "  Secuencia: "
// sequence, followed by " (Datos incompletos)" for the incomplete rows.
QString TituloNomina(const QString &empresa, const QString &periodo, const QString &secuencia,
                     Listado listado);

// Whether a row's ControlImportacionAFIP marks it imported with incomplete
// data: the value read as a flag (valores::Marcado): any non-zero value
// (true, -1, 1); Null or empty does not.
bool MarcaIncompleta(const QVariant &valor);

// The rows a listing prints: a new in-memory copy of the visible rows of the
// roster (every field, in the roster's order, rows being edited with their
// edited values, without a row being added, which is not in the roster until
// saved), only the flagged ones for the incomplete rows. The roster's
// cursor, edit and filter are not touched.
db::Recordset FilasListado(const db::Recordset &nomina, Listado listado);

// The report of a listing, opened from the program folder `carpeta`, with
// its rows and its title as formula 1; a null report when there is no row.
rpt::Reporte PrepararListado(const db::Recordset &nomina, Listado listado, const QString &titulo,
                             const QString &carpeta);

// The print command of the roster form `formulario`: asks the listing in the
// chooser, then previews it modally over the form with the hourglass on it
// while it is prepared; "No Existe Informacion Para La Consulta" when it has
// no row. The labels are the texts the form shows. An error is shown by its
// description; the form's rows and current row are left as they were.
void ImprimirNomina(QWidget *formulario, const db::Recordset &nomina, const QString &empresa,
                    const QString &periodo, const QString &secuencia);

}  // namespace nomina
