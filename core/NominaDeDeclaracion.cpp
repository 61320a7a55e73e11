/*
 * Guards roster writes against a declaration deleted meanwhile: ControlarDeclaracion checks it
 * inside the writer's transaction, the two shipped triggers refuse the same case in the database,
 * and both refusals are recognised by their shared message text. ReponerDisparadores compares each
 * stored trigger with the shipped text and recreates any that differ or are missing.
 */
#include "NominaDeDeclaracion.h"

#include "BaseDelPrograma.h"
#include "SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

namespace nominadj {

namespace {

constexpr const char *kDisparadoresNomina[] = {"Empleados_Declaracion", "Empleados_DeclaracionClave"};

}  // namespace

void ControlarDeclaracion(SvrDatos &svr, const QString &cuit, const QString &periodo, qint16 secuencia) {
  db::Recordset n = svr.ObtenerRecordset(
      "SELECT COUNT(*) FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?", false,
      db::adCmdText, QVariantList{cuit, periodo, QVariant::fromValue(secuencia)});
  // A count of zero means no declaration row has that key; the throw carries the same text the
  // triggers use, so DeclaracionEliminada matches either refusal.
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
  QStringList l;
  for (const char *nombre : kDisparadoresNomina) l << basedatos::SqlEntregado("trigger", QString::fromLatin1(nombre));
  return l;
}

bool ReponerDisparadores(SvrDatos &svr) {
  bool cambio = false;
  for (const char *n : kDisparadoresNomina) {
    const QString nombre = QString::fromLatin1(n);
    const QString sql = basedatos::SqlEntregado("trigger", nombre);
    db::Recordset hay = svr.ObtenerRecordset(
        "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE", false, db::adCmdText,
        nombre);
    // Kept only when exactly one trigger matches the name case-insensitively and its stored text
    // equals the shipped text exactly; otherwise it is dropped and laid again.
    if (hay.RecordCount() == 1 && hay.Value(0).toString() == sql) continue;
    svr.Ejecutar("DROP TRIGGER IF EXISTS " + nombre, db::adCmdText);
    svr.Ejecutar(sql, db::adCmdText);
    cambio = true;
  }
  return cambio;
}

}  // namespace nominadj
