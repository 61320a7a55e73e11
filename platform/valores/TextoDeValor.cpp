/*
 * Turns a stored value into the one text a data control shows: null or empty values give an empty
 * text before the type is looked at, and a type with no case here gives QVariant's own text.
 */
#include "TextoDeValor.h"

#include "Numeros.h"
#include "platform/db/Ado.h"
#include "platform/valores/Fechas.h"

#include <QDate>
#include <QDateTime>

namespace valores {

QString TextoDeValor(const QVariant &v) {
  if (db::SinValor(v)) return QString();
  switch (v.metaType().id()) {
    case QMetaType::QDate: return fechas::EscribirDiaMesAnio(v.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // A date-time at exactly midnight shows as its date alone, so 03/05/2024 00:00:00 comes out
      // as the bare date; any other time keeps its time.
      return dt.time() == QTime(0, 0) ? fechas::EscribirDiaMesAnio(dt.date())
                                      : fechas::EscribirDiaMesAnio(dt);
    }
    case QMetaType::Double:
    case QMetaType::Float: return numeros::TextoDeDato(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    default: return v.toString();
  }
}

}  // namespace valores
