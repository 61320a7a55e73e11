// The voucher printers, as one table: for each printing routine of the
// voucher form, the kind handed to the payment code, the report file, the
// title, whether the viewer opens at 75 % and whether the deposit is
// rounded to the cent before the report gets it. ArmarBoleta builds the
// payment code into the record and opens the report with its row and
// formulas; the form shows it in the viewer.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Reporte.h"

#include <QDate>
#include <QString>

namespace boletas {

enum class Impresora {
  Aportes,                   // ImprimirBoletaAportes
  Intereses,                 // ImprimirBoletaIntereses
  Actas,                     // ImprimirBoletaActas
  InteresesExtraordinarios,  // ImprimirBoletaInteresesExtraordinarios
  ExtraordinarioObraSocial,  // ImprimirBoletaExtraordinarioObraSocial
  Extraordinario,            // ImprimirBoletaExtraordinario
  Decreto665,                // ImprimirBoletaDecreto665
  DifArt55,                  // ImprimirBoletaDifArt55
  DifArt58,                  // ImprimirBoletaDifArt58
  DifExtraordinario,         // ImprimirBoletaDifExtraordinario
};

struct DatosImpresora {
  Impresora Rutina;
  const char *Tipo;     // the kind handed to the payment code
  const char *Archivo;  // the report file, case as written
  const char *Titulo;   // formula 5, without its quotes
  bool Zoom75;
  bool RedondeaDeposito;
};
const DatosImpresora &Datos(Impresora rutina);

// The printer of a voucher kind issued by a concept: "E" is the
// extraordinary voucher in concept 0 and the difference in concept 6.
Impresora ImpresoraDe(const QString &tipo, int concepto);

// What the voucher's formulas take from the form.
struct DatosFormulario {
  QString Empresa;      // CboEmpresas' text: CUIT, a blank, the name
  QString TotalAportes; // LbDatosDj(5)'s caption ("P" only)
  QDate Hoy = QDate::currentDate();
};

struct BoletaArmada {
  rpt::Reporte Reporte;  // null when the record has no row
  int Zoom = 0;          // 75, or 0 for the viewer's own
  QString Codigo;        // the payment code's digits
};

// Builds one voucher: its payment code, its Code 128 text in the record's
// CodeBar (for "P", in PersonalMonotributo of a clone of the declaration
// copy `registro`), the deposit rounded where the table says, the report
// opened from `carpeta` with the record (or the clone) as its rows and the
// formulas 1, 4, 5, 6 and the rate texts set. A record without a row gives
// a null report and changes nothing.
BoletaArmada ArmarBoleta(Impresora rutina, db::Recordset &registro, const DatosFormulario &form,
                         const QString &carpeta);

}  // namespace boletas
