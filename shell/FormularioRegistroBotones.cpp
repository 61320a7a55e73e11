// The record forms' buttons (adding, modifying, saving, deleting,
// cancelling, searching and browsing) and their answers to Qt's events; the
// controls, the showing and the storing of a row are in FormularioRegistro.cpp,
// the rows and their moves in the data control (ControlDatos.h).
#include "FormularioRegistro.h"

#include "core/Library.h"
#include "core/Transaccion.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

using namespace db;

// ---------------------------------------------------------------------------
// Buttons

void FormularioRegistro::Nuevo_Click() {
  try {
    AntesDeNuevo();
    InicializarValidados();
    TrasInicializarValidados();
    lAlta = true;
    datos_.Agregar();
    AntesDeMostrarNuevo();
    MostrarRegistro();
    DespuesDeMostrarNuevo();
    DesbloquearCampos(true);
    BotonesEdicion();
    if (QWidget *clave = CampoClave()) clave->setFocus();
    MostrarEstado(kAgregando);
    modo_ = Agregando;
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FormularioRegistro::Modificar_Click() {
  try {
    modo_ = Modificando;
    AlModificar();
    BotonesEdicion();
    DesbloquearCampos(false);
    if (QWidget *w = CampoModificar()) w->setFocus();
    MostrarEstado(kModificando);
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FormularioRegistro::EscribirLote(Recordset &rs) { ::EscribirLote(svr_, rs); }

void FormularioRegistro::EscribirLista() { EscribirLote(datos_.Lista()); }

void FormularioRegistro::Grabar_Click() {
  try {
    if (!ValidarAntesDeGrabar()) return;
    GuardarCampos();
    const qint64 marca = datos_.Lista().Bookmark();
    EscribirLista();
    if (modo_ == Modificando) datos_.Lista().SetBookmark(marca);
    BloquearCampos();
    MostrarRegistro();
    BotonesConsulta();
    modo_ = Consultando;
    lAlta = false;
  } catch (const std::exception &e) {
    // Nothing was written: the form stays editing with what was typed.
    MostrarError(e);
  }
}

void FormularioRegistro::Borrar_Click() {
  if (!PuedeBorrar()) return;
  if (ui::MsgBox("Realmente Desea Eliminar el Registro ?", ui::vbQuestion | ui::vbOKCancel,
                 "Atención!!!") != ui::vbOK)
    return;
  try {
    bool quedan = false;
    try {
      quedan = datos_.Borrar([this] { EscribirLista(); });
    } catch (...) {
      // The deletion was not written and is no longer pending: the row is
      // shown again.
      MostrarRegistro();
      throw;
    }
    if (quedan) MostrarRegistro();
    else EstadoVacio();
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FormularioRegistro::Deshacer_Click() {
  if (Deshacer->text() == "&Salir") {
    close();
    return;
  }
  BloquearCampos();
  // Every pending change goes: the row being edited, an added row, and
  // whatever a failed save left in the list.
  datos_.Descartar();
  if (datos_.Primero()) MostrarRegistro();
  else EstadoVacio();
  MostrarEstado(kDeshecho);
  modo_ = Consultando;
  lAlta = false;
}

void FormularioRegistro::Consulta_Click() { busqueda_.Buscar(); }

void FormularioRegistro::Primero_Click() {
  if (datos_.Primero()) MostrarRegistro();
}

void FormularioRegistro::Anterior_Click() {
  if (datos_.Anterior()) MostrarRegistro();
}

void FormularioRegistro::Siguiente_Click() {
  if (datos_.Siguiente()) MostrarRegistro();
}

void FormularioRegistro::Ultimo_Click() {
  if (datos_.Ultimo()) MostrarRegistro();
}

void FormularioRegistro::Form_Activate() {
  MostrarEstado(kListo);
  if (busqueda_.TxtBusq && busqueda_.TxtBusq->isEnabled()) busqueda_.TxtBusq->setFocus();
}

// ---------------------------------------------------------------------------
// Qt

void FormularioRegistro::changeEvent(QEvent *e) {
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      // Coming back from a message box is no activation: the form never left.
      if (!volviendoDeMensaje_) Form_Activate();
      volviendoDeMensaje_ = false;
    } else {
      volviendoDeMensaje_ = qobject_cast<QMessageBox *>(QApplication::activeWindow()) != nullptr;
    }
  }
  QDialog::changeEvent(e);
}

void FormularioRegistro::showEvent(QShowEvent *e) {
  // No button of a record form is pressed by an Enter typed elsewhere: Enter
  // leaves a field as Tab does, and presses only the button it is typed on.
  for (QPushButton *b : findChildren<QPushButton *>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  QDialog::showEvent(e);
}

void FormularioRegistro::closeEvent(QCloseEvent *e) {
  // Closing while editing discards the edit without a question.
  if (modo_ != Consultando && datos_.Abierta()) datos_.Descartar();
  modo_ = Consultando;
  lAlta = false;
  QDialog::closeEvent(e);
}

void FormularioRegistro::keyPressEvent(QKeyEvent *e) {
  // Esc does not close a record form; Enter on a button presses it.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget())) {
      if (b->window() == this && b->isEnabled()) b->animateClick();
      e->accept();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}

bool FormularioRegistro::eventFilter(QObject *obj, QEvent *ev) {
  if (auto *c = qobject_cast<QComboBox *>(obj); c && ComboBloqueado(c)) {
    // A locked drop-down list shows its item and takes no change.
    switch (ev->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return true;
      case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        return k != Qt::Key_Tab && k != Qt::Key_Backtab;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(obj, ev);
}
