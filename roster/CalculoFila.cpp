#include "CalculoFila.h"

#include "calculator/CalcularAportes.h"
#include "platform/valores/Numeros.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace empleados {

namespace {

double Monto(const db::Recordset &rs, const QString &campo) {
  const QVariant v = rs.Value(campo);
  return db::SinValor(v) ? 0.0 : numeros::ANumero(v);
}

bool Marca(const db::Recordset &rs, const QString &campo) {
  const QVariant v = rs.Value(campo);
  return !db::SinValor(v) && numeros::ANumero(v) != 0;
}

QString Texto(const db::Recordset &rs, const QString &campo) {
  const QVariant v = rs.Value(campo);
  return db::SinValor(v) ? QString() : v.toString();
}

// A whole number within [minimo, maximo], or an error naming the CUIL.
double Entero(const db::Recordset &rs, const QString &campo, double minimo, double maximo,
              const char *que) {
  const QVariant v = rs.Value(campo);
  const double x = db::SinValor(v) ? 0.0 : numeros::ANumero(v);
  if (!std::isfinite(x) || x < minimo || x > maximo || x != std::trunc(x)) {
    throw db::DbError(QStringLiteral("El empleado de CUIL %1 tiene %2 que no se puede calcular "
                                     "(%3).")
                          .arg(Texto(rs, QStringLiteral("CUIL")), QString::fromUtf8(que),
                               v.toString()));
  }
  return x;
}

}  // namespace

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
  c.IO_Decreto = e.decreto;
  c.IO_ImpAdicional = e.adicional;
}

void EscribirAportes(db::Recordset &rs, const CalcularAportes &c) {
  rs.SetValue(QStringLiteral("ImpArt57"), c.O_Imp57);
  rs.SetValue(QStringLiteral("ImpArt58"), c.O_Imp58);
  rs.SetValue(QStringLiteral("ImpArt55"), c.O_Imp55);
  rs.SetValue(QStringLiteral("Imp1273"), c.O_Imp1273);
  rs.SetValue(QStringLiteral("ImpApOS"), c.O_ImpApOS);
  rs.SetValue(QStringLiteral("ImpCOS"), c.O_ImpCOS);
  rs.SetValue(QStringLiteral("ImpAdicOS"), c.O_ImpAdicOS);
}

EntradasAportes EntradasDeFila(const db::Recordset &rs) {
  EntradasAportes e;
  e.actividad = Texto(rs, QStringLiteral("CodigodeActividad"));
  e.condicion = static_cast<quint8>(
      Entero(rs, QStringLiteral("CodigodeCondicion"), 0, 255, "un código de condición"));
  e.adherentes = static_cast<qint16>(Entero(rs, QStringLiteral("CantidaddeAdherentes"), -32768,
                                            32767, "una cantidad de adherentes"));
  e.obraSocial = Texto(rs, QStringLiteral("CodigodeObraSocial"));
  e.incapacitado = Marca(rs, QStringLiteral("Incapacitado"));
  e.monotributo = rs.Value(QStringLiteral("Monotributo"));
  e.sindicato = Marca(rs, QStringLiteral("Sindicato"));
  e.baseOS = Monto(rs, QStringLiteral("RemuneracionImponible4"));
  e.baseZUR = Monto(rs, QStringLiteral("RemuneracionZUR"));
  e.decreto = Monto(rs, QStringLiteral("RemuneracionImponible5"));
  e.adicional = Monto(rs, QStringLiteral("AporteAdicionaldeOS"));
  return e;
}

bool JornadaCompleta(const db::Recordset &rs) {
  const QVariant v = rs.Value(QStringLiteral("CantidadHoras"));
  return !db::SinValor(v) && numeros::ANumero(v) == 1;
}

void CargarEntradasFila(CalcularAportes &c, const db::Recordset &rs, const QString &periodo) {
  CargarEntradas(c, EntradasDeFila(rs), periodo);
}

void CalcularFilaEmpleado(db::Recordset &rs, CalcularAportes &c, const QString &periodo,
                          const OpcionesFila &op) {
  EntradasAportes e = EntradasDeFila(rs);
  if (op.decretoEntrada) e.decreto = *op.decretoEntrada;
  CargarEntradas(c, e, periodo);
  c.I_Korvel = op.korvel;
  if (op.aumentoEntrada) c.IO_Aumento = *op.aumentoEntrada;
  c.Calcular();
  EscribirAportes(rs, c);
  rs.SetValue(QStringLiteral("RemuneracionImponible5"), c.IO_Decreto);
  if (op.aumentoSalario) rs.SetValue(QStringLiteral("AumentoSalario"), op.aumentoSalario(c));
  rs.SetValue(QStringLiteral("AporteAdicionaldeOS"), c.IO_ImpAdicional);
  rs.SetValue(QStringLiteral("CodigodeObraSocial"), c.I_CodOS);
}

}  // namespace empleados
