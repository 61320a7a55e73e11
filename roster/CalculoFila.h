// The standard recomputation of one roster row: the row's stored values go
// into the contribution calculator, Calcular runs, and the outputs go back
// into the row. Every routine that recomputes stored rows (the declaration
// upgrade, the imports, the roster copy) goes through CalcularFilaEmpleado,
// and the roster form feeds its fields through the same CargarEntradas and
// writes the computed contributions with the same EscribirAportes, so one
// place turns a row into calculator inputs and writes the outputs back.
//
// Inputs, in the calculator's order: CodigodeActividad (text),
// CodigodeCondicion (0-255), CantidaddeAdherentes (Null as 0),
// CodigodeObraSocial, Incapacitado (not 0 is yes), Monotributo (the stored
// value unconverted), Sindicato, the period, RemuneracionImponible4,
// RemuneracionZUR, RemuneracionImponible5 and AporteAdicionaldeOS (Null as
// 0). Outputs written back: ImpArt57, ImpArt58, ImpArt55, Imp1273, ImpApOS,
// ImpCOS, ImpAdicOS, RemuneracionImponible5, AumentoSalario (only by the
// caller's rule), AporteAdicionaldeOS and CodigodeObraSocial.
#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class CalcularAportes;
namespace db {
class Recordset;
}

namespace empleados {

// The calculator's inputs of one row, converted; the period comes apart.
struct EntradasAportes {
  QString actividad;       // I_Actividad
  quint8 condicion = 0;    // I_Condicion
  qint16 adherentes = 0;   // I_Adherentes
  QString obraSocial;      // I_CodOS
  bool incapacitado = false;
  QVariant monotributo;    // I_Monotributo, as given (Null counts as no)
  bool sindicato = false;
  double baseOS = 0;       // I_RemuImponible
  double baseZUR = 0;      // I_RemuImponibleZUR
  double decreto = 0;      // IO_Decreto
  double adicional = 0;    // IO_ImpAdicional
};

// The fields the recomputation reads and writes, found by name once for the
// rows of one recordset (a reader's or an adder's row, filled again row
// after row). A field the recordset lacks is looked up by name again when
// it is used, so it fails as the lookup by name fails.
class CamposFila {
 public:
  enum Campo {
    Cuil, Actividad, Condicion, Adherentes, ObraSocial, Incapacitado, Monotributo, Sindicato, Imponible4, Zur,
    Imponible5, Adicional, Art57, Art58, Art55, Imp1273, ApOS, COS, AdicOS, Aumento, Cantidad
  };
  explicit CamposFila(const db::Recordset &fila);
  QVariant Valor(const db::Recordset &fila, Campo c) const;
  void Poner(db::Recordset &fila, Campo c, const QVariant &v) const;
  static QString Nombre(Campo c);

 private:
  std::array<int, Cantidad> indices_;
};

// Sets the twelve inputs, in the calculator's order. I_Korvel and IO_Aumento
// are left as they are.
void CargarEntradas(CalcularAportes &calc, const EntradasAportes &e, const QString &periodo);

// Writes the seven computed contributions (ImpArt57 to ImpAdicOS) into the
// current row of `fila`.
void EscribirAportes(db::Recordset &fila, const CalcularAportes &calc);

// The inputs of a stored row. Null codes and flags take neutral values
// (activity "", condition 0, fund code "", false); Null amounts are 0. A
// condition outside 0-255 throws db::DbError with a message naming the row's
// CUIL.
EntradasAportes EntradasDeFila(const db::Recordset &fila);
EntradasAportes EntradasDeFila(const db::Recordset &fila, const CamposFila &campos);

// The full-time flag of a row: its CantidadHoras equals 1 exactly (Null and
// every other value are part-time).
bool JornadaCompleta(const db::Recordset &fila);

// What a caller changes of the standard recomputation.
struct OpcionesFila {
  // The special employer's agreement for this row (I_Korvel). The standard
  // step leaves it false.
  bool korvel = false;
  // A value for IO_Aumento before Calcular; without one IO_Aumento keeps what
  // the previous row's computation left in it.
  std::optional<double> aumentoEntrada;
  // The caller's rule for AumentoSalario, given the calculator after
  // Calcular; without one the column is not written.
  std::function<QVariant(const CalcularAportes &)> aumentoSalario;
  // A value for IO_Decreto in place of the row's RemuneracionImponible5 (and
  // so what RemuneracionImponible5 receives back): an import whose file
  // gives no fixed-sum amount passes 0.
  std::optional<double> decretoEntrada;
};

// Loads the row's inputs into `calc` (CargarEntradasFila reads and checks
// the row before anything is set).
void CargarEntradasFila(CalcularAportes &calc, const db::Recordset &fila, const QString &periodo);

// Recomputes the current row of `fila` with `calc` for `periodo`. A row the
// calculator cannot take throws before anything of it is written.
void CalcularFilaEmpleado(db::Recordset &fila, CalcularAportes &calc, const QString &periodo,
                          const OpcionesFila &opciones = {});
// The same, with the fields of `fila` found once by the caller.
void CalcularFilaEmpleado(db::Recordset &fila, const CamposFila &campos, CalcularAportes &calc,
                          const QString &periodo, const OpcionesFila &opciones = {});

}  // namespace empleados
