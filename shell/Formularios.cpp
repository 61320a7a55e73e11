/*
 * Keeps one registry for the whole program, mapping window names to their build functions and to
 * the windows built from them. Construir calls the function, makes the result a window of its own
 * owned by `owner`, deleted when closed, and records it. CargarFormulario and MostrarFormulario
 * look for the open window first and build only when there is none. Open windows are held through
 * QPointer, so a destroyed one reads as null and the next call builds it again.
 */
#include "Formularios.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

struct Registro {
  QHash<QString, FabricaFormulario> fabricas;
  QHash<QString, QPointer<QWidget>> abiertos;
};

// Built on the first call, so registering works before any other setup.
Registro &Reg() {
  static Registro r;
  return r;
}

// The hourglass pointer for as long as the object lives.
class RelojFormularios {
 public:
  // Set and restore are tied to the object's scope, so an exception thrown while a window is built
  // still restores the pointer.
  explicit RelojFormularios(bool activo) : activo_(activo) {
    if (activo_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~RelojFormularios() {
    if (activo_) QApplication::restoreOverrideCursor();
  }
  RelojFormularios(const RelojFormularios &) = delete;
  RelojFormularios &operator=(const RelojFormularios &) = delete;

 private:
  bool activo_;
};

QWidget *Construir(const QString &nombre, QWidget *owner) {
  Registro &r = Reg();
  const auto f = r.fabricas.constFind(nombre);
  // A name with no build function, or with an empty one, builds nothing.
  if (f == r.fabricas.constEnd() || !*f) return nullptr;
  QWidget *w = (*f)(owner);
  if (!w) return nullptr;
  // A window of its own, owned by `owner`: it stays above it and goes with it.
  Qt::WindowFlags flags = w->windowFlags();
  if (!(flags & Qt::Window)) flags |= Qt::Window;
  // The window is reparented only when its owner or flags differ.
  if (w->parentWidget() != owner || flags != w->windowFlags()) w->setParent(owner, flags);
  w->setAttribute(Qt::WA_DeleteOnClose, true);
  if (w->objectName().isEmpty()) w->setObjectName(nombre);
  // Replaces any earlier entry of the same name, including one whose window is already gone.
  r.abiertos.insert(nombre, w);
  return w;
}

}  // namespace

void RegistrarFormulario(const QString &nombre, FabricaFormulario fabrica) {
  Reg().fabricas.insert(nombre, std::move(fabrica));
}

bool FormularioRegistrado(const QString &nombre) { return Reg().fabricas.contains(nombre); }

QWidget *FormularioAbierto(const QString &nombre) {
  const auto it = Reg().abiertos.constFind(nombre);
  return it == Reg().abiertos.constEnd() ? nullptr : it->data();
}

QList<QWidget *> FormulariosAbiertos() {
  QList<QWidget *> r;
  for (const QPointer<QWidget> &w : std::as_const(Reg().abiertos))
    if (w) r << w.data();
  return r;
}

QWidget *CargarFormulario(const QString &nombre, QWidget *owner) {
  if (QWidget *w = FormularioAbierto(nombre)) return w;
  RelojFormularios reloj(true);
  return Construir(nombre, owner);
}

QWidget *MostrarFormulario(const QString &nombre, QWidget *owner, bool reloj) {
  if (QWidget *w = FormularioAbierto(nombre)) {
    if (w->isMinimized()) w->showNormal();
    else w->show();
    w->raise();
    w->activateWindow();
    return w;
  }
  RelojFormularios r(reloj);
  QWidget *w = Construir(nombre, owner);
  if (!w) return nullptr;
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}
