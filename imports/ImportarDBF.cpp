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

void Empresa(SvrDatos &svr, const OrigenDBF &o) {
  db::Recordset e = svr.ObtenerRecordset("SELECT * FROM Empresa WHERE idEmpresa = ?", false, db::adCmdText,
                                         QVariantList{o.Cuit()});
  if (e.RecordCount() > 0) return;  // a stored company is left as it is
  e.AddNew();
  Asignar(e, ColumnasEmpresaDBF(o.Empresa()));
  e.Update();
  Grabar(svr, e);
}

// The employees whose CUIL has a right check digit, in file order; the
// others are read and skipped.
class TitularesDBF : public aplicacion::Filas {
 public:
  explicit TitularesDBF(const OrigenDBF &o) : o_(o), importables_(Importables(o)) {}
  long Cantidad() const override { return long(o_.titulares.size()); }
  // The standard step: no agreement, AumentoSalario not written.
  Paso Siguiente(db::Recordset &n, empleados::OpcionesFila &) override {
    if (i_ >= o_.titulares.size()) return Fin;
    const qsizetype i = i_++;
    if (siguiente_ >= importables_.size() || importables_[siguiente_] != i) return Salteada;
    ++siguiente_;
    Asignar(n, ColumnasTitularDBF(o_.Titular(i)));
    return Lista;
  }
  // The refusal of the same CUIL twice among the employees to import.
  void ControlarCuils() const {
    QStringList cuils;
    for (qsizetype i : importables_) cuils.append(o_.Titular(i)("CUILTITU").toString());
    const QString r = RechazoCuilRepetido(cuils);
    if (!r.isEmpty()) throw aplicacion::Rechazo(r);
  }

 private:
  const OrigenDBF &o_;
  const QList<qsizetype> importables_;
  qsizetype i_ = 0, siguiente_ = 0;
};

// Family members with a birth date; those stored already are left out by
// the routine.
class FamiliaresDBF : public aplicacion::Filas {
 public:
  explicit FamiliaresDBF(const OrigenDBF &o) : o_(o) {}
  long Cantidad() const override { return long(o_.familiares.size()); }
  Paso Siguiente(db::Recordset &n, empleados::OpcionesFila &) override {
    if (i_ >= o_.familiares.size()) return Fin;
    const RegistroDBF r = o_.Familiar(i_++);
    if (db::SinValor(r("FEC_NAC"))) return Salteada;
    Asignar(n, ColumnasFamiliarDBF(r));
    return Lista;
  }

 private:
  const OrigenDBF &o_;
  qsizetype i_ = 0;
};

}  // namespace

ResultadoImportacion ImportarDesdeDBF(SvrDatos &svr, const OrigenDBF &o, CalcularAportes &calc,
                                      const QDate &hoy, progreso::Progreso *avance) {
  TitularesDBF titulares(o);
  FamiliaresDBF familiares(o);
  aplicacion::Parametros p = ParametrosDeclaracionNueva(o.Cuit(), o.periodo);
  p.controlar = [&](int) { titulares.ControlarCuils(); };
  p.empresa = [&](SvrDatos &s) { Empresa(s, o); };
  // The totals of the stored queries (the family count includes the members
  // just added), no version stamp.
  p.totales = [&](db::Recordset &d, int secuencia) {
    Asignar(d, declaraciones::TotalesDeConsultas(svr, o.Cuit(), o.periodo, qint16(secuencia), hoy));
  };
  return Importada(aplicacion::AplicarFilas(svr, calc, p, &titulares, &familiares, avance));
}

}  // namespace importaciones
