// Whether a file is a database of this program: the one check that the
// restore and start-up make before they trust a file.
//
// A database of the program keeps its schema step in the one row of
// `Parametros` (column `Version`, "010001" to "010010"). The file is the
// program's when every table the schema has at that step is there with every
// one of its columns (names compared without regard to letter case). Tables
// and columns beyond those are allowed: a file may hold more (the interest
// table that start-up creates, columns a later program added).
#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace basedatos {

// The schema step of the shipped database.
inline constexpr const char *kPasoEntregado = "010010";

struct TablaEsperada {
  QString nombre;
  QStringList columnas;
};

// The tables, with their columns, that a database of the program holds at
// schema step `paso` (as `Parametros.Version` stores it, blanks aside).
// This is the one description of the schema by step: every check of a file
// goes through it. The shipped step's schema is the one of the shipped
// database; a step it does not describe gets that same schema.
QList<TablaEsperada> EsquemaEsperado(const QString &paso);

// True when `archivo` is an SQLite database of the program, as described
// above. It only reads the file (opened read-only: nothing is written into
// it, not even a journal). When false and `motivo` is given, `motivo` says
// in Spanish why (not a database, no `Parametros` row, the missing table or
// column).
bool EsBaseDelPrograma(const QString &archivo, QString *motivo = nullptr);

}  // namespace basedatos
