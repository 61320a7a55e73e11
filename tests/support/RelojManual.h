// A clock that only moves when the test moves it, put in use for as long as
// the object lives: the splash's ticks and the web service's deadlines ring
// when the test advances it past them, never by themselves.
#pragma once

#include "platform/reloj/Reloj.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

namespace prueba {

class RelojManual : public reloj::Reloj {
 public:
  RelojManual();
  ~RelojManual() override;
  RelojManual(const RelojManual &) = delete;
  RelojManual &operator=(const RelojManual &) = delete;

  qint64 Ahora() const override { return estado_->ahora; }
  std::unique_ptr<reloj::Alarma> Programar(qint64 ms, std::function<void()> alSonar) override;

  // Moves the clock `ms` forward: every alarm due by then rings, in the
  // order of its time, with the clock at that time (alarms set while
  // ringing ring too when they fall due).
  void Avanzar(qint64 ms);
  // The alarms set and not yet rung nor cancelled.
  int Pendientes() const { return int(estado_->alarmas.size()); }
  // Once `condicion` holds (looked at from the event loop, at most for
  // `espera` ms of real time), runs `accion` (which moves the clock): for a
  // call that waits for its own end, dispatching events.
  void Cuando(std::function<bool()> condicion, std::function<void()> accion, int espera = 10000);
  // Drops the watches of Cuando that have not acted yet.
  void DejarDeVigilar();

  struct Estado {
    qint64 ahora = 0;
    quint64 siguiente = 0;
    // By time, then by order of setting.
    std::map<std::pair<qint64, quint64>, std::function<void()>> alarmas;
  };

 private:
  std::shared_ptr<Estado> estado_;
  reloj::Reloj *anterior_;
  QObject vigilancias_;  // the watches of Cuando go with the clock
};

}  // namespace prueba
