/*
 * Builds roster rows for the upgrade tests and reads them back. Fila merges the caller's column
 * changes into a fixed default row and passes the matching column and value lists to Empleado. Col
 * reads one column of a stored row through EnBase, and Textos collects the texts of the messages
 * shown so far.
 */
#include "BaseNomina.h"

#include "platform/ui/Mensajes.h"

namespace prueba {

QString BaseNomina::Fila(const QString &periodo, const QString &cuil, const Columnas &cambios,
                         const QString &cuit) {
  Columnas fila{{"CodigodeActividad", "49"},        {"CodigodeCondicion", "1"},
                {"CodigodeObraSocial", "'104356'"}, {"CantidaddeAdherentes", "0"},
                {"CantidadHoras", "1"},             {"Sindicato", "0"},
                {"Monotributo", "0"},               {"Incapacitado", "0"},
                {"RemuneracionImponible4", "1000"}, {"RemuneracionZUR", "1000"},
                {"RemuneracionImponible5", "0"},    {"AporteAdicionaldeOS", "0"},
                {"AumentoSalario", "777"},          {"ImpArt57", "123"},
                {"ImpArt58", "123"},                {"ImpArt55", "123"},
                {"Imp1273", "123"},                 {"ImpApOS", "123"},
                {"ImpCOS", "123"},                  {"ImpAdicOS", "123"},
                {"FechaAlta", "'2019-01-01 00:00:00'"}};
  // A change to a column already in the row replaces its value in place, so {"CantidadHoras", "0"}
  // overrides the default 1. An unknown column is appended, as with {"idSituacionRevistaSSS",
  // "98"}. If the same column appears twice, the later value wins.
  for (const auto &c : cambios) {
    bool hay = false;
    for (auto &f : fila)
      if (f.first == c.first) {
        f.second = c.second;
        hay = true;
      }
    if (!hay) fila.append(c);
  }
  // Names and values are joined in the same order, so the i-th column lines up with the i-th
  // value.
  QStringList nombres, valores;
  for (const auto &f : fila) {
    nombres << f.first;
    valores << f.second;
  }
  return Empleado(cuit, periodo, 0, cuil, nombres.join(", "), valores.join(", "));
}

QVariant BaseNomina::Col(const QString &cuil, const QString &columna) {
  return EnBase(QString("SELECT %1 FROM Empleados WHERE CUIL = '%2'").arg(columna, cuil));
}

QStringList BaseNomina::Textos() {
  QStringList r;
  for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
  return r;
}

}  // namespace prueba
