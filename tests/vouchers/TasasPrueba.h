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

}  // namespace pruebaint
