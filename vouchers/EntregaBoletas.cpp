/*
 * Builds the in-memory copy that the voucher form works on and, for a rectification, turns its
 * amounts into differences. CopiarParaBoletas copies the current row, reads the earlier sequences
 * of the same company and period with the highest first, subtracts the first one's amounts through
 * Resta and commits the copy with Update.
 */
#include "EntregaBoletas.h"

#include "platform/db/Ado.h"
#include "core/Library.h"
#include "core/SvrDatos.h"

namespace boletas {

const char *const kTituloAvisoRectificativa = "IMPORTANTE";
const char *const kAvisoRectificativa =
    "Recuerde que los importes reflejados en una Boleta Rectificativa (Secuencia 1,2,3) son \r\n"
    "el resultado de la diferencia del Pago de la Boleta Original (Secuencia 0) !";

namespace {

// Own minus previous; the previous counts 0 when empty, an empty own amount
// stays empty.
QVariant Resta(const QVariant &propio, const QVariant &anterior) {
  // For example, 500 against an empty previous amount gives 500, and an empty own amount gives
  // null whatever the previous one is.
  if (db::SinValor(propio)) return db::Null();
  return propio.toDouble() - (db::SinValor(anterior) ? 0.0 : anterior.toDouble());
}

}  // namespace

CopiaDeclaracion CopiarParaBoletas(const db::Recordset &declaraciones, SvrDatos &svr) {
  CopiaDeclaracion r;
  r.Decla = CopiarRegistro(declaraciones, 0);
  db::Recordset &d = r.Decla;
  const qint16 secuencia = qint16(d.Value("Secuencia").toInt());
  // An original has nothing to subtract and is returned as copied, with Diferencias false.
  if (secuencia == 0) return r;

  const db::Recordset anteriores = svr.ObtenerRecordset(
      "SELECT * FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia < ? "
      "ORDER BY Secuencia DESC",
      true, db::adCmdText,
      QVariantList{d.Value("CUIT").toString(), d.Value("Periodo").toString(), QVariant::fromValue(secuencia)});
  // With no earlier sequence stored, the copy keeps its own amounts and no notice is raised.
  if (anteriores.RecordCount() == 0) return r;

  for (const char *campo : {"AporteArt58", "AporteArt57", "AporteArt55"})
    d.SetValue(campo, Resta(d.Value(campo), anteriores.Value(campo)));
  const QVariant especialAnterior = anteriores.Value("AporteEspecial");
  // The special contribution is reduced only when the previous one was above 0; otherwise it stays
  // whole.
  if (!db::SinValor(especialAnterior) && especialAnterior.toDouble() > 0)
    d.SetValue("AporteEspecial", Resta(d.Value("AporteEspecial"), especialAnterior));
  d.Update();
  // The caller shows kAvisoRectificativa when this is set.
  r.Diferencias = true;
  return r;
}

}  // namespace boletas
