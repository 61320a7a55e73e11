// A roster row (Empleados) belongs to the declaration (DeclaracionesJuradas)
// of its CUIT, Periodo and Secuencia. Another program, or another window,
// may delete a declaration with its roster between the moment a writer read
// what it computes and the moment it writes, so:
//  - every writer of roster rows runs ControlarDeclaracion inside the
//    transaction that writes, before it writes;
//  - the database itself refuses a roster row whose declaration is missing:
//    the triggers of DisparadoresNomina (one of the program's own schema
//    steps; the shipped file carries them, and every start puts back one
//    that another program dropped), whose refusal is this same message, so
//    nothing forgets the check;
//  - a writer's failure reaches the user through MensajeFallaNomina, which
//    gives the message alone for either refusal.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>

class SvrDatos;

// A roster written under a declaration another program deleted meanwhile.
inline constexpr const char *kMsgDeclaracionEliminada =
    "La declaración jurada fue eliminada por otro usuario o programa; no se grabó la nómina. "
    "Cierre la nómina y vuelva a abrir la declaración.";

namespace nominadj {

// Throws db::DbError(kMsgDeclaracionEliminada) when the declaration is not
// stored. Run it inside the writer's transaction, which holds the file's
// write lock, so the declaration stays until the commit.
void ControlarDeclaracion(SvrDatos &svr, const QString &cuit, const QString &periodo, qint16 secuencia);

// Whether a failure is the refusal of a roster row without its declaration
// (ControlarDeclaracion's or the database's).
bool DeclaracionEliminada(const std::exception &e);

// The text a failed roster write shows: kMsgDeclaracionEliminada alone for
// that refusal; otherwise `antes`, the failure's own text and `despues`.
QString MensajeFallaNomina(const std::exception &e, const QString &antes, const QString &despues = QString());

// The triggers on Empleados that refuse a new row, or a row moved to another
// key, whose declaration is not stored: each looks the declaration up by its
// primary key. Their text is the shipped schema's (db/esquema.sql).
QStringList DisparadoresNomina();

// Lays the triggers of DisparadoresNomina that the file lacks; one of the
// same name with another text is replaced. The rows already in the file
// stay as they are, a roster row without its declaration too. Runs its
// statements inside the caller's transaction; true when it changed
// anything.
bool ReponerDisparadores(SvrDatos &svr);

}  // namespace nominadj
