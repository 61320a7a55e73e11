// A progreso::Progreso that writes down what it is told, in order, so that
// a test reads the reports of a piece of work without a window.
#pragma once

#include "platform/progreso/Progreso.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace prueba {

class ProgresoVisto : public progreso::Progreso {
 public:
  void Total(long maximo) override;
  void Valor(long valor) override;
  void Cantidad(long registros) override;
  void Paso(int paso, bool listo) override;

  // Every report, one item each: "Total 4", "Valor 1", "Cantidad 3",
  // "Paso 0 OK", "Paso 1 no".
  const QStringList &Reportes() const { return reportes_; }
  // The same, a run of Valor that goes up one at a time from 1 written as
  // one item ("Valor 1..3"), the items joined by ", ".
  QString Resumen() const;
  // The maximums set, in order, and the value shown last (-1: none).
  QList<long> Totales() const { return totales_; }
  long Ultimo() const { return ultimo_; }
  // Whether step `paso` shows "OK" now.
  bool Listo(int paso) const { return listos_.contains(paso); }

  // Forgets every report.
  void Olvidar();

  // Runs on each Valor, once it is written down.
  std::function<void(long)> alValor;

 private:
  QStringList reportes_;
  QList<long> totales_;
  QList<int> listos_;
  long ultimo_ = -1;
};

}  // namespace prueba
