// The declarations' reports as rules without windows: which report an
// answer of the option chooser asks for, the one-row recordset the
// declaration report and the work summary print, and the formula texts of
// the declaration report. The form's print button (FrmDeclaracionJurada,
// CmImprimir) asks, opens the report and previews it.
#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVariantMap>
#include <optional>

namespace declaraciones {

enum class InformeDJ {
  Declaracion,  // "Declaración Jurada": the shown declaration, Rpddjj.rpt
  Todas,        // "Todas la Declaraciones": the company's declarations, RpTotalDJ.rpt
  Resumen,      // "Resumen de Trabajo": the shown declaration, RpddjjH.rpt
};

// The report of the chooser's answer ("0", "1", "2"); none for the empty
// answer (cancelled) or any other.
std::optional<InformeDJ> InformeElegido(const QString &respuesta);

// The report file of a report.
QString ArchivoInforme(InformeDJ informe);

// The one row of the declaration report and the work summary, built from
// the declaration's row and the company's row (column name to value): 22
// fields (Cuit, Nombre, Periodo, NroKolt, NroZUR, NroVortan, PersonalMJ,
// PersonalJC, PersonalOS, PersonalMonotributo, RemuImponibleOS, AporteOSAP,
// AporteOSCon, AporteOS, PersonalTotal, PersonalZUR, RemuImponibleZUR,
// AporteArt57, RemuImponible, AporteArt58, AporteVortan, Aporte1273) with
// their types and sizes. AporteOS and PersonalTotal are sums, Null when a
// term is Null; every other value is copied, Null included.
// PersonalMonotributo, stored as the text of a count, is read back as the
// number (an empty text is Null; a text that is no number is an error).
db::Recordset FilaDeclaracion(const QVariantMap &declaracion, const QVariantMap &empresa);

// The rate texts the declaration report prints beside each article, for a
// period: Art. 55 "(0,3 %)", "(1 %)" or "(2 %)"; Art. 58 "(1,5 %)", "(2,5 %)"
// or "(3,5 %)"; Art. 57 "(2,5 %)" or "(3,0 %)".
enum class Articulo { Art55, Art58, Art57 };
QString TasaArticulo(Articulo articulo, QStringView periodo);

// Formula 3 of the declaration report: the running version as a literal
// ("' v19.0.0'").
QString FormulaVersion();

// The formulas of the declaration report, as (number, literal) in the order
// they are set: 3, 1, 2, 7, 4, 5, 6. `extraordinario` is the shown
// declaration's extraordinary amount as the summary shows it ("" for a
// declaration never totalled); it goes in formula 2 within the report's
// extraordinary window and in formula 7 from 2017/01 on.
QList<QPair<int, QString>> FormulasDeclaracion(const QString &periodo, const QString &extraordinario);

}  // namespace declaraciones
