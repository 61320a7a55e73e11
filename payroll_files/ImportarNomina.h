// The fund payroll-file import: replaces a declaration's roster with the
// employees of a DJKOLT.007, .008 or .csv file, each row computed through
// the contribution calculator, and for a .007 file adds the family members
// that `Familiares` does not hold yet.
//
// The file is read through first, one row at a time (a file that cannot be
// read ends there, and a repeated CUIL is found); then it is read again as
// its rows go through the one routine that applies rows to a declaration
// (roster/AplicarNomina.h), in one transaction: the declaration checked
// (another program may have deleted it meanwhile: kMsgDeclaracionEliminada),
// the old roster deleted, each new row built, computed and added in turn
// (FilasDJKOLT), and the family members added. An employee line whose CUIL
// fails the check digit is left out and told in the result. A value its column cannot
// take or a CUIL that appears twice refuses the file with a message naming
// the line, and a file that changed between the two readings is refused. On
// any failure the transaction is rolled back and the old roster stays.
#pragma once

#include "FilasNomina.h"
#include "platform/db/Ado.h"
#include "platform/progreso/Progreso.h"

#include <QString>

class CalcularAportes;
class SvrDatos;

namespace fondo {

enum class FormatoDJKOLT { Archivo007, Archivo008, Csv };

// The declaration whose roster is replaced.
struct DeclaracionDestino {
  QString cCuit;
  QString cPeriodo;  // "yyyy/mm"
  qint16 nSec = 0;
};

// A failed import: its text is the whole message the user sees, its kind
// how the form shows it.
class FallaImportacion : public db::DbError {
 public:
  enum Tipo {
    NoExiste,   // "No existe el archivo selecionado", or the reader's own when the file went away
    Lectura,    // a reader's message, or no regular file there: the file could not be read
    Rechazado,  // the file's rows cannot become the roster
    ErrorBase,  // the database refused the writing; nothing changed
  };
  FallaImportacion(Tipo t, const QString &mensaje) : db::DbError(mensaje), tipo(t) {}
  Tipo tipo;
};

// An import that worked ("Proceso Finalizado !!!").
struct ResultadoImportacion {
  int empleados = 0;   // roster rows written
  int familiares = 0;  // family members added
  Omitidas omitidas;   // employee lines left out
};

// The fixed texts of the messages.
inline constexpr const char *kNoExisteArchivo = "No existe el archivo selecionado";
inline constexpr const char *kProcesoFinalizado = "Proceso Finalizado !!!";

// The message that ends an import: kProcesoFinalizado, then, when employee
// lines were left out, how many and which (line, CUIL and name of the first
// Omitidas::kNombradas, then how many more) and what to do about them.
QString MensajeFinal(const ResultadoImportacion &r);

// Runs the import with `calc` (the form's calculator, one for all rows),
// throwing FallaImportacion when it fails,
// reporting to `avance` (when given) a pass over the employees as their
// rows are built and, for a .007 file, one over the family members.
ResultadoImportacion ImportarNomina(SvrDatos &svr, const DeclaracionDestino &destino,
                                    FormatoDJKOLT formato, const QString &ruta,
                                    CalcularAportes &calc, progreso::Progreso *avance = nullptr);

}  // namespace fondo
