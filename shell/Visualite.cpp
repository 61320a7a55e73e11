#include "Visualite.h"

#include "frmVisualite.h"
#include "platform/ui/Mensajes.h"

#include <memory>

using namespace db;

namespace {

// A new recordset with the fields of `origen` and the rows of `origen` whose
// field `campo` equals `valor` (compared as the engine compares), with
// nothing pending, on its first row.
Recordset CopiarFilas(const Recordset &origen, const QString &campo, const QVariant &valor) {
  Recordset r;
  for (int i = 0; i < origen.FieldCount(); ++i) {
    const CampoDef &c = origen.FieldDef(i);
    r.AppendField(c.Name, c.Type, c.DefinedSize);
  }
  r.Open();
  Recordset busqueda = origen.Clone();
  busqueda.SetFilter(Criterio::Una(campo, "=", valor));
  if (busqueda.RecordCount() > 0) busqueda.MoveFirst();
  while (!busqueda.Eof()) {
    r.AddNew();
    for (int i = 0; i < origen.FieldCount(); ++i) r.SetValue(i, busqueda.Value(i));
    r.Update();
    busqueda.MoveNext();
  }
  r.UpdateBatch(adAffectAll);
  if (r.RecordCount() > 0) r.MoveFirst();
  return r;
}

Recordset Cancelado() {
  Recordset r;
  r.AppendField("Cancelo", adVarWChar, 2);
  r.Open();
  return r;
}

}  // namespace

Recordset Visualite::Visualizar() {
  auto ventana = std::make_unique<frmVisualite>(nullptr);
  ventana->Origen = Origen;
  ventana->ClavedeBusqueda = ClavedeBusqueda;
  ventana->ClavePrincipal = ClavePrincipal;
  ventana->Titulo = Titulo;
  ventana->Incremental = Incremental;
  ventana->Filtrar = Filtrar;
  ventana->setWindowModality(Qt::ApplicationModal);
  ventana->Form_Load();
  ui::EjecutarModal(ventana.get());
  if (ventana->Tag != "OK" || Origen.State() != adStateOpen) return Cancelado();
  return CopiarFilas(Origen, ClavePrincipal, ventana->TagGrilla);
}
