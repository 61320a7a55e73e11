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
      pares_.append({j, i, destino.FieldDef(i).Type == db::adBoolean});
    }
  }
  // Copies the columns of the source's current row, row `fila` (from 1) of
  // its table, into the target's.
  void Copiar(const db::Recordset &origen, db::Recordset &destino, qint64 fila) const {
    for (const Par &p : pares_) {
      if (!p.logico) {
        if (!destino.CopiarValor(p.destino, origen, p.origen)) Ancho(origen, destino, p, fila);
        continue;
      }
      const QVariant v = origen.Value(p.origen);
      const int ancho = destino.FieldDef(p.destino).DefinedSize;
      if (ancho > 0 && v.typeId() == QMetaType::QString && v.toString().size() > ancho)
        Ancho(origen, destino, p, fila);
      destino.SetValue(p.destino, ValorPara(destino, p.destino, v));
    }
  }

 private:
  struct Par {
    int origen, destino;
    bool logico;  // the target is a flag
  };
  [[noreturn]] void Ancho(const db::Recordset &origen, const db::Recordset &destino, const Par &p,
                          qint64 fila) const {
    const int ancho = destino.FieldDef(p.destino).DefinedSize;
    throw db::DbError(QString("En la tabla \"%1\" del archivo, fila %2: %3 tiene más de %4 caracteres: "
                              "\"%5…\".")
                          .arg(tabla_)
                          .arg(fila)
                          .arg(destino.FieldDef(p.destino).Name)
                          .arg(ancho)
                          .arg(origen.Value(p.origen).toString().left(ancho)));
  }
  QString tabla_;
  QList<Par> pares_;
};

void Empresa(SvrDatos &svr, const OrigenDJS &o) {
  db::Recordset e = svr.ObtenerRecordset("SELECT * FROM Empresa WHERE idEmpresa = ?", false, db::adCmdText,
                                         QVariantList{o.Cuit()});
  if (e.RecordCount() > 0) return;
  e.AddNew();
  Columnas(o.rsOrigenEmpresa, e, ColumnasEmpresa(), "Empresa").Copiar(o.rsOrigenEmpresa, e, 1);
  e.Update();
  Grabar(svr, e);
}

// The file's roster rows, read one at a time from the file opened inside
// the transaction.
class Titulares : public aplicacion::Filas {
 public:
  explicit Titulares(const OrigenDJS &o) : o_(o), cuit_(o.Cuit()), periodo_(o.Periodo()) {}
  void Abrir(SvrDatos &) override {
    AbrirOrigen(archivo_, o_);
    t_ = LeerTitulares(archivo_, o_);
  }
  long Cantidad() const override { return o_.rsOrigenTitulares.RecordCount(); }
  Paso Siguiente(db::Recordset &n, empleados::OpcionesFila &op) override {
    if (!t_->Siguiente()) return Fin;
    if (!columnas_) {
      columnas_ = std::make_unique<Columnas>(t_->Fila(), n, ColumnasTitular(), o_.rsOrigenTitulares.nombre);
      iZur_ = n.FieldIndex("RemuneracionZUR");
      iSituacion_ = n.FieldIndex("idSituacionRevistaSSS");
      iZurOrigen_ = t_->Fila().FieldIndex(o_.zurDelArchivo ? "RemuneracionZUR" : "RemuneracionImponible4");
    }
    columnas_->Copiar(t_->Fila(), n, ++fila_);
    if (!n.CopiarValor(iZur_, t_->Fila(), iZurOrigen_)) n.SetValue(iZur_, t_->Fila().Value(iZurOrigen_));
    op.korvel = AcuerdoEnFila(cuit_, periodo_, n.Value(iSituacion_));
    return Lista;
  }
  // The refusal of the same CUIL twice, read from the file.
  void ControlarCuils() {
    const QString r = RechazoCuilRepetido([&](const std::function<void(const QVariant &)> &cuil) {
      db::LecturaPorFilas t(archivo_, "SELECT CUIL FROM EmpleadosDJ");
      while (t.Siguiente()) cuil(t.Fila().Value(0));
    });
    if (!r.isEmpty()) throw aplicacion::Rechazo(r);
  }
  db::Conexion &Archivo() { return archivo_; }

 private:
  const OrigenDJS &o_;
  const QString cuit_, periodo_;
  db::Conexion archivo_;
  std::unique_ptr<db::LecturaPorFilas> t_;
  std::unique_ptr<Columnas> columnas_;
  int iZur_ = -1, iSituacion_ = -1, iZurOrigen_ = -1;
  qint64 fila_ = 0;
};

// The file's family members, from the file the roster reader opened.
class FamiliaresDJS : public aplicacion::Filas {
 public:
  FamiliaresDJS(const OrigenDJS &o, Titulares &titulares) : o_(o), titulares_(titulares) {}
  void Abrir(SvrDatos &) override {
    if (Cantidad() > 0) f_ = LeerFamiliares(titulares_.Archivo(), o_);
  }
  long Cantidad() const override { return o_.rsOrigenFamiliares.RecordCount(); }
  Paso Siguiente(db::Recordset &n, empleados::OpcionesFila &) override {
    if (!f_->Siguiente()) return Fin;
    if (!columnas_)
      columnas_ = std::make_unique<Columnas>(f_->Fila(), n, ColumnasFamiliar(), o_.rsOrigenFamiliares.nombre);
    columnas_->Copiar(f_->Fila(), n, ++fila_);
    return Lista;
  }

 private:
  const OrigenDJS &o_;
  Titulares &titulares_;
  std::unique_ptr<db::LecturaPorFilas> f_;
  std::unique_ptr<Columnas> columnas_;
  qint64 fila_ = 0;
};

}  // namespace

ResultadoImportacion ImportarDesdeDJS(SvrDatos &svr, const OrigenDJS &o, CalcularAportes &calc,
                                      const QString &version, const QDate &hoy, progreso::Progreso *avance) {
  Titulares titulares(o);
  FamiliaresDJS familiares(o, titulares);
  aplicacion::Parametros p = ParametrosDeclaracionNueva(o.Cuit(), o.Periodo());
  p.controlar = [&](int) { titulares.ControlarCuils(); };
  p.empresa = [&](SvrDatos &s) { Empresa(s, o); };
  // Counted after the family members of this file are added: the new
  // declaration counts every member of its employees, as its file did.
  p.totales = [&](db::Recordset &d, int secuencia) {
    const QVariantMap totales = declaraciones::CalcularTotales(svr, o.Cuit(), o.Periodo(), qint16(secuencia), hoy);
    for (auto it = totales.begin(); it != totales.end(); ++it)
      if (it.key() != QLatin1String("ControlImportacionAFIP")) d.SetValue(it.key(), it.value());
    d.SetValue("vTDJ", version);
  };
  return Importada(aplicacion::AplicarFilas(svr, calc, p, &titulares, &familiares, avance));
}

}  // namespace importaciones
