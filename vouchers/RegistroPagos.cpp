/*
 * Appends rows to the Pagos register. Each public writer maps one record's fields onto a FilaPago,
 * putting Null in the columns its kind does not use. Insertar then binds the row's eleven values
 * plus the issue day to one INSERT and runs it. CampoONulo turns a missing or empty field into
 * Null, so each column gets a value from either layout. DeudaAportes computes the "P" row's Deuda
 * from the declaration copy.
 */
#include "RegistroPagos.h"

#include "PeriodosBoletas.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"

#include <QDateTime>
#include <QVariantList>

namespace boletas {

namespace {

// Every column but the key, which the database assigns.
const char *const kInsertar =
    "INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, FechapagoAnterior, Dias, NroActa1, "
    "FechaACTA, Deuda, Capital, Interes, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A field of the record as the row takes it: Null when empty or missing.
QVariant CampoONulo(const db::Recordset &r, const char *nombre) {
  // A layout without the field, such as "NroActa" in a period record, gives Null without the field
  // being read.
  if (r.FieldIndex(nombre) < 0) return db::Null();
  const QVariant v = r.Value(nombre);
  return db::SinValor(v) ? db::Null() : v;
}

// The member order after Tipo follows the INSERT's column order. The brace initialisers below fill
// the members by that order.
struct FilaPago {
  QString Tipo;
  QVariant Cuit, Periodo, Secuencia, FechapagoAnterior, Dias, NroActa1, FechaACTA, Deuda, Capital,
      Interes;
};

// Connects, binds, executes and disconnects. On any exception from Execute the connection is
// closed before the exception is rethrown to the caller.
void Insertar(SvrDatos &svr, const FilaPago &f, const QDate &hoy) {
  svr.Conectar();
  db::Comando cmd;
  cmd.ActiveConnection = &svr.Conexion();
  cmd.CommandText = QString::fromLatin1(kInsertar);
  cmd.CommandType = db::adCmdText;
  // The list order must match the placeholders. The last value is the issue day at midnight, so
  // Fecha carries no time of day.
  const QVariantList valores = {f.Tipo,    f.Cuit,       f.Periodo, f.Secuencia,
                                f.FechapagoAnterior, f.Dias, f.NroActa1, f.FechaACTA,
                                f.Deuda,   f.Capital,    f.Interes, QDateTime(hoy, QTime(0, 0))};
  for (const QVariant &v : valores) {
    db::Parametro p;
    // Any empty value, including the ones Nulo builds, is bound as Null.
    p.Value = db::SinValor(v) ? db::Null() : v;
    cmd.AppendParameter(p);
  }
  try {
    cmd.Execute();
  } catch (...) {
    svr.Desconectar();
    throw;
  }
  svr.Desconectar();
}

QVariant Nulo() { return db::Null(); }

}  // namespace

QVariant DeudaAportes(const db::Recordset &decla) {
  // The three articles always count. AporteEspecial joins only in periods where EspecialEnBoleta
  // holds, as in the voucher's total.
  QList<QVariant> terminos = {CampoONulo(decla, "AporteArt57"), CampoONulo(decla, "AporteArt58"),
                              CampoONulo(decla, "AporteArt55")};
  if (EspecialEnBoleta(CampoONulo(decla, "Periodo").toString()))
    terminos.append(CampoONulo(decla, "AporteEspecial"));
  double suma = 0;
  for (const QVariant &t : terminos) {
    // A single empty term makes the whole Deuda Null rather than a partial sum. For example, 100,
    // Null and 20 give Null, not 120.
    if (db::SinValor(t)) return db::Null();
    suma += t.toDouble();
  }
  return suma;
}

void GrabarPagoAportes(SvrDatos &svr, const db::Recordset &copia, const QDate &hoy) {
  // The copy's first row, read through a cursor of its own.
  db::Recordset decla = copia.Clone();
  decla.MoveFirst();
  FilaPago f{"P", CampoONulo(decla, "CUIT"), CampoONulo(decla, "Periodo"), CampoONulo(decla, "Secuencia"), Nulo(),
             Nulo(), Nulo(), Nulo(), DeudaAportes(decla), Nulo(), Nulo()};
  Insertar(svr, f, hoy);
}

void GrabarPagoIntereses(SvrDatos &svr, const db::Recordset &r, const QDate &hoy) {
  FilaPago f{"I", CampoONulo(r, "Cuit"), CampoONulo(r, "Periodo"), CampoONulo(r, "Secuencia"), CampoONulo(r, "Fechapago"),
             CampoONulo(r, "Dias"), Nulo(), Nulo(), CampoONulo(r, "Deposito"), CampoONulo(r, "Capital"), Nulo()};
  Insertar(svr, f, hoy);
}

void GrabarPagoActas(SvrDatos &svr, const db::Recordset &r, const QDate &hoy) {
  // An "A" row has no period, sequence or days. Its NroActa1, FechaACTA and Interes come from the
  // inspection-record layout.
  FilaPago f{"A", CampoONulo(r, "Cuit"), Nulo(), Nulo(), Nulo(), Nulo(), CampoONulo(r, "NroActa"),
             CampoONulo(r, "FechadelActa"), CampoONulo(r, "Deposito"), CampoONulo(r, "Capital"), CampoONulo(r, "interes")};
  Insertar(svr, f, hoy);
}

}  // namespace boletas
