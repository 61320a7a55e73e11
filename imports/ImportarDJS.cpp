#include "imports/ImportarDJS.h"

#include "calculator/CalcularAportes.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "declarations/TotalesDJ.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "platform/db/PorFilas.h"
#include "roster/CalculoFila.h"


namespace importaciones {

namespace {

// A source value as the target column takes it: a flag is true when not 0.
QVariant ValorPara(const db::Recordset &destino, int campo, const QVariant &v) {
  if (destino.FieldDef(campo).Type == db::adBoolean && !db::SinValor(v))
    return QVariant(numeros::ANumero(v) != 0);
  return v;
}

// Which field of the target takes which field of the source, for the named
// columns of source table `tabla`: found once, used for every row. A text
// wider than its target column (the width the program's schema declares)
// refuses the file, naming the table, the column and the row.
class Columnas {
 public:
  Columnas(const db::Recordset &origen, const db::Recordset &destino, const QStringList &columnas,
           const QString &tabla)
      : tabla_(tabla) {
    for (const QString &c : columnas) {
      const int i = destino.FieldIndex(c);
      if (i < 0) throw db::DbError("La tabla de destino no tiene la columna \"" + c + "\".");
      const int j = origen.FieldIndex(c);
      if (j < 0) throw db::DbError("Al archivo de declaración jurada le falta la columna \"" + c + "\".");
      pares_.append({j, i});
    }
  }
  // Copies the columns of the source's current row, row `fila` (from 1) of
  // its table, into the target's.
  void Copiar(const db::Recordset &origen, db::Recordset &destino, qint64 fila) const {
    for (const auto &[j, i] : pares_) {
      const QVariant v = origen.Value(j);
      const int ancho = destino.FieldDef(i).DefinedSize;
      if (ancho > 0 && v.typeId() == QMetaType::QString && v.toString().size() > ancho)
        throw db::DbError(QString("En la tabla \"%1\" del archivo, fila %2: %3 tiene más de %4 caracteres: "
                                  "\"%5…\".")
                              .arg(tabla_)
                              .arg(fila)
                              .arg(destino.FieldDef(i).Name)
                              .arg(ancho)
                              .arg(v.toString().left(ancho)));
      destino.SetValue(i, ValorPara(destino, i, v));
    }
  }

