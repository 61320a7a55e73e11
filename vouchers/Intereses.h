// Late-payment interest of a period: its due date, the 30/360 day count and
// the interest over the rate table, without windows.
//
// The interest runs in two phases: compensatory interest ("Res") on the
// capital, from the day after the due date to the date the capital was paid,
// and capitalised interest ("Cap") on the compensatory total, from the day
// after the capital was paid to the payment date. Each phase walks the rate
// periods in date order and makes one detail row for each period it counts.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class SvrDatos;

// What the user is told when the capital was paid before the due date.
inline constexpr const char *kMsgFechaCapital = "La Fecha deber ser mayor que el dia de vencimiento !!";

namespace intereses {

// One row of the rate table Interes: a period (both days included) and its
// rate in percent a day.
struct TasaInteres {
  qint32 Id = 0;
  QDate FechaDesde;
  QDate FechaHasta;
  double PorcentajeDia = 0;
};

// One detail row of a computation.
struct DetalleInteres {
  qint32 id = 0;
  QDate desde, hasta;   // the rate period, not the days counted
  double Capital = 0;   // the base of the row
  double tasa = 0;      // percent a day
  double Dias = 0;      // days counted
  QString Tipo;         // "Res" or "Cap"
  double Importe = 0;   // the amount, rounded to cents
  QString Interes;      // the amount as shown: "1.234,50"
};

// The due date of a period: the 15th of the next month, moved to the Monday
// when it falls on a weekend (16th for a Sunday, 17th for a Saturday).
// Holidays are not considered. A month outside 1-12 gives a null date.
QDate Vencimiento(int anio, int mes);

// The 30/360 count of days from `inicio` to `fin`, both counted. The month
// difference ignores the years, so equal month numbers take no end-of-month
// rule (31/01/2019 to 31/01/2020 counts 361); a start after the end gives 0
// or less.
qint16 ContarDias360(const QDate &inicio, const QDate &fin);

// What a computation needs: the due date, the capital (empty: none typed),
// the date the capital was paid and the payment date.
struct DatosInteres {
  QDate vencimiento;
  bool hayCapital = false;
  double capital = 0;
  QDate fechaCapital;
  QDate fechaPago;
};

struct ResultadoInteres {
  enum Estado {
    Calculado,   // detail and totals below
    NoVencido,   // the payment date is not after the due date
    SinCapital,  // no capital typed: nothing computed
    SinTasas     // the rate table is empty: nothing computed
  } estado = Calculado;
  QList<DetalleInteres> detalle;  // the "Res" rows, then the "Cap" rows
  double resarcitorios = 0;       // compensatory total (sum of rounded rows)
  double capitalizados = 0;       // capitalised total
  double Total() const { return resarcitorios + capitalizados; }
};

// The interest over `tasas`, which are taken in order of FechaDesde whatever
// the order they come in. A capital paid before the due date would count
// negative days: refused with db::DbError(kMsgFechaCapital).
ResultadoInteres Calcular(QList<TasaInteres> tasas, const DatosInteres &datos);

// The rate table, in date order, read through the data server (the
// connection is closed afterwards). A database error reaches the caller.
QList<TasaInteres> LeerTasas(SvrDatos &servidor);

}  // namespace intereses
