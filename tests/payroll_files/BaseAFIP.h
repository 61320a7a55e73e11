// The tax agency's roster file tests' fixture: a fresh copy of the program's
// database served by the program's data server, with one company and its
// declarations, and helpers to put roster rows and file lines together.
#pragma once

#include "tests/support/Prueba.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace prueba {

inline constexpr const char *kEmpresa = "30-71234567-1";
inline constexpr const char *kEspecial = "30-70418263-1";

class BaseAFIP : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs SQL on the database directly.
  void Sql(const QString &sql);
  // The first value of a query on a fresh connection, invalid without a row.
  QVariant EnBase(const QString &sql);
  // Every roster row of every declaration, each with all its columns, in
  // the order of their keys: what a refused import must leave as it was.
  QStringList Nominas();
  // Three hostile files in `trabajo`: a link to /dev/zero, a named pipe
  // nobody writes and a sparse file of 1.5 GiB without a line end; false
  // when one could not be made.
  // Files that are none (a link to /dev/zero, a named pipe, a folder named
  // as the file), and one with a line that never ends.
  struct Hostiles {
    QString cero, tuberia, enorme, carpeta;
  };
  bool CrearHostiles(Hostiles &h);
  // Ends the child process of a death test run in the threadsafe style
  // (the child ran the test from its start, in folders of its own, and
  // removes them): exit code 0 when `bien`.
  [[noreturn]] void TerminarHijo(bool bien);
  // The number of roster rows of a declaration of kEmpresa.
  int Filas(const QString &periodo, int secuencia = 0);
  // A declaration of kEmpresa (or `cuit`), unless it is stored already.
  void Declaracion(const QString &periodo, int secuencia, const QString &cuit = kEmpresa);
  // A roster row of kEmpresa under its declaration: the key and the listed
  // columns.
  void Empleado(const QString &periodo, int secuencia, const QString &cuil,
                const QString &columnas = QString(), const QString &valores = QString(),
                const QString &cuit = kEmpresa);
  // A file's whole contents; empty when it cannot be read.
  static QByteArray Contenido(const QString &ruta);
  static bool Escribir(const QString &ruta, const QByteArray &contenido);

  CarpetaPrograma carpeta;
  CarpetaTemporal config;
  CarpetaTemporal trabajo;
  QString base;
};

// A line of the tax agency's payroll file: `largo` blanks with the given
// texts put at their 1-based positions.
QByteArray LineaSicoss(int largo, const QList<QPair<int, QByteArray>> &campos);
// A usual employee line of 463 characters: CUIL digits, name, activity
// (three digits) and the amounts at 70, 189 and 213.
QByteArray LineaEmpleado(const QByteArray &cuil11, const QByteArray &nombre,
                         const QByteArray &actividad = "049",
                         const QByteArray &total = "000001000.00",
                         const QByteArray &zur = "000000900.00",
                         const QByteArray &os = "000000800.00");

}  // namespace prueba
