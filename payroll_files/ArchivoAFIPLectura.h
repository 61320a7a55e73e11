// The reader of the tax agency's payroll file (SICOSS): fixed-width lines
// of Windows-1252, the layout of the roster file this program writes, or
// longer lines of a later layout. The staging set NominaSicoss holds one row
// per kept line, in file order; it is never written to the database.
//
// The lines are cut by the payroll files' one bounded line reader
// (fondo::LineasAcotadas): a line ends at CR LF, at LF or at CR alone (files
// of any of the three, or of a mix, read the same); empty lines are passed over, and a Ctrl-Z that is
// the file's last byte is the old end-of-file mark. Every line, kept or not,
// is checked as the fund's readers check theirs (fondo::ControlarBytes): a
// file saved as UTF-8, or holding bytes that are not text, is refused naming
// the line, as is a line longer than kLargoMaximoSicoss bytes, seen as soon
// as its bytes pass that length (a file with no line end is never held
// whole). A refused file gives no row, so the merge only ever runs on a file
// read to its end.
//
// Only lines whose characters 50-51 are "49", "47", "27" or "26" (the
// union's activities, so 127 and 027 pass) are kept. Positions are 1-based
// characters; a short line gives empty fields.
#pragma once

#include "platform/db/Ado.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace archivo_afip {

// The longest line read: the later layout's are 499 characters or more;
// twice that, and some, leaves room for a layout longer still.
inline constexpr int kLargoMaximoSicoss = 1024;

// What a refusal of a file that is no such payroll file tells the user to do.
inline constexpr const char *kElijaSicoss = "elija el archivo de texto de la nómina que genera SICOSS";

struct FilaSicoss {
  QString CUIL;                       // 1-11 as NN-NNNNNNNN-N
  QString Nombre;                     // 12-41, trailing blanks included
  bool Conyuge = true;                // 42: false only for "F"
  qint16 CantidaddeHijos = 0;         // 43-44
  qint16 CodigodeSituacion = 0;       // 45-46
  qint16 CodigodeCondicion = 0;       // 47-48
  qint16 CodigodeActividad = 0;       // 49-51
  qint16 CodigodeModalidad = 0;       // 59-61
  QString CodigodeObraSocial;         // 62-67 as read
  qint16 CantidaddeAdherentes = 0;    // 68-69
  double RemuneracionTotal = 0;       // 70-81
  double AporteAdicionaldeOS = 0;     // 112-120
  double RemuneracionZUR = 0;         // 189-200, plus 488-499 on a line of 499 or more
  double RemuneracionImponible4 = 0;  // 213-224
  bool Incapacitado = false;          // 225-226: false for blanks or "00"
  // RemuneracionImponible5 is always 0.
};

using NominaSicoss = QList<FilaSicoss>;

// One line, without its line end, into `fila`: false when the line is not
// of the union's activities (nothing read). A code or count field that is
// blank gives 0; any other character that is not a digit refuses the line,
// as does an amount that is not a number (blank is 0; a comma counts as the
// point): db::DbError saying which field holds what ("el campo ... tiene
// ..., que no es un número"), which the file's reader puts in its message.
bool LeerLineaSicoss(QStringView linea, FilaSicoss &fila);

// The rows of the whole contents of a file; `nombre` names it in the
// messages. A refused file throws db::DbError with the message for the user
// ("No se puede importar el archivo ...").
NominaSicoss LeerContenidoSicoss(QByteArrayView contenido, const QString &nombre);
// The rows of the file `ruta`. When there is none or it cannot be opened
// for reading, db::DbError "No existe el archivo " + the path, shown without
// an icon (SinIcono); refused, unopened, when it is no regular file (a
// folder, a device, a named pipe, a link to one of them), with the message
// naming what it is.
NominaSicoss LeerArchivoSicoss(const QString &ruta);
// The failure LeerArchivoSicoss throws for a file that is not there.
db::DbError FaltaArchivo(const QString &ruta);

}  // namespace archivo_afip
