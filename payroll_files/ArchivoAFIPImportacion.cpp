#include "ArchivoAFIPImportacion.h"

#include "calculator/CalcularAportes.h"
#include "declarations/PeriodosDJ.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "roster/CalculoFila.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

namespace archivo_afip {

namespace {

// The key under which CUILs are compared: the roster compares them without
// regard to letter case.
QString Clave(const QVariant &cuil) {
  return db::SinValor(cuil) ? QString() : cuil.toString().toUpper();
}

bool JornadaCompleta(const db::Recordset &rs) {
  const QVariant h = rs.Value(QStringLiteral("CantidadHoras"));
  return !db::SinValor(h) && numeros::ANumero(h) == 1;
}

db::Recordset LeerNomina(SvrDatos &svr, const QString &cuit, const QString &periodo,
                         qint16 secuencia) {
  static const QString kSql = QStringLiteral(
      "SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?");
  return svr.ObtenerRecordset(kSql, true, db::adCmdText,
                              QVariantList{cuit, periodo, QVariant::fromValue(secuencia)});
}

// Deletes the rows whose CUIL is not in the file, and gives the position
// (1-based) of the first remaining row of each CUIL.
QHash<QString, long> QuitarAusentes(db::Recordset &rs, const NominaSicoss &nomina,
                                    long *borradas) {
  QSet<QString> enArchivo;
  enArchivo.reserve(nomina.size());
  for (const FilaSicoss &f : nomina) enArchivo.insert(Clave(f.CUIL));
  if (rs.RecordCount() == 0) return {};
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    if (enArchivo.contains(Clave(rs.Value(QStringLiteral("CUIL"))))) continue;
    rs.Delete();
    ++*borradas;
  }
  QHash<QString, long> posiciones;
  posiciones.reserve(rs.RecordCount());
  long posicion = 0;
  if (rs.RecordCount() == 0) return posiciones;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    posiciones.insert(Clave(rs.Value(QStringLiteral("CUIL"))), ++posicion);
  return posiciones;
}

void Agregar(db::Recordset &rs, const QString &cuit, const QString &periodo, qint16 secuencia) {
  rs.AddNew();
  rs.SetValue(QStringLiteral("CUIT"), cuit);
  rs.SetValue(QStringLiteral("Periodo"), periodo);
  rs.SetValue(QStringLiteral("Secuencia"), secuencia);
  rs.SetValue(QStringLiteral("CantidadHoras"), 1);
  rs.SetValue(QStringLiteral("ControlImportacionAFIP"), true);
  rs.SetValue(QStringLiteral("Monotributo"), false);
  rs.SetValue(QStringLiteral("Sindicato"), true);
}

void Copiar(db::Recordset &rs, const FilaSicoss &f) {
  rs.SetValue(QStringLiteral("CUIL"), f.CUIL);
  rs.SetValue(QStringLiteral("Nombre"), f.Nombre);
  rs.SetValue(QStringLiteral("Incapacitado"), f.Incapacitado);
  rs.SetValue(QStringLiteral("Conyuge"), f.Conyuge);
  rs.SetValue(QStringLiteral("CantidaddeHijos"), f.CantidaddeHijos);
  rs.SetValue(QStringLiteral("CodigodeSituacion"), f.CodigodeSituacion);
  rs.SetValue(QStringLiteral("CodigodeCondicion"), f.CodigodeCondicion);
  rs.SetValue(QStringLiteral("CodigodeActividad"), f.CodigodeActividad);
  rs.SetValue(QStringLiteral("CodigodeModalidad"), f.CodigodeModalidad);
  rs.SetValue(QStringLiteral("CodigodeObraSocial"), f.CodigodeObraSocial);
  rs.SetValue(QStringLiteral("CantidaddeAdherentes"), f.CantidaddeAdherentes);
  rs.SetValue(QStringLiteral("RemuneracionTotal"), f.RemuneracionTotal);
  rs.SetValue(QStringLiteral("RemuneracionImponible4"), f.RemuneracionImponible4);
  rs.SetValue(QStringLiteral("AporteAdicionaldeOS"), f.AporteAdicionaldeOS);
  rs.SetValue(QStringLiteral("RemuneracionImponible5"), 0.0);
  rs.SetValue(QStringLiteral("RemuneracionZUR"), f.RemuneracionZUR);
}

void Recalcular(db::Recordset &rs, CalcularAportes &calc, const QString &periodo) {
  const bool jc = JornadaCompleta(rs);
  empleados::OpcionesFila op;
  op.aumentoSalario = [&periodo, jc](const CalcularAportes &c) -> QVariant {
    return periodosdj::En(periodosdj::VentanaDJ::AumentoExtraordinarioAFIP, periodo)
               ? c.SacaImporteExtraordinario2008(periodo, jc)
               : c.IO_Aumento;
  };
  empleados::CalcularFilaEmpleado(rs, calc, periodo, op);
  if (periodosdj::En(periodosdj::VentanaDJ::NominaDnu665, periodo))
    rs.SetValue(QStringLiteral("RemuneracionImponible5"),
                calc.SacaImporteExtraordinario2008(periodo, jc));
}

}  // namespace

ResultadoImportacion ImportarSicoss(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                    qint16 secuencia, const NominaSicoss &nomina,
                                    CalcularAportes &calc,
                                    const std::function<void(long, long)> &avance) {
  ResultadoImportacion r;
  db::Recordset rs = LeerNomina(svr, cuit, periodo, secuencia);
  const long total = long(nomina.size());
  if (avance) avance(0, total);
  QHash<QString, long> posiciones = QuitarAusentes(rs, nomina, &r.borradas);
  long hechas = 0;
  for (const FilaSicoss &f : nomina) {
    const QString clave = Clave(f.CUIL);
    const auto hallada = posiciones.constFind(clave);
    if (hallada != posiciones.constEnd()) {
      rs.SetAbsolutePosition(*hallada);
      ++r.actualizadas;
    } else {
      Agregar(rs, cuit, periodo, secuencia);
      posiciones.insert(clave, rs.AbsolutePosition());
      ++r.agregadas;
    }
    Copiar(rs, f);
    Recalcular(rs, calc, periodo);
    rs.Update();
    if (avance) avance(++hechas, total);
  }
  Transaccion t(svr);
  svr.ReconectarRs(rs);
  rs.UpdateBatch();
  svr.DesconectarRs(rs);
  t.Confirmar();
  return r;
}

}  // namespace archivo_afip
