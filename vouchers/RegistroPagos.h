// The register of issued vouchers, table Pagos: one row appended for every
// contributions ("P"), interest ("I") and inspection-record ("A") voucher
// issued. Rows are never changed or deleted; issuing a voucher again appends
// another row. The database numbers the rows (idPago) in the order written.
//
// Each writer appends its row with one INSERT whose values are bound as
// parameters, and closes the connection afterwards. Values are copied as
// they are: an empty value stays Null. Fecha is the day of issue, without
// time. A failure of the database (db::DbError) reaches the caller, and no
// row is written then.
#pragma once

#include "platform/db/Recordset.h"

#include <QDate>
#include <QVariant>

class SvrDatos;

namespace boletas {

// The Deuda of a "P" row: Art. 57 + Art. 58 + Art. 55 of the declaration
// copy, plus its AporteEspecial where EspecialEnBoleta; unrounded,
// Null when any of the terms is Null.
QVariant DeudaAportes(const db::Recordset &decla);

// A "P" row from the declaration copy's current row (CUIT, Periodo,
// Secuencia and the Deuda above).
void GrabarPagoAportes(SvrDatos &svr, const db::Recordset &decla, const QDate &hoy = QDate::currentDate());
// An "I" row from a voucher record of the period layout (kinds "I" and "IO"):
// Cuit, Periodo, Secuencia, Fechapago, Dias, Capital and Deposito.
void GrabarPagoIntereses(SvrDatos &svr, const db::Recordset &registro,
                         const QDate &hoy = QDate::currentDate());
// An "A" row from a voucher record of the inspection-record layout: Cuit,
// NroActa, FechadelActa, Deposito, Capital and interes.
void GrabarPagoActas(SvrDatos &svr, const db::Recordset &registro, const QDate &hoy = QDate::currentDate());

}  // namespace boletas
