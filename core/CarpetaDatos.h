// The user's data folder: where the program's database, its backups and its
// work files live (what the program calls its folder, Entorno.path), apart
// from the installed program and from the build.
//
// It is TARVINE_DATOS when that variable is set, else the user's application
// data folder (~/.local/share/Drakmor/Tarvine). On every start the shipped
// files are laid into it from the program's installed folder:
//  - the user's database ("DBTarvine.mdb") only when the folder has none: it
//    is never replaced, so neither a rebuild nor an update of the program
//    loses a company (schema changes reach it through the upgrade chain);
//  - the read-only shipped files (the exchange template "DBExport.MDB", the
//    update database "ACT001.MDB", the help) are refreshed when the shipped
//    copy differs.
// The folder and the files laid in it are the user's alone (0700, 0600).
#pragma once

#include <QString>
#include <QStringList>

namespace datos {

// The work folders that parts of the program make (each name is the prefix
// of a folder made with archivos::CarpetaDeTrabajo), which the start-up
// clears when the run that made them died: the import of a declaration
// file's, in the data folder, and the writing of one's, in the temporary
// folder (DirectorioTemporal).
inline constexpr const char *kTrabajoImportar = "ImportarDJ-";
inline constexpr const char *kTrabajoArchivoDJ = "TarvineDJ-";

// The shipped files the user works in: laid once, never replaced.
QStringList ArchivosDelUsuario();
// The shipped files that are only read: refreshed when they change.
QStringList ArchivosEntregados();

// The folder of the shipped files for the program run from the folder
// `carpetaPrograma`: installed, the executable is in <prefix>/bin and its
// files in <prefix>/share/tarvine; built, they lie beside the executable.
QString CarpetaEntregada(const QString &carpetaPrograma);

// The user's data folder (TARVINE_DATOS, else the application data folder).
QString CarpetaDatosUsuario();

// Lays the shipped files of `entrega` into `carpeta`, creating it; a file
// the shipped folder lacks is skipped. Throws db::DbError with the message
// the user is told when the folder cannot be made or a file cannot be laid.
void PrepararCarpetaDatos(const QString &entrega, const QString &carpeta);

}  // namespace datos
