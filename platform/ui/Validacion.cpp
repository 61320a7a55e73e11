#include "Validacion.h"

#include "DrakmorText.h"
#include "Mensajes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <exception>

namespace ui {

namespace {

constexpr const char *kCausaValidacion = "CausesValidation";

class Validador : public QObject {
 public:
  explicit Validador(QObject *padre) : QObject(padre) {}

  QHash<const QObject *, ManejadorValidar> manejadores;

  bool eventFilter(QObject *obj, QEvent *ev) override;

  QWidget *Pendiente(const QWidget *ventana) const {
    const auto it = pendientes_.constFind(ventana);
    return it == pendientes_.constEnd() ? nullptr : it->data();
  }
  bool EnCurso() const { return enCheck_; }
  // Runs the field's check; true when accepted.
  bool Comprobar(QWidget *campo);

 private:
  struct Debido {
    QPointer<QWidget> campo;
    QPointer<QWidget> destino;
  };

  void FijarPendiente(const QWidget *ventana, QWidget *campo) {
    if (campo) pendientes_.insert(ventana, campo);
    else pendientes_.remove(ventana);
  }
  void AlEntrar(QWidget *w, Qt::FocusReason razon);
  // Runs the check that a focus change made due; false when refused (the
  // focus is then back in the field).
  bool EjecutarDebido();
  bool Verificar(QWidget *campo, QWidget *destino);
  void Limpiar();

