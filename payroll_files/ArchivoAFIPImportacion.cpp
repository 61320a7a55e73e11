#include "ArchivoAFIPImportacion.h"

#include "calculator/CalcularAportes.h"
#include "calculator/PeriodosDJ.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "roster/AplicarNomina.h"
#include "roster/CalculoFila.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

namespace archivo_afip {

namespace {

// The roster columns the merge reads or writes, in the order it reads them.
// An updated row keeps every other column (the batch writes only the
// fields that changed) and a new row takes the table's default for them.
enum Columna {
  kCuit, kPeriodo, kSecuencia, kCuil, kNombre, kIncapacitado, kConyuge, kHijos, kSituacion,
  kCondicion, kActividad, kModalidad, kObraSocial, kAdherentes, kTotal, kImponible4, kAdicionalOS,
  kImponible5, kZur, kHoras, kControl, kMonotributo, kSindicato
};
constexpr const char *kColumnasNomina[] = {
    "CUIT", "Periodo", "Secuencia", "CUIL", "Nombre", "Incapacitado", "Conyuge",
    "CantidaddeHijos", "CodigodeSituacion", "CodigodeCondicion", "CodigodeActividad",
    "CodigodeModalidad", "CodigodeObraSocial", "CantidaddeAdherentes", "RemuneracionTotal",
    "RemuneracionImponible4", "AporteAdicionaldeOS", "RemuneracionImponible5", "RemuneracionZUR",
    "CantidadHoras", "ControlImportacionAFIP", "Monotributo", "Sindicato",
    // What the recomputation writes besides.
    "ImpArt57", "ImpArt58", "ImpArt55", "Imp1273", "ImpApOS", "ImpCOS", "ImpAdicOS",
    "AumentoSalario"};

// The key under which CUILs are compared: the roster compares them without
// regard to letter case.
QString Clave(const QVariant &cuil) {
  return db::SinValor(cuil) ? QString() : cuil.toString().toUpper();
}

db::Recordset LeerNomina(SvrDatos &svr, const QString &cuit, const QString &periodo,
                         qint16 secuencia) {
  static const QString kSql = []() -> QString {
    QStringList columnas;
    for (const char *c : kColumnasNomina) columnas << QString::fromLatin1(c);
    return "SELECT " + columnas.join(", ") +
           " FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?";
  }();
  return svr.ObtenerRecordset(kSql, true, db::adCmdText,
                              QVariantList{cuit, periodo, QVariant::fromValue(secuencia)});
}

// Deletes the rows whose CUIL is not in the file, and gives the position
// (1-based) of the first remaining row of each CUIL. The rows to delete are
// taken from the end of a view that shows only them, so that each deletion
// leaves the others where they are.
QHash<QString, long> QuitarAusentes(db::Recordset &rs, const QSet<QString> &enArchivo,
                                    long *borradas) {
  rs.SetFilter([&enArchivo](const db::Recordset &fila) {
    return !enArchivo.contains(Clave(fila.Value(kCuil)));
  });
  for (; rs.RecordCount() > 0; ++*borradas) {
    rs.MoveLast();
    rs.Delete();
  }
  rs.ClearFilter();
  QHash<QString, long> posiciones;
  posiciones.reserve(rs.RecordCount());
  long posicion = 0;
  if (rs.RecordCount() == 0) return posiciones;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    ++posicion;
    const QString clave = Clave(rs.Value(kCuil));
    if (!posiciones.contains(clave)) posiciones.insert(clave, posicion);
  }
  return posiciones;
}

void Agregar(db::Recordset &rs, const QString &cuit, const QString &periodo, qint16 secuencia) {
  rs.AddNew();
  rs.SetValue(kCuit, cuit);
  rs.SetValue(kPeriodo, periodo);
  rs.SetValue(kSecuencia, secuencia);
  rs.SetValue(kHoras, 1);
  rs.SetValue(kControl, true);
  rs.SetValue(kMonotributo, false);
  rs.SetValue(kSindicato, true);
}

void Copiar(db::Recordset &rs, const FilaSicoss &f) {
  rs.SetValue(kCuil, f.CUIL);
  rs.SetValue(kNombre, f.Nombre);
  rs.SetValue(kIncapacitado, f.Incapacitado);
  rs.SetValue(kConyuge, f.Conyuge);
  rs.SetValue(kHijos, f.CantidaddeHijos);
  rs.SetValue(kSituacion, f.CodigodeSituacion);
  rs.SetValue(kCondicion, f.CodigodeCondicion);
  rs.SetValue(kActividad, f.CodigodeActividad);
  rs.SetValue(kModalidad, f.CodigodeModalidad);
  rs.SetValue(kObraSocial, f.CodigodeObraSocial);
  rs.SetValue(kAdherentes, f.CantidaddeAdherentes);
  rs.SetValue(kTotal, f.RemuneracionTotal);
  rs.SetValue(kImponible4, f.RemuneracionImponible4);
  rs.SetValue(kAdicionalOS, f.AporteAdicionaldeOS);
  rs.SetValue(kImponible5, 0.0);
  rs.SetValue(kZur, f.RemuneracionZUR);
}

// The recomputation of the merged rows: the period's windows are looked up
// once, the row's working day for each row.
class Recalculo {
 public:
  Recalculo(CalcularAportes &calc, const QString &periodo)
      : calc_(calc),
        periodo_(periodo),
        extraordinario_(
            periodosdj::En(periodosdj::VentanaDJ::AumentoExtraordinarioAFIP, periodo)),
        dnu665_(periodosdj::En(periodosdj::VentanaDJ::NominaDnu665, periodo)) {
    // The rule reads the row's working day, set before each row.
    op_.aumentoSalario = [this](const CalcularAportes &c) -> QVariant {
      return extraordinario_ ? c.SacaImporteExtraordinario2008(periodo_, jc_) : c.IO_Aumento;
    };
  }
  Recalculo(const Recalculo &) = delete;
  Recalculo &operator=(const Recalculo &) = delete;
  void operator()(db::Recordset &rs) {
    jc_ = empleados::JornadaCompleta(rs);
    empleados::CalcularFilaEmpleado(rs, calc_, periodo_, op_);
    if (dnu665_) rs.SetValue(kImponible5, calc_.SacaImporteExtraordinario2008(periodo_, jc_));
  }

