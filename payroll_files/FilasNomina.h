// The roster rows of a fund import and its family members, handed one at a
// time to the routine that applies them (roster/AplicarNomina.h): the
// columns taken from the staging rows, each roster row recomputed there
// through CalcularFilaEmpleado with this import's options.
#pragma once

#include "LectoresDJKOLT.h"
#include "roster/AplicarNomina.h"

#include <QHash>
#include <QString>

class CalcularAportes;
namespace db {
class Recordset;
}

namespace fondo {

// What decides how the rows are computed.
struct ReglasImportacion {
  QString cCuit;
  QString cPeriodo;
  qint16 nSec = 0;
  bool es007 = false;  // a DJKOLT.007 file
  // Case A: a .007 file of a period up to 2019/09, whose Remunera5 is the
  // row's extraordinary amount (AumentoSalario); otherwise it is the fixed
  // sum (RemuneracionImponible5).
  bool casoA() const;
  // I_Korvel of a row: situation "98" of the special employer up to 2022/06.
  bool Korvel(const QString &situacion) const;
  // The import's AumentoSalario once the row is computed.
  double AumentoSalario(const CalcularAportes &calc, bool jornadaCompleta) const;
};

// One roster row per staging row whose CUIL has a valid check digit, in
// file order (the others are skipped). A value a column cannot take, a
// CUIL that appears twice, a row the calculator cannot take and a file
// without a single valid CUIL throw aplicacion::Rechazo naming the line and
// field.
class FilasDJKOLT : public aplicacion::Filas {
 public:
  FilasDJKOLT(const NominaDJKOLT &nomina, const ReglasImportacion &r);
  long Cantidad() const override { return long(nomina_.size()); }
  Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &opciones) override;
  void FallaDeCalculo(const std::exception &e) override;

 private:
  void Poner(db::Recordset &fila, int columna, const QVariant &v, const QString &campo);
  qint32 Codigo(const QString &texto, const QString &campo) const;

  const NominaDJKOLT &nomina_;
  const ReglasImportacion &r_;
  std::size_t i_ = 0;
  QList<int> indices_;
  QHash<QString, int> lineas_;
  const FilaNominaDJKOLT *actual_ = nullptr;
  int agregadas_ = 0;
};

// The family members of a DJKOLT.007 file.
class FamiliaresDeArchivo : public aplicacion::Filas {
 public:
  explicit FamiliaresDeArchivo(const FamiliaresDJKOLT &familia) : familia_(familia) {}
  long Cantidad() const override { return long(familia_.size()); }
  Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &) override;

 private:
  const FamiliaresDJKOLT &familia_;
  std::size_t i_ = 0;
};

}  // namespace fondo
