// The upkeep and help commands of the main window's menu, plugged into the
// program's hooks: the compaction ("&Mantenimiento") and the help file's
// contents, search and topics, shown in the main window's help window.
#pragma once

class QWidget;

// Registers the backup, purge and about windows.
void RegistrarFormulariosMantenimiento();
// Sets the hooks Mantenimiento, AyudaContenido, AyudaBusqueda and AyudaTema.
void ConectarGanchosMantenimiento();

// "&Mantenimiento": asks, then compacts the database file of the data folder.
void MantenimientoSistema();
