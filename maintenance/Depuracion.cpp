#include "maintenance/Depuracion.h"

#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/valores/Periodo.h"

namespace depuracion {

bool PeriodoValido(const QString &periodo) { return valores::Periodo::Leer(periodo.trimmed()).has_value(); }

void Depurar(const QString &periodo) {
  const QString p = periodo.trimmed();
  SvrDatos &svr = gSvrDatos();
  struct AlSalir {
    SvrDatos &svr;
    ~AlSalir() { svr.Desconectar(); }
  } desconectar{svr};
  Transaccion t(svr);
  // Family members go by their titular alone, whatever the company: those
  // whose titular has no roster row of P or later.
  svr.Ejecutar(
      "DELETE FROM Familiares WHERE NOT EXISTS (SELECT 1 FROM Empleados "
      "WHERE Empleados.CUIL = Familiares.CUILTitular AND Empleados.Periodo >= ?)",
      db::adCmdText, p);
  svr.Ejecutar("DELETE FROM Empleados WHERE Periodo < ?", db::adCmdText, p);
  svr.Ejecutar("DELETE FROM DeclaracionesJuradas WHERE Periodo < ?", db::adCmdText, p);
  t.Confirmar();
}

}  // namespace depuracion
