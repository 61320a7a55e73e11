// dBASE tables (".DBF") read whole into memory over shapelib.
//
// A table is found in its folder without regard to letter case and opened
// read-only by its real name. Its records come in file order; deleted
// records are left out. Fields are found by name without regard to case.
// Values, by field type:
//  - C (text): the text with blanks trimmed on both sides, decoded from the
//    table's code page (mark 87 or 3: Windows-1252; 1: CP437; 2, any other
//    mark or none: CP850);
//  - N and F (numbers): the number read with a decimal point whatever the
//    process locale (a whole number as an integer); blanks or asterisks
//    give Null;
//  - D (dates): the date of its "yyyymmdd" text; blanks or "00000000" give
//    Null;
//  - L (logical): true for T, t, Y or y, false for F, f, N or n, Null for
//    "?" or a blank;
//  - any other type: its text, as C.
// A number, date or logical value that does not read as one makes the table
// unreadable, as does a header that does not match the file: a field of
// width 0, fields wider than the record, a field list that does not end
// (0x0D) where the header's length says or that shapelib counts otherwise,
// a record count the file is too short for. A reader may keep only the
// fields and the first records it uses: the others are not read, and their
// values are not looked at. Nothing is ever written.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace dbf {

struct Lector;

struct Campo {
  QString nombre;  // as the header gives it
  char tipo = 'C';
  int ancho = 0;
  int decimales = 0;
};

class Tabla {
 public:
  const QList<Campo> &Campos() const { return campos_; }
  qsizetype Registros() const { return registros_.size(); }
  // The field's index, by name without regard to case; -1 when absent.
  int Indice(const QString &campo) const;
  // The value of field `campo` of record `registro` (0-based among the
  // records kept); an index out of range gives an invalid QVariant.
  QVariant Valor(qsizetype registro, int campo) const;
  QVariant Valor(qsizetype registro, const QString &campo) const;
  // The code page the texts were decoded from ("CP1252", "CP437", "CP850").
  const QString &PaginaCodigos() const { return pagina_; }

 private:
  friend struct Lector;
  QList<Campo> campos_;
  QList<QVariantList> registros_;
  QString pagina_;
};

// The file `nombre` in `carpeta` under any letter case; empty when absent.
QString Encontrar(const QString &carpeta, const QString &nombre);

// What a reader keeps of a table.
struct Seleccion {
  QStringList campos;         // by name without regard to case; empty: all
  qsizetype registros = -1;   // the first records kept; -1: all
};

// Reads the table at `ruta` (a regular file): the fields of `seleccion` that
// the table has, in file order, and its first records. Throws db::DbError,
// the reason in Spanish naming the file, when it cannot be opened or read.
Tabla Leer(const QString &ruta, const Seleccion &seleccion = {});

// The name of the code page of a header's language mark (byte 29).
QString PaginaDeMarca(int marca);

}  // namespace dbf
