/*
 * Turns one roster row into the contribution calculator's inputs and writes the outputs back.
 * CamposFila resolves the twenty field positions once per recordset, and Monto, Marca, Texto and
 * Entero each read one field with their own Null rule. EntradasDeFila gathers those readings into
 * an EntradasAportes, and CargarEntradas copies it into the calculator. CalcularFilaEmpleado reads
 * and checks the whole row first, applies the caller's options, runs Calcular, and only then
 * writes the results back, so a row that fails a check is left untouched.
 */
#include "CalculoFila.h"

#include "calculator/CalcularAportes.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace empleados {

namespace {

using C = CamposFila;

double Monto(const db::Recordset &rs, const CamposFila &k, C::Campo campo) {
  const QVariant v = k.Valor(rs, campo);
  // A Null amount counts as 0.
  return db::SinValor(v) ? 0.0 : numeros::ANumero(v);
}

bool Marca(const db::Recordset &rs, const CamposFila &k, C::Campo campo) {
  const QVariant v = k.Valor(rs, campo);
  // Null and 0 are false; any other number, such as -1 or 2, is true.
  return !db::SinValor(v) && numeros::ANumero(v) != 0;
}

QString Texto(const db::Recordset &rs, const CamposFila &k, C::Campo campo) {
  const QVariant v = k.Valor(rs, campo);
  // A Null text becomes the empty string.
  return db::SinValor(v) ? QString() : v.toString();
}

// A whole number within [minimo, maximo], or an error naming the CUIL.
double Entero(const db::Recordset &rs, const CamposFila &k, C::Campo campo, double minimo, double maximo,
              const char *que) {
  const QVariant v = k.Valor(rs, campo);
  // A Null counts as 0, so it always passes this check.
  const double x = db::SinValor(v) ? 0.0 : numeros::ANumero(v);
  // NaN or infinity fails, as does 3.5 (not whole) or 256 for a condition whose range ends at 255.
  if (!std::isfinite(x) || x < minimo || x > maximo || x != std::trunc(x)) {
    throw db::DbError(QStringLiteral("El empleado de CUIL %1 tiene %2 que no se puede calcular "
                                     "(%3).")
                          .arg(Texto(rs, k, C::Cuil), QString::fromUtf8(que), v.toString()));
  }
  return x;
}

void Escribir(db::Recordset &rs, const CamposFila &k, const CalcularAportes &c) {
  // Only the seven computed contributions. The in-and-out values are written separately by
  // CalcularFilaEmpleado.
  k.Poner(rs, C::Art57, c.O_Imp57);
  k.Poner(rs, C::Art58, c.O_Imp58);
  k.Poner(rs, C::Art55, c.O_Imp55);
  k.Poner(rs, C::Imp1273, c.O_Imp1273);
  k.Poner(rs, C::ApOS, c.O_ImpApOS);
  k.Poner(rs, C::COS, c.O_ImpCOS);
  k.Poner(rs, C::AdicOS, c.O_ImpAdicOS);
}

}  // namespace

QString CamposFila::Nombre(Campo c) {
  // Indexed by Campo, so the order here must follow the enum.
  static const char *const kNombres[Cantidad] = {
      "CUIL",         "CodigodeActividad", "CodigodeCondicion", "CantidaddeAdherentes", "CodigodeObraSocial",
      "Incapacitado", "Monotributo",       "Sindicato",         "RemuneracionImponible4", "RemuneracionZUR",
      "RemuneracionImponible5", "AporteAdicionaldeOS", "ImpArt57", "ImpArt58", "ImpArt55",
      "Imp1273",      "ImpApOS",           "ImpCOS",            "ImpAdicOS",            "AumentoSalario"};
  return QString::fromLatin1(kNombres[c]);
}

CamposFila::CamposFila(const db::Recordset &fila) {
  // Position of each field. A negative index makes Valor and Poner fall back to lookup by name.
  for (int c = 0; c < Cantidad; ++c) indices_[size_t(c)] = fila.FieldIndex(Nombre(Campo(c)));
}

QVariant CamposFila::Valor(const db::Recordset &fila, Campo c) const {
  const int i = indices_[size_t(c)];
  return i >= 0 ? fila.Value(i) : fila.Value(Nombre(c));
}

void CamposFila::Poner(db::Recordset &fila, Campo c, const QVariant &v) const {
  const int i = indices_[size_t(c)];
  if (i >= 0)
    fila.SetValue(i, v);
  else
    fila.SetValue(Nombre(c), v);
}

