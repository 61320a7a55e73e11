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
#include <QTabBar>
#include <QWheelEvent>
#include <QAbstractSpinBox>
#include <QComboBox>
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
  // The focus went to `w`, outside the pending field, by the user's input
  // or by the program.
  void Mover(QWidget *w, bool usuario);
  // Notes the focus of `w`'s window as seen now.
  void Visto(const QWidget *w);
  // A window that is not the active one gets the user's keys and clicks all
  // the same (no window manager gave the activation back after a message
  // box), but Qt then moves its focus without focus events: before and
  // after such an input, a focus that moved unseen is the user's move.
  void Sincronizar(const QWidget *w);
  // Whether the focus moved for a reason the user gave (and that no check
  // already covered).
  bool MovidoPorUsuario(const QWidget *w, Qt::FocusReason razon) const;
  // The pending field of `w`'s window when the focus is in it, or nullptr.
  QWidget *PendienteConFoco(const QWidget *w) const;
  // Runs the check that a focus change made due; false when refused (the
  // focus is then back in the field).
  bool EjecutarDebido();
  bool Verificar(QWidget *campo, QWidget *destino);
  // Checks the pending field before an input reaches `destino`, a control
  // that acts without taking the focus first; false when refused.
  bool VerificarAntes(QWidget *pendiente, QWidget *destino);
  // Delivers `ev` to `obj` again, past this filter, as a check covered it.
  void Entregar(QObject *obj, QEvent *ev, bool cubierto);
  void Limpiar();

  // The filter's steps, one for each kind of input; each returns whether the
  // input is swallowed.
  bool AlPresionarTecla(QWidget *w, QKeyEvent *k);
  bool TeclaEnContenedor(QWidget *w, QKeyEvent *k);
  bool AlGirarRueda(QWidget *w, QWheelEvent *rueda);
  bool AlPresionarRaton(QWidget *w, QMouseEvent *me);
  bool AlSoltarRaton(QEvent *ev);
  bool AlMoverRaton(QMouseEvent *me);
  bool AlAtajo(QObject *obj, QEvent *ev);
  // Accepts `ev` when `tragar`, and returns `tragar`.
  static bool Tragar(QEvent *ev, bool tragar);

  QHash<const QWidget *, QPointer<QWidget>> pendientes_;  // window -> its pending field
  QHash<const QWidget *, QPointer<QWidget>> vistos_;  // window -> its focus as last seen
  Debido debido_;
  bool hayDebido_ = false;
  bool enCheck_ = false;
  int envolviendo_ = 0;  // a key of the user is being delivered
  // The window where an input whose check already ran is being delivered
  // (a window it opens meanwhile, a modal dialog, is checked as usual).
  const QWidget *cubierta_ = nullptr;
  const QObject *pasarObj_ = nullptr;
  const QEvent *pasarEv_ = nullptr;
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

bool Dentro(const QWidget *campo, const QWidget *w) {
  return campo && w && (campo == w || campo->isAncestorOf(w));
}

// The focus of `w`'s window, whether the window is the active one or not.
QWidget *FocoDe(const QWidget *w) { return w ? w->window()->focusWidget() : nullptr; }

// The control that a shortcut event sent to `obj` acts on: a button, a
// label's buddy, a tab of a tab bar.
QWidget *DestinoDeAtajo(QObject *obj) {
  if (auto *b = qobject_cast<QAbstractButton *>(obj)) return b;
  if (auto *l = qobject_cast<QLabel *>(obj)) return l->buddy();
  if (auto *t = qobject_cast<QTabBar *>(obj)) return t;
  return nullptr;
}

// The control that a press (or a turn of the wheel) received by `w` acts on,
// whether it takes the focus or not: a button (tool buttons take none), a
// tab bar, a drop-down list, a spin box, or what takes the focus from that
// input; nullptr when it lands on nothing that acts (a label, a frame).
QWidget *ControlQueActua(QWidget *w, bool rueda) {
  for (QWidget *x = w; x; x = x->parentWidget()) {
    if (x->isEnabled()) {
      if (qobject_cast<QTabBar *>(x) || qobject_cast<QComboBox *>(x) ||
          qobject_cast<QAbstractSpinBox *>(x))
        return x;
      if (!rueda && qobject_cast<QAbstractButton *>(x)) return x;
      const Qt::FocusPolicy p = x->focusPolicy();
      if (rueda ? (p & Qt::WheelFocus) == Qt::WheelFocus : (p & Qt::ClickFocus) != 0) return x;
    }
    if (x->isWindow()) break;
  }
  return nullptr;
}

