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

// Results of a restore of our own, beside the zip service's codes (0-9):
//   101  the safety copy "DBTarvine.Bak" could not be written
//   102  the archive's file is not a database of the program, or is damaged
//   103  the database file could not be replaced by the restored one
enum CodigoRestauracion : qint32 {
  kFallaCopiaSeguridad = 101,
  kBaseRestauradaInvalida = 102,
  kFallaReemplazo = 103,
};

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

// Zips the database file of `carpetaDatos` into `destino` + "/" + `nombre`,
// creating the destination folder when missing. The zip service's result.
qint32 GenerarResguardo(const QString &carpetaDatos, const QString &destino, const QString &nombre);

// Puts the database file of `carpetaDatos` back from the archive: the
// entry is extracted beside the live file into a work folder, checked (it
// opens as SQLite, passes a quick check and has its Parametros row), put on
// disk and renamed over the live file. The safety copy "DBTarvine.Bak" of
// the live file is taken meanwhile and is complete before the live file is
// replaced, and also when the restore fails. On any failure the live file
// stays as it was. 0, a zip service code or a CodigoRestauracion.
qint32 RecuperarResguardo(const QString &archivo, const QString &carpetaDatos);

// The description of a backup or restore result.
QString TextoResultado(qint32 codigo);
// "Proceso Cancelado. Error #  <code> a ocurrido. Descripcion: <text>".
QString MensajeFalla(qint32 codigo);

// Compacts the database file of `carpetaDatos`: deletes a "TempMante.mdb"
// left there, then compacts through it (it stays on disk afterwards). The
// live file is replaced only by a complete, checked copy. Throws
// db::DbError on failure.
void Compactar(const QString &carpetaDatos);

}  // namespace mantenimiento
