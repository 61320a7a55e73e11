#include "Fechas.h"

#include "platform/db/Ado.h"

namespace fechas {

namespace {
const QString kDiaMesAnio = QString::fromLatin1(kPatronDiaMesAnio);
const QString kGuardada = QStringLiteral("yyyy-MM-dd");
const QString kAnioMesDia = QStringLiteral("yyyyMMdd");
const QString kHora = QStringLiteral("HH:mm:ss");

// The digits of s[desde, desde + largo) as a number; false when one is no
// ASCII digit.
bool Cifras(const QString &s, int desde, int largo, int *r) {
  int x = 0;
  for (int i = desde; i < desde + largo; ++i) {
    const QChar c = s[i];
    if (c < '0' || c > '9') return false;
    x = x * 10 + (c.unicode() - '0');
  }
  *r = x;
  return true;
}
}  // namespace

QDate LeerGuardada(const QString &texto) { return QDate::fromString(texto.left(10), kGuardada); }

QDateTime LeerMomento(const QString &texto) {
  const QString s = texto.trimmed();
  // The stored forms first, read by hand: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
  int a, m, d, hh = 0, mm = 0, ss = 0;
  if ((s.size() == 10 || (s.size() == 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' &&
                          s[16] == ':' && Cifras(s, 11, 2, &hh) && Cifras(s, 14, 2, &mm) &&
                          Cifras(s, 17, 2, &ss))) &&
      s[4] == '-' && s[7] == '-' && Cifras(s, 0, 4, &a) && Cifras(s, 5, 2, &m) && Cifras(s, 8, 2, &d)) {
    const QDate fecha(a, m, d);
    const QTime hora(hh, mm, ss);
    if (fecha.isValid() && hora.isValid()) return QDateTime(fecha, hora, Qt::UTC);
  }
  static const QString kFormas[] = {
      kGuardada + ' ' + kHora, kGuardada + QStringLiteral("THH:mm:ss"), kGuardada,
      kDiaMesAnio + ' ' + kHora, kDiaMesAnio, QStringLiteral("d/M/yyyy")};
  for (const QString &forma : kFormas) {
    const QDateTime dt = QDateTime::fromString(s, forma);
    if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
  }
  return {};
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

QDate LeerAnioMesDia(QStringView texto) {
  return texto.size() == 8 ? QDate::fromString(texto.toString(), kAnioMesDia) : QDate();
}

QDate LeerDeFiltro(const QString &texto) {
  const QDate d = QDate::fromString(texto, "M/d/yyyy");
  return d.isValid() ? d : QDate::fromString(texto, Qt::ISODate);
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

QString EscribirGuardada(const QDate &fecha) { return fecha.toString(Qt::ISODate); }

QString EscribirGuardada(const QDateTime &momento) {
  if (momento.time() == QTime(0, 0)) return EscribirGuardada(momento.date());
  return momento.toString(kGuardada + ' ' + kHora);
}

QString EscribirDiaMesAnio(const QDate &fecha) { return fecha.toString(kDiaMesAnio); }

QString EscribirDiaMesAnio(const QDateTime &momento, bool segundos) {
  return momento.toString(kDiaMesAnio + (segundos ? ' ' + kHora : QStringLiteral(" HH:mm")));
}

QString EscribirDiaMesAnioCompacto(const QDate &fecha) { return fecha.toString("ddMMyyyy"); }

QString EscribirHora(const QTime &hora) { return hora.toString(kHora); }

QString SelloDeArchivo(const QDateTime &momento) {
  return momento.toString(kAnioMesDia) + '_' + momento.toString("ss");
}

QString EscribirFechaPdf(const QDateTime &momento) {
  return "D:" + momento.toUTC().toString("yyyyMMddHHmmss") + 'Z';
}

}  // namespace fechas
