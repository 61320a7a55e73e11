/*
 * Builds the one-row voucher records. Two makers append the fields of the period layout or the
 * inspection-record layout, then open the record with a single empty row. Three fillers copy
 * either a declaration copy's current row or the user's typed values into that row. Each filler
 * starts from a fresh maker, sets every field except CodeBar, and commits through Confirmar. Typed
 * amounts pass through ImporteTecleado, so a blank amount box becomes 0 rather than Null.
 */
#include "RegistroBoleta.h"

#include "core/Library.h"
#include "platform/db/Ado.h"
#include "calculator/PeriodosDJ.h"
#include "platform/valores/Numeros.h"
#include "platform/valores/Periodo.h"

namespace boletas {

namespace {

// Opens the record, then adds and commits one row with nothing set, so callers find exactly one
// row in place and only need SetValue followed by Confirmar.
db::Recordset Abrir(db::Recordset rs) {
  rs.Open();
  rs.AddNew();
  rs.Update();
  return rs;
}

// Commits the row the fill functions set.
db::Recordset Confirmar(db::Recordset rs) {
  // Update commits the values just set. MoveFirst leaves the cursor on the single row, so any
  // later Value call reads that row.
  rs.Update();
  rs.MoveFirst();
  return rs;
}

// The company list's text starts with the 13-character CUIT, and anything after it is dropped. A
// shorter text is kept whole.
QString Cuit(const QString &empresa) { return empresa.left(13); }

}  // namespace

db::Recordset NuevoRegistroPeriodo() {
  db::Recordset rs;
  rs.AppendField("Cuit", db::adVarWChar, 13);
  rs.AppendField("Periodo", db::adVarWChar, 7);
  rs.AppendField("Secuencia", db::adInteger);
  rs.AppendField("Fechapago", db::adDate);
  rs.AppendField("Dias", db::adInteger);
  rs.AppendField("Capital", db::adDouble);
  rs.AppendField("Deposito", db::adDouble);
  rs.AppendField("CodeBar", db::adVarWChar, 100);
  return Abrir(rs);
}

db::Recordset NuevoRegistroActa() {
  db::Recordset rs;
  rs.AppendField("Cuit", db::adVarWChar, 13);
  rs.AppendField("NroActa", db::adInteger);
  rs.AppendField("FechadelActa", db::adDate);
  rs.AppendField("Capital", db::adDouble);
  rs.AppendField("interes", db::adDouble);
  rs.AppendField("Deposito", db::adDouble);
  rs.AppendField("CodeBar", db::adVarWChar, 100);
  return Abrir(rs);
}

// The comma becomes a point before Val reads the text, so "12,50" becomes "12.50" and then 12.5.
double ImporteTecleado(const QString &texto) { return numeros::Val(numeros::NumeroConPunto(texto)); }

db::Recordset RegistroDeDeclaracion(const QString &tipo, int concepto, const db::Recordset &decla,
                                    const QDateTime &momento, const QVariant &deposito) {
  db::Recordset r = NuevoRegistroPeriodo();
  const QString periodo = decla.Value("Periodo").toString();
  r.SetValue("Cuit", decla.Value("CUIT"));
  r.SetValue("Periodo", decla.Value("Periodo"));
  r.SetValue("Secuencia", decla.Value("Secuencia"));
  r.SetValue("Fechapago", momento);
  // Dias and Capital are written as 0 for "D" and "D2", and for concept 0's "E" in the
  // ExtraordinarioSinPersonal window. Concept 6's "E" and every other kind copy PersonalJC and
  // PersonalMJ.
  const bool sinPersonal =
      tipo == QLatin1String("D") || tipo == QLatin1String("D2") ||
      (tipo == QLatin1String("E") && concepto == 0 &&
       periodosdj::En(periodosdj::VentanaDJ::ExtraordinarioSinPersonal, periodo));
  r.SetValue("Dias", sinPersonal ? QVariant(0) : decla.Value("PersonalJC"));
  r.SetValue("Capital", sinPersonal ? QVariant(0.0) : decla.Value("PersonalMJ"));
  r.SetValue("Deposito", deposito);
  return Confirmar(r);
}

db::Recordset RegistroIntereses(const QString &tipo, const DatosIntereses &d) {
  db::Recordset r = NuevoRegistroPeriodo();
  r.SetValue("Cuit", Cuit(d.Empresa));
  // Year and month join with a slash, so "2010" and "03" give "2010/03". When Periodo::Leer makes
  // no period of the text, Periodo is written as Null.
  const auto periodo = valores::Periodo::Leer(QString(d.Anio + u'/' + d.Mes));
  r.SetValue("Periodo", periodo ? QVariant(periodo->Texto()) : db::Null());
  r.SetValue("Secuencia", d.Secuencia);
  r.SetValue("Fechapago", d.FechaPago);
  // Only "IO" takes Dias from its box. The box is read as a number and the qlonglong cast drops
  // any fraction, so "30" gives 30; "I" writes 0.
  r.SetValue("Dias", tipo == QLatin1String("IO") ? QVariant(qlonglong(numeros::Val(d.Dias))) : QVariant(0));
  r.SetValue("Capital", ImporteTecleado(d.Capital));
  r.SetValue("Deposito", ImporteTecleado(d.Deposito));
  return Confirmar(r);
}

db::Recordset RegistroActa(const DatosActa &d) {
  db::Recordset r = NuevoRegistroActa();
  r.SetValue("Cuit", Cuit(d.Empresa));
  // The record number is read as a number and truncated to a whole one for the 32-bit field.
  r.SetValue("NroActa", qlonglong(numeros::Val(d.NroActa)));
  r.SetValue("FechadelActa", d.FechaActa);
  r.SetValue("Capital", ImporteTecleado(d.Capital));
  r.SetValue("interes", ImporteTecleado(d.Interes));
  r.SetValue("Deposito", ImporteTecleado(d.Deposito));
  return Confirmar(r);
}

}  // namespace boletas
