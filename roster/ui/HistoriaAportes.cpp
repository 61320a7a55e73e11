/*
 * Implements the window-free parts of the contribution history. The query runs through the data
 * server with the CUIL bound as its one parameter. The recordset it returns then feeds both the
 * grid's cell texts and the report, whose formula 1 holds the employee line built from the first
 * visible row.
 */
#include "HistoriaAportes.h"

#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"

namespace historia {

db::Recordset ConsultarAportesCuil(SvrDatos &servidor, const QString &cuil) {
  return servidor.ObtenerRecordset(kConsulta, true, db::adCmdText, QVariant(cuil));
}

QString TextoCelda(const QVariant &valor, bool importe) {
  if (db::SinValor(valor)) return QString();
  if (importe) return numeros::Importe(numeros::ANumero(valor));
  return valor.toString();
}

QString TituloEmpleado(const db::Recordset &filas) {
  const QVector<QVector<QVariant>> valores = filas.ValoresVisibles();
  if (valores.isEmpty()) return QString();
  const QVector<QVariant> &f = valores.first();
  auto campo = [&](const char *nombre) {
    const int i = filas.FieldIndex(nombre);
    // A column missing from the result gives an empty piece, so the line keeps its blanks, dash
    // and parentheses.
    return i < 0 ? QString() : TextoCelda(f.value(i), false);
  };
  return campo("CUIL") + " " + campo("Nombre") + "  (" + campo("idTipoDocumento") + "-" +
         campo("NroDocumento") + ")";
}

rpt::Reporte InformeHistoria(const db::Recordset &filas, const QString &carpeta) {
  rpt::Reporte r = rpt::AbrirReporte(carpeta + "\\" + kInforme, 1);
  r.SetDataSource(filas);
  // The name goes as a literal of its own: quotes in it print as typed.
  r.FormulaText(1, rpt::LiteralFormula(TituloEmpleado(filas)));
  return r;
}

}  // namespace historia
