// The upkeep and help commands of the main window's menu, plugged into the
// program's hooks: the compaction ("&Mantenimiento") and the help file's
// contents, search and topics, shown in the main window's help window.
#pragma once

class QWidget;
class SvrDatos;

// Registers the backup, purge and about windows, which work through `svr`.
void RegistrarFormulariosMantenimiento(SvrDatos &svr);
// Sets the hooks Mantenimiento (closing and reopening `svr` around the
// compaction), AyudaContenido, AyudaBusqueda and AyudaTema.
void ConectarGanchosMantenimiento(SvrDatos &svr);

// "&Mantenimiento": asks, then compacts the database file of the data folder
// with `svr` closed, and opens `svr` again.
void MantenimientoSistema(SvrDatos &svr);
