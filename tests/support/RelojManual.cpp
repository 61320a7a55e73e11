/*
 * Keeps a manual clock's alarms in a shared Estado, a map keyed by due time and then by order of
 * setting; Avanzar rings them in key order, and each Alarma handed out erases its own entry when
 * destroyed. The constructor makes this clock the current one and the destructor puts back the
 * clock it found.
 */
#include "tests/support/RelojManual.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace prueba {

namespace {

class AlarmaManual : public reloj::Alarma {
 public:
  // The weak pointer lets an alarm outlive its clock; its destruction then touches nothing.
  AlarmaManual(std::weak_ptr<RelojManual::Estado> estado, std::pair<qint64, quint64> clave)
      : estado_(std::move(estado)), clave_(clave) {}
  ~AlarmaManual() override {
    // Erasing a key already rung does nothing.
    if (auto e = estado_.lock()) e->alarmas.erase(clave_);
  }

 private:
  std::weak_ptr<RelojManual::Estado> estado_;
  std::pair<qint64, quint64> clave_;
};

}  // namespace

RelojManual::RelojManual() : estado_(std::make_shared<Estado>()), anterior_(&reloj::Actual()) {
  reloj::Usar(this);
}

RelojManual::~RelojManual() { reloj::Usar(anterior_); }

std::unique_ptr<reloj::Alarma> RelojManual::Programar(qint64 ms, std::function<void()> alSonar) {
  // A negative delay is due now; `siguiente` orders alarms set for the same time, as (100,0)
  // before (100,1).
  const std::pair<qint64, quint64> clave{estado_->ahora + qMax<qint64>(0, ms), estado_->siguiente++};
  estado_->alarmas.emplace(clave, std::move(alSonar));
  return std::make_unique<AlarmaManual>(estado_, clave);
}

void RelojManual::Avanzar(qint64 ms) {
  const qint64 hasta = estado_->ahora + ms;
  // The first entry is looked up again each pass, so alarms set while ringing ring too when due;
  // the callback is moved out and erased before it runs, so it may cancel or set alarms.
  while (!estado_->alarmas.empty() && estado_->alarmas.begin()->first.first <= hasta) {
    auto primera = estado_->alarmas.begin();
    estado_->ahora = primera->first.first;
    std::function<void()> alSonar = std::move(primera->second);
    estado_->alarmas.erase(primera);
    alSonar();
  }
  // The clock ends at `hasta` even when no alarm fell there.
  estado_->ahora = hasta;
}

void RelojManual::Cuando(std::function<bool()> condicion, std::function<void()> accion, int espera) {
  // Parented to `vigilancias_`, each watch goes when the clock goes.
  auto *mirar = new QTimer(&vigilancias_);
  const QDeadlineTimer limite(espera);
  QObject::connect(mirar, &QTimer::timeout, mirar,
                   [mirar, condicion = std::move(condicion), accion = std::move(accion), limite] {
                     // Polled every 5 ms; past the deadline `accion` runs even though `condicion`
                     // is still false, and the timer stops first so it runs once.
                     if (!condicion() && !limite.hasExpired()) return;
                     mirar->stop();
                     mirar->deleteLater();
                     accion();
                   });
  mirar->start(5);
}

void RelojManual::DejarDeVigilar() {
  for (QTimer *t : vigilancias_.findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
    t->stop();
    t->deleteLater();
  }
}

}  // namespace prueba
