#include "EsperaVersion.h"

#include "platform/ui/PunteroEspera.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The menu item of the check, and the window that holds it.
QAction *ItemVersion(QWidget **ventana) {
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w->windowType() == Qt::Popup) continue;  // the menu, a window of its own
    if (QAction *a = w->findChild<QAction *>("mnuayudaVersion")) {
      *ventana = w;
      return a;
    }
  }
  return nullptr;
}

// Aborts the check when the window that holds its item closes.
class AlCerrar : public QObject {
 public:
  AlCerrar(QWidget *ventana, std::function<void()> cancelar)
      : ventana_(ventana), cancelar_(std::move(cancelar)) {
    if (ventana_) ventana_->installEventFilter(this);
  }
  ~AlCerrar() override {
    if (ventana_) ventana_->removeEventFilter(this);
  }
  bool eventFilter(QObject *o, QEvent *e) override {
    if ((e->type() == QEvent::Close || e->type() == QEvent::Destroy) && cancelar_) cancelar_();
    return QObject::eventFilter(o, e);
  }

 private:
  QPointer<QWidget> ventana_;
  std::function<void()> cancelar_;
};

// The item off, the pointer and the watch, for as long as the check waits.
struct Espera {
  QPointer<QAction> item;
  PunteroEspera puntero;
  AlCerrar filtro;
  Espera(QAction *a, QWidget *ventana, std::function<void()> cancelar)
      : item(a), puntero(ventana), filtro(ventana, std::move(cancelar)) {
    item->setEnabled(false);
  }
  ~Espera() {
    if (item) item->setEnabled(true);
  }
};

}  // namespace

std::shared_ptr<void> EsperaVersionDelMenu(std::function<void()> cancelar) {
  QWidget *ventana = nullptr;
  QAction *item = ItemVersion(&ventana);
  if (!item) return nullptr;
  return std::make_shared<Espera>(item, ventana, std::move(cancelar));
}
