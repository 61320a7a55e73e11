// The upkeep commands of the main window's menu, plugged into the program's
// hooks: the backup and purge windows, and the compaction ("&Mantenimiento").
#pragma once

class SvrDatos;

// Registers the backup and purge windows; the backup works through `svr`.
void RegistrarFormulariosMantenimiento(SvrDatos &svr);
// Sets the hook Mantenimiento (closing and reopening `svr` around the
// compaction).
void ConectarGanchosMantenimiento(SvrDatos &svr);

// "&Mantenimiento": asks, then compacts the database file of the data folder
// with `svr` closed, and opens `svr` again.
void MantenimientoSistema(SvrDatos &svr);
