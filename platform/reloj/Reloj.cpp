#include "Reloj.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace reloj {

namespace {

// An alarm of the system's clock: a single-shot QTimer of the thread that
// set it. The timer goes later, as it may be the one ringing now.
class AlarmaSistema : public Alarma {
 public:
  AlarmaSistema(qint64 ms, std::function<void()> alSonar) : timer_(new QTimer) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, std::move(alSonar));
    timer_->start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
  }
  ~AlarmaSistema() override {
    timer_->stop();
    QObject::disconnect(timer_, &QTimer::timeout, nullptr, nullptr);
    timer_->deleteLater();
  }
  AlarmaSistema(const AlarmaSistema &) = delete;
  AlarmaSistema &operator=(const AlarmaSistema &) = delete;

 private:
  QTimer *timer_;
};

class RelojSistema : public Reloj {
 public:
  RelojSistema() { inicio_.start(); }
  qint64 Ahora() const override { return inicio_.elapsed(); }
  std::unique_ptr<Alarma> Programar(qint64 ms, std::function<void()> alSonar) override {
    return std::make_unique<AlarmaSistema>(ms, std::move(alSonar));
  }

 private:
  QElapsedTimer inicio_;
};

Reloj *gReloj = nullptr;

}  // namespace

Reloj &Actual() {
  static RelojSistema sistema;
  return gReloj ? *gReloj : sistema;
}

void Usar(Reloj *reloj) { gReloj = reloj; }

void Temporizador::Iniciar() {
  alarma_ = Actual().Programar(intervalo_, [this] { Sonar(); });
}

void Temporizador::Sonar() {
  if (unaVez_) alarma_.reset();
  else Iniciar();
  Q_EMIT Vencio();
}

}  // namespace reloj