// Whether a key that the focused field left unused acts on the window when
// an enclosing widget takes it: Enter presses a default button, Ctrl+Tab and
// Ctrl+Shift+Tab change tabs.
bool TeclaQueActua(const QKeyEvent *k) {
  switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return (k->modifiers() & Qt::ControlModifier) != 0;
    default: return false;
  }
}

void Validador::Limpiar() {
  hayDebido_ = false;
  debido_ = Debido{};
}

bool Validador::MovidoPorUsuario(const QWidget *w, Qt::FocusReason r) const {
  if (cubierta_ && w->window() == cubierta_) return false;
  switch (r) {
    // Qt gives the focus to what the user clicks or turns the wheel over.
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason: return true;
    // Tab moves are also what Qt does when the program hides or disables
    // the focused control: they are the user's only while a key is delivered.
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason: return envolviendo_ > 0;
    default: return false;
  }
}

QWidget *Validador::PendienteConFoco(const QWidget *w) const {
  QWidget *pendiente = Pendiente(w->window());
  return Dentro(pendiente, FocoDe(w)) ? pendiente : nullptr;
}

void Validador::Visto(const QWidget *w) {
  if (w) vistos_.insert(w->window(), FocoDe(w));
}

void Validador::Sincronizar(const QWidget *w) {
  if (hayDebido_ || !w) return;
  const QWidget *ventana = w->window();
  QWidget *foco = FocoDe(ventana);
  if (!foco || foco == vistos_.value(ventana)) return;
  vistos_.insert(ventana, foco);
  QWidget *pendiente = Pendiente(ventana);
  if (pendiente && !Dentro(pendiente, foco)) Mover(foco, true);
}

void Validador::AlEntrar(QWidget *w, Qt::FocusReason razon) {
  const QWidget *ventana = w->window();
  const QWidget *antes = vistos_.value(ventana);
  vistos_.insert(ventana, w);
  QWidget *pendiente = Pendiente(ventana);
  if (!pendiente) {
    if (EsCampo(w)) FijarPendiente(ventana, w);
    return;
  }
  if (Dentro(pendiente, w)) return;
  // A popup closing moves nothing, nor does the window coming back to the
  // front with the focus where it was. Back with the focus elsewhere, the
  // program moved it meanwhile (the user's inputs are caught up as they
  // come): a move of the program.
  if (razon == Qt::PopupFocusReason) return;
  if (razon == Qt::ActiveWindowFocusReason && w == antes) return;
  Mover(w, MovidoPorUsuario(w, razon));
}

void Validador::Mover(QWidget *w, bool usuario) {
  const QWidget *ventana = w->window();
  QWidget *pendiente = Pendiente(ventana);
  if (usuario) {
    if (CausaValidacion(w)) {
      // The user left the field for a control that causes validation: the
      // check runs before that control acts (at the input event that follows,
      // or as soon as the key that moved the focus is delivered).
      hayDebido_ = true;
      debido_ = Debido{pendiente, w};
    } else if (EsCampo(w)) {
      FijarPendiente(ventana, w);
    }
    // A control exempt from checks leaves the field pending.
    return;
  }
  // Focus moved by the program, or after a check that already ran: nothing
  // is checked, and the field it leaves is no longer pending unless the
  // focus went to another field.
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
  // What the check did with the focus is the program's doing.
  Visto(campo);
  if (!cancelar)
    if (auto *d = qobject_cast<CampoDrakmor *>(campo)) d->AlAceptar();
  return !cancelar;
}

