// The roster rows of a fund import and its family members, handed one at a
// time to the routine that applies them (roster/AplicarNomina.h): the
// columns taken from the staging rows, each roster row recomputed there
// through CalcularFilaEmpleado with this import's options.
//
// The file is read twice, one row at a time, so that memory holds one row
// whatever its size: a first reading (Revisar*) ends at the message of a
// file that cannot be read and finds the repeated CUIL, before anything is
// written; the second gives the rows inside the transaction. A file that
// changes between the two readings is refused (kArchivoCambiado).
#pragma once

#include "LectoresDJKOLT.h"
#include "roster/AplicarNomina.h"

#include <QString>

class CalcularAportes;
namespace db {
class Recordset;
}

namespace fondo {

// What decides how the rows are computed: the period's windows are looked
// up once, not for every row.
struct ReglasImportacion {
  ReglasImportacion(const QString &cuit, const QString &periodo, qint16 sec, bool es007);
  QString cCuit;
  QString cPeriodo;
  qint16 nSec = 0;
  bool es007 = false;  // a DJKOLT.007 file
  // Case A: a .007 file of a period up to 2019/09, whose Remunera5 is the
  // row's extraordinary amount (AumentoSalario); otherwise it is the fixed
  // sum (RemuneracionImponible5).
  bool casoA() const { return casoA_; }
  // I_Korvel of a row: situation "98" of the special employer up to 2022/06.
  bool Korvel(const QString &situacion) const;
  // The import's AumentoSalario once the row is computed.
  double AumentoSalario(const CalcularAportes &calc, bool jornadaCompleta) const;

 private:
  // Where AumentoSalario comes from in this period.
  enum class Aumento { Ninguno, Importado, Expediente, Calculado };
  bool casoA_ = false;
  bool acuerdoEspecial_ = false;
  QString marcaEspecial_;
  Aumento aumento_ = Aumento::Ninguno;
};

inline constexpr const char *kArchivoCambiado =
    "El archivo cambió mientras se importaba: la nómina no se cambió.";

// What the first reading of the employee rows found.
struct RevisionNomina {
  long filas = 0;     // employee rows
  int repetida = 0;   // the first line whose valid CUIL an earlier line has (0: none)
  int anterior = 0;   // the first line with that CUIL
  size_t huella = 0;  // LectorFilasDJKOLT::Huella at the end
};
// What the first reading of the family members found.
struct RevisionFamiliares {
  long filas = 0;
  size_t huella = 0;
};

// Reads every row of `lector` (just opened); throws ErrorLectura. With
// `familia`, the family members of the same lines are read in the same pass:
// what a reading of them alone would have ended with is thrown after the
// employee rows are read whole.
RevisionNomina RevisarNomina(LectorNominaDJKOLT &lector, RevisionFamiliares *familia = nullptr);

// The employee lines an import leaves out because their CUIL fails the
// check digit: how many, and the first kNombradas of them in file order.
struct Omitidas {
  static constexpr int kNombradas = 30;
  struct Linea {
    int numero = 0;
    QString cuil;
    QString nombre;  // without its trailing blanks
  };
  long cuantas = 0;
  QList<Linea> primeras;
};

// One roster row per staging row whose CUIL has a valid check digit, in
// file order (the others are skipped, and told in Omitidas). A value a column cannot take, a
// CUIL that appears twice, a row the calculator cannot take and a file
// without a single valid CUIL throw aplicacion::Rechazo naming the line and
// field.
class FilasDJKOLT : public aplicacion::Filas {
 public:
  // The rows of the file at `ruta` in `formato`, which `revision` read first.
  FilasDJKOLT(const QString &ruta, LectorNominaDJKOLT::Formato formato, const RevisionNomina &revision,
              const ReglasImportacion &r);
  long Cantidad() const override { return revision_.filas; }
  Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &opciones) override;
  void FallaDeCalculo(const std::exception &e) override;
  // The lines skipped so far.
  const Omitidas &Salteadas() const { return omitidas_; }

 private:
  void Poner(db::Recordset &fila, int columna, const QVariant &v, const char *campo);
  qint32 Codigo(const QString &texto, const char *campo) const;

  LectorNominaDJKOLT lector_;
  const QString ruta_;
  const RevisionNomina revision_;
  const ReglasImportacion &r_;
  bool abierto_ = false;
  long leidas_ = 0;
  QList<int> indices_;
  FilaNominaDJKOLT fila_;
  const FilaNominaDJKOLT *actual_ = nullptr;
  int agregadas_ = 0;
  Omitidas omitidas_;
};

// The family members of a DJKOLT.007 file.
class FamiliaresDeArchivo : public aplicacion::Filas {
 public:
  FamiliaresDeArchivo(const QString &ruta, const RevisionFamiliares &revision);
  long Cantidad() const override { return revision_.filas; }
  Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &) override;

 private:
  LectorFamiliaresDJKOLT lector_;
  const QString ruta_;
  const RevisionFamiliares revision_;
  bool abierto_ = false;
  long leidas_ = 0;
  QList<int> indices_;  // the fields set, in the order of the row's values
  FilaFamiliarDJKOLT fila_;
};

}  // namespace fondo