 private:
  CalcularAportes &calc_;
  const QString periodo_;
  const bool extraordinario_, dnu665_;
  bool jc_ = false;
  empleados::OpcionesFila op_;
};

}  // namespace

namespace {

constexpr const char *kNoSeCambio = "\rNo se cambió la nómina.";

// The merge in memory: the roster read, the rows not in the file deleted,
// each line's row updated or added and recomputed.
db::Recordset Fusionar(SvrDatos &svr, const QString &cuit, const QString &periodo, qint16 secuencia,
                       const NominaSicoss &nomina, CalcularAportes &calc, progreso::Progreso &avance,
                       ResultadoImportacion &r) {
  db::Recordset rs = LeerNomina(svr, cuit, periodo, secuencia);
  const long total = long(nomina.size());
  progreso::Pasada pasada(avance, total);
  QList<QString> claves;
  claves.reserve(nomina.size());
  QSet<QString> enArchivo;
  enArchivo.reserve(nomina.size());
  for (const FilaSicoss &f : nomina) {
    claves.append(Clave(f.CUIL));
    enArchivo.insert(claves.back());
  }
  QHash<QString, long> posiciones = QuitarAusentes(rs, enArchivo, &r.borradas);
  Recalculo recalcular(calc, periodo);
  for (qsizetype i = 0; i < nomina.size(); ++i) {
    const FilaSicoss &f = nomina[i];
    const QString &clave = claves[i];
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
    recalcular(rs);
    rs.Update();
    pasada.Avanzar();
  }
  return rs;
}

}  // namespace

ResultadoImportacion ImportarSicoss(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                    qint16 secuencia, const NominaSicoss &nomina,
                                    CalcularAportes &calc,
                                    progreso::Progreso *avance) {
  ResultadoImportacion r;
  db::Recordset rs;
  try {
    rs = Fusionar(svr, cuit, periodo, secuencia, nomina, calc, progreso::O(avance), r);
  } catch (const std::exception &e) {
    progreso::O(avance).Valor(0);
    throw db::DbError(nominadj::MensajeFallaNomina(e, QString(), QString::fromUtf8(kNoSeCambio)));
  }
  // The roster was read and merged outside the transaction: the routine
  // checks inside it that its declaration is still stored.
  aplicacion::Parametros p;
  p.cuit = cuit;
  p.periodo = periodo;
  p.secuencia = secuencia;
  p.lote = &rs;
  p.despuesDeLaFalla = QString::fromUtf8(kNoSeCambio);
  aplicacion::AplicarFilas(svr, calc, p, nullptr, nullptr, avance);
  return r;
}

}  // namespace archivo_afip
