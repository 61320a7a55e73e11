#include "AumentoSalario.h"

#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"

#include <QVariantList>

double SacaAumentoSalario(SvrDatos &svr, const QString &cCuit, const QString &cPeriodo,
                          quint8 nSecuencia) {
  // A row without a fund code (Null) fails the "not the own fund" test, as
  // the engine compares Null.
  static const QString kSql = QStringLiteral(
      "SELECT Sum(AumentoSalario) AS Total FROM Empleados "
      "WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? "
      "AND (CodigodeCondicion IN (0, 2, 9) OR CodigodeObraSocial <> '104356')");
  db::Recordset rs = svr.ObtenerRecordset(kSql, true, db::adCmdText,
                                          QVariantList{cCuit, cPeriodo, QVariant::fromValue(nSecuencia)});
  const double total = ValorDeSuma(rs);
  rs.Close();
  return total;
}

double SacaAumentoSalario(const QString &cCuit, const QString &cPeriodo, quint8 nSecuencia) {
  return SacaAumentoSalario(gSvrDatos(), cCuit, cPeriodo, nSecuencia);
}