void CargarEntradas(CalcularAportes &c, const EntradasAportes &e, const QString &periodo) {
  c.I_Actividad = e.actividad;
  c.I_Condicion = e.condicion;
  c.I_Adherentes = e.adherentes;
  c.I_CodOS = e.obraSocial;
  c.I_incapacitado = e.incapacitado;
  c.I_Monotributo = e.monotributo;
  c.I_Sindicato = e.sindicato;
  c.I_Periodo = periodo;
  c.I_RemuImponible = e.baseOS;
  c.I_RemuImponibleZUR = e.baseZUR;
  // IO_Decreto and IO_ImpAdicional are both inputs and outputs: Calcular may change them, and they
  // are read back after it.
  c.IO_Decreto = e.decreto;
  c.IO_ImpAdicional = e.adicional;
}

// The fields are found again on every call. The CamposFila overloads let repeated rows avoid that.
void EscribirAportes(db::Recordset &rs, const CalcularAportes &c) { Escribir(rs, CamposFila(rs), c); }

EntradasAportes EntradasDeFila(const db::Recordset &rs) { return EntradasDeFila(rs, CamposFila(rs)); }

EntradasAportes EntradasDeFila(const db::Recordset &rs, const CamposFila &k) {
  EntradasAportes e;
  e.actividad = Texto(rs, k, C::Actividad);
  // The ranges checked are exactly those of quint8 and qint16, so the casts never wrap.
  e.condicion = static_cast<quint8>(Entero(rs, k, C::Condicion, 0, 255, "un código de condición"));
  e.adherentes =
      static_cast<qint16>(Entero(rs, k, C::Adherentes, -32768, 32767, "una cantidad de adherentes"));
  e.obraSocial = Texto(rs, k, C::ObraSocial);
  e.incapacitado = Marca(rs, k, C::Incapacitado);
  // Passed through unconverted, Null included.
  e.monotributo = k.Valor(rs, C::Monotributo);
  e.sindicato = Marca(rs, k, C::Sindicato);
  e.baseOS = Monto(rs, k, C::Imponible4);
  e.baseZUR = Monto(rs, k, C::Zur);
  e.decreto = Monto(rs, k, C::Imponible5);
  e.adicional = Monto(rs, k, C::Adicional);
  return e;
}

bool JornadaCompleta(const db::Recordset &rs) {
  const QVariant v = rs.Value(QStringLiteral("CantidadHoras"));
  // Only exactly 1 counts: 1.0 is full time, while 0.5, 2 and Null are not.
  return !db::SinValor(v) && numeros::ANumero(v) == 1;
}

void CargarEntradasFila(CalcularAportes &c, const db::Recordset &rs, const QString &periodo) {
  CargarEntradas(c, EntradasDeFila(rs), periodo);
}

void CalcularFilaEmpleado(db::Recordset &rs, CalcularAportes &c, const QString &periodo,
                          const OpcionesFila &op) {
  CalcularFilaEmpleado(rs, CamposFila(rs), c, periodo, op);
}

void CalcularFilaEmpleado(db::Recordset &rs, const CamposFila &k, CalcularAportes &c, const QString &periodo,
                          const OpcionesFila &op) {
  EntradasAportes e = EntradasDeFila(rs, k);
  // The override replaces the row's RemuneracionImponible5 after the row is read, so the row's own
  // value never reaches the calculator.
  if (op.decretoEntrada) e.decreto = *op.decretoEntrada;
  CargarEntradas(c, e, periodo);
  c.I_Korvel = op.korvel;
  // Without a value, IO_Aumento keeps whatever the calculator held from its previous row.
  if (op.aumentoEntrada) c.IO_Aumento = *op.aumentoEntrada;
  c.Calcular();
  Escribir(rs, k, c);
  // The row gets back the calculator's IO_Decreto. For example, an import that passes
  // decretoEntrada 0 stores whatever Calcular left from that 0.
  k.Poner(rs, C::Imponible5, c.IO_Decreto);
  // AumentoSalario is written only when the caller gives a rule.
  if (op.aumentoSalario) k.Poner(rs, C::Aumento, op.aumentoSalario(c));
  k.Poner(rs, C::Adicional, c.IO_ImpAdicional);
  // The fund code is written back from the calculator's I_CodOS after Calcular.
  k.Poner(rs, C::ObraSocial, c.I_CodOS);
}

}  // namespace empleados
