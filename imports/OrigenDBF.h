// The older program's presentation: two dBASE tables in one folder,
// PMEMPRE0.DBF (the company and the period, first record) and PMBENEF0.DBF
// (one record per person: PARENT "00" an employee, any other value a family
// member of the employee in CUILTITU). Both are read when the pair is
// opened, only the fields the import uses and only PMEMPRE0's first record,
// then closed; the import works on what was read.
//
// The opening refuses, before anything is shown, a pair it could not import
// whole: a table missing, not a regular file, damaged (a field of width 0, a
// field list its records cannot hold) or unreadable, a field the import uses
// missing, an empty PMEMPRE0, a PERIODO that is not four digits MMYY with a
// month 01-12.
// Also here: the conversions of a record into the columns of Empresa,
// Empleados and Familiares, without a database.
#pragma once

#include "platform/db/Ado.h"
#include "platform/dbf/TablaDBF.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace importaciones {

inline constexpr const char *kTablaEmpresaDBF = "PMEMPRE0.DBF";
inline constexpr const char *kTablaPersonasDBF = "PMBENEF0.DBF";
inline constexpr const char *kSistemaDBF = "DJKOLT";
// What the user is told when the pair cannot be opened.
inline constexpr const char *kMsgUsoExclusivo =
    "El Archvio solicitado esta siendo utilizado en forma Exclusiva por Otro Usuario\n\n"
    "vuelva a intentar la operacion requerida";
inline constexpr const char *kTituloAvisoDBF = "Aviso !! ";

// One record of a table, its fields by name.
struct RegistroDBF {
  const dbf::Tabla *tabla = nullptr;
  qsizetype fila = 0;
  QVariant operator()(const char *campo) const { return tabla->Valor(fila, QString::fromLatin1(campo)); }
};

struct OrigenDBF {
  dbf::Tabla empresa;
  dbf::Tabla personas;
  QList<qsizetype> titulares;   // records of PMBENEF0 with PARENT "00", in file order
  QList<qsizetype> familiares;  // records with another PARENT
  QString periodo;              // "yyyy/mm"

  RegistroDBF Empresa() const { return {&empresa, 0}; }
  RegistroDBF Titular(qsizetype i) const { return {&personas, titulares.at(i)}; }
  RegistroDBF Familiar(qsizetype i) const { return {&personas, familiares.at(i)}; }
  QString Cuit() const;
  QString RazonSocial() const;
  QString Version() const;  // "3." followed by Remunera
};

// Why the pair cannot be opened. Its text is what the user is told: for a
// pair that cannot be read whole (`EnUso`), the warning kMsgUsoExclusivo,
// shown as critical under the title kTituloAvisoDBF; for a PERIODO that is
// no period, its refusal, shown with the exclamation icon. `Detalle` says
// what failed, for whoever looks into it.
class FallaDBF : public db::DbError {
 public:
  FallaDBF(const QString &mensaje, const QString &detalle, bool enUso)
      : db::DbError(mensaje), Detalle(detalle), EnUso(enUso) {}
  QString Detalle;
  bool EnUso;
};

// Opens the pair in `carpeta` (its tables found without regard to case);
// throws FallaDBF when it cannot.
OrigenDBF LeerOrigenDBF(const QString &carpeta);

// The period of a PERIODO value MMYY: "20" + YY when YY is below "49" as
// text, else "19" + YY, then "/" + MM. Empty when the value is not four
// digits with a month from 01 to 12.
QString PeriodoDBF(const QVariant &periodo);

// The text of a code value: a number as its digits, zero-filled on the left
// to `ancho`; a text as it is.
QString TextoCodigo(const QVariant &valor, int ancho);

// The columns of a new Empresa row, of a new Empleados row (before the
// calculator; without CUIT, Periodo and Secuencia) and of a new Familiares
// row, each column name with its value.
QVariantMap ColumnasEmpresaDBF(const RegistroDBF &r);
QVariantMap ColumnasTitularDBF(const RegistroDBF &r);
QVariantMap ColumnasFamiliarDBF(const RegistroDBF &r);

}  // namespace importaciones
