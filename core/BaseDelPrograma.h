// Whether a file is a database of this program: the one check that the
// restore and start-up make before they trust a file.
//
// A database of the program keeps its schema step in the one row of
// `Parametros` (column `Version`, "010001" to "010010"). The file is the
// program's when every table the schema has at that step is there with every
// one of its columns (names compared without regard to letter case). Tables
// and columns beyond those are allowed: a file may hold more (the interest
// table that start-up creates, columns a later program added).
//
// A file carries code of its own in its triggers, views and indexes: the
// engine runs them when the program writes or reads. Only the shipped
// schema's (ObjetosEntregados: the same type, name and SQL) are accepted; a
// database of an earlier step holds some of them and no other. Anything
// else is foreign: the restore refuses such a file (MensajeObjetosAjenos)
// and start-up removes it from the program's database, without running it,
// before anything writes there (QuitarObjetosAjenos).
#pragma once

#include <QString>
#include <QStringList>
#include <QList>
#include <vector>

namespace db {
class Conexion;
}

namespace basedatos {

// The schema step of the shipped database: the last numbered step this
// program knows.
inline constexpr const char *kPasoEntregado = "010010";
// The count of this program's own schema steps after the numbered ones
// (PRAGMA user_version), which the shipped database carries: the length of
// actualizacion::PasosPropios().
inline constexpr int kPasosPropiosEntregados = 2;

struct TablaEsperada {
  QString nombre;
  QStringList columnas;
};

// The columns the numbered schema steps add, in order, as the shipped schema
// declares them: the step's Version, the table, "Columna TIPO ...". The
// upgrade chain adds them from here; besides these, step "010003" creates
// Pagos (without Fecha) and "010004" gives it Fecha.
struct ColumnaPaso {
  const char *version;
  const char *tabla;
  const char *definicion;
};
const std::vector<ColumnaPaso> &ColumnasDePasos();

// The tables, with their columns, that a database of the program holds at
// schema step `paso` (as `Parametros.Version` stores it, blanks aside).
// This is the one description of the schema by step: every check of a file
// goes through it. The shipped step's schema is the one of the shipped
// database; each earlier step lacks what the later steps add. A value that
// is no step (empty, "010006") gets the oldest schema: the upgrade chain
// takes such a file through the reload and step "010003".
QList<TablaEsperada> EsquemaEsperado(const QString &paso);

// Checks that `archivo` is an SQLite database of the program, as described
// above. It only reads the file (opened read-only: nothing is written into
// it, not even a journal). When it is not, throws db::DbError: "El archivo
// <the file> no es una base de datos de este programa (<why: not a
// database, no `Parametros` row, the missing table or column>)."
void ComprobarBaseDelPrograma(const QString &archivo);
// The same check answered yes or no, for a caller that only asks.
bool EsBaseDelPrograma(const QString &archivo);

// Whether a stored Version (blanks aside) is a step after the last one this
// program knows, written by a newer program: six digits 0-9 whose number is
// above kPasoEntregado's ("010011", "099999"). Any other text (empty,
// "010006", "01001A", "10011") is no step of any program: not newer.
bool PasoPosterior(const QString &version);

// Where a database was written by a newer program than this one (a stored
// Version after kPasoEntregado, or more own steps than `pasosConocidos`):
// the message that says so, naming the file's Version and own-step count
// and the last ones this program knows, with `sujeto` as its subject ("La
// base de datos"). An empty text when the database is not newer.
QString MensajeMasNueva(const QString &sujeto, const QString &version, int pasosPropios,
                        int pasosConocidos = kPasosPropiosEntregados);

// MensajeMasNueva for the database file `archivo`, read without writing
// anything. Empty also when the file cannot be read as a database of the
// program (ComprobarBaseDelPrograma says why).
QString MasNuevaQueElPrograma(const QString &archivo, const QString &sujeto);

// A trigger, view or index of a database's schema, as the file stores it.
struct ObjetoEsquema {
  QString tipo;  // "trigger", "view" or "index"
  QString nombre;
  QString sql;
  bool operator==(const ObjetoEsquema &) const = default;
};

// The triggers, views and indexes of the shipped database, with their SQL
// exactly as the file stores it, ordered by type and name: generated at
// build time from the database that db/ builds.
const QList<ObjetoEsquema> &ObjetosEntregados();
// The SQL of the shipped object of that type and name; empty when there is
// none.
QString SqlEntregado(const QString &tipo, const QString &nombre);

// The triggers, views and indexes of the file open on `cx` that are not the
// shipped schema's (another type, name or SQL), in the file's order: every
// row of the schema that is no table and has SQL, however its type and SQL
// are stored. The indexes the engine makes for a key (without SQL) are part
// of their table.
// Throws db::DbError when the schema cannot be read.
QList<ObjetoEsquema> ObjetosAjenos(db::Conexion &cx);

// How a message names objects: `el disparador "x", la vista "y"`, each name
// cut at 60 characters, at most five of them and then how many more.
QString NombrarObjetos(const QList<ObjetoEsquema> &objetos);

// For a file the program is about to trust (a restored database), read
// without writing anything: when it carries foreign objects, the message
// that names them with `sujeto` as its subject ("La base de datos del
// resguardo"), also when its schema cannot be read; empty when it carries
// none.
QString MensajeObjetosAjenos(const QString &archivo, const QString &sujeto);

// Removes the foreign objects of the file open on `cx` in one transaction,
// none of them run (dropping them fires nothing), and returns them. Throws
// db::DbError, with nothing removed, when they cannot be removed.
QList<ObjetoEsquema> QuitarObjetosAjenos(db::Conexion &cx);
// The notice of start-up after QuitarObjetosAjenos removed `quitados` from
// the database `archivo`.
QString MensajeObjetosQuitados(const QString &archivo, const QList<ObjetoEsquema> &quitados);

}  // namespace basedatos