  QHash<const QWidget *, QPointer<QWidget>> pendientes_;  // window -> its pending field
  Debido debido_;
  bool hayDebido_ = false;
  bool enCheck_ = false;
  int envolviendo_ = 0;
  bool tragarRaton_ = false;
};

Validador *gValidador = nullptr;

Validador &V() {
  InstalarValidacion();
  return *gValidador;
}

bool EsCampo(const QWidget *w) {
  if (!w) return false;
  if (qobject_cast<const CampoDrakmor *>(w)) return true;
  return gValidador && gValidador->manejadores.contains(w);
}

// The control that a shortcut event sent to `obj` acts on.
QWidget *DestinoDeAtajo(QObject *obj) {
  if (auto *b = qobject_cast<QAbstractButton *>(obj)) return b;
  if (auto *l = qobject_cast<QLabel *>(obj)) return l->buddy();
  return nullptr;
}

bool RazonDeUsuario(Qt::FocusReason r) {
  return r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
         r == Qt::ShortcutFocusReason;
}

void Validador::Limpiar() {
  hayDebido_ = false;
  debido_ = Debido{};
}

void Validador::AlEntrar(QWidget *w, Qt::FocusReason razon) {
  const QWidget *ventana = w->window();
  QWidget *pendiente = Pendiente(ventana);
  if (!pendiente) {
    if (EsCampo(w)) FijarPendiente(ventana, w);
    return;
  }
  if (w == pendiente) return;
  if (RazonDeUsuario(razon)) {
    if (CausaValidacion(w)) {
      // The user left the field for a control that causes validation: the
      // check runs before that control acts (at the input event that follows).
      hayDebido_ = true;
      debido_ = Debido{pendiente, w};
    } else if (EsCampo(w)) {
      FijarPendiente(ventana, w);
    }
    // A control exempt from checks leaves the field pending.
    return;
  }
  // Focus moved by the program: nothing is checked, and the field it leaves
  // is no longer pending unless the focus went to another field.
  FijarPendiente(ventana, EsCampo(w) ? w : nullptr);
}

bool Validador::Comprobar(QWidget *campo) {
  if (enCheck_) return true;
  bool cancelar = false;
  enCheck_ = true;
  try {
    if (auto *d = qobject_cast<CampoDrakmor *>(campo)) d->DispararValidate(cancelar);
    const auto it = manejadores.constFind(campo);
    if (it != manejadores.constEnd() && *it) (*it)(cancelar);
  } catch (const std::exception &e) {
    // A check that meets an unexpected error shows it and keeps the field.
    cancelar = true;
    enCheck_ = false;
    MsgBox(QString::fromUtf8(e.what()));
  }
  enCheck_ = false;
  return !cancelar;
}

bool Validador::Verificar(QWidget *campo, QWidget *destino) {
  if (!campo) return true;
  const QWidget *ventana = campo->window();
  // A field that can no longer be left by the user (disabled, hidden) is not
  // checked: its turn is over.
  if (!campo->isEnabled() || !campo->isVisible()) {
    if (Pendiente(ventana) == campo) FijarPendiente(ventana, EsCampo(destino) ? destino : nullptr);
    return true;
  }
  QPointer<QWidget> c(campo), d(destino);
  if (!Comprobar(campo)) {
    if (c) {
      FijarPendiente(c->window(), c);
      if (QApplication::focusWidget() != c && c->isEnabled() && c->isVisible())
        c->setFocus(Qt::OtherFocusReason);
    }
    return false;
  }
  // Accepted: the field's turn ends; the control that has the focus now is
  // the pending field when it is one.
  QWidget *ahora = QApplication::focusWidget();
  if (ahora && ahora != c && ahora->window() == ventana && EsCampo(ahora))
    FijarPendiente(ventana, ahora);
  else if (d && d != c && EsCampo(d))
    FijarPendiente(ventana, d);
  else
    FijarPendiente(ventana, nullptr);
  return true;
}

bool Validador::EjecutarDebido() {
  if (!hayDebido_) return true;
  const Debido d = debido_;
  Limpiar();
  return Verificar(d.campo, d.destino);
}

bool Validador::eventFilter(QObject *obj, QEvent *ev) {
  if (enCheck_ || !obj->isWidgetType()) {
    // Shortcut events may also go to non-widgets (actions, shortcuts): those
    // act without the focus and check nothing.
    return false;
  }
  auto *w = static_cast<QWidget *>(obj);
  switch (ev->type()) {
    case QEvent::FocusIn:
      AlEntrar(w, static_cast<QFocusEvent *>(ev)->reason());
      break;

    case QEvent::KeyPress: {
      if (hayDebido_ && !EjecutarDebido()) {
        ev->accept();
        return true;
      }
      // A key typed in the pending field may take the focus out of it (Tab,
      // or Enter and the arrows turned into Tab by the form): the key is
      // delivered here and the check runs right after it moved the focus.
      if (envolviendo_ == 0 && w == Pendiente(w->window())) {
        ++envolviendo_;
        QApplication::sendEvent(w, ev);
        --envolviendo_;
        if (hayDebido_) EjecutarDebido();
        ev->accept();
        return true;
      }
      break;
    }

    case QEvent::KeyRelease:
      if (hayDebido_ && !EjecutarDebido()) {
        ev->accept();
        return true;
      }
      break;

    case QEvent::Wheel:
      // The wheel gives the focus to a control that takes it so (a drop-down
      // list) and then turns its value: the check runs first, and a refused
      // field swallows the turn.
      if (hayDebido_ && !EjecutarDebido()) {
        ev->accept();
        return true;
      }
      break;

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      tragarRaton_ = false;
      if (!hayDebido_) break;
      QPointer<QWidget> destino = debido_.destino;
      if (!EjecutarDebido()) {
        // Refused: the press never reaches the control, nor its release.
        tragarRaton_ = true;
        ev->accept();
        return true;
      }
      // Accepted after a check that waited for the user (a message box or a
      // dialog of its own): the button was released meanwhile, so the click
      // the user made is given to the button here.
      auto *boton = qobject_cast<QAbstractButton *>(destino.data());
      auto *me = static_cast<QMouseEvent *>(ev);
      if (boton && boton->isEnabled() && ev->type() == QEvent::MouseButtonPress &&
          !(QGuiApplication::mouseButtons() & me->button())) {
        tragarRaton_ = true;
        ev->accept();
        boton->click();
        return true;
      }
      break;
    }

    case QEvent::MouseButtonRelease:
      if (tragarRaton_) {
        tragarRaton_ = false;
        ev->accept();
        return true;
      }
      break;

    case QEvent::MouseMove:
      if (tragarRaton_) {
        // The release of a swallowed press may never come (a message box
        // took it): once no button is held the mouse is free again.
        if (static_cast<QMouseEvent *>(ev)->buttons() == Qt::NoButton) {
          tragarRaton_ = false;
          break;
        }
        ev->accept();
        return true;
      }
      break;

    case QEvent::Shortcut: {
      // A shortcut acts at once (the button clicks itself): the check runs
      // before the event reaches the control.
      QWidget *destino = DestinoDeAtajo(obj);
      if (!destino) break;
      QWidget *pendiente = Pendiente(destino->window());
      if (!pendiente || pendiente == destino || !CausaValidacion(destino)) break;
      Limpiar();
      if (!Verificar(pendiente, destino)) {
        ev->accept();
        return true;
      }
      break;
    }

    default:
      break;
  }
  return false;
}

}  // namespace

void InstalarValidacion() {
  if (gValidador) return;
  auto *app = QCoreApplication::instance();
  if (!app) return;
  gValidador = new Validador(app);
  app->installEventFilter(gValidador);
  QObject::connect(app, &QObject::destroyed, [] { gValidador = nullptr; });
}

void AlValidar(QWidget *campo, ManejadorValidar manejador) {
  Validador &v = V();
  v.manejadores.insert(campo, std::move(manejador));
  QObject::connect(campo, &QObject::destroyed, &v,
                   [&v, campo] { v.manejadores.remove(campo); });
}

void CausaValidacion(QWidget *control, bool causa) {
  InstalarValidacion();
  control->setProperty(kCausaValidacion, causa);
}

bool CausaValidacion(const QWidget *control) {
  if (!control) return false;
  const QVariant v = control->property(kCausaValidacion);
  return !v.isValid() || v.toBool();
}

bool EsCampoValidable(const QWidget *w) { return EsCampo(w); }

bool ValidarCampo(QWidget *campo) {
  if (!campo) return true;
  return V().Comprobar(campo);
}

QWidget *CampoPendiente(const QWidget *ventana) {
  if (!gValidador || !ventana) return nullptr;
  return gValidador->Pendiente(ventana->window());
}

bool ValidacionEnCurso() { return gValidador && gValidador->EnCurso(); }

}  // namespace ui
