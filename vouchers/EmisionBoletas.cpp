/*
 * Checks what the user typed on the voucher form, builds the extra and difference vouchers of a
 * declaration copy, and tests whether a voucher's amounts fit its payment code. The Controlar
 * functions report a refusal by throwing db::DbError: the year and month ones directly, the others
 * through Rechazar, without an icon. The voucher builders do not throw for their own refusals;
 * they collect messages in order so the caller can show them. ExtrasDeAportes and
 * DiferenciaDeConcepto build each record with RegistroDeDeclaracion and keep it only if
 * EntraEnCodigo accepts it. Roster sums arrive as SumasNomina callbacks and are read only when a
 * voucher needs them.
 */
#include "EmisionBoletas.h"

#include "PeriodosBoletas.h"

#include "calculator/AumentoSalario.h"
#include "core/Library.h"
#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"
#include "core/SvrDatos.h"
#include "declarations/TotalesDJ.h"
#include "platform/db/Ado.h"

#include <cmath>

namespace boletas {

const char *const kAnioInvalido = "Ingrese un Año Valido";
const char *const kMesInvalido = "Ingrese un Mes Valido";
const char *const kDatosIntereses = "El dato Dias/Capital/Total depositado es incorrecto";
const char *const kNroActaInvalido = "El dato NºActa es incorrecto";
const char *const kDatosActa = "El dato Capital/Interes/Total depositado es incorrecto";
const char *const kFechaInvalida = "El dato fecha del acta es incorrecto";
const char *const kExtraordinarioCero = "El valor del Aporte Extraordinario no puede ser 0";
const char *const kEspecialCero = "El valor del Aporte Especial no puede ser 0";
const char *const kNoEntraEnCodigo =
    "Los datos de la boleta no entran en el código de pago (negativos o demasiado grandes)";

namespace {

// A refusal of a typed box shown without an icon.
[[noreturn]] void Rechazar(const char *texto) {
  // SinIcono makes the box show without an icon; ControlarAnioMes throws its DbError directly and
  // so keeps the icon.
  db::DbError e(QString::fromUtf8(texto));
  e.SinIcono = true;
  throw e;
}

// A field the record lacks gives an empty QVariant without calling Value, so the checks below
// treat it as having no value.
QVariant Campo(const db::Recordset &r, const char *nombre) {
  return r.FieldIndex(nombre) < 0 ? QVariant() : r.Value(nombre);
}

// An amount fits a field of `digitos` digits of cents.
bool EntraImporte(double importe, int digitos) {
  // The amount is rounded to the cent, multiplied by 100 and rounded to whole cents, which must
  // lie in 0 to 10^digitos − 1. At 9 digits, 9,999,999.99 (999,999,999 cents) fits and
  // 10,000,000.00 does not; any negative amount is refused.
  const double centavos = std::round(numeros::RedondearACentavos(importe) * 100.0);
  return centavos >= 0 && centavos < std::pow(10.0, digitos);
}
// The QVariant form converts the value with numeros::ANumero before the same test.
bool EntraImporte(const QVariant &v, int digitos) { return EntraImporte(numeros::ANumero(v), digitos); }

bool EntraEntero(const QVariant &v, long long minimo, long long maximo) {
  // An empty value counts as 0, so an empty NroActa fails its range of 1 to 9,999,999 while empty
  // staff counts or days pass. Other values are rounded to the nearest whole number before the
  // range test.
  const long long n = db::SinValor(v) ? 0 : numeros::EnteroMasCercano(numeros::ANumero(v));
  return n >= minimo && n <= maximo;
}

// What the user typed, blank or not.
bool EnBlanco(const QString &texto) { return texto.trimmed().isEmpty(); }

QString Cuit(const db::Recordset &d) { return Campo(d, "CUIT").toString(); }
QString Periodo(const db::Recordset &d) { return Campo(d, "Periodo").toString(); }

// True for an empty value and for any amount at or below 0.
bool NoPositivo(const QVariant &v) { return db::SinValor(v) || v.toDouble() <= 0; }

}  // namespace

bool EntraEnCodigo(const db::Recordset &r, const QString &tipo) {
  if (tipo == QLatin1String("P")) {
    // The total is the sum of the amounts each rounded to the cent.
    const double total = TotalAportes(Periodo(r), Campo(r, "AporteArt57"), Campo(r, "AporteArt58"),
                                      Campo(r, "AporteArt55"), Campo(r, "AporteEspecial"));
    // The total is tested at 9 digits and Art. 57 and 58 at 8. Art. 55 and the special
    // contribution are tested only as part of the total.
    return EntraImporte(total, 9) && EntraImporte(Campo(r, "AporteArt57"), 8) &&
           EntraImporte(Campo(r, "AporteArt58"), 8) && EntraEntero(Campo(r, "PersonalMJ"), 0, 9999) &&
           EntraEntero(Campo(r, "PersonalJC"), 0, 9999) && EntraEntero(Campo(r, "PersonalZUR"), 0, 9999);
  }
  if (tipo == QLatin1String("A"))
    return EntraImporte(Campo(r, "Deposito"), 9) && EntraImporte(Campo(r, "Capital"), 8) &&
           EntraImporte(Campo(r, "interes"), 8) && EntraEntero(Campo(r, "NroActa"), 1, 9999999);
  if (tipo == QLatin1String("I"))
    return EntraImporte(Campo(r, "Deposito"), 9) && EntraImporte(Campo(r, "Capital"), 8);
  // The fund's kinds hold the deposit in 8 digits, one fewer than the union's kinds.
  if (tipo == QLatin1String("IO"))
    return EntraImporte(Campo(r, "Deposito"), 8) && EntraImporte(Campo(r, "Capital"), 8) &&
           EntraEntero(Campo(r, "Dias"), 0, 999);
  if (tipo == QLatin1String("EO"))
    return EntraImporte(Campo(r, "Deposito"), 8) && EntraImporte(Campo(r, "Capital"), 8);
  // "E", "E6", "D", "D2": the union's total only.
  return EntraImporte(Campo(r, "Deposito"), 9);
}

void ControlarAnioMes(const QString &anio, QString &mes) {
  // The year alone first, read as a period with a month always valid.
  const auto deAnio = valores::Periodo::Leer(QString(anio + u"/01"));
  if (!deAnio || deAnio->Anio() < 1995) throw db::DbError(QString::fromUtf8(kAnioInvalido));
  // Val reads the typed month as a number, which is then zero-filled, so "3" becomes "03" before
  // the combined period is read.
  mes = numeros::CompletarCeros(numeros::Val(mes), 2);
  if (!valores::Periodo::Leer(QString(anio + u'/' + mes))) throw db::DbError(QString::fromUtf8(kMesInvalido));
}

void ControlarIntereses(const DatosIntereses &d) {
  if (EnBlanco(d.Capital) || EnBlanco(d.Deposito)) Rechazar(kDatosIntereses);
}

void ControlarInteresesObraSocial(const DatosIntereses &d, bool fechaVacia) {
  // Blank boxes are refused before the date, so the missing-data message comes first.
  if (EnBlanco(d.Dias) || EnBlanco(d.Deposito) || EnBlanco(d.Capital)) Rechazar(kDatosIntereses);
  if (fechaVacia) Rechazar(kFechaInvalida);
  // The code holds the days in three digits.
  const double dias = numeros::Val(d.Dias);
  // A negative count or one above 999 gets the same message as a blank box.
  if (dias < 0 || dias > 999) Rechazar(kDatosIntereses);
}

void ControlarActa(const DatosActa &d, bool fechaVacia) {
  if (EnBlanco(d.NroActa)) Rechazar(kNroActaInvalido);
  if (EnBlanco(d.Capital) || EnBlanco(d.Interes) || EnBlanco(d.Deposito)) Rechazar(kDatosActa);
  if (fechaVacia) Rechazar(kFechaInvalida);
  // The code holds the record number in seven digits.
  const double nro = numeros::Val(d.NroActa);
  // This is the same range that EntraEnCodigo applies to "A" records.
  if (nro < 1 || nro > 9999999) Rechazar(kNroActaInvalido);
}

SumasNomina SumasDeLaNomina(SvrDatos &svr, const db::Recordset &decla) {
  const QString cuit = Cuit(decla), periodo = Periodo(decla);
  const int secuencia = Campo(decla, "Secuencia").toInt();
  SumasNomina s;
  // The lambdas copy the CUIT, period and sequence but hold svr by reference, so svr must outlive
  // the returned SumasNomina. No query runs until a callback is called.
  s.RemuneracionImponible5 = [&svr, cuit, periodo, secuencia] {
    return declaraciones::SacaRemuneracionImponible5(svr, periodo, QString::number(secuencia), cuit);
  };
  s.AumentoSalario = [&svr, cuit, periodo, secuencia] {
    // SacaAumentoSalario takes the sequence narrowed to quint8, while the other sum takes it as
    // text.
    return SacaAumentoSalario(svr, cuit, periodo, quint8(secuencia));
  };
  return s;
}

Extras ExtrasDeAportes(const db::Recordset &decla, const SumasNomina &sumas, const QDateTime &momento) {
  Extras x;
  const QString periodo = Periodo(decla);
  const QVariant especial = Campo(decla, "AporteEspecial");
  // When EntraEnCodigo refuses the record, kNoEntraEnCodigo takes the voucher's place, so the
  // messages keep the voucher order.
  auto agregar = [&](const QString &tipo, const QVariant &deposito) {
    BoletaEmitida b{tipo, kAportes, RegistroDeDeclaracion(tipo, kAportes, decla, momento, deposito)};
    if (EntraEnCodigo(b.Registro, tipo)) x.Boletas.append(b);
    else x.Mensajes.append(kNoEntraEnCodigo);
  };

  if (const VentanaExtraordinario *e = Extraordinario(periodo)) {
    // An empty special contribution gives an empty deposit, which NoPositivo treats as not
    // positive. A rate of 1 keeps the amount unchanged; otherwise the amount is multiplied by the
    // rate, e.g. 0.5 × 200.00 = 100.00.
    const QVariant deposito =
        db::SinValor(especial) ? QVariant(db::Null()) : QVariant(e->Tasa == 1.0 ? especial.toDouble() : e->Tasa * especial.toDouble());
    if (NoPositivo(deposito)) {
      // Only a window whose Avisa is set reports the zero amount; otherwise the voucher is left
      // out silently.
      if (e->Avisa) x.Mensajes.append(kExtraordinarioCero);
    } else {
      agregar("E", deposito);
    }
  }

  if (HayDecreto665(periodo)) {
    // The roster sum is read only for periods with the decree; the product is rounded to the cent,
    // and a result of 0 or less gives kEspecialCero.
    const double deposito = numeros::RedondearACentavos(kTasaDecreto665 * sumas.RemuneracionImponible5());
    if (deposito <= 0) x.Mensajes.append(kEspecialCero);
    else agregar("E6", deposito);
  }

  if (const double tasa = TasaExtraordinarioObraSocial(periodo); tasa != 0) {
    // The sum is read as soon as the rate is not 0, even when the special contribution is empty.
    const double a = sumas.AumentoSalario();
    // The deposit is rate × (special − A), e.g. a rate of 0.5 with special 300 and A 100 gives
    // 100.
    const QVariant deposito = db::SinValor(especial) ? QVariant(db::Null()) : QVariant(tasa * (especial.toDouble() - a));
    // Printed with 0 when the fund's share is all of it, and with an empty
    // amount when the declaration has none.
    if (!db::SinValor(especial) && a != especial.toDouble() && NoPositivo(deposito))
      x.Mensajes.append(kExtraordinarioCero);
    else
      agregar("EO", deposito);
  }
  return x;
}

BoletaDiferencia DiferenciaDeConcepto(int concepto, const db::Recordset &decla, const QDateTime &momento) {
  BoletaDiferencia r;
  const QString periodo = Periodo(decla);
  QString tipo;
  QVariant deposito;
  if (concepto == kDifArt55 || concepto == kDifArt58) {
    tipo = concepto == kDifArt55 ? "D" : "D2";
    // A period without a difference gives an empty result with no message.
    if (!HayDiferencia(tipo, periodo)) return r;
    deposito = Diferencia(tipo, periodo, Campo(decla, "RemuImponible"));
    // An invalid result from Diferencia becomes a database null, so the record gets an empty
    // amount.
    if (!deposito.isValid()) deposito = db::Null();
  } else if (concepto == kDifExtraordinario) {
    tipo = "E";
    // Concept 6 uses its gate's window instead of HayDiferencia.
    if (!GateDelConcepto(kDifExtraordinario)->Contiene(periodo)) return r;
    deposito = DiferenciaExtraordinario(periodo, Campo(decla, "AporteEspecial"));
    if (NoPositivo(deposito)) {
      r.Mensaje = kExtraordinarioCero;
      return r;
    }
  } else {
    // Any other concept gives neither a voucher nor a message.
    return r;
  }
  BoletaEmitida b{tipo, concepto, RegistroDeDeclaracion(tipo, concepto, decla, momento, deposito)};
  if (!EntraEnCodigo(b.Registro, tipo)) r.Mensaje = kNoEntraEnCodigo;
  else r.Boleta = b;
  return r;
}

}  // namespace boletas
