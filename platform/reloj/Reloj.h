// The clock of the program's waits that run on the event loop: the splash's
// ticks and the web service's deadlines. By default it is the system's
// monotonic clock; a test puts a clock of its own in its place and moves it
// forward, so that what a wait does when it ends is seen without waiting.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace reloj {

// An alarm set on a clock: it rings once, unless it is destroyed first.
class Alarma {
 public:
  virtual ~Alarma() = default;
};

class Reloj {
 public:
  virtual ~Reloj() = default;
  // Milliseconds since some fixed moment; never goes back.
  virtual qint64 Ahora() const = 0;
  // Calls `alSonar` once, `ms` milliseconds from now (0 when negative);
  // destroying the alarm before then cancels it. The call may destroy the
  // alarm that rang.
  virtual std::unique_ptr<Alarma> Programar(qint64 ms, std::function<void()> alSonar) = 0;
};

// The clock in use.
Reloj &Actual();
// Puts `reloj` in use (null: the system's clock again); alarms already set
// stay on the clock they were set on.
void Usar(Reloj *reloj);

// A timer on the clock in use, single or repeating, which emits Vencio each
// time its interval has passed since it started or last rang.
class Temporizador : public QObject {
  Q_OBJECT
 public:
  explicit Temporizador(QObject *padre = nullptr) : QObject(padre) {}

  void FijarIntervalo(int ms) { intervalo_ = ms; }
  int Intervalo() const { return intervalo_; }
  void FijarUnaVez(bool unaVez) { unaVez_ = unaVez; }
  // (Re)starts it: the first ring is an interval from now.
  void Iniciar();
  void Detener() { alarma_.reset(); }
  bool Activo() const { return alarma_ != nullptr; }

 Q_SIGNALS:
  void Vencio();

 private:
  void Sonar();

  int intervalo_ = 0;
  bool unaVez_ = false;
  std::unique_ptr<Alarma> alarma_;
};

}  // namespace reloj
