// The rate table that start-up writes into a new database, as the interest
// computation takes it, and dates written as the user reads them.
#pragma once

#include "core/Inicio.h"
#include "vouchers/Intereses.h"

#include <QDate>
#include <QList>

namespace pruebaint {

inline QDate F(const char *dma) { return QDate::fromString(QString::fromLatin1(dma), "dd/MM/yyyy"); }

inline QList<intereses::TasaInteres> TasasEntregadas() {
  QList<intereses::TasaInteres> r;
  for (const FilaInteres &f : kFilasInteres)
    r.append({f.Id, F(f.FechaDesde), F(f.FechaHasta), QString::fromLatin1(f.PorcentajeDia).toDouble()});
  return r;
}

// The statements that create the rate table with `tasas`, in their order.
inline QString SqlTasas(const QList<intereses::TasaInteres> &tasas) {
  QString sql = QString::fromLatin1(kCrearTablaInteres) + ";";
  for (const intereses::TasaInteres &t : tasas)
    sql += QString("INSERT INTO Interes VALUES(%1,'%2','%3',0,%4);")
               .arg(t.Id)
               .arg(t.FechaDesde.toString("yyyy-MM-dd"), t.FechaHasta.toString("yyyy-MM-dd"))
               .arg(t.PorcentajeDia, 0, 'g', 12);
  return sql;
}

}  // namespace pruebaint
