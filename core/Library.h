// Small program-wide routines: the temporary folder, a file test, number
// recordset copies, the CUIT/CUIL check digit, a date test
// for imported values and the status-bar text. They hold no state.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/valores/Fechas.h"  // kFechaVacia

#include <QString>
#include <QVariant>
#include <functional>

// The heading over the title of every report of the program.
inline const QString kEntidadInformes =
    QStringLiteral("Tarvine - Declaración jurada KOLT · ZUR · Vortan");

// The temporary folder: the "temp" environment variable when it is set and
// names an existing folder, otherwise the system's temporary folder. Never
// an empty text, so that work files never land at the root of the disk.
QString DirectorioTemporal();

// True when the file is a regular file that can be opened for reading (a
// folder, a device, a named pipe, a missing file or an empty path give
// false; links are followed). Never waits on a named pipe.
bool ExisteArchivo(const QString &ruta);

// The first value of a one-row sum as a number: 0 when the recordset has no
// row or the value is empty (a sum over no row, or over empty values only).
double ValorDeSuma(const db::Recordset &rs);

// A new in-memory recordset with the two named fields of every row of the
// source (which is left past its last row).
db::Recordset CopiarDosCampos(db::Recordset origen, const QString &primero,
                              const QString &segundo);
// A new in-memory recordset with the first `n` fields (all when 0) of the
// source's current row.
db::Recordset CopiarRegistro(const db::Recordset &origen, quint8 n);

// True when the value is a CUIT/CUIL with a right check digit. Only the form
// two digits, hyphen, eight digits, hyphen, one digit is accepted.
bool VerificarDigitoCuit(const QVariant &valor);

// The value's text when it reads as a date dd/MM/yyyy with a year from 1901
// to 2999, otherwise the empty date "01/01/1901". A date value (QDate,
// QDateTime) in those years answers as "dd/MM/yyyy".
QString ValidarFecha(const QVariant &valor);

// Writes the text into the first panel of the main window's status bar. The
// main window installs the receiver; without one the text goes nowhere.
void MostrarEstado(const QString &texto);
void InstalarReceptorEstado(std::function<void(const QString &)> receptor);
