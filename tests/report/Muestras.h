// Sample rows for the report tests and the preview screenshots: recordsets
// shaped as the callers hand them to the reports, and Code 128 font texts.
#pragma once

#include "platform/db/Recordset.h"
#include "tests/support/Lectura.h"

#include <QString>
#include <QStringList>

namespace muestras {

// A roster (the Empleados columns the roster listings print) of `filas`
// employees; every ImpArt57 is 10.50. Row 3 is "D'Angelo, María José".
db::Recordset Nomina(int filas);

// A roster like Nomina whose names, streets, localities and postal codes
// are as long as their fields hold, with floor and flat.
db::Recordset NominaAncha(int filas);

// The one-row declaration recordset of the declaration report.
db::Recordset Declaracion(const QString &empresa);

// The declaration copy a contributions voucher prints, with the Code 128
// text of `codigo` in PersonalMonotributo.
db::Recordset BoletaAportes(const QString &codigo);

// The one-row voucher record of the issuing, with the Code 128 text of
// `codigo` in CodeBar: the period layout, or the inspection-record one.
db::Recordset RegistroBoleta(bool acta, const QString &codigo);

// Code 128 font texts (start, data, check, stop; characters as the vouchers
// write them): all in set C (an even count of digits) or all in set B.
QString Code128C(const QString &digitos);
QString Code128B(const QString &texto);

// The readers of bar codes and PDF files, shared with the other tests.
using prueba::LeerCodigos;
using prueba::PaginasPdf;
using prueba::TextoPdfCrudo;
using prueba::TextoPdf;

// A text read from a PDF with every run of white space made one space, so
// checks do not depend on where the reader breaks lines.
inline QString Plano(QString s) { return s.simplified(); }

// The payment code of the worked contributions example: CUIT 30-10000001-2,
// period 2024/03.
inline const char *kCodigoEjemplo = "506200019203530100000012901240300150025000300100002001000081";

}  // namespace muestras
