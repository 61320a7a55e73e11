/*
 * Maps each voucher printing routine to its row in one fixed table and assembles the report for a
 * single voucher. Datos looks that table up by routine and ImpresoraDe by kind. ArmarBoleta then
 * writes the payment code into the record and rounds the deposit when the row asks for it. It
 * saves the row, opens the report over it and sets the report's formulas from the table row, the
 * form data and the period's rate texts.
 */
#include "ImpresionBoletas.h"

#include "vouchers/CodigoPago.h"
#include "vouchers/PeriodosBoletas.h"

#include "platform/valores/Numeros.h"
#include "core/Version.h"
#include "platform/valores/Fechas.h"

namespace boletas {

namespace {

// Searched in order and the first match wins. Three rows share the kind "E", so a search by kind
// alone finds only Extraordinario, and ImpresoraDe settles "E" by concept first. Several routines
// share one report file.
const DatosImpresora kImpresoras[] = {
    {Impresora::Aportes, "P", "RpBoleta.rpt", "PAGO DE APORTES", true, false},
    {Impresora::Intereses, "I", "RpBoletaI.rpt", "PAGO DE INTERESES", true, false},
    {Impresora::Actas, "A", "RpBoletaAc.rpt", "PAGO DE ACTAS", true, false},
    {Impresora::InteresesExtraordinarios, "IO", "RpBoletaIKOLT.rpt", "PAGO DE INTERESES EXTRAORDINARIO",
     true, false},
    {Impresora::ExtraordinarioObraSocial, "EO", "rpBoletaKOLT.rpt", "PAGO APORTE EXTRAORDINARIO", false,
     false},
    {Impresora::Extraordinario, "E", "RpBoletaE.rpt", "PAGO APORTE EXTRAORDINARIO", false, true},
    {Impresora::Decreto665, "E6", "RpBoletaE.rpt", "PAGO APORTE Dto.665/19 (9%)", false, true},
    {Impresora::DifArt55, "D", "RpBoletaE.rpt", "PAGO DIF ART 55", false, false},
    {Impresora::DifArt58, "D2", "RpBoletaE.rpt", "PAGO DIF ART 58", false, false},
    {Impresora::DifExtraordinario, "E", "RpBoletaE.rpt", "DIF APORTE EXTRAORDINARIO", false, false},
};

// A row is missing when the cursor is closed or sits before the first or after the last record.
bool SinFila(const db::Recordset &r) { return r.State() != db::adStateOpen || r.Bof() || r.Eof(); }

}  // namespace

const DatosImpresora &Datos(Impresora rutina) {
  for (const DatosImpresora &d : kImpresoras)
    if (d.Rutina == rutina) return d;
  // A routine with no row falls back to the contributions printer.
  return kImpresoras[0];
}

Impresora ImpresoraDe(const QString &tipo, int concepto) {
  // The shared kind "E" is settled by concept before the scan, which would always stop at the
  // first "E" row.
  if (tipo == QLatin1String("E")) return concepto == kDifExtraordinario ? Impresora::DifExtraordinario
                                                                         : Impresora::Extraordinario;
  for (const DatosImpresora &d : kImpresoras)
    if (tipo == QLatin1String(d.Tipo)) return d.Rutina;
  // An unknown kind prints as a contributions voucher.
  return Impresora::Aportes;
}

BoletaArmada ArmarBoleta(Impresora rutina, db::Recordset &registro, const DatosFormulario &form,
                         const QString &carpeta) {
  const DatosImpresora &d = Datos(rutina);
  BoletaArmada b;
  const bool aportes = rutina == Impresora::Aportes;
  // The contributions voucher works on a second cursor over the copy's row.
  db::Recordset fila = aportes ? registro.Clone() : registro;
  // Only the clone is moved to its first record. Other routines use the caller's cursor where it
  // stands.
  if (aportes && fila.State() == db::adStateOpen && fila.RecordCount() > 0) fila.MoveFirst();
  // Returns the defaults (a null report, zoom 0, an empty code) with nothing written to the
  // record.
  if (SinFila(fila)) return b;

  b.Codigo = ArmarCodigoBarras(fila, d.Tipo);
  const QString campoCodigo = aportes ? QStringLiteral("PersonalMonotributo") : QStringLiteral("CodeBar");
  // The Code 128 text is written only when the record has that field. The plain digits stay in
  // b.Codigo for formula 6.
  if (fila.FieldIndex(campoCodigo) >= 0) fila.SetValue(campoCodigo, CodificarCode128(b.Codigo));
  // The code was built from the amount rounded to the cent; the report
  // prints the same amount.
  if (d.RedondeaDeposito && !db::SinValor(fila.Value("Deposito")))
    fila.SetValue("Deposito", numeros::RedondearACentavos(fila.Value("Deposito").toDouble()));
  // The row is saved before the report opens, so its data source carries the code and the rounded
  // deposit.
  fila.Update();

  // The folder and the file are joined with a backslash, and the file name keeps the case written
  // in the table.
  b.Reporte = rpt::AbrirReporte(carpeta + QLatin1Char('\\') + QString::fromLatin1(d.Archivo));
  b.Reporte.SetDataSource(fila);
  b.Reporte.FormulaText(1, rpt::LiteralFormula(form.Empresa.mid(13)));
  if (aportes) b.Reporte.FormulaText(2, rpt::LiteralFormula(form.TotalAportes));
  // Formula 4 is the print date, two spaces, and "v" followed by the major, minor and revision
  // numbers joined by dots.
  b.Reporte.FormulaText(4, rpt::LiteralFormula(fechas::EscribirDiaMesAnio(form.Hoy) + QStringLiteral("  v") +
                                              QStringLiteral("%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision)));
  b.Reporte.FormulaText(5, rpt::LiteralFormula(QString::fromUtf8(d.Titulo)));
  b.Reporte.FormulaText(6, rpt::LiteralFormula(b.Codigo));
  const QString periodo = fila.FieldIndex("Periodo") < 0 ? QString() : fila.Value("Periodo").toString();
  // Only Aportes and Intereses get rate texts, each chosen by the row's period, or by an empty
  // period when the field is absent. Intereses puts its own rate in formula 8 and the Art 58 text
  // in formula 7.
  if (aportes) {
    b.Reporte.FormulaText(7, rpt::LiteralFormula(TextoDeTasa(TextoTasa::AportesArt55, periodo)));
    b.Reporte.FormulaText(9, rpt::LiteralFormula(TextoDeTasa(TextoTasa::AportesArt57, periodo)));
    b.Reporte.FormulaText(8, rpt::LiteralFormula(TextoDeTasa(TextoTasa::AportesArt58, periodo)));
  } else if (rutina == Impresora::Intereses) {
    b.Reporte.FormulaText(8, rpt::LiteralFormula(TextoDeTasa(TextoTasa::InteresesArt55, periodo)));
    b.Reporte.FormulaText(7, rpt::LiteralFormula(TextoDeTasa(TextoTasa::AportesArt58, periodo)));
  }
  // A zoom of 0 leaves the zoom to the viewer.
  b.Zoom = d.Zoom75 ? 75 : 0;
  return b;
}

}  // namespace boletas
