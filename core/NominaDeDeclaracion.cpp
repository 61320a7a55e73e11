#include "NominaDeDeclaracion.h"

#include "SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

namespace nominadj {

namespace {

// The refusal of both triggers: the row's declaration looked up by its
// primary key (CUIT, Periodo, Secuencia), with the key's own collations.
QString Disparador(const QString &nombre, const QString &cuando) {
  return "CREATE TRIGGER " + nombre + " " + cuando +
         " ON Empleados\n"
         "WHEN NOT EXISTS (SELECT 1 FROM DeclaracionesJuradas\n"
         "                 WHERE CUIT = NEW.CUIT AND Periodo = NEW.Periodo AND Secuencia = NEW.Secuencia)\n"
         "BEGIN\n"
         "  SELECT RAISE(ABORT, '" +
         QString::fromUtf8(kMsgDeclaracionEliminada) +
         "');\n"
         "END";
}

}  // namespace

void ControlarDeclaracion(SvrDatos &svr, const QString &cuit, const QString &periodo, qint16 secuencia) {
  db::Recordset n = svr.ObtenerRecordset(
      "SELECT COUNT(*) FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?", false,
      db::adCmdText, QVariantList{cuit, periodo, QVariant::fromValue(secuencia)});
  if (n.Value(0).toLongLong() == 0) throw db::DbError(QString::fromUtf8(kMsgDeclaracionEliminada));
}

bool DeclaracionEliminada(const std::exception &e) {
  // The trigger's refusal comes as the engine's text, which is the message.
  return QString::fromUtf8(e.what()).contains(QString::fromUtf8(kMsgDeclaracionEliminada));
}

QString MensajeFallaNomina(const std::exception &e, const QString &antes, const QString &despues) {
  if (DeclaracionEliminada(e)) return QString::fromUtf8(kMsgDeclaracionEliminada);
  return antes + QString::fromUtf8(e.what()) + despues;
}

QStringList DisparadoresNomina() {
  return {Disparador("Empleados_Declaracion", "BEFORE INSERT"),
          Disparador("Empleados_DeclaracionClave", "BEFORE UPDATE OF CUIT, Periodo, Secuencia")};
}

}  // namespace nominadj
