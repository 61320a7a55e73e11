#include "imports/ImportarDBF.h"

#include "calculator/CalcularAportes.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "declarations/TotalesDJ.h"
#include "platform/db/Ado.h"
#include "roster/CalculoFila.h"

namespace importaciones {

namespace {

void Asignar(db::Recordset &rs, const QVariantMap &columnas) {
  for (auto it = columnas.begin(); it != columnas.end(); ++it) rs.SetValue(it.key(), it.value());
}

// The employees whose CUIL has a right check digit, in file order.
QList<qsizetype> Importables(const OrigenDBF &o) {
  QList<qsizetype> r;
  for (qsizetype i = 0; i < o.titulares.size(); ++i)
    if (VerificarDigitoCuit(o.Titular(i)("CUILTITU"))) r.append(i);
  return r;
}

QString Rechazo(const OrigenDBF &o, const QList<qsizetype> &importables, int secuencia) {
  const QString r = RechazoSecuencia(o.Cuit(), o.periodo, secuencia);
  if (!r.isEmpty()) return r;
  QStringList cuils;
  for (qsizetype i : importables) cuils.append(o.Titular(i)("CUILTITU").toString());
  return RechazoCuilRepetido(cuils);
}

void Empresa(SvrDatos &svr, const OrigenDBF &o) {
  db::Recordset e = svr.ObtenerRecordset("SELECT * FROM Empresa WHERE idEmpresa = ?", false, db::adCmdText,
                                         QVariantList{o.Cuit()});
  if (e.RecordCount() > 0) return;  // a stored company is left as it is
  e.AddNew();
  Asignar(e, ColumnasEmpresaDBF(o.Empresa()));
  e.Update();
  Grabar(svr, e);
}

QVariant Byte(int secuencia) { return QVariant::fromValue(quint8(secuencia)); }

void Nomina(SvrDatos &svr, const OrigenDBF &o, const QList<qsizetype> &importables, int secuencia,
            CalcularAportes &calc, progreso::Progreso &avance) {
  db::Recordset n = svr.ObtenerRecordset("SELECT * FROM Empleados WHERE 0 = 1", false, db::adCmdText);
  progreso::Pasada pasada(avance, o.titulares.size());
  qsizetype siguiente = 0;
  for (qsizetype i = 0; i < o.titulares.size(); ++i) {
    if (siguiente < importables.size() && importables[siguiente] == i) {
      ++siguiente;
      n.AddNew();
      n.SetValue("CUIT", o.Cuit());
      n.SetValue("Periodo", o.periodo);
      n.SetValue("Secuencia", Byte(secuencia));
      Asignar(n, ColumnasTitularDBF(o.Titular(i)));
      // The standard step: no agreement, AumentoSalario not written.
      empleados::CalcularFilaEmpleado(n, calc, o.periodo);
      n.Update();
    }
    pasada.Avanzar();
  }
  pasada.Vaciar();
  Grabar(svr, n);
}

// Family members not stored yet and with a birth date; the bar is left as
// the loop ends.
void Familiares(SvrDatos &svr, const OrigenDBF &o, progreso::Progreso &avance) {
  if (o.familiares.isEmpty()) return;
  FamiliaresGuardados guardados(svr);
  db::Recordset n = svr.ObtenerRecordset("SELECT * FROM Familiares WHERE 0 = 1", false, db::adCmdText);
  progreso::Pasada pasada(avance, o.familiares.size());
  for (qsizetype i = 0; i < o.familiares.size(); ++i) {
    const RegistroDBF r = o.Familiar(i);
    if (!db::SinValor(r("FEC_NAC")) && guardados.Anotar(r("CUILTITU"), r("NRODOC"))) {
      n.AddNew();
      Asignar(n, ColumnasFamiliarDBF(r));
      n.Update();
    }
    pasada.Avanzar();
  }
  Grabar(svr, n);
}

// The declaration's totals, last: those of the stored queries (the family
// count includes the members just added), no version stamp.
void Declaracion(SvrDatos &svr, const OrigenDBF &o, int secuencia, const QDate &hoy) {
  const QVariantMap totales =
      declaraciones::TotalesDeConsultas(svr, o.Cuit(), o.periodo, qint16(secuencia), hoy);
  db::Recordset d = LeerCabecera(svr, o.Cuit(), o.periodo, secuencia);
  Asignar(d, totales);
  d.Update();
  Grabar(svr, d);
}

}  // namespace

ResultadoImportacion ImportarDesdeDBF(SvrDatos &svr, const OrigenDBF &o, CalcularAportes &calc,
                                      const QDate &hoy, progreso::Progreso *avance) {
  progreso::Progreso &a = progreso::O(avance);
  return ImportarEnTransaccion(svr, o.Cuit(), o.periodo, a, [&](int secuencia) {
    const QList<qsizetype> importables = Importables(o);
    const QString rechazo = Rechazo(o, importables, secuencia);
    if (!rechazo.isEmpty()) return rechazo;
    Empresa(svr, o);
    a.Paso(kPasoEmpresa, true);
    AgregarCabecera(svr, o.Cuit(), o.periodo, secuencia);
    Nomina(svr, o, importables, secuencia, calc, a);
    a.Paso(kPasoEmpleados, true);
    Familiares(svr, o, a);
    Declaracion(svr, o, secuencia, hoy);
    return QString();
  });
}

}  // namespace importaciones
