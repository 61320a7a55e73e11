#include "RecalculoNomina.h"

#include "calculator/CalcularAportes.h"
#include "calculator/RemuneracionMinima.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "calculator/PeriodosDJ.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "platform/mensajes/Mensajes.h"
#include "roster/CalculoFila.h"

#include <QDate>
#include <QDateTime>
#include <QVariantList>

namespace versiondj {

using db::Recordset;
using empleados::JornadaCompleta;

namespace {

// Hired before this day, a row gets Decree 665's amount.
const QDate kCorteDecreto665(2019, 8, 12);

// One run's working objects: the period, the calculator and the options of
// the standard recomputation, made once and reused for every row.
class Corrida {
 public:
  Corrida(Cambio cambio, const QString &periodo);
  void Fila(Recordset &rs);

 private:
  double Extraordinario(const Recordset &rs) const {
    return calc_.SacaImporteExtraordinario2008(periodo_, JornadaCompleta(rs));
  }
  void Extraordinario2008(Recordset &rs);
  void Ley26474(Recordset &rs);
  void Decreto665(Recordset &rs);

  Cambio cambio_;
  QString periodo_;
  CalcularAportes calc_;
  empleados::OpcionesFila opciones_;
  bool reglaA_ = false;        // AumentoSalario takes the period's amount
  double extraordinario_ = 0;  // the current row's amount, for rule A
};

Corrida::Corrida(Cambio cambio, const QString &periodo) : cambio_(cambio), periodo_(periodo) {
  // Rule B is rule A before 2013/07, and from then on the union's extra
  // amount as Calcular leaves it; rule A writes only within its window.
  const bool reglaA =
      cambio == Cambio::EmpleadosReglaA ||
      (cambio == Cambio::EmpleadosReglaB &&
       !periodosdj::En(periodosdj::VentanaDJ::AumentoCalculado, periodo));
  reglaA_ = reglaA && periodosdj::En(periodosdj::VentanaDJ::ExtraordinarioRecalculo, periodo);
  if (reglaA_)
    opciones_.aumentoSalario = [this](const CalcularAportes &) { return extraordinario_; };
  else if (cambio == Cambio::EmpleadosReglaB && !reglaA)
    opciones_.aumentoSalario = [](const CalcularAportes &c) { return c.IO_Aumento; };
}

void Corrida::Extraordinario2008(Recordset &rs) {
  const double aumento = Extraordinario(rs);
  empleados::CargarEntradasFila(calc_, rs, periodo_);
  calc_.Calcular();
  rs.SetValue(QStringLiteral("AumentoSalario"), aumento);
  rs.SetValue(QStringLiteral("ImpArt55"), calc_.O_Imp55);
}

void Corrida::Ley26474(Recordset &rs) {
  const QVariant base = rs.Value(QStringLiteral("RemuneracionImponible4"));
  const QVariant horas = rs.Value(QStringLiteral("CantidadHoras"));
  const double minima = SacaRemuneracionMinima(periodo_);
  // The floor is for a half day only (a Null working time is neither), and a
  // Null base is never raised.
  const bool mediaJornada = !db::SinValor(horas) && numeros::ANumero(horas) == 0;
  const bool elevar = mediaJornada && !db::SinValor(base) && numeros::ANumero(base) < minima;
  empleados::EntradasAportes e = empleados::EntradasDeFila(rs);
  if (elevar) e.baseOS = minima;
  empleados::CargarEntradas(calc_, e, periodo_);
  calc_.Calcular();
  rs.SetValue(QStringLiteral("RemuneracionZUR"), base);
  if (elevar) rs.SetValue(QStringLiteral("RemuneracionImponible4"), minima);
  rs.SetValue(QStringLiteral("ImpApOS"), calc_.O_ImpApOS);
  rs.SetValue(QStringLiteral("ImpCOS"), calc_.O_ImpCOS);
}

void Corrida::Decreto665(Recordset &rs) {
  const QVariant alta = rs.Value(QStringLiteral("FechaAlta"));
  double monto = 0;
  if (!db::SinValor(alta)) {
    // The data layer reads a stored date as a date; what it cannot read as
    // one comes as its text.
    QDate fecha;
    if (alta.metaType().id() == QMetaType::QDate) fecha = alta.toDate();
    if (alta.metaType().id() == QMetaType::QDateTime) fecha = alta.toDateTime().date();
    if (!fecha.isValid())
      throw db::DbError(QStringLiteral("El empleado de CUIL %1 tiene una fecha de alta que no es "
                                       "una fecha (%2).")
                            .arg(rs.Value(QStringLiteral("CUIL")).toString(), alta.toString()));
    if (fecha < kCorteDecreto665) monto = Extraordinario(rs);
  }
  rs.SetValue(QStringLiteral("RemuneracionImponible5"), monto);
}

void Corrida::Fila(Recordset &rs) {
  switch (cambio_) {
    case Cambio::Extraordinario2008: Extraordinario2008(rs); break;
    case Cambio::Ley26474: Ley26474(rs); break;
    case Cambio::AumentoSalario:
      rs.SetValue(QStringLiteral("AumentoSalario"), Extraordinario(rs));
      break;
    case Cambio::EmpleadosReglaA:
    case Cambio::EmpleadosReglaB:
      if (reglaA_) extraordinario_ = Extraordinario(rs);
      empleados::CalcularFilaEmpleado(rs, calc_, periodo_, opciones_);
      break;
    case Cambio::Decreto665: Decreto665(rs); break;
    case Cambio::Acuerdo223:
      if (periodosdj::En(periodosdj::VentanaDJ::Acuerdo223, periodo_))
        rs.SetValue(QStringLiteral("RemuneracionImponible5"), 0.0);
      break;
  }
}

}  // namespace

bool AvisaAlTerminar(Cambio cambio) { return cambio != Cambio::EmpleadosReglaA; }

void AvisarFinalizado() {
  ui::MsgBox(QString::fromUtf8(kConversionFinalizada), ui::vbInformation);
}

bool RecalcularNomina(SvrDatos &svr, Cambio cambio, const QString &cuit, const QString &periodo,
                      qint16 secuencia) {
  Recordset rs = svr.ObtenerRecordset(
      QStringLiteral("SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?"),
      true, db::adCmdText, QVariantList{cuit, periodo, QVariant::fromValue(secuencia)});
  if (rs.RecordCount() == 0) return AvisaAlTerminar(cambio);
  Corrida corrida(cambio, periodo);
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) corrida.Fila(rs);
  svr.ReconectarRs(rs);
  try {
    rs.UpdateBatch();
  } catch (...) {
    svr.DesconectarRs(rs);
    throw;
  }
  svr.DesconectarRs(rs);
  return AvisaAlTerminar(cambio);
}

void Recalcular(SvrDatos &svr, const Rutina &rutina, const QString &cuit, const QString &periodo,
                qint16 secuencia) {
  if (RecalcularNomina(svr, rutina.cambio, cuit, periodo, secuencia)) AvisarFinalizado();
}

}  // namespace versiondj
