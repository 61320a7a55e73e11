// The rules of the voucher form's print button, without windows: the checks
// of what the user typed, the extra vouchers of the contributions concept,
// the difference vouchers and the test that a voucher's amounts fit its
// payment code. The form's issuing (vouchers/ui/EmisorBoletas.h) shows the
// messages, writes the register rows and prints, in the order these give.
#pragma once

#include "RegistroBoleta.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class SvrDatos;

namespace boletas {

// Messages of the issuing. All are shown without a title; the year and
// month refusals carry the critical icon, the others none.
extern const char *const kAnioInvalido;           // "Ingrese un Año Valido"
extern const char *const kMesInvalido;            // "Ingrese un Mes Valido"
extern const char *const kDatosIntereses;         // days, capital or total missing
extern const char *const kNroActaInvalido;        // "El dato NºActa es incorrecto"
extern const char *const kDatosActa;              // capital, interest or total missing
extern const char *const kFechaInvalida;          // "El dato fecha del acta es incorrecto"
extern const char *const kExtraordinarioCero;     // "El valor del Aporte Extraordinario no puede ser 0"
extern const char *const kEspecialCero;           // "El valor del Aporte Especial no puede ser 0"
extern const char *const kNoEntraEnCodigo;        // amounts the payment code cannot hold

// Whether every amount and whole number that enters the payment code of a
// voucher of kind `tipo` fits its field: amounts (rounded to the cent) not
// negative and at most 9 digits of cents for the union's total, 8 for
// Art. 57, Art. 58, capital, interest and the fund's deposit; the staff
// counts of "P" at most 9,999; the days of "IO" 0 to 999 and the record
// number of "A" 1 to 9,999,999. `registro` is the declaration copy for "P".
bool EntraEnCodigo(const db::Recordset &registro, const QString &tipo);

// The checks of what the user typed. Each throws db::DbError with the
// refusal: the year and month refusals carry the critical icon, the others
// none (DbError::SinIcono).
//
// The year and month of an interest voucher (concepts 1 and 4), read as a
// period (valores::Periodo): the year four ASCII digits from 1995; the month
// zero-filled to two digits (returned in `mes`, which the form puts back in
// its box, also when refused) and from "01" to "12".
void ControlarAnioMes(const QString &anio, QString &mes);
// The rest of the checks of concept 1 (`datos` already zero-filled).
void ControlarIntereses(const DatosIntereses &datos);
// Concept 4: the boxes, the payment date (`fechaVacia` when none) and the
// days, which the code holds in three digits.
void ControlarInteresesObraSocial(const DatosIntereses &datos, bool fechaVacia);
// Concept 2: the record number (1 to 9,999,999), the amounts and the date.
void ControlarActa(const DatosActa &datos, bool fechaVacia);

// A voucher to print and its record ("P" works on the declaration copy).
struct BoletaEmitida {
  QString Tipo;  // "P", "E", "E6", "EO", "D", "D2", "I", "IO", "A"
  int Concepto = 0;
  db::Recordset Registro;
};

// The roster sums an extra voucher needs, read only when it is due: S, the
// sum of RemuneracionImponible5 ("E6"); A, SacaAumentoSalario ("EO").
struct SumasNomina {
  std::function<double()> RemuneracionImponible5;
  std::function<double()> AumentoSalario;
};
// The sums of the declaration copy's roster read through `svr`.
SumasNomina SumasDeLaNomina(SvrDatos &svr, const db::Recordset &decla);

// The extra vouchers of the contributions concept for the declaration copy,
// in printing order ("E", "E6", "EO"), and the messages of those left out,
// in the order they are to be shown. A voucher whose amounts do not fit the
// payment code is left out with kNoEntraEnCodigo. A failing read of a sum
// (db::DbError) reaches the caller.
struct Extras {
  QList<BoletaEmitida> Boletas;
  QStringList Mensajes;
};
Extras ExtrasDeAportes(const db::Recordset &decla, const SumasNomina &sumas, const QDateTime &momento);

// The difference voucher of concept 3 ("D"), 5 ("D2") or 6 ("E") for the
// declaration copy. Nothing (no voucher, no message) when the period is
// before the concept's window; for concept 6 an amount empty or not above 0
// gives kExtraordinarioCero instead of a voucher; any voucher whose amounts
// do not fit the payment code gives kNoEntraEnCodigo.
struct BoletaDiferencia {
  std::optional<BoletaEmitida> Boleta;
  QString Mensaje;
};
BoletaDiferencia DiferenciaDeConcepto(int concepto, const db::Recordset &decla, const QDateTime &momento);

}  // namespace boletas