 private:
  QString tabla_;
  QList<QPair<int, int>> pares_;
};

// The refusals checked before anything is written; empty when none.
QString Rechazo(db::Conexion &archivo, const OrigenDJS &o, int secuencia) {
  const QString r = RechazoSecuencia(o.Cuit(), o.Periodo(), secuencia);
  if (!r.isEmpty()) return r;
  return RechazoCuilRepetido([&](const std::function<void(const QVariant &)> &cuil) {
    db::LecturaPorFilas t(archivo, "SELECT CUIL FROM EmpleadosDJ");
    while (t.Siguiente()) cuil(t.Fila().Value(0));
  });
}

void Empresa(SvrDatos &svr, const OrigenDJS &o) {
  db::Recordset e = svr.ObtenerRecordset("SELECT * FROM Empresa WHERE idEmpresa = ?", false, db::adCmdText,
                                         QVariantList{o.Cuit()});
  if (e.RecordCount() > 0) return;
  e.AddNew();
  Columnas(o.rsOrigenEmpresa, e, ColumnasEmpresa(), "Empresa").Copiar(o.rsOrigenEmpresa, e, 1);
  e.Update();
  Grabar(svr, e);
}

// Each roster row of the file read, recomputed and added in turn: no more
// than one row is in memory at a time.
void Nomina(SvrDatos &svr, db::Conexion &archivo, const OrigenDJS &o, int secuencia, CalcularAportes &calc,
            progreso::Progreso &avance) {
  const QString cuit = o.Cuit(), periodo = o.Periodo();
  const std::unique_ptr<db::LecturaPorFilas> t = LeerTitulares(archivo, o);
  db::AltaPorFilas alta(svr.Conexion(), "Empleados");
  db::Recordset &n = alta.Fila();
  const Columnas columnas(t->Fila(), n, ColumnasTitular(), o.rsOrigenTitulares.nombre);
  const int iCuit = n.FieldIndex("CUIT"), iPeriodo = n.FieldIndex("Periodo"), iSecuencia = n.FieldIndex("Secuencia");
  const int iZur = n.FieldIndex("RemuneracionZUR"), iSituacion = n.FieldIndex("idSituacionRevistaSSS");
  const int iZurOrigen = t->Fila().FieldIndex(o.zurDelArchivo ? "RemuneracionZUR" : "RemuneracionImponible4");
  const QVariant vSecuencia = QVariant::fromValue(quint8(secuencia));
  progreso::Pasada pasada(avance, o.rsOrigenTitulares.RecordCount());
  for (qint64 fila = 1; t->Siguiente(); ++fila) {
    n.SetValue(iCuit, cuit);
    n.SetValue(iPeriodo, periodo);
    n.SetValue(iSecuencia, vSecuencia);
    columnas.Copiar(t->Fila(), n, fila);
    n.SetValue(iZur, t->Fila().Value(iZurOrigen));
    empleados::OpcionesFila op;
    op.korvel = AcuerdoEnFila(cuit, periodo, n.Value(iSituacion));
    empleados::CalcularFilaEmpleado(n, calc, periodo, op);
    alta.Agregar();
    pasada.Avanzar();
  }
  pasada.Vaciar();
}

void Declaracion(SvrDatos &svr, const OrigenDJS &o, int secuencia, const QString &version,
                 const QDate &hoy) {
  // Counted after the family members of this file are added: the new
  // declaration counts every member of its employees, as its file did.
  const QVariantMap totales =
      declaraciones::CalcularTotales(svr, o.Cuit(), o.Periodo(), qint16(secuencia), hoy);
  db::Recordset d = LeerCabecera(svr, o.Cuit(), o.Periodo(), secuencia);
  for (auto it = totales.begin(); it != totales.end(); ++it)
    if (it.key() != QLatin1String("ControlImportacionAFIP")) d.SetValue(it.key(), it.value());
  d.SetValue("vTDJ", version);
  d.Update();
  Grabar(svr, d);
}

void Familiares(SvrDatos &svr, db::Conexion &archivo, const OrigenDJS &o, progreso::Progreso &avance) {
  if (o.rsOrigenFamiliares.RecordCount() == 0) return;
  FamiliaresGuardados guardados(svr);
  const std::unique_ptr<db::LecturaPorFilas> f = LeerFamiliares(archivo, o);
  db::AltaPorFilas alta(svr.Conexion(), "Familiares");
  const Columnas columnas(f->Fila(), alta.Fila(), ColumnasFamiliar(), o.rsOrigenFamiliares.nombre);
  const int iCuil = f->Fila().FieldIndex("CUILTitular"), iDocumento = f->Fila().FieldIndex("NroDocumento");
  progreso::Pasada pasada(avance, o.rsOrigenFamiliares.RecordCount());
  for (qint64 fila = 1; f->Siguiente(); ++fila) {
    // Every row is checked, also one already stored.
    columnas.Copiar(f->Fila(), alta.Fila(), fila);
    if (guardados.Anotar(f->Fila().Value(iCuil), f->Fila().Value(iDocumento))) {
      alta.Agregar();
      guardados.Escritos();
    }
    pasada.Avanzar();
  }
  pasada.Vaciar();
}

}  // namespace

ResultadoImportacion ImportarDesdeDJS(SvrDatos &svr, const OrigenDJS &o, CalcularAportes &calc,
                                      const QString &version, const QDate &hoy, progreso::Progreso *avance) {
  progreso::Progreso &a = progreso::O(avance);
  return ImportarEnTransaccion(svr, o.Cuit(), o.Periodo(), a, [&](int secuencia) {
    db::Conexion archivo;
    AbrirOrigen(archivo, o);
    const QString rechazo = Rechazo(archivo, o, secuencia);
    if (!rechazo.isEmpty()) return rechazo;
    Empresa(svr, o);
    a.Paso(kPasoEmpresa, true);
    AgregarCabecera(svr, o.Cuit(), o.Periodo(), secuencia);
    Nomina(svr, archivo, o, secuencia, calc, a);
    a.Paso(kPasoEmpleados, true);
    Familiares(svr, archivo, o, a);
    Declaracion(svr, o, secuencia, version, hoy);
    return QString();
  });
}

}  // namespace importaciones
