// The upkeep of the program's database file, without windows: the backup
// into a zip archive, its restore, and the compaction. The callers close the
// data server's connection before and open it again after.
#pragma once

#include <QDateTime>
#include <QPair>
#include <QString>
#include <functional>

namespace mantenimiento {

// The database file's name as backups store it, and the other fixed files
// of the data folder.
inline constexpr const char *kNombreBase = "DBTarvine.mdb";
inline constexpr const char *kCopiaSeguridad = "DBTarvine.Bak";
inline constexpr const char *kTrabajoCompactar = "TempMante.mdb";
inline constexpr const char *kCarpetaResguardo = "Resguardo";

// Results of a backup or restore of our own, beside the zip service's codes:
//   101  the safety copy "DBTarvine.Bak" could not be written
//   102  the archive's file is not an SQLite database, or is damaged
//   103  the database file could not be replaced by the restored one
//   104  the archive's file is a database, but not one of the program (or
//        one carrying a trigger, view or index of its own)
//   105  another program holds the database locked past the usual wait
//   106  no sound copy of the database could be taken
//   107  the backup would overwrite a file the program uses
//   108  the archive's database was written by a newer program (a later
//        schema step or more own steps than this program knows)
enum CodigoRestauracion : qint32 {
  kFallaCopiaSeguridad = 101,
  kBaseRestauradaInvalida = 102,
  kFallaReemplazo = 103,
  kBaseAjena = 104,
  kBaseBloqueada = 105,
  kCopiaNoIntegra = 106,
  kDestinoReservado = 107,
  kBaseMasNueva = 108,
};

// The file the program uses (its database, wherever a link leads, the
// safety copy, the compaction's work file, the shipped template, update
// database and help) that a backup written as `destino` + "/" + `nombre`
// would overwrite, compared by real paths (links followed; names in the
// data folder without regard to letter case); an empty text when none.
QString ArchivoReservado(const QString &carpetaDatos, const QString &destino, const QString &nombre);
// The message for a backup refused because of `reservado`.
QString MensajeDestinoReservado(const QString &archivo, const QString &reservado);

// The clock of the default backup name (tests set their own; null restores
// the system's).
void FijarReloj(std::function<QDateTime()> reloj);
QDateTime Ahora();

// "DT", the date as yyyyMMdd, "_", the time's seconds, ".Zip".
QString NombreResguardoPorOmision(const QDateTime &momento);

// A path cut at its last "/": (folder, name). Without a "/" the folder is
// empty and the name is the whole text.
QPair<QString, QString> PartirRuta(const QString &ruta);

// The file named `nombre` in `carpeta`, found without regard to letter case;
// the path with `nombre` as written when there is none.
QString ArchivoEnCarpeta(const QString &carpeta, const QString &nombre);

// Zips a consistent copy of the database file of `carpetaDatos` into
// `destino` + "/" + `nombre`, creating the destination folder when missing.
// The copy is taken through the engine into a work folder of the data
// folder, quick-checked, archived and removed: a write of another program
// half done never reaches the archive, and a lock that does not clear in
// the usual wait ends with kBaseBloqueada and no archive. A destination
// that is a file the program uses is refused (kDestinoReservado) before
// anything is written. A failure throws db::DbError: its Number is the zip
// service's code or a CodigoRestauracion, its Description the whole message
// (MensajeFalla: the code's text, or what more there is to say: the work
// folder, the copy or the archive that could not be written and why, a
// full disk among the causes), shown without an icon (SinIcono).
void GenerarResguardo(const QString &carpetaDatos, const QString &destino, const QString &nombre);

// Puts the database file of `carpetaDatos` back from the archive: the
// entry is extracted into a work folder beside the live file (beside its
// target when the file is a link: the link stays and its target is
// replaced), checked (a quick check, then that no newer program wrote it,
// then basedatos::EsBaseDelPrograma, then that it carries no trigger, view
// or index but the shipped schema's), put on disk and renamed over the live
// file.
//
// First the restore takes the live file's write lock, waiting for another
// writer the usual time (db::FijarEsperaBloqueo), else it ends with
// kBaseBloqueada and nothing changed. Opening the file to take it rolls back
// a write left half done (a program killed in the middle of one), so the
// safety copy is the last committed state; and the lock, held until the
// restored file took the live file's place, keeps any other program from
// writing meanwhile. A file the engine cannot use is restored without it,
// unless a journal beside it holds a write that could not be undone: then
// nothing is done (kFallaCopiaSeguridad).
//
// The safety copy is taken meanwhile: the live file itself, linked into the
// work folder, when no connection of the program has it open and no journal
// beside it holds a write; else a consistent copy through the engine. It
// becomes "DBTarvine.Bak" only once the candidate passed every check: a
// linked one just after the live file is replaced (the old file goes back
// in place when that fails), a copy just before. "DBTarvine.Bak" never
// shares the live file's inode. The journals beside the live file are
// removed before the rename, so that a stop at any point leaves a whole old
// or new database. A refused or failed restore leaves the live file and
// "DBTarvine.Bak" as they were. The work runs on the calling thread when no
// other thread can be had.
//
// A failure throws db::DbError as GenerarResguardo's does: its Number is a
// zip service code or a CodigoRestauracion, its Description MensajeFalla
// with the code's text or what more there is to say: with kBaseMasNueva
// the archived file's versions and this program's; with kFallaReemplazo a
// live file that could not be opened, a restored file that could not be
// read for want of descriptors or memory (never called damaged then), a
// journal that could not be removed or a rename that failed; with
// kFallaCopiaSeguridad a safety copy that could not be written or a journal
// holding a write that could not be undone; with kZipNoSeEscribeDestino a
// work folder that could not be made; with kBaseAjena for code the file
// carries, the message naming it; each names the file and the cause; a zip
// service failure that could not write says which file and why.
void RecuperarResguardo(const QString &archivo, const QString &carpetaDatos);

// The description of a backup or restore result.
QString TextoResultado(qint32 codigo);
// "Proceso Cancelado. Error #  <code> a ocurrido. Descripcion: <text>",
// the text being `detalle` when given, else TextoResultado.
QString MensajeFalla(qint32 codigo, const QString &detalle = QString());

// Compacts the database file of `carpetaDatos`: deletes a "TempMante.mdb"
// left there, writes the compact copy into it (beside the link's target
// when the database is a link), checks it and renames it over the database
// (db::Compactar). The live file is replaced only by a complete, checked
// copy; on a failure the work file is removed. Throws db::DbError on
// failure.
void Compactar(const QString &carpetaDatos);

// Removes the work files and folders the program leaves when it is killed
// or fails: "TempMante.mdb" and its journals and the backup's and restore's
// work folders, in the data folder and beside the database's target; the
// import's work folders and the temporary files of the safe write of the
// program's own files (the databases, "DBTarvine.Bak", the shipped files)
// in the data folder; the exchange-file writer's work folders in the
// temporary folder. Start-up calls it; the live database and its own
// journal are never touched, and neither is what another running instance
// holds (archivos/Trabajo.h: the lock of each work file or folder): only
// this user's folders, never a link, whose owner is gone. A restore stopped
// between putting the restored file in place and naming the old one
// "DBTarvine.Bak" left the old file only in its work folder: it is made
// "DBTarvine.Bak" then, as the restore would have. The files the records of
// processes now gone list (archivos::LimpiarPendientes: a file the safe
// write named privately, in any folder) go too.
void LimpiarArchivosDeTrabajo(const QString &carpetaDatos);

}  // namespace mantenimiento
