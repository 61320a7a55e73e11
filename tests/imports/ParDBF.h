// The older program's pair of dBASE tables for the imports tests: a company
// record and person records (holders and family members) with ordinary
// values that each test changes, written byte by byte into a folder.
#pragma once

#include "tests/dbf/ArchivoDBF.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace prueba {

using ValoresDBF = QMap<QByteArray, QByteArray>;

// Valid CUILs of the fixture's holders, and one with a wrong check digit.
inline constexpr const char *kCuil1 = "20-11111111-2";
inline constexpr const char *kCuil2 = "20-22222222-3";
inline constexpr const char *kCuil3 = "20-33333333-4";
inline constexpr const char *kCuilMalo = "20-44444444-4";

struct ParDBF {
  ValoresDBF empresa;           // PMEMPRE0's one record
  QList<ValoresDBF> personas;   // PMBENEF0's records
  QList<bool> borradas;         // persons marked deleted (by index)
  quint8 marca = 0x57;          // Windows-1252

  // Company ACME, "PEÑA HNOS", period 0105, holders kCuil1 and kCuil2 (a
  // family member each) and no family member for anyone else.
  ParDBF();
  static ValoresDBF Titular(const QByteArray &cuil, const QByteArray &documento);
  static ValoresDBF Familiar(const QByteArray &cuilTitular, const QByteArray &documento,
                             const QByteArray &parentesco = "01");

  QByteArray BytesEmpresa() const;
  QByteArray BytesPersonas() const;
  // Writes both tables into `carpeta` under the given names.
  void Escribir(const QString &carpeta, const QString &empresa = "PMEMPRE0.DBF",
                const QString &personas = "PMBENEF0.DBF") const;
};

}  // namespace prueba
