// The declaration exchange file: the file the employer hands in, written
// for one declaration into a folder the user picks. No windows: the
// declarations form's "&Generar" (TraspasosDJ.h) asks for the folder, saves
// the totals and runs GenerarArchivoDJ, then shows its message.
//
// The ".DJS" is an SQLite database, a filled copy of the template
// "DBExport.MDB" with five tables: Declaracionesjuradas (the declaration
// row, as many leading columns as the template has), Empresa (the company
// row), EmpleadosDJ (the roster's columns 4 to 38 by position, then
// AumentoSalario and RemuneracionZUR taken by name), familiaresDJ (every
// family member of an employee on the roster) and Parametros. The ".DJZ"
// is a standard zip archive holding that ".DJS" under its bare name.
//
// The work happens in a private folder (mode 0700) under the temporary
// folder, removed at the end whatever happened (by the next start when the
// program is killed meanwhile: archivos::CarpetaDeTrabajo). The finished
// file reaches the destination through the safe write
// (archivos::EscrituraSegura; the ".DJS" is compacted straight into its
// temporary file, and a disk that refuses it is said as the safe write
// says it, naming the file asked for), is read back there
// (an SQLite integrity check and the roster count; for a zip, its one entry
// read and its CRC checked) and only then takes its name, replacing a file
// of that name.
#pragma once

#include "platform/db/Ado.h"

#include <QString>
#include <QVariant>

namespace declaraciones {

// The template, in the program folder.
inline constexpr const char *kPlantillaDJ = "DBExport.MDB";
// The work copy, inside the private work folder.
inline constexpr const char *kTrabajoDJ = "TDJTEMP.MDB";

// The 19-digit stem of the file name: the CUIT without "-", the period
// without "/" and the sequence in two digits. Empty when the result is not
// 19 ASCII digits (the name must never carry anything else).
QString RaizArchivoDJ(const QString &cuit, const QString &periodo, const QVariant &secuencia);
// "DJT" + stem + extension (".DJS" or ".DJZ").
QString NombreArchivoDJ(const QString &raiz, const QString &extension);

struct PedidoArchivoDJ {
  QString baseDatos;  // the program's database file
  QString plantilla;  // the template file
  QString cuit;
  QString periodo;
  qint16 secuencia = 0;
  QString destino;  // the folder the file goes to
  bool comprimir = false;
};

struct ResultadoArchivoDJ {
  QString archivo;       // the delivered file
  qint64 empleados = 0;  // roster rows written
};

// The texts the user sees.
inline constexpr const char *kMsgSinPlantilla = "No existe el archivo de sistema para generar la DJ";
inline constexpr const char *kMsgSinNomina = "Error !! No existe nomina exportada en Archivo Temporal.. ";
inline constexpr const char *kMsgSinArchivo = "No existe el Archivo de Sistema Para Generar la DJ  ";
inline constexpr const char *kMsgFinalizada = "Generación Finalizada";

// Writes the exchange file of the declaration (its totals already saved)
// and delivers it; the user is then told kMsgFinalizada. Every failure
// throws db::DbError with the text the user is told (the compression's
// failure shown without an icon) and leaves no file of this run in the
// destination.
ResultadoArchivoDJ GenerarArchivoDJ(const PedidoArchivoDJ &pedido);

}  // namespace declaraciones
