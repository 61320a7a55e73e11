// The declaration exchange file as the import reads it: an SQLite file
// opened read-only (it is never changed). Its three one-row tables are read
// into disconnected recordsets; of the roster and the family members only
// the columns and the count are read here: the import reads their rows one
// at a time from the file (LeerTitulares, LeerFamiliares), never all of
// them into memory.
//
// The file's first bytes decide: an SQLite file is read; a Jet file is
// refused with its own message; anything else is not an exchange file.
// The file is opened as an outside file (db::Conexion, "Externo"): nothing
// is written beside it, a journal of another program beside it refuses it,
// and its statements are bounded. Only its ordinary tables are read (a
// view of a table's name is no table); of the three one-row tables only
// the first row. Table and column names match without regard to letter
// case. A file that
// lacks a table, a column the import copies, its company row or its
// declaration row is refused with a message that names what is missing, so
// the import never stops half-way for that reason.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Conexion;
class LecturaPorFilas;
}  // namespace db

namespace importaciones {

// The exchange file's work copy (and the older generation's fixed name).
inline constexpr const char *kArchivoDJS = "DJTARVIN.DJS";

// The columns the import copies by name from each source table.
const QStringList &ColumnasEmpresa();    // 12, into Empresa
const QStringList &ColumnasTitular();    // 36, into Empleados
const QStringList &ColumnasFamiliar();   // 10, into Familiares

// From this many columns on, the employee table carries RemuneracionZUR.
inline constexpr int kColumnasConZUR = 37;

// A table of the file read row by row: its name, its columns and how many
// rows it had when the file was read.
struct TablaOrigenDJS {
  QString nombre;
  QStringList columnas;
  long filas = 0;
  long RecordCount() const { return filas; }
  int FieldCount() const { return int(columnas.size()); }
};

struct OrigenDJS {
  QString archivo;  // the file read, opened again to read the rows
  QString elegido;  // the file the user chose, which the messages name
  db::Recordset rsOrigenEmpresa;
  TablaOrigenDJS rsOrigenTitulares;
  TablaOrigenDJS rsOrigenFamiliares;
  db::Recordset rsOrigenParametros;
  db::Recordset rsOrigenDeclaraciones;
  // The employee table has 37 or more columns: RemuneracionZUR comes from it.
  bool zurDelArchivo = false;

  // The values shown by the dialog, from the current rows.
  QString Cuit() const;
  QString NombreEmpresa() const;
  QString Periodo() const;
  QString Secuencia() const;
  QString Version() const;
};

// Reads `archivo`. Throws db::DbError with the user's message when the file
// cannot be read or is not a complete exchange file. The messages name
// `elegido` (the file the user chose, when `archivo` is the program's work
// copy of it; by default `archivo`).
OrigenDJS LeerOrigenDJS(const QString &archivo, const QString &elegido = QString());

// Opens the file of `origen` on `cx` as an outside file.
void AbrirOrigen(db::Conexion &cx, const OrigenDJS &origen);
// The rows of the roster (the columns the import copies, RemuneracionZUR
// too when the file has it) and of the family members (theirs), read one at
// a time from `cx` opened by AbrirOrigen.
std::unique_ptr<db::LecturaPorFilas> LeerTitulares(db::Conexion &cx, const OrigenDJS &origen);
std::unique_ptr<db::LecturaPorFilas> LeerFamiliares(db::Conexion &cx, const OrigenDJS &origen);

}  // namespace importaciones
