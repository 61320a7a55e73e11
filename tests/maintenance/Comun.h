// Shared helpers of the upkeep tests: a program folder in use (the data
// server on its database) and reading values straight from a file.
#pragma once

#include "tests/support/Prueba.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace prueba {

// A temporary program folder with the shipped database, made the data
// folder of the program and the data server's database.
class ProgramaEnUso {
 public:
  ProgramaEnUso();
  ~ProgramaEnUso();
  QString ruta() const { return carpeta.ruta(); }
  QString archivo(const QString &n) const { return carpeta.archivo(n); }
  QString base() const { return carpeta.archivo("DBTarvine.mdb"); }
  CarpetaPrograma carpeta;
};

// The first column of every row of `sql` run on the file, as texts.
QStringList Columna(const QString &base, const QString &sql);
// Runs SQL on the file through a connection of its own.
void Ejecutar(const QString &base, const QString &sql);
// Shows the window and waits until it is active.
bool Activar(QWidget *w);

}  // namespace prueba
