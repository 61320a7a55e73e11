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

}  // namespace prueba
