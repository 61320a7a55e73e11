// The fund's three roster formats and their readers. Nothing in the program
// writes these files.
//
// DJKOLT.007: fixed-width lines of 212 characters; character 12 is the line
// kind, "0" an employee, any other digit a family member (the digit being
// the relationship). DJKOLT.008: fixed-width lines of 222 characters, the
// five amounts eleven characters wide; only employee lines are read.
// DJKOLT.csv: a header line (the first, even when empty), then rows of at least 33 fields separated by
// ";", read when field 0 is filled and field 1 is 0.
//
// Positions count bytes of the Windows-1252 file (see LineasArchivo.h). A
// reader returns its staging rows in file order, or throws ErrorLectura with
// the message that ends the read: every such message names the line
// ("Línea 12: ..."), except a
// failing amount, which is reported as the employee's CUIL followed by the
// amount's text (": Remuneración Total no válida"). A fixed-width line whose
// character 12 is not a digit, and a .csv row whose field 1 is empty or not
// a number or that has fewer than 33 fields, end the read.
#pragma once

#include "LineasArchivo.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace fondo {

// One employee line (`NominaDJKOLT`).
struct FilaNominaDJKOLT {
  int linea = 0;  // line of the file
  QString Cuiltitu;
  QString TipoDoc;
  qint32 NroDoc = 0;
  QString Nombre;
  QString Sexo;
  QString Estacivil;
  QDate Fec_Nac;
  QString Nacional;
  QString Domicilio;
  QString NroPta;
  QString Piso;
  QVariant Depto;  // no value in rows of a fixed-width file
  QString Localidad;
  QString Cod_Postal;
  QString Telefono;
  QDate FecAlta;
  QDate FecBaja;
  QString Motivo;
  qint32 CantHoras = 0;
  QString Sindicato;
  QString Monotribut = QStringLiteral("N");
  QString Incapacid = QStringLiteral("N");
  QString Conyuje;
  qint32 CantFAMI = 0;
  QString CodActiv;
  QString TipoContra;
  QString Cod_Os;
  qint32 Adherentes = 0;
  double RemuTotal = 0;
  double Remuimp_OS = 0;
  double ImpAdic_OS = 0;
  double Remunera5 = 0;
  double RemuneracionZUR = 0;
  QString Situacion;
};

// One family-member line of a .007 file (`FamiliaresDJKOLT`).
struct FilaFamiliarDJKOLT {
  int linea = 0;
  QString Cuiltitu;
  qint32 Parent = 0;
  QString TipoDoc;
  qint32 NroDoc = 0;
  QString Nombre;
  QString Sexo;
  QString Estacivil;
  QDate Fec_Nac;
  QString Nacional;
  QDate FecAlta;
};

using NominaDJKOLT = std::vector<FilaNominaDJKOLT>;
using FamiliaresDJKOLT = std::vector<FilaFamiliarDJKOLT>;

// The rows of a file one at a time, in file order, with the checks and
// messages of the readers below (which are built on them): what a reading
// holds is one row, whatever the file's size.
class LectorFilasDJKOLT {
 public:
  // False when the file is missing or cannot be read.
  bool Abrir(const QString &ruta) { return lineas_.Abrir(ruta); }
  // The fingerprint of the lines read so far (LectorLineas::Huella).
  size_t Huella() const { return lineas_.Huella(); }

 protected:
  LectorLineas lineas_;
  QString linea_;
};

// Employee rows.
class LectorNominaDJKOLT : public LectorFilasDJKOLT {
 public:
  enum Formato { F007, F008, Csv };
  explicit LectorNominaDJKOLT(Formato f) : formato_(f) {}
  // The next employee row into `f`; false at the end. Throws ErrorLectura
  // with the message that ends the read. `completa` false, for a reading
  // that only checks the file, may leave out of a fixed-width row what no
  // check needs: its texts (the CUIL excepted) and dates.
  bool Siguiente(FilaNominaDJKOLT &f, bool completa = true);
  // While the employee rows are read, the other lines of a fixed-width file
  // are read as LectorFamiliaresDJKOLT reads them: `filas` counts the family
  // members. The two lines' readings in one: a family line that would have
  // ended their reading stops their count there, the employee rows are
  // still read to the end, and the end (Siguiente's false) is then that
  // line's ErrorLectura instead.
  void RevisarFamiliares(long *filas);

 private:
  Formato formato_;
  long *familiares_ = nullptr;
  std::optional<ErrorLectura> fallaFamiliar_;
  FilaFamiliarDJKOLT familiar_;
};

// Family-member rows of a .007 file.
class LectorFamiliaresDJKOLT : public LectorFilasDJKOLT {
 public:
  bool Siguiente(FilaFamiliarDJKOLT &f);
};

// A whole file's rows. Throw ErrorLectura with the message that ends the
// read; a missing or unreadable file gives "No existe el archivo " and the
// path.
NominaDJKOLT LeerArchivo007(const QString &ruta);
NominaDJKOLT LeerArchivo008(const QString &ruta);
NominaDJKOLT LeerArchivoCsv(const QString &ruta);
FamiliaresDJKOLT LeerFamiliares007(const QString &ruta);

}  // namespace fondo
