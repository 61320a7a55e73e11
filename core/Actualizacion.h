// The upgrade chain of the program's database.
//
// The database carries its schema step in Parametros.Version. At every start
// ActualizarBaseDatos runs the one group of numbered steps that belongs to
// the stored step (a database at "010001" reaches "010010" in four starts),
// then this program's own later steps, counted in the file's
// PRAGMA user_version, and finally stamps Parametros.versionSistema with the
// running version.
//
// Every step runs with the Version (or count) it reaches inside one
// transaction: either both are in the file or neither is. A statement that
// fails inside a numbered step (a column that already exists, a query to
// drop that is not there) is skipped and the step goes on, so a step run
// again over a half-changed database completes it. The reload of the tax
// agency's four tables from "ACT001.MDB" is all or nothing.
//
// A file whose own-step count includes the roster's guard gets it back,
// inside the transaction of the running version's stamp, when another
// program dropped it (kCuentaGuardaNomina).
//
// A file whose stored Version is a later step than this build knows, or
// whose own-step count is above what it knows, was written by a newer
// program: it is refused and nothing is changed. Any other Version that is
// no step (empty, Null, "010006", letters) is taken back to "010003".
#pragma once

#include "BaseDelPrograma.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class SvrDatos;

namespace actualizacion {

inline constexpr const char *kTituloActualizacion = "Actualización de Tarvine";
inline constexpr const char *kMsgNecesitaActualizar = "El sistema necesita actualizar los archivos";
inline constexpr const char *kMsgImposible = "Imposible realizar la actualización";
inline constexpr const char *kMsgNoExisteAct = "No existe el archivo de actualización ";
inline constexpr const char *kMsgNoEsPosible = "No es posible Actualizar los datos de la Versión";
inline constexpr const char *kArchivoActualizacion = "ACT001.MDB";
// The Version of the last numbered step. A file at a later one (six digits
// above it) was written by a newer program: it is refused untouched, as one
// with more own steps than PasosPropios() is.
inline constexpr const char *kUltimaVersion = basedatos::kPasoEntregado;

// Runs one group of steps; false when the program must end (a message was
// shown).
bool ActualizarBaseDatos();

// The numbered steps, each on the program's data server. Only the reload can
// answer false; it has shown its message then.
bool ImportarTablasAFIP();
bool ActualizarVersion010003();
bool ActualizarVersion010004();
bool ActualizarVersion010005();
bool ActualizarVersion010007();
bool ActualizarVersion010008();
bool ActualizarVersion010009();
bool ActualizarVersion010010();

// Gives the column `columna` of `tabla` the declaration `nueva` makes of its
// current one ("Nombre TEXT(40) COLLATE NOCASE": the name, the type with its
// size, the collation). The engine cannot change a declaration in place, so
// the table is made anew with it: the rows keep their order and the indexes
// come back. False, with nothing done, when the table has no such column or
// the declaration stays the same. Runs inside the caller's transaction;
// throws db::DbError when a statement fails.
bool RedeclararColumna(SvrDatos &svr, const QString &tabla, const QString &columna,
                       const std::function<QString(const QString &)> &nueva);

// One of this program's own steps after the numbered ones. `aplicar` runs
// its statements on the data server (inside the step's transaction) and
// throws db::DbError when it cannot be done.
struct PasoPropio {
  QString descripcion;
  std::function<void(SvrDatos &)> aplicar;
};
// The own steps, in order; step i brings the count to i + 1. The shipped
// database carries the count of this list.
std::vector<PasoPropio> &PasosPropios();
// The own-step count from which the roster's guard (the triggers of
// nominadj::DisparadoresNomina) belongs to the file's schema: at every start
// a file at that count or later gets back a trigger another program dropped
// or changed.
inline constexpr int kCuentaGuardaNomina = 2;

// Called after each step the chain committed (a numbered step with its
// Version, an own step with its count, the running version's stamp), for
// whoever wants to follow it; unset by default.
std::function<void()> &ObservadorPasos();
// The form of the stored query CalcularDJ: "010003" takes the union base
// from RemuneracionImponible4, "010008" (and the shipped file) from
// RemuneracionZUR.
QString ParametrosCalcularDJ();
QString SqlCalcularDJ(const QString &version);


}  // namespace actualizacion
