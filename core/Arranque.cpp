/*
 * Holds the one set of program hooks and the wrappers that run each hook only when it is set. An
 * unset hook does nothing, and an unset database upgrade reports success.
 */
#include "Arranque.h"

// A function-local static: every caller gets the same hooks, built empty on first use.
GanchosPrograma &Ganchos() {
  static GanchosPrograma g;
  return g;
}

void LlamarLimpiarArchivosDeTrabajo(const QString &carpetaDatos) {
  if (Ganchos().LimpiarArchivosDeTrabajo) Ganchos().LimpiarArchivosDeTrabajo(carpetaDatos);
}

void LlamarVerificarActualizacion(bool silencioso) {
  if (Ganchos().VerificarActualizacion) Ganchos().VerificarActualizacion(silencioso);
}

// True when no upgrade hook is set, so start-up goes on.
bool LlamarActualizarBaseDatos() {
  return Ganchos().ActualizarBaseDatos ? Ganchos().ActualizarBaseDatos() : true;
}

void LlamarActualizarIntereses() {
  if (Ganchos().ActualizarIntereses) Ganchos().ActualizarIntereses();
}

void LlamarMantenimiento() {
  if (Ganchos().Mantenimiento) Ganchos().Mantenimiento();
}

void LlamarAyudaContenido(const QString &archivoAyuda) {
  if (Ganchos().AyudaContenido) Ganchos().AyudaContenido(archivoAyuda);
}

void LlamarAyudaBusqueda(const QString &archivoAyuda) {
  if (Ganchos().AyudaBusqueda) Ganchos().AyudaBusqueda(archivoAyuda);
}

void LlamarAyudaTema(const QString &archivoAyuda, const QString &tema) {
  if (Ganchos().AyudaTema) Ganchos().AyudaTema(archivoAyuda, tema);
}
