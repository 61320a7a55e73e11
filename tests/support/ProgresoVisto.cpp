/*
 * Records every progress report as a text line, keeping the totals, the last value and the
 * finished steps; Resumen renders the log for comparing.
 */
#include "ProgresoVisto.h"

namespace prueba {

void ProgresoVisto::Total(long maximo) {
  reportes_ << QStringLiteral("Total %1").arg(maximo);
  totales_ << maximo;
}

void ProgresoVisto::Valor(long valor) {
  reportes_ << QStringLiteral("Valor %1").arg(valor);
  ultimo_ = valor;
  if (alValor) alValor(valor);
}

void ProgresoVisto::Cantidad(long registros) { reportes_ << QStringLiteral("Cantidad %1").arg(registros); }

void ProgresoVisto::Paso(int paso, bool listo) {
  reportes_ << QStringLiteral("Paso %1 %2").arg(paso).arg(listo ? "OK" : "no");
  // Removed first so each step is listed once, in the place of its latest report; a step reported
  // not done leaves the list.
  listos_.removeAll(paso);
  if (listo) listos_ << paso;
}

void ProgresoVisto::Olvidar() {
  reportes_.clear();
  totales_.clear();
  listos_.clear();
  ultimo_ = -1;
}

QString ProgresoVisto::Resumen() const {
  QStringList r;
  for (qsizetype i = 0; i < reportes_.size(); ++i) {
    if (reportes_[i] != QLatin1String("Valor 1")) {
      r << reportes_[i];
      continue;
    }
    // A run "Valor 1", "Valor 2", "Valor 3" becomes "Valor 1..3"; only runs starting at 1 are
    // folded.
    long hasta = 1;
    while (i + 1 < reportes_.size() && reportes_[i + 1] == QStringLiteral("Valor %1").arg(hasta + 1)) {
      ++hasta;
      ++i;
    }
    r << (hasta == 1 ? QStringLiteral("Valor 1") : QStringLiteral("Valor 1..%1").arg(hasta));
  }
  return r.join(QStringLiteral(", "));
}

}  // namespace prueba
