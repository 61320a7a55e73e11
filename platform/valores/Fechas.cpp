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

QDate LeerDiaMesAnioExacto(QStringView t) {
  if (t.size() != 10 || t[2] != u'/' || t[5] != u'/') return QDate();
  int cifras[8], n = 0;
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return QDate();
    cifras[n++] = c - u'0';
  }
  const int dia = cifras[0] * 10 + cifras[1], mes = cifras[2] * 10 + cifras[3];
  const int anio = ((cifras[4] * 10 + cifras[5]) * 10 + cifras[6]) * 10 + cifras[7];
  // QDate(y, m, d) is null for a day or month out of range.
  return QDate(anio, mes, dia);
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
