// The tax agency's roster file ("TASIJP.TXT"): one line of 463 bytes of
// Windows-1252 per roster row of a declaration (the record RegistroSIJP),
// each followed by CR LF, the last one too.
//
// A value wider than its field (an amount of a million or more in a
// 9-character field, a negative amount, a code with more digits than its
// width, a fund code not of 6 characters, a CUIL not of 13) would shift
// every later field, so such a roster is refused with the list of what does
// not fit, and no file is touched. The lines are written as they are built
// into a temporary file beside the target that takes its name only when
// every line was built and written: a value that does not fit, or a failure
// of the disk, leaves the old file as it was and no other file behind.
#pragma once

#include "platform/progreso/Progreso.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class SvrDatos;
namespace db {
class Conexion;
class LecturaPorFilas;
class Recordset;
}

namespace archivo_afip {

inline constexpr int kLargoRegistro = 463;
inline constexpr const char *kArchivoPredeterminado = "TASIJP.TXT";

// The roster rows of a declaration with the text and zone of each row's
// locality (joined by the locality key): the columns of the line, read one
// row at a time on `cx`, as the export reads them.
std::unique_ptr<db::LecturaPorFilas> LeerNominaExportacion(db::Conexion &cx, const QString &cuit,
                                                           const QString &periodo, quint8 secuencia);

// One line of the file, and what of it does not fit (each item names the
// column, its position and width and the value as formatted).
struct LineaSIJP {
  QByteArray bytes;
  QStringList fuera;
};

// Builds the line of the current row of the roster as LeerNominaExportacion
// reads it; the columns are found once, on construction.
class ArmadorSIJP {
 public:
  explicit ArmadorSIJP(const db::Recordset &rs);
  LineaSIJP Armar(const db::Recordset &rs) const;

 private:
  QVector<int> indices_;
};

// What an export wrote: the count of lines.
struct ResultadoExportacion {
  long filas = 0;
};

// The values that do not fit named in a refusal, at most.
inline constexpr int kMaximoFuera = 30;

// Writes the file `ruta` for the declaration, reading its roster one row at
// a time, and closes `svr`'s connection once done. `avance` (when given)
// hears the number of rows once they are counted, as the count and as a
// pass that advances after each line (the bar is left full).
//
// When it does not write the file (the old one, if any, stays as it was) it
// throws db::DbError with the message for the user: "No existen Empleados
// para Exportar" for an empty roster (shown without an icon, SinIcono); the
// values that do not fit, one a line after the first, each naming the
// employee ("20-12345678-3 PEREZ JUAN: RemuneracionTotal ..."), the first
// kMaximoFuera of them and then how many more; or the safe write's message
// (the file and the cause). A roster that cannot be read gives the engine's
// message.
ResultadoExportacion ExportarArchivoAFIP(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                         quint8 secuencia, const QString &ruta,
                                         progreso::Progreso *avance = nullptr);

}  // namespace archivo_afip
