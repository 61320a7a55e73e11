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

BusquedaRegistro::BusquedaRegistro(FormularioRegistro &formulario) : f_(formulario) {}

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
  const long posicion = f_.HayFilaActual() ? f_.lista_.AbsolutePosition() : -1;
  const QString texto = TxtBusq->Text();
  const int entrada = cboBusq->currentIndex();
  if (!texto.isEmpty()) {
    bool hallado = false;
    if (f_.lista_.State() == adStateOpen && f_.lista_.RecordCount() > 0) {
      f_.lista_.MoveFirst();
      if (entrada >= 0 && entrada < entradas_.size())
        // The typed text is a value to compare, never part of a criterion.
        hallado = f_.lista_.Find(Condicion{entradas_[entrada].Campo, "=", texto});
      else
        hallado = true;
    }
    if (!hallado) {
      ui::MsgBox("No existe Información con esta clave", ui::vbInformation | ui::vbOKOnly, "Aviso !");
      f_.IrAPosicion(posicion);
    }
    f_.MostrarRegistro();
  } else {
    Visualite buscador;
    buscador.ClavePrincipal = f_.ColumnaClave();
    buscador.ClavedeBusqueda = f_.ColumnaBuscador(entrada);
    buscador.Titulo = f_.TituloBuscador();
    if (f_.lista_.State() == adStateOpen)
      buscador.Origen = CopiarDosCampos(f_.lista_.Clone(), buscador.ClavePrincipal,
                                        buscador.ClavedeBusqueda);
    Recordset elegido = buscador.Visualizar();
    f_.repaint();
    if (elegido.RecordCount() == 0 || elegido.FieldIndex(buscador.ClavePrincipal) < 0) {
      f_.IrAPosicion(posicion);
    } else {
      elegido.MoveFirst();
      f_.lista_.MoveFirst();
      if (!f_.lista_.Find(Condicion{buscador.ClavePrincipal, "=", elegido.Value(buscador.ClavePrincipal)}))
        f_.IrAPosicion(posicion);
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
    if (ev->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(ev)->reason() != Qt::PopupFocusReason) {
      EntradaElegida();
    } else if (ev->type() == QEvent::KeyPress) {
      // Enter and the arrows move between controls, as Tab does.
      if (TeclaComoTabEvento(static_cast<QKeyEvent *>(ev))) return true;
    } else if (ev->type() == QEvent::KeyRelease) {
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
