// The voucher record: the one-row, in-memory record that carries one payment
// voucher from the issuing to the register, the payment code and the
// voucher's report. Built anew for each voucher and never stored.
//
// Two layouts, every field nullable, names matched without regard to case:
//  - period layout (every kind but "A"): Cuit (text 13), Periodo (text 7),
//    Secuencia (32-bit), Fechapago (date), Dias (32-bit), Capital (double),
//    Deposito (double), CodeBar (text 100);
//  - inspection-record layout ("A"): Cuit (text 13), NroActa (32-bit),
//    FechadelActa (date), Capital, interes, Deposito (doubles), CodeBar
//    (text 100).
// CodeBar stays empty until the voucher is printed.
#pragma once

#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace boletas {

// An open record of the layout with its one row added, every field Null.
db::Recordset NuevoRegistroPeriodo();
db::Recordset NuevoRegistroActa();

// The vouchers made from the declaration copy `decla` (its current row):
// "E" (the union's extraordinary contribution, concept 0, or the
// extraordinary difference, concept 6), "E6", "EO", "D" and "D2". Cuit,
// Periodo and Secuencia come from the copy, Fechapago is `momento`, and
// Deposito the amount the issuing computed. Dias and Capital: 0 for "D" and
// "D2", and for "E" of concept 0 in the periods 2006/07 to 2006/10;
// otherwise the copy's PersonalJC and PersonalMJ. A Null of the copy stays
// Null in the record.
db::Recordset RegistroDeDeclaracion(const QString &tipo, int concepto, const db::Recordset &decla,
                                    const QDateTime &momento, const QVariant &deposito);

// What the user typed for an interest voucher ("I" in the interest frame,
// "IO" in the fund's): the company list's text, whose first 13 characters
// are the CUIT; the year and month boxes; the sequence list's position; the
// payment date (Null when none); the boxes' texts. The year and month are
// written as the period they make ("yyyy/mm"), Null when they make none
// (ControlarAnioMes refuses them first).
struct DatosIntereses {
  QString Empresa;
  QString Anio;
  QString Mes;
  int Secuencia = 0;
  QVariant FechaPago;
  QString Dias;     // "IO" only; "I" always writes 0
  QString Capital;
  QString Deposito;
};
db::Recordset RegistroIntereses(const QString &tipo, const DatosIntereses &datos);

// What the user typed for an inspection-record voucher ("A").
struct DatosActa {
  QString Empresa;
  QString NroActa;
  QVariant FechaActa;
  QString Capital;
  QString Interes;
  QString Deposito;
};
db::Recordset RegistroActa(const DatosActa &datos);

// A typed amount as the record takes it: the text with its decimal comma
// turned into a point ("0.00" when blank), read as a number.
double ImporteTecleado(const QString &texto);

}  // namespace boletas
