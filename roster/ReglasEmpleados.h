// The roster's rules that need no window: what tab 1 shows for a period and
// the rate captions beside the union amounts, the special employer's
// agreement, the tax agency's drop-down lists (code to position and back),
// the calculator's inputs from the fields of a row, and the sum of the tax
// agency's remuneration parts.
//
// Periods are stored "yyyy/mm" texts compared whole with the period value
// (platform/valores/Periodo.h), never cut apart.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "CalculoFila.h"

class CalcularAportes;

namespace empleados {

// ---- the period layout of tab 1 -------------------------------------------

struct DisenoPeriodo {
  bool zurVisible = true;  // txtCampos(11) and its caption Label2(34)
  QString rotuloBaseOS;    // Label2(1), beside the health-fund base
  bool decretoVisible = true;  // lbDecreto(14)
  QString rotuloDecreto;       // its caption
  bool campo34 = true;         // txtCampos(34), RemuneracionImponible5
  bool campo9 = false;         // txtCampos(9), AumentoSalario, in the place of field 34
};

// The layout of tab 1 for a period.
DisenoPeriodo DisenoDelPeriodo(const QString &periodo);

// The rate captions beside the union amounts (they follow the period alone).
struct RotulosTasas {
  QString art57;  // Label2(4)
  QString art58;  // Label2(5)
  QString art55;  // Label2(6)
};
RotulosTasas RotulosDelPeriodo(const QString &periodo);

// Periods whose extraordinary amount (txtCampos(9)) follows the working time.
bool ExtraordinarioPorJornada(const QString &periodo);
// Periods whose new rows start with the part-time extraordinary amount.
bool ExtraordinarioEnAlta(const QString &periodo);
// From this period a health-fund base below 1 takes the reference
// remuneration when the working time changes.
bool BaseMinimaPorJornada(const QString &periodo);
// Periods whose computation writes the solidarity contribution into field 9.
bool AumentoCalculado(const QString &periodo);
// Periods whose computation writes the decree amount back into field 34.
bool DecretoCalculado(const QString &periodo);
// Before this period the health-fund base also serves as the union base.
bool BaseOSComoZUR(const QString &periodo);

// ---- the special employer's agreement -------------------------------------

inline constexpr const char *kCuitEmpleadorEspecial = "30-70418263-1";
inline constexpr int kMarcaEmpleadorEspecial = 98;

// The agreement applies to that CUIT in the Expediente line's periods.
bool AcuerdoEspecial(const QString &cuit, const QString &periodo);

// ---- the tax agency's drop-down lists --------------------------------------

// One drop-down list: the list's key codes in the list's order; an empty
// first item for the second and third situations.
struct ListaCombo {
  QList<QVariant> claves;
  bool itemVacio = false;
};

// Where a code stands in the list (codes compared as numbers: "01" is 1):
// list row n (counted from 1) is item n - 1, or n after an empty item, which
// stands for -1. A Null
// code answers kSinSeleccion; a code the list does not hold answers
// kCodigoAjeno (the form shows it as an extra last item).
inline constexpr int kSinSeleccion = -1;
inline constexpr int kCodigoAjeno = -2;
int PosicionDeCodigo(const ListaCombo &lista, const QVariant &codigo);

// The code of an item: the key of its list row; -1 for the empty item; an
// invalid QVariant for no selection or an item past the list (the caller
// then keeps what the row holds).
QVariant CodigoDePosicion(const ListaCombo &lista, int posicion);

// The text of the extra item that shows a stored code the list lacks.
QString TextoCodigoAjeno(const QVariant &codigo);

// ---- the calculator's inputs ---------------------------------------------

// What the computation reads from the fields of a row. Codes and counts come
// from the shown texts; amounts are the values of the fields' storage form.
struct CamposAportes {
  QString actividad;    // txtCampos(32)
  QString adherentes;   // txtCampos(25)
  QString obraSocial;   // txtCampos(26)
  QString condicion;    // txtCampos(31)
  bool incapacitado = false;  // chkCampos(1)
  bool monotributo = false;   // chkCampos(4)
  bool sindicato = false;     // chkCampos(0)
  bool korvel = false;  // the special employer's agreement applies and its box is checked
  double baseOS = 0;    // txtCampos(28)
  double baseZUR = 0;   // txtCampos(11)
  double decreto = 0;   // txtCampos(34)
  double adicional = 0; // txtCampos(29)
};

// The calculator's inputs of the fields: codes and counts read from their
// texts, the self-employed box as 1 or 0, and before 2009/02 the health-fund
// base as the union base as well (what the form computes and a stored row's
// recomputation does not).
EntradasAportes EntradasDeCampos(const CamposAportes &campos, const QString &periodo);

// Writes the calculator's inputs through the one mapping a stored row uses
// too (CalculoFila.h), then I_Korvel. IO_Aumento is left as the previous
// computation left it.
void CargarEntradas(CalcularAportes &calc, const CamposAportes &campos, const QString &periodo);

// ---- the tax agency's remuneration parts ------------------------------------

struct SumaAFIP {
  double S = 0;  // the remunerative parts
  double T = 0;  // S plus the non-remunerative concept
  double X = 0;  // remuneration 4 and 8
};

// `partes`: the values of txtCampos 40, 41, 42, 43, 44, 53 and 55, summed in
// that order; `noRemunerativo`: txtCampos(20); `valor50`: the number shown in
// txtCampos(50). A half-day employee keeps a remuneration 4 above 1, else
// gets the period's reference remuneration.
SumaAFIP SumarPartesAFIP(const QList<double> &partes, double noRemunerativo, bool mediaJornada,
                         double valor50, const QString &periodo);

// ---- showing the amounts ----------------------------------------------------

// A computed amount as its label shows it: "1234,50"; empty when Null.
QString TextoAporte(const QVariant &valor);
// The total of the employer's health-fund contributions; empty when any part
// is empty.
QString TextoTotalCOS(const QVariant &cos, const QVariant &imp1273, const QVariant &adicional);

}  // namespace empleados
