// The upgrade tests' fixture: the declarations' fixture (a fresh copy of the
// program's database on the data server) plus roster rows written from a
// default row with some columns changed, and what a row holds afterwards.
#pragma once

#include "tests/declarations/BaseDJ.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace prueba {

// Column and SQL value ("NULL", "'104356'", "1000").
using Columnas = QList<QPair<QString, QString>>;

class BaseNomina : public BaseDJ {
 protected:
  // An INSERT of an ACME roster row of (periodo, 0): the default row (a
  // full-time non-member of activity 49 and the own fund, bases 1000,
  // contributions 123, AumentoSalario 777) with `cambios` applied.
  QString Fila(const QString &periodo, const QString &cuil, const Columnas &cambios = {},
               const QString &cuit = kAcme);
  // A column of the row of that CUIL.
  QVariant Col(const QString &cuil, const QString &columna);
  double Num(const QString &cuil, const QString &columna) { return Col(cuil, columna).toDouble(); }
  // The texts of the messages shown so far.
  static QStringList Textos();
};

}  // namespace prueba
