/*
 * Helpers shared by the imports: two ways to refuse a roster that repeats a CUIL, and the
 * parameters for importing into a new declaration. The streaming form finds colliding hashes
 * first, then walks the CUILs again and checks only those by their text.
 */
#include "imports/Comun.h"

#include <algorithm>
#include <vector>

namespace importaciones {

QString RechazoCuilRepetido(const QStringList &cuils) {
  QSet<QString> vistos;
  for (const QString &c : cuils) {
    const QString cuil = c.trimmed().toUpper();
    if (vistos.contains(cuil))
      return QString("El archivo tiene dos empleados con el CUIL %1: no se importó nada.").arg(cuil);
    vistos.insert(cuil);
  }
  return QString();
}

QString RechazoCuilRepetido(const std::function<void(const std::function<void(const QVariant &)> &)> &recorrer) {
  auto clave = [](const QVariant &cuil) { return qHash(cuil.toString().trimmed().toUpper()); };
  std::vector<size_t> claves;
  recorrer([&](const QVariant &cuil) { claves.push_back(clave(cuil)); });
  std::sort(claves.begin(), claves.end());
  QSet<size_t> repetidas;
  // Once sorted, equal hashes sit side by side. Two different CUILs that share a hash still go to
  // the text check, which then finds no repeat and returns empty.
  for (size_t i = 1; i < claves.size(); ++i)
    if (claves[i] == claves[i - 1]) repetidas.insert(claves[i]);
  if (repetidas.isEmpty()) return QString();
  claves = {};
  QStringList candidatos;
  recorrer([&](const QVariant &cuil) {
    if (repetidas.contains(clave(cuil))) candidatos << cuil.toString();
  });
  return RechazoCuilRepetido(candidatos);
}

aplicacion::Parametros ParametrosDeclaracionNueva(const QString &cuit, const QString &periodo) {
  aplicacion::Parametros p;
  p.cuit = cuit;
  p.periodo = periodo;
  p.declaracionNueva = true;
  p.antesDeLaFalla = "No se pudo importar la declaración jurada; no se grabó nada. ";
  return p;
}

}  // namespace importaciones