bool Validador::Verificar(QWidget *campo, QWidget *destino) {
  if (!campo) return true;
  const QWidget *ventana = campo->window();
  // A field that can no longer be left by the user (disabled, hidden by the
  // program) is not checked: its turn is over.
  if (!campo->isEnabled() || !campo->isVisible()) {
    if (Pendiente(ventana) == campo) FijarPendiente(ventana, EsCampo(destino) ? destino : nullptr);
    return true;
  }
  QPointer<QWidget> c(campo), d(destino);
  if (!Comprobar(campo)) {
    if (c) {
      FijarPendiente(c->window(), c);
      if (FocoDe(c) != c && c->isEnabled() && c->isVisible()) c->setFocus(Qt::OtherFocusReason);
      Visto(c);
    }
    return false;
  }
  // Accepted. A field keeps its turn while the focus stays in it (a shortcut
  // or a tool button acted without moving it); otherwise the turn ends and
  // the field the focus is in now, if any, is the pending one.
  QWidget *ahora = c ? FocoDe(c) : QApplication::focusWidget();
  if (ahora && ahora->window() == ventana && (Dentro(c, ahora) || EsCampo(ahora)))
    FijarPendiente(ventana, Dentro(c, ahora) ? c.data() : ahora);
  else if (d && d != c && EsCampo(d))
    FijarPendiente(ventana, d);
  else
    FijarPendiente(ventana, nullptr);
  return true;
}

bool Validador::VerificarAntes(QWidget *pendiente, QWidget *destino) {
  if (!destino || Dentro(pendiente, destino) || !CausaValidacion(destino)) return true;
  Limpiar();
  return Verificar(pendiente, destino);
}

bool Validador::EjecutarDebido() {
  if (!hayDebido_) return true;
  const Debido d = debido_;
  Limpiar();
  return Verificar(d.campo, d.destino);
}

void Validador::Entregar(QObject *obj, QEvent *ev, bool cubierto) {
  const QObject *po = pasarObj_;
  const QEvent *pe = pasarEv_;
  pasarObj_ = obj;
  pasarEv_ = ev;
  const QWidget *antes = cubierta_;
  if (cubierto && obj->isWidgetType()) cubierta_ = static_cast<QWidget *>(obj)->window();
  QApplication::sendEvent(obj, ev);
  cubierta_ = antes;
  pasarObj_ = po;
  pasarEv_ = pe;
}

bool Validador::eventFilter(QObject *obj, QEvent *ev) {
  if (enCheck_ || !obj->isWidgetType()) {
    // Shortcut events may also go to non-widgets (actions, shortcuts): those
    // act without the focus and check nothing.
    return false;
  }
  if (obj == pasarObj_ && ev == pasarEv_) {
    pasarObj_ = nullptr;
    pasarEv_ = nullptr;
    return false;
  }
  auto *w = static_cast<QWidget *>(obj);
  if (cubierta_ && ev->type() != QEvent::FocusIn && w->window() == cubierta_) {
    // The input being delivered was checked already (it goes on to the
    // enclosing widgets, or acts through another event).
    return false;
  }
  switch (ev->type()) {
    case QEvent::FocusIn:
      AlEntrar(w, static_cast<QFocusEvent *>(ev)->reason());
      return false;
    case QEvent::KeyPress: return AlPresionarTecla(w, static_cast<QKeyEvent *>(ev));
    case QEvent::KeyRelease: return Tragar(ev, hayDebido_ && !EjecutarDebido());
    case QEvent::Wheel: return AlGirarRueda(w, static_cast<QWheelEvent *>(ev));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return AlPresionarRaton(w, static_cast<QMouseEvent *>(ev));
    case QEvent::MouseButtonRelease: return AlSoltarRaton(ev);
    case QEvent::MouseMove: return AlMoverRaton(static_cast<QMouseEvent *>(ev));
    case QEvent::Shortcut: return AlAtajo(obj, ev);
    default: return false;
  }
}

bool Validador::Tragar(QEvent *ev, bool tragar) {
  if (tragar) ev->accept();
  return tragar;
}

bool Validador::AlPresionarTecla(QWidget *w, QKeyEvent *k) {
  if (envolviendo_ == 0) Sincronizar(w);
  if (hayDebido_ && !EjecutarDebido()) return Tragar(k, true);
  if (envolviendo_ > 0 && w != FocoDe(w)) return TeclaEnContenedor(w, k);
  // A key the user types in a window with a pending field may take the
  // focus out of it (Tab, or Enter and the arrows turned into Tab by the
  // form): the key is delivered here and the check runs right after it
  // moved the focus.
  if (envolviendo_ == 0 && Pendiente(w->window())) {
    QPointer<QWidget> ventana(w->window());
    ++envolviendo_;
    Entregar(w, k, false);
    --envolviendo_;
    if (ventana) Sincronizar(ventana);
    if (hayDebido_) EjecutarDebido();
    return Tragar(k, true);
  }
  return false;
}

