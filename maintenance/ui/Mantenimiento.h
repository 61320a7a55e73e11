// The upkeep commands of the main window's menu, plugged into the program's
// hooks: the backup and purge windows, and the compaction ("&Mantenimiento");
// and start-up's clearing of the work files a stopped run left.
#pragma once

class SvrDatos;

// Registers the backup and purge windows; the backup works through `svr`.
void RegistrarFormulariosMantenimiento(SvrDatos &svr);
// Sets the hooks Mantenimiento (closing and reopening `svr` around the
// compaction) and LimpiarArchivosDeTrabajo.
void ConectarGanchosMantenimiento(SvrDatos &svr);

// "&Mantenimiento": asks, then compacts the database file of the data folder
// with `svr` closed, and opens `svr` again.
void MantenimientoSistema(SvrDatos &svr);
