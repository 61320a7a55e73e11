// dBASE tables for the tests, written byte by byte: a 32-byte header
// (version 3, record count, header and record lengths, language mark at
// byte 29), one 32-byte descriptor per field, 0x0D, the records (a deletion
// flag, then each value padded to its width) and 0x1A.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace prueba {

struct CampoDBF {
  QByteArray nombre;
  char tipo = 'C';
  int ancho = 1;
  int decimales = 0;
};

struct RegistroDBF {
  QList<QByteArray> valores;  // one per field, as they go in the file
  bool borrado = false;
};

struct TablaDBF {
  QList<CampoDBF> campos;
  QList<RegistroDBF> registros;
  quint8 marca = 0x57;         // language mark
  int registrosDeclarados = -1;  // the count the header claims; -1: the real one
  int largoRegistroDeclarado = -1;  // the record length the header claims; -1: the real one
  int largoCabeceraDeclarado = -1;  // the header length it claims; -1: the real one
};

// The file's bytes. Texts are padded with blanks on the right, the other
// types on the left; a longer value is cut to its width.
QByteArray BytesDBF(const TablaDBF &t);

// The fields of the older program's two tables.
QList<CampoDBF> CamposEmpresaDBF();
QList<CampoDBF> CamposPersonasDBF();

// A record of `campos` with the values by field name (missing ones blank).
RegistroDBF Registro(const QList<CampoDBF> &campos, const QMap<QByteArray, QByteArray> &valores,
                     bool borrado = false);

}  // namespace prueba
