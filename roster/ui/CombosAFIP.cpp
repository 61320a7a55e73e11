// The roster form's tax agency drop-down lists (CombosAFIP.h).
#include "CombosAFIP.h"

#include "shell/FormularioRegistro.h"
#include "platform/db/Recordset.h"

#include <QComboBox>

using namespace db;
using namespace empleados;

namespace {

// A drop-down list of tab 3: its control, column, list and key column.
struct ComboAFIP {
  int indice;
  const char *columna;
  const char *consulta;
  const char *clave;
  bool itemVacio;
};

constexpr ComboAFIP kCombosAFIP[] = {
    {1, "AF_CodigodeSiniestrado", "AF_Siniestrados_TT", "CodigodeSiniestrado", false},
    {2, "AF_ProvinciaLocalidad", "AF_LocalidadesGeograficas_TT", "idLocalidadesGeograficas", false},
    {3, "AF_Regimen", "AF_Regimen_TT", "CodRegimen", false},
    {4, "AF_TipoEmpresa", "AF_TiposEmpleador_TT", "CodTipoEmpleador", false},
    {7, "AF_Situacion1", "AF_SituaciondeRevista_TT_CBO", "CodigodeSituacion", false},
    {5, "AF_Situacion2", "AF_SituaciondeRevista_TT_CBO", "CodigodeSituacion", true},
    {6, "AF_Situacion3", "AF_SituaciondeRevista_TT_CBO", "CodigodeSituacion", true},
};

constexpr int kComboLocalidad = 2;

}  // namespace

QComboBox *CombosAFIP::Crear(QWidget *padre, int indice, int ancho, QObject *filtro) {
  // Not a data control of the machinery: the form shows and stores it by
  // the list's codes.
  auto *c = new QComboBox(padre);
  c->setObjectName(FormularioRegistro::NombreArreglo("cboCamposAF", indice));
  c->setProperty("Index", indice);
  c->installEventFilter(filtro);
  c->setMinimumContentsLength(ancho);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combos_.insert(indice, c);
  return c;
}

void CombosAFIP::Cargar(const std::function<Recordset(const QString &)> &tabla) {
  listas_.clear();
  ajenos_.clear();
  zonas_.clear();
  for (const ComboAFIP &d : kCombosAFIP) {
    ListaCombo lista;
    lista.itemVacio = d.itemVacio;
    QComboBox *c = combos_.value(d.indice);
    c->clear();
    if (d.itemVacio) c->addItem(QString());
    Recordset rs = tabla(d.consulta);
    if (rs.State() == adStateOpen && rs.RecordCount() > 0) {
      Recordset r = rs.Clone();
      const bool conZona = d.indice == kComboLocalidad && r.FieldIndex("CodigodeZona") >= 0;
      for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        lista.claves << r.Value(d.clave);
        c->addItem(r.Value("Descripcion").toString());
        if (conZona) zonas_ << r.Value("CodigodeZona");
      }
    }
    listas_.insert(d.indice, lista);
  }
}

void CombosAFIP::Mostrar(const Recordset &fila, bool hay, bool nuevo) {
  for (const ComboAFIP &d : kCombosAFIP) {
    QComboBox *c = combos_.value(d.indice);
    // The extra item of the row shown before goes.
    if (ajenos_.contains(d.indice)) {
      c->removeItem(c->count() - 1);
      ajenos_.remove(d.indice);
    }
    const QVariant codigo = hay ? fila.Value(d.columna) : Null();
    int posicion = PosicionDeCodigo(listas_.value(d.indice), codigo);
    if (posicion < 0 && nuevo) {
      // A new row's default that the period's list lacks, or none: the
      // first item (the empty one of the second and third situations).
      posicion = 0;
    } else if (posicion == kCodigoAjeno) {
      // A stored code the period's list lacks is shown, and kept.
      c->addItem(TextoCodigoAjeno(codigo));
      ajenos_.insert(d.indice, codigo);
      posicion = c->count() - 1;
    }
    c->setCurrentIndex(posicion);
  }
}

void CombosAFIP::Guardar(Recordset &l) const {
  for (const ComboAFIP &d : kCombosAFIP) {
    QComboBox *c = combos_.value(d.indice);
    const int posicion = c->currentIndex();
    if (ajenos_.contains(d.indice) && posicion == c->count() - 1) {
      l.SetValue(d.columna, ajenos_.value(d.indice));
      continue;
    }
    // No selection (a Null code the user left alone) keeps the column.
    const QVariant codigo = CodigoDePosicion(listas_.value(d.indice), posicion);
    if (!codigo.isValid()) continue;
    l.SetValue(d.columna, codigo);
    if (d.indice == kComboLocalidad && posicion >= 0 && posicion < zonas_.size())
      l.SetValue("AF_CodigodeZona", zonas_[posicion]);
  }
}
