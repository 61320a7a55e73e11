/*
 * Builds sample recordsets for the report tests and Code 128 font texts for their bar codes. Each
 * recordset builder appends its fields, opens the recordset, then adds rows with AddNew, SetValue
 * and Update, and finishes with the cursor on the first row through MoveFirst. NominaAncha starts
 * from Nomina, copies its field definitions and values, and then overrides the text columns.
 * Code128C and Code128B collect symbol values behind a start value and hand them to Cerrar, which
 * appends the check and stop values and turns every value into a font character with
 * CaracterDeValor.
 */
#include "Muestras.h"

#include "platform/report/Code128.h"

#include <QDate>

using namespace db;

namespace muestras {

// Every row value is derived from the row index i. For example, i = 3 gives NroDocumento 20000000
// + 3·7919 = 20023757, CUIL "20-20023757-3", Nombre "D'Angelo, María José" and Sexo "M".
Recordset Nomina(int filas) {
  Recordset rs;
  rs.AppendField("CUIT", adVarWChar, 13);
  rs.AppendField("Periodo", adVarWChar, 7);
  rs.AppendField("CUIL", adVarWChar, 13);
  rs.AppendField("idTipoDocumento", adVarWChar, 2);
  rs.AppendField("NroDocumento", adInteger);
  rs.AppendField("Nombre", adVarWChar, 30);
  rs.AppendField("Sexo", adVarWChar, 1);
  rs.AppendField("FechaNacimiento", adDate);
  rs.AppendField("Calle", adVarWChar, 30);
  rs.AppendField("NroPuerta", adVarWChar, 5);
  rs.AppendField("Localidad", adVarWChar, 20);
  rs.AppendField("CodigoPostal", adVarWChar, 10);
  rs.AppendField("FechaAlta", adDate);
  rs.AppendField("CantidadHoras", adSmallInt);
  rs.AppendField("Sindicato", adBoolean);
  rs.AppendField("CodigodeObraSocial", adVarWChar, 6);
  rs.AppendField("RemuneracionTotal", adDouble);
  rs.AppendField("RemuneracionImponible4", adDouble);
  rs.AppendField("RemuneracionZUR", adDouble);
  rs.AppendField("ImpArt57", adDouble);
  rs.AppendField("ImpArt58", adDouble);
  rs.AppendField("ImpArt55", adDouble);
  rs.AppendField("ImpApOS", adDouble);
  rs.AppendField("ImpCOS", adDouble);
  rs.AppendField("AumentoSalario", adDouble);
  rs.AppendField("ControlImportacionAFIP", adBoolean);
  rs.Open();
  const QStringList apellidos = {"Pereyra", "Gómez", "Fernández", "D'Angelo", "López",
                                 "Martínez", "Acosta", "Benítez", "Sosa", "Romero"};
  const QStringList nombres = {"Ana", "Carlos", "Lucía", "María José", "Jorge",
                               "Silvia", "Raúl", "Paula", "Diego", "Marta"};
  for (int i = 0; i < filas; ++i) {
    rs.AddNew();
    rs.SetValue("CUIT", "30-10000001-2");
    rs.SetValue("Periodo", "2009/03");
    // The document number is zero-padded to 8 digits, and the last part is i % 10.
    rs.SetValue("CUIL", QString("20-%1-%2").arg(20000000 + i * 7919, 8, 10, QChar('0')).arg(i % 10));
    rs.SetValue("idTipoDocumento", "DU");
    rs.SetValue("NroDocumento", 20000000 + i * 7919);
    rs.SetValue("Nombre", QString(apellidos[i % 10] + ", " + nombres[i % 10]));
    rs.SetValue("Sexo", i % 2 ? "M" : "F");
    // The month stays in 1..12 and the day in 1..28, so every generated date exists, whatever the
    // month.
    rs.SetValue("FechaNacimiento", QDate(1970 + i % 30, 1 + i % 12, 1 + i % 28));
    rs.SetValue("Calle", "Av. Rivadavia");
    rs.SetValue("NroPuerta", QString::number(100 + i));
    rs.SetValue("Localidad", "Buenos Aires");
    rs.SetValue("CodigoPostal", "1406");
    rs.SetValue("FechaAlta", QDate(2005, 1 + i % 12, 1));
    // CantidadHoras is 0 only when i is a multiple of 3, and Sindicato is false only when i is a
    // multiple of 4.
    rs.SetValue("CantidadHoras", i % 3 ? 1 : 0);
    rs.SetValue("Sindicato", i % 4 != 0);
    rs.SetValue("CodigodeObraSocial", "104356");
    rs.SetValue("RemuneracionTotal", 2150.0 + i * 13.25);
    rs.SetValue("RemuneracionImponible4", 2000.0 + i * 13.25);
    rs.SetValue("RemuneracionZUR", 1800.0 + i * 13.25);
    rs.SetValue("ImpArt57", 10.5);
    rs.SetValue("ImpArt58", 27.0 + i);
    rs.SetValue("ImpArt55", 18.0);
    rs.SetValue("ImpApOS", 60.0 + i * 0.4);
    rs.SetValue("ImpCOS", 120.0 + i * 0.8);
    rs.SetValue("AumentoSalario", i % 5 == 0 ? 100.0 : 0.0);
    // True for i = 3, 10, 17, and so on.
    rs.SetValue("ControlImportacionAFIP", i % 7 == 3);
    rs.Update();
  }
  rs.UpdateBatch();
  // With no rows there is no first row to move to, so MoveFirst runs only when filas is positive.
  if (filas > 0) rs.MoveFirst();
  return rs;
}

// Piso and Depto are appended after all of Nomina's fields, so base field index k names the same
// column in both recordsets. The rows cycle through three patterns chosen by i % 3.
Recordset NominaAncha(int filas) {
  Recordset base = Nomina(filas);
  Recordset rs;
  for (int i = 0; i < base.FieldCount(); ++i)
    rs.AppendField(base.FieldDef(i).Name, base.FieldDef(i).Type, base.FieldDef(i).DefinedSize);
  rs.AppendField("Piso", adVarWChar, 4);
  rs.AppendField("Depto", adVarWChar, 4);
  rs.Open();
  const QStringList nombres = {QString::fromUtf8("ÑANDÚ PEÑALOZA, MARÍA DOLORESA"),
                               QString::fromUtf8("ETCHEVERRÍA GOÑI, JUAN BAUTIST"),
                               QString::fromUtf8("Fernández, Lucía")};
  const QStringList calles = {QString::fromUtf8("AVENIDA PRESIDENTE ROQUE SÁENZ"),
                              QString::fromUtf8("BOULEVARD GENERAL JUAN D. PERÓN"), "Mitre"};
  const QStringList localidades = {QString::fromUtf8("CAPITÁN BERMÚDEZ SUR"),
                                   QString::fromUtf8("SANTIAGO DEL ESTERO"), "Rosario"};
  for (base.MoveFirst(); !base.Eof(); base.MoveNext()) {
    // Subtracting 1 from the cursor position gives the row index that picks the pattern.
    const int i = int(base.AbsolutePosition()) - 1;
    rs.AddNew();
    // Every base column is copied by index first. The calls below then overwrite the text columns
    // and fill Piso and Depto, which base does not have.
    for (int k = 0; k < base.FieldCount(); ++k) rs.SetValue(k, base.Value(k));
    rs.SetValue("Nombre", nombres[i % 3]);
    // Cut to 30 characters, the defined size of Calle.
    rs.SetValue("Calle", calles[i % 3].left(30));
    // Rows with i % 3 == 2 get short values and an empty floor and flat. The other rows fill
    // NroPuerta (5) and CodigoPostal (10) to their full field sizes.
    rs.SetValue("NroPuerta", i % 3 == 2 ? QString("1") : QString("12345"));
    rs.SetValue("Piso", i % 3 == 2 ? QString() : QString("12"));
    rs.SetValue("Depto", i % 3 == 2 ? QString() : QString("B"));
    rs.SetValue("Localidad", localidades[i % 3]);
    rs.SetValue("CodigoPostal", i % 3 == 2 ? QString("2000") : QString("G4200XAB12"));
    rs.Update();
  }
  rs.UpdateBatch();
  if (filas > 0) rs.MoveFirst();
  return rs;
}

Recordset Declaracion(const QString &empresa) {
  Recordset rs;
  const QList<QPair<QString, int>> campos = {
      {"Cuit", adVarWChar},           {"Nombre", adVarWChar},        {"Periodo", adVarWChar},
      {"NroKolt", adVarWChar},        {"NroZUR", adVarWChar},        {"NroVortan", adVarWChar},
      {"PersonalMJ", adInteger},      {"PersonalJC", adInteger},     {"PersonalOS", adInteger},
      {"PersonalMonotributo", adInteger}, {"RemuImponibleOS", adDouble}, {"AporteOSAP", adDouble},
      {"AporteOSCon", adDouble},      {"AporteOS", adDouble},        {"PersonalTotal", adInteger},
      {"PersonalZUR", adInteger},     {"RemuImponibleZUR", adDouble}, {"AporteArt57", adDouble},
      {"RemuImponible", adDouble},    {"AporteArt58", adDouble},     {"AporteVortan", adDouble},
      {"Aporte1273", adDouble}};
  // Text fields get a defined size of 50, and the numeric fields get 0.
  for (const auto &c : campos) rs.AppendField(c.first, c.second, c.second == adVarWChar ? 50 : 0);
  rs.Open();
  rs.AddNew();
  rs.SetValue("Cuit", "30-10000001-2");
  rs.SetValue("Nombre", empresa);
  rs.SetValue("Periodo", "2011/04");
  rs.SetValue("NroKolt", "1234");
  rs.SetValue("NroZUR", "56789");
  rs.SetValue("NroVortan", "4321");
  rs.SetValue("PersonalMJ", 3);
  rs.SetValue("PersonalJC", 9);
  rs.SetValue("PersonalOS", 11);
  rs.SetValue("PersonalMonotributo", 0);
  rs.SetValue("RemuImponibleOS", 25430.5);
  rs.SetValue("AporteOSAP", 762.92);
  rs.SetValue("AporteOSCon", 1525.83);
  rs.SetValue("AporteOS", Null());  // a sum with a Null term
  rs.SetValue("PersonalTotal", 12);
  rs.SetValue("PersonalZUR", 8);
  rs.SetValue("RemuImponibleZUR", 21000.0);
  rs.SetValue("AporteArt57", 525.0);
  rs.SetValue("RemuImponible", 27890.0);
  rs.SetValue("AporteArt58", 418.35);
  rs.SetValue("AporteVortan", 278.9);
  rs.SetValue("Aporte1273", 0.0);
  rs.Update();
  rs.UpdateBatch();
  rs.MoveFirst();
  return rs;
}

// PersonalMonotributo holds the font text, not a count. For the 60-digit kCodigoEjemplo that text
// is 33 characters: start, 30 pairs, check and stop.
Recordset BoletaAportes(const QString &codigo) {
  Recordset rs;
  rs.AppendField("CUIT", adVarWChar, 13);
  rs.AppendField("Periodo", adVarWChar, 7);
  rs.AppendField("Secuencia", adSmallInt);
  rs.AppendField("PersonalMJ", adInteger);
  rs.AppendField("PersonalJC", adInteger);
  rs.AppendField("PersonalZUR", adInteger);
  rs.AppendField("PersonalMonotributo", adVarWChar, 100);
  rs.AppendField("AporteArt57", adDouble);
  rs.AppendField("AporteArt58", adDouble);
  rs.AppendField("AporteArt55", adDouble);
  rs.AppendField("AporteEspecial", adDouble);
  rs.Open();
  rs.AddNew();
  rs.SetValue("CUIT", "30-10000001-2");
  rs.SetValue("Periodo", "2024/03");
  rs.SetValue("Secuencia", 0);
  rs.SetValue("PersonalMJ", 2);
  rs.SetValue("PersonalJC", 10);
  rs.SetValue("PersonalZUR", 8);
  rs.SetValue("PersonalMonotributo", Code128C(codigo));
  rs.SetValue("AporteArt57", 1500.25);
  rs.SetValue("AporteArt58", 300.10);
  rs.SetValue("AporteArt55", 120.0);
  rs.SetValue("AporteEspecial", Null());
  rs.Update();
  rs.UpdateBatch();
  rs.MoveFirst();
  return rs;
}

// The one-row voucher record of the issuing: the period layout, or the
// inspection-record layout of kind "A".
Recordset RegistroBoleta(bool acta, const QString &codigo) {
  Recordset rs;
  rs.AppendField("Cuit", adVarWChar, 13);
  // The acta layout replaces the period, sequence, payment date and days with the record number,
  // record date and interest. Capital appears in both layouts, at a different column position.
  if (acta) {
    rs.AppendField("NroActa", adInteger);
    rs.AppendField("FechadelActa", adDate);
    rs.AppendField("Capital", adDouble);
    rs.AppendField("interes", adDouble);
  } else {
    rs.AppendField("Periodo", adVarWChar, 7);
    rs.AppendField("Secuencia", adInteger);
    rs.AppendField("Fechapago", adDate);
    rs.AppendField("Dias", adInteger);
    rs.AppendField("Capital", adDouble);
  }
  rs.AppendField("Deposito", adDouble);
  rs.AppendField("CodeBar", adVarWChar, 100);
  rs.Open();
  rs.AddNew();
  rs.SetValue("Cuit", "30-10000001-2");
  if (acta) {
    rs.SetValue("NroActa", 1234567);
    rs.SetValue("FechadelActa", QDate(2024, 2, 3));
    rs.SetValue("Capital", 1000.0);
    rs.SetValue("interes", 57.25);
  } else {
    rs.SetValue("Periodo", "2024/03");
    rs.SetValue("Secuencia", 2);
    rs.SetValue("Fechapago", QDate(2024, 12, 14));
    rs.SetValue("Dias", 11);
    rs.SetValue("Capital", 7.0);
  }
  rs.SetValue("Deposito", 12345.67);
  rs.SetValue("CodeBar", muestras::Code128C(codigo));
  rs.Update();
  rs.MoveFirst();
  return rs;
}

namespace {
// valores is taken by value, so appending the check and stop does not change the caller's list.
// first() needs a non-empty list, and both callers always pass at least a start value.
QString Cerrar(QList<int> valores) {
  // The start value has weight 1, and each following value is weighted by its position. For Start
  // C with 12 34 56 78: 105 + 12 + 2·34 + 3·56 + 4·78 = 665, and 665 % 103 = 47.
  long suma = valores.first();
  for (int k = 1; k < valores.size(); ++k) suma += long(k) * valores[k];
  // The check value lies in 0..102, and 106 is the stop.
  valores << int(suma % 103) << 106;
  QString s;
  // Every value, including the start, check and stop, becomes one font character.
  for (int v : valores) s += rpt::code128::CaracterDeValor(v);
  return s;
}
}  // namespace

QString Code128C(const QString &digitos) {
  QList<int> v = {105};
  // The digits are read in pairs, and a trailing odd digit is dropped by the loop bound. For
  // example, "123" gives only 12. Each pair's toInt value is a set C symbol value in 0..99.
  for (int i = 0; i + 1 < digitos.size(); i += 2) v << digitos.mid(i, 2).toInt();
  return Cerrar(v);
}

QString Code128B(const QString &texto) {
  QList<int> v = {104};
  // A set B value is the character code minus 32. For example, 'A' (65) becomes 33.
  for (QChar c : texto) v << c.unicode() - 32;
  return Cerrar(v);
}

}  // namespace muestras
