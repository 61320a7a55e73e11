// The record forms' search (FormularioRegistroBusqueda.h).
#include "FormularioRegistroBusqueda.h"
#include "FormularioRegistro.h"

#include "core/Library.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "shell/Visualite.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

using namespace db;

// Holds the form by reference: a search lives inside its form and reaches the form's data control,
// its columns and its MostrarRegistro through `f_`.
BusquedaRegistro::BusquedaRegistro(FormularioRegistro &formulario) : f_(formulario) {}

// The two starting items last only until Cargar replaces them. The filter on the combo is what
// makes leaving it and pressing Enter on it reach eventFilter below. Each key of the box passes
// through TeclaComoTab.
void BusquedaRegistro::Crear(QWidget *padre) {
  lblBusq = new QLabel("Buscar por :", padre);
  lblBusq->setObjectName("lblBusq");
  cboBusq = new QComboBox(padre);
  cboBusq->setObjectName("cboBusq");
  cboBusq->addItems({"Codigo", "Nombre"});  // replaced when the form opens
  cboBusq->installEventFilter(this);
  TxtBusq = new DrakmorText(padre);
  TxtBusq->setObjectName("TxtBusq");
  TxtBusq->setMinimumWidth(170);
  connect(TxtBusq, &DrakmorText::KeyDown, this, [](qint16 &k, int) { k = TeclaComoTab(k); });
}

// The combo is refilled in the order of `entradas`, so combo index i is entry i, the index that
// Buscar and EntradaElegida use. With no entries the combo stays empty and the box keeps the mask
// it had.
void BusquedaRegistro::Cargar(const QList<EntradaBusqueda> &entradas) {
  entradas_ = entradas;
  cboBusq->clear();
  for (const EntradaBusqueda &e : std::as_const(entradas_)) cboBusq->addItem(e.Leyenda);
  if (cboBusq->count() > 0) cboBusq->setCurrentIndex(0);
  if (!entradas_.isEmpty()) {
    TxtBusq->setMascara(entradas_[0].Mascara);
    TxtBusq->setTipoCaracteres(entradas_[0].TipoCaracteres);
  }
}

void BusquedaRegistro::Buscar() {
  ControlDatos &datos = f_.datos_;
  // The row the list was on, so that a search that finds nothing leaves the form where it was.
  const long posicion = datos.Posicion();
  const QString texto = TxtBusq->Text();
  const int entrada = cboBusq->currentIndex();
  if (!texto.isEmpty()) {
    // An index outside the entries, such as -1 from an empty combo, does no comparison and only
    // moves to the first row.
    const bool hallado = entrada >= 0 && entrada < entradas_.size()
                             ? datos.Buscar(entradas_[entrada].Campo, texto)
                             : datos.Primero();
    if (!hallado) {
      ui::MsgBox("No existe Información con esta clave", ui::vbInformation | ui::vbOKOnly, "Aviso !");
      datos.IrAPosicion(posicion);
    }
    // Shows the found row, or the saved row again after a miss.
    f_.MostrarRegistro();
  } else {
    // Empty box: the finder lists a clone of the list, cut down to the key column and the entry's
    // column. If the list is not open, no Origen is given.
    Visualite buscador;
    buscador.ClavePrincipal = f_.ColumnaClave();
    buscador.ClavedeBusqueda = f_.ColumnaBuscador(entrada);
    buscador.Titulo = f_.TituloBuscador();
    if (datos.Abierta())
      buscador.Origen = CopiarDosCampos(datos.Lista().Clone(), buscador.ClavePrincipal,
                                        buscador.ClavedeBusqueda);
    Recordset elegido = buscador.Visualizar();
    f_.repaint();
    // Nothing chosen, or a choice without the key column, returns to the saved row without showing
    // it again.
    if (elegido.RecordCount() == 0 || elegido.FieldIndex(buscador.ClavePrincipal) < 0) {
      datos.IrAPosicion(posicion);
    } else {
      elegido.MoveFirst();
      // The key value of the first chosen row finds the row in the list.
      if (!datos.Buscar(buscador.ClavePrincipal, elegido.Value(buscador.ClavePrincipal)))
        datos.IrAPosicion(posicion);
      f_.MostrarRegistro();
    }
  }
  TxtBusq->setFocus();
}

void BusquedaRegistro::EntradaElegida() {
  const int i = cboBusq->currentIndex();
  if (i < 0 || i >= entradas_.size()) return;
  TxtBusq->setMascara(entradas_[i].Mascara);
  TxtBusq->setTipoCaracteres(entradas_[i].TipoCaracteres);
  f_.AlElegirBusqueda(i);
}

bool BusquedaRegistro::eventFilter(QObject *obj, QEvent *ev) {
  if (obj == cboBusq) {
    // Focus moving to the combo's own popup list is not leaving it, so the entry is taken only
    // when the focus really goes elsewhere.
    if (ev->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(ev)->reason() != Qt::PopupFocusReason) {
      EntradaElegida();
    } else if (ev->type() == QEvent::KeyPress) {
      // Enter and the arrows move between controls, as Tab does.
      if (TeclaComoTabEvento(static_cast<QKeyEvent *>(ev))) return true;
    } else if (ev->type() == QEvent::KeyRelease) {
      // Enter runs the search on its release; on the press, TeclaComoTabEvento may already have
      // moved the focus.
      auto *k = static_cast<QKeyEvent *>(ev);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        f_.Consulta_Click();
        return true;
      }
    }
    return false;
  }
  return QObject::eventFilter(obj, ev);
}
