#include "CalculoFila.h"

#include "calculator/CalcularAportes.h"
#include "core/Numeros.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <cmath>

namespace empleados {

namespace {

double Monto(const db::Recordset &rs, const char *campo) {
  const QVariant v = rs.Value(QString::fromLatin1(campo));
  return db::SinValor(v) ? 0.0 : numeros::ANumero(v);
}

bool Marca(const db::Recordset &rs, const char *campo) {
  const QVariant v = rs.Value(QString::fromLatin1(campo));
  return !db::SinValor(v) && numeros::ANumero(v) != 0;
}

QString Texto(const db::Recordset &rs, const char *campo) {
  const QVariant v = rs.Value(QString::fromLatin1(campo));
  return db::SinValor(v) ? QString() : v.toString();
}

}  // namespace

void CargarEntradasFila(CalcularAportes &c, const db::Recordset &rs, const QString &periodo) {
  const QVariant cond = rs.Value(QStringLiteral("CodigodeCondicion"));
  const double condicion = db::SinValor(cond) ? 0.0 : numeros::ANumero(cond);
  if (!std::isfinite(condicion) || condicion < 0 || condicion > 255 ||
      condicion != std::trunc(condicion)) {
    throw db::DbError(QStringLiteral("El empleado de CUIL %1 tiene un código de condición que no "
                                     "se puede calcular (%2).")
                          .arg(Texto(rs, "CUIL"), cond.toString()));
  }
  c.I_Actividad = Texto(rs, "CodigodeActividad");
  c.I_Condicion = static_cast<quint8>(condicion);
  c.I_Adherentes = static_cast<qint16>(Monto(rs, "CantidaddeAdherentes"));
  c.I_CodOS = Texto(rs, "CodigodeObraSocial");
  c.I_incapacitado = Marca(rs, "Incapacitado");
  c.I_Monotributo = rs.Value(QStringLiteral("Monotributo"));
  c.I_Sindicato = Marca(rs, "Sindicato");
  c.I_Periodo = periodo;
  c.I_RemuImponible = Monto(rs, "RemuneracionImponible4");
  c.I_RemuImponibleZUR = Monto(rs, "RemuneracionZUR");
  c.IO_Decreto = Monto(rs, "RemuneracionImponible5");
  c.IO_ImpAdicional = Monto(rs, "AporteAdicionaldeOS");
}

void CalcularFilaEmpleado(db::Recordset &rs, CalcularAportes &c, const QString &periodo,
                          const OpcionesFila &op) {
  CargarEntradasFila(c, rs, periodo);
  c.I_Korvel = op.korvel;
  if (op.aumentoEntrada) c.IO_Aumento = *op.aumentoEntrada;
  c.Calcular();
  rs.SetValue(QStringLiteral("ImpArt57"), c.O_Imp57);
  rs.SetValue(QStringLiteral("ImpArt58"), c.O_Imp58);
  rs.SetValue(QStringLiteral("ImpArt55"), c.O_Imp55);
  rs.SetValue(QStringLiteral("Imp1273"), c.O_Imp1273);
  rs.SetValue(QStringLiteral("ImpApOS"), c.O_ImpApOS);
  rs.SetValue(QStringLiteral("ImpCOS"), c.O_ImpCOS);
  rs.SetValue(QStringLiteral("ImpAdicOS"), c.O_ImpAdicOS);
  rs.SetValue(QStringLiteral("RemuneracionImponible5"), c.IO_Decreto);
  if (op.aumentoSalario) rs.SetValue(QStringLiteral("AumentoSalario"), op.aumentoSalario(c));
  rs.SetValue(QStringLiteral("AporteAdicionaldeOS"), c.IO_ImpAdicional);
  rs.SetValue(QStringLiteral("CodigodeObraSocial"), c.I_CodOS);
}

}  // namespace empleados
