#include "Fechas.h"

#include "platform/db/Ado.h"

#include <QDateTime>

namespace fechas {

namespace {
const QString kDiaMesAnio = QStringLiteral("dd/MM/yyyy");
}  // namespace

QDate LeerGuardada(const QString &texto) {
  return QDate::fromString(texto.left(10), "yyyy-MM-dd");
}

QDate LeerDiaMesAnio(const QString &texto) {
  const QString t = texto.trimmed();
  const QDate d = QDate::fromString(t, kDiaMesAnio);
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
  return d.isValid() ? d : QDate::fromString(t.left(10), kDiaMesAnio);
}

QString EscribirDiaMesAnio(const QDate &fecha) { return fecha.toString(kDiaMesAnio); }

QString EscribirDiaMesAnio(const QDateTime &momento, bool segundos) {
  return momento.toString(kDiaMesAnio + (segundos ? QStringLiteral(" HH:mm:ss") : QStringLiteral(" HH:mm")));
}

}  // namespace fechas
