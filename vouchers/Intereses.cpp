/*
 * Computes late-payment interest over a rate table. Calcular checks its inputs in a fixed order
 * and sorts its own copy of the rates. It then runs Fase on the capital and, when payment came
 * after the capital was paid, again on the compensatory total. Both phases append their rows and
 * totals to one ResultadoInteres, and Fase counts each period's days with ContarDias360.
 */
#include "Intereses.h"

#include "platform/db/Ado.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"

#include <algorithm>

namespace intereses {

QDate Vencimiento(int anio, int mes) {
  if (mes < 1 || mes > 12) return QDate();
  QDate d = QDate(anio, mes, 1).addMonths(1);
  d.setDate(d.year(), d.month(), 15);
  if (d.dayOfWeek() == Qt::Sunday) d = d.addDays(1);
  if (d.dayOfWeek() == Qt::Saturday) d = d.addDays(2);
  return d;
}

qint16 ContarDias360(const QDate &inicio, const QDate &fin) {
  int d1 = inicio.day();
  const int m1 = inicio.month(), y1 = inicio.year();
  int d2 = fin.day();
  const int m2 = fin.month(), y2 = fin.year();
  const int dm = m2 - m1;
  // Across months, an end on the 31st counts as the 30th, and a start on its month's last day
  // counts as the 30th: 31/01 to 28/02 gives 30 + (28 - 30) + 1 = 29.
  if (dm != 0 && d2 == 31) d2 = 30;
  if (dm != 0 && inicio.addDays(1).month() != m1) d1 = 30;
  return qint16(360 * (y2 - y1) + 30 * dm + (d2 - d1) + 1);
}

namespace {

// One phase: from `inicio` to `fin` on `base`; appends its rows and answers
// the sum of their rounded amounts.
double Fase(const QList<TasaInteres> &tasas, const QDate &inicio, const QDate &fin, double base,
            const QString &tipo, QList<DetalleInteres> &detalle) {
  double total = 0;
  // Periods are skipped until one holds `inicio`; if none holds it, the phase adds no rows and
  // answers 0.
  bool contando = false;
  for (const TasaInteres &t : tasas) {
    QDate desde;
    if (!contando) {
      if (t.FechaDesde > inicio || inicio > t.FechaHasta) continue;
      contando = true;
      desde = inicio;
    } else {
      // Periods come sorted, so the first one starting after `fin` ends the walk; days falling in
      // a gap between two periods are not counted.
      if (t.FechaDesde > fin) break;
      desde = t.FechaDesde;
    }
    const QDate hasta = t.FechaHasta < fin ? t.FechaHasta : fin;
    DetalleInteres d;
    d.id = t.Id;
    d.desde = t.FechaDesde;
    d.hasta = t.FechaHasta;
    d.Capital = base;
    d.tasa = t.PorcentajeDia;
    d.Dias = ContarDias360(desde, hasta);
    d.Tipo = tipo;
    // Example: a base of 1000 at 0.1 % a day over 30 days gives 1000 * 3 / 100 = 30.00.
    d.Importe = numeros::RedondearACentavos(base * (t.PorcentajeDia * d.Dias) / 100);
    d.Interes = numeros::ImporteMiles(d.Importe);
    detalle.append(d);
    total += d.Importe;
  }
  return total;
}

}  // namespace

ResultadoInteres Calcular(QList<TasaInteres> tasas, const DatosInteres &datos) {
  ResultadoInteres r;
  const QDate inicio = datos.vencimiento.addDays(1);
  // A payment on the due date itself is not late, since counting starts the day after.
  if (inicio > datos.fechaPago) {
    r.estado = ResultadoInteres::NoVencido;
    return r;
  }
  if (!datos.hayCapital) {
    r.estado = ResultadoInteres::SinCapital;
    return r;
  }
  // Counting from a capital date before the first day of interest would give
  // negative days, and so a negative interest.
  if (datos.fechaCapital < datos.vencimiento) throw db::DbError(QString::fromUtf8(kMsgFechaCapital));
  if (tasas.isEmpty()) {
    r.estado = ResultadoInteres::SinTasas;
    return r;
  }
  // The walk needs the periods in date order; a refresh of the table may have
  // stored them in any order.
  std::stable_sort(tasas.begin(), tasas.end(), [](const TasaInteres &a, const TasaInteres &b) {
    return a.FechaDesde < b.FechaDesde;
  });
  // A capital paid on the due date itself gives a Res row of 0 days (16th to 15th counts -1 + 1).
  r.resarcitorios = Fase(tasas, inicio, datos.fechaCapital, datos.capital, "Res", r.detalle);
  // The Cap phase runs only when payment came after the capital was paid, and its base is the
  // rounded compensatory total, not the capital.
  if (datos.fechaPago > datos.fechaCapital)
    r.capitalizados =
        Fase(tasas, datos.fechaCapital.addDays(1), datos.fechaPago, r.resarcitorios, "Cap", r.detalle);
  return r;
}

QList<TasaInteres> LeerTasas(SvrDatos &servidor) {
  db::Recordset rs =
      servidor.ObtenerRecordset("SELECT * FROM Interes ORDER BY FechaDesde", true, db::adCmdText);
  QList<TasaInteres> tasas;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    TasaInteres t;
    t.Id = rs.Value("Id").toInt();
    t.FechaDesde = fechas::ComoFecha(rs.Value("FechaDesde"));
    t.FechaHasta = fechas::ComoFecha(rs.Value("FechaHasta"));
    t.PorcentajeDia = numeros::ANumero(rs.Value("PorcentajeDia"));
    tasas.append(t);
  }
  return tasas;
}

}  // namespace intereses