bool Validador::TeclaEnContenedor(QWidget *w, QKeyEvent *k) {
  // A key the focused field left unused reaches an enclosing widget: the
  // keys that act there (Enter, Ctrl+Tab) are checked first.
  QWidget *pendiente = PendienteConFoco(w);
  if (!pendiente || Dentro(pendiente, w) || !TeclaQueActua(k)) return false;
  Limpiar();
  if (Verificar(pendiente, w)) Entregar(w, k, true);
  return Tragar(k, true);
}

bool Validador::AlGirarRueda(QWidget *w, QWheelEvent *rueda) {
  Sincronizar(w);
  // The wheel gives the focus to a control that takes it so, or turns a
  // drop-down list, a spin box or a tab bar without it: the check runs
  // first, and a refused field swallows the turn.
  if (hayDebido_) return Tragar(rueda, !EjecutarDebido());
  if (w->childAt(rueda->position().toPoint())) return false;  // passed on by a child
  QWidget *pendiente = PendienteConFoco(w);
  return Tragar(rueda, pendiente && !VerificarAntes(pendiente, ControlQueActua(w, true)));
}

bool Validador::AlPresionarRaton(QWidget *w, QMouseEvent *me) {
  tragarRaton_ = false;
  // Qt gave the focus to what the press lands on before this point.
  Sincronizar(w);
  if (!hayDebido_) {
    // A press on a control that acts without taking the focus (a tool
    // button, a tab): the check runs before the control acts.
    if (w->childAt(me->position().toPoint())) return false;  // passed on by a child
    QWidget *pendiente = PendienteConFoco(w);
    if (!pendiente || VerificarAntes(pendiente, ControlQueActua(w, false))) return false;
    tragarRaton_ = true;
    return Tragar(me, true);
  }
  QPointer<QWidget> destino = debido_.destino;
  if (!EjecutarDebido()) {
    // Refused: the press never reaches the control, nor its release.
    tragarRaton_ = true;
    return Tragar(me, true);
  }
  // Accepted after a check that waited for the user (a message box or a
  // dialog of its own): the button was released meanwhile, so the click
  // the user made is given to the button here.
  auto *boton = qobject_cast<QAbstractButton *>(destino.data());
  if (boton && boton->isEnabled() && me->type() == QEvent::MouseButtonPress &&
      !(QGuiApplication::mouseButtons() & me->button())) {
    tragarRaton_ = true;
    me->accept();
    boton->click();
    return true;
  }
  return false;
}

bool Validador::AlSoltarRaton(QEvent *ev) {
  const bool tragar = tragarRaton_;
  tragarRaton_ = false;
  return Tragar(ev, tragar);
}

bool Validador::AlMoverRaton(QMouseEvent *me) {
  if (!tragarRaton_) return false;
  // The release of a swallowed press may never come (a message box took
  // it): once no button is held the mouse is free again.
  if (me->buttons() == Qt::NoButton) {
    tragarRaton_ = false;
    return false;
  }
  return Tragar(me, true);
}

bool Validador::AlAtajo(QObject *obj, QEvent *ev) {
  // A shortcut acts at once (a button clicks itself, a tab comes to the
  // front, a label gives its buddy the focus) without moving the focus
  // first: the check runs before the event reaches the control.
  QWidget *destino = DestinoDeAtajo(obj);
  if (!destino) return false;
  Sincronizar(destino);
  QWidget *pendiente = Pendiente(destino->window());
  if (!pendiente || Dentro(pendiente, destino) || !CausaValidacion(destino)) return false;
  Limpiar();
  if (!Verificar(pendiente, destino)) return Tragar(ev, true);
  Entregar(obj, ev, true);
  return true;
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

QWidget *CampoPendiente(const QWidget *ventana) {
  if (!gValidador || !ventana) return nullptr;
  return gValidador->Pendiente(ventana->window());
}

bool ValidacionEnCurso() { return gValidador && gValidador->EnCurso(); }

}  // namespace ui
