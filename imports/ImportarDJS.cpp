#include "imports/ImportarDJS.h"

#include "calculator/CalcularAportes.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "declarations/TotalesDJ.h"
#include "platform/db/Ado.h"
#include "roster/CalculoFila.h"


namespace importaciones {

namespace {

// A source value as the target column takes it: a flag is true when not 0.
QVariant ValorPara(const db::Recordset &destino, int campo, const QVariant &v) {
  if (destino.FieldDef(campo).Type == db::adBoolean && !db::SinValor(v))
    return QVariant(numeros::ANumero(v) != 0);
  return v;
}

// Copies the named columns of the source's current row into the target's.
void CopiarColumnas(const db::Recordset &origen, db::Recordset &destino, const QStringList &columnas) {
  for (const QString &c : columnas) {
    const int i = destino.FieldIndex(c);
    if (i < 0) throw db::DbError("La tabla de destino no tiene la columna \"" + c + "\".");
    destino.SetValue(i, ValorPara(destino, i, origen.Value(c)));
  }
}

// The refusals checked before anything is written; empty when none.
QString Rechazo(const OrigenDJS &o, int secuencia) {
  const QString r = RechazoSecuencia(o.Cuit(), o.Periodo(), secuencia);
  if (!r.isEmpty()) return r;
  QStringList cuils;
  db::Recordset t = o.rsOrigenTitulares.Clone();
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) cuils.append(t.Value("CUIL").toString());
  return RechazoCuilRepetido(cuils);
}

void Empresa(SvrDatos &svr, const OrigenDJS &o) {
  db::Recordset e = svr.ObtenerRecordset("SELECT * FROM Empresa WHERE idEmpresa = ?", false, db::adCmdText,
                                         QVariantList{o.Cuit()});
  if (e.RecordCount() > 0) return;
  e.AddNew();
  CopiarColumnas(o.rsOrigenEmpresa, e, ColumnasEmpresa());
  e.Update();
  Grabar(svr, e);
}

void Nomina(SvrDatos &svr, const OrigenDJS &o, int secuencia, CalcularAportes &calc, Avance &avance) {
  const QString cuit = o.Cuit(), periodo = o.Periodo();
  db::Recordset t = o.rsOrigenTitulares.Clone();
  db::Recordset n = svr.ObtenerRecordset("SELECT * FROM Empleados WHERE 0 = 1", false, db::adCmdText);
  avance.Maximo(t.RecordCount());
  const int iZur = n.FieldIndex("RemuneracionZUR");
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    n.AddNew();
    n.SetValue("CUIT", cuit);
    n.SetValue("Periodo", periodo);
    n.SetValue("Secuencia", QVariant::fromValue(quint8(secuencia)));
    CopiarColumnas(t, n, ColumnasTitular());
    n.SetValue(iZur, t.Value(o.zurDelArchivo ? "RemuneracionZUR" : "RemuneracionImponible4"));
    empleados::OpcionesFila op;
    op.korvel = AcuerdoEnFila(cuit, periodo, n.Value("idSituacionRevistaSSS"));
    empleados::CalcularFilaEmpleado(n, calc, periodo, op);
    n.Update();
    avance.Avanzar();
  }
  avance.Vaciar();
  Grabar(svr, n);
}

void Declaracion(SvrDatos &svr, const OrigenDJS &o, int secuencia, const QString &version,
                 const QDate &hoy) {
  db::Recordset d = svr.ObtenerRecordset("SELECT * FROM DeclaracionesJuradas WHERE 0 = 1", false,
                                         db::adCmdText);
  // Counted after the family members of this file are added: the new
  // declaration counts every member of its employees, as its file did.
  const QVariantMap totales =
      declaraciones::CalcularTotales(svr, o.Cuit(), o.Periodo(), qint16(secuencia), hoy);
  d.AddNew();
  d.SetValue("CUIT", o.Cuit());
  d.SetValue("Periodo", o.Periodo());
  d.SetValue("Secuencia", QVariant::fromValue(quint8(secuencia)));
  for (auto it = totales.begin(); it != totales.end(); ++it)
    if (it.key() != QLatin1String("ControlImportacionAFIP")) d.SetValue(it.key(), it.value());
  d.SetValue("vTDJ", version);
  d.Update();
  Grabar(svr, d);
}

void Familiares(SvrDatos &svr, const OrigenDJS &o, Avance &avance) {
  db::Recordset f = o.rsOrigenFamiliares.Clone();
  if (f.RecordCount() == 0) return;
  FamiliaresGuardados guardados(svr);
  db::Recordset n = svr.ObtenerRecordset("SELECT * FROM Familiares WHERE 0 = 1", false, db::adCmdText);
  avance.Maximo(f.RecordCount());
  for (f.MoveFirst(); !f.Eof(); f.MoveNext()) {
    if (guardados.Anotar(f.Value("CUILTitular"), f.Value("NroDocumento"))) {
      n.AddNew();
      CopiarColumnas(f, n, ColumnasFamiliar());
      n.Update();
    }
    avance.Avanzar();
  }
  avance.Vaciar();
  Grabar(svr, n);
}

}  // namespace

ResultadoImportacion ImportarDesdeDJS(SvrDatos &svr, const OrigenDJS &o, CalcularAportes &calc,
                                      const QString &version, const QDate &hoy, Avance *avance) {
  Avance nada;
  Avance &a = avance ? *avance : nada;
  return ImportarEnTransaccion(svr, o.Cuit(), o.Periodo(), a, [&](int secuencia) {
    const QString rechazo = Rechazo(o, secuencia);
    if (!rechazo.isEmpty()) return rechazo;
    Empresa(svr, o);
    a.EmpresaLista(true);
    Nomina(svr, o, secuencia, calc, a);
    a.EmpleadosListos(true);
    Familiares(svr, o, a);
    Declaracion(svr, o, secuencia, version, hoy);
    return QString();
  });
}

}  // namespace importaciones
