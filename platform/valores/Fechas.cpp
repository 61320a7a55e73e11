#include "Fechas.h"

#include "platform/db/Ado.h"

#include <QDateTime>

namespace fechas {

QDate LeerGuardada(const QString &texto) {
  return QDate::fromString(texto.left(10), "yyyy-MM-dd");
}

QDate LeerDiaMesAnio(const QString &texto) {
  const QString t = texto.trimmed();
  const QDate d = QDate::fromString(t, "dd/MM/yyyy");
  return d.isValid() ? d : QDate::fromString(t, "d/M/yyyy");
}

QDate ComoFecha(const QVariant &valor) {
  if (db::SinValor(valor)) return QDate();
  switch (valor.metaType().id()) {
    case QMetaType::QDate: return valor.toDate();
    case QMetaType::QDateTime: return valor.toDateTime().date();
    default: break;
  }
  const QString t = valor.toString().trimmed();
  const QDate d = LeerGuardada(t);
  return d.isValid() ? d : QDate::fromString(t.left(10), "dd/MM/yyyy");
}

}  // namespace fechas
