// The program's calls into the parts that come in separately: the database
// upgrade chain, the web-service client, the database upkeep and the help.
// Start-up and the main window call them at their place through these
// hooks; a hook that is not set does nothing (the upgrade answers "done").
// The program's entry point sets them before start-up runs.
#pragma once

#include <QString>
#include <functional>

struct GanchosPrograma {
  // Removes from the data folder the work files that a run stopped midway
  // left there; start-up calls it before it opens the database.
  std::function<void(const QString &carpetaDatos)> LimpiarArchivosDeTrabajo;
  // Starts the update check of the web service and returns (the answer is
  // handled when it comes); `silencioso` true at start-up (nothing shown
  // unless a newer version exists), false from the menu.
  std::function<void(bool silencioso)> VerificarActualizacion;
  // The group of schema steps for the stored step. False when a step failed
  // (it has shown its message): the program ends.
  std::function<bool()> ActualizarBaseDatos;
  // Starts replacing the interest table's rows with the service's (done
  // when it answers) and returns.
  std::function<void()> ActualizarIntereses;

  // "&Mantenimiento": compacts the database file (asks first).
  std::function<void()> Mantenimiento;
  // The help file's contents, its search and one of its topics.
  std::function<void(const QString &archivoAyuda)> AyudaContenido;
  std::function<void(const QString &archivoAyuda)> AyudaBusqueda;
  std::function<void(const QString &archivoAyuda, const QString &tema)> AyudaTema;
};

// The program's hooks, all empty until set.
GanchosPrograma &Ganchos();

// Callers use these: each runs its hook when set.
void LlamarLimpiarArchivosDeTrabajo(const QString &carpetaDatos);
void LlamarVerificarActualizacion(bool silencioso);
bool LlamarActualizarBaseDatos();
void LlamarActualizarIntereses();
void LlamarMantenimiento();
void LlamarAyudaContenido(const QString &archivoAyuda);
void LlamarAyudaBusqueda(const QString &archivoAyuda);
void LlamarAyudaTema(const QString &archivoAyuda, const QString &tema);
