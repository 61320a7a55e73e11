// Shared helpers of the tests: a temporary program folder with fresh copies
// of the shipped files, and small database fixtures.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace prueba {

// The build's program folder (where the shipped databases are laid out).
QString CarpetaProgramaConstruida();

// A temporary folder that lives as long as the object.
class CarpetaTemporal {
 public:
  CarpetaTemporal();
  QString ruta() const { return dir_.path(); }
  QString archivo(const QString &nombre) const { return dir_.filePath(nombre); }

 private:
  QTemporaryDir dir_;
};

// A temporary program folder holding fresh copies of the named shipped files
// (by default the program's database, the exchange template, the update
// database and the help, when they were built).
class CarpetaPrograma : public CarpetaTemporal {
 public:
  CarpetaPrograma();
  explicit CarpetaPrograma(const QStringList &archivos);
};

// Creates a new SQLite database file at `ruta` and runs `sql` in it.
void CrearBase(const QString &ruta, const QString &sql);
// A connection string for a database file, in the program's form.
QString CadenaPara(const QString &ruta);
// The SQL that drops the roster's guard from the program's database (the
// triggers that refuse a roster row without its declaration), as another
// program may leave a file: the writers' own check is then all there is.
QString SinGuardaNomina();

// The SQL that replaces table `tabla` of database `archivo` by a view of
// the same columns, each the counter of a recursive query that never ends.
QString VistaSinFin(const QString &archivo, const QString &tabla);

// Copies `base` and its journal to `destino` while another connection is
// writing it, as a crash would leave them beside each other: with `wal`,
// the file in WAL mode with a committed change still in its "-wal" file;
// without, in the middle of a change larger than its cache (the journal
// complete, the file already half-changed). `base` itself is left as it
// was. Throws when the pair cannot be made.
void CopiaAMitadDeGrabacion(const QString &base, const QString &destino, bool wal);

}  // namespace prueba
