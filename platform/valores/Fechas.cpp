/*
 * Converts between dates and the program's texts. Each reader tries the stored "yyyy-MM-dd" forms
 * or the day/month/year forms and returns a null or invalid value when none fits. Each writer
 * formats with one of the shared patterns. The readers meant for every row, LeerMomento's first
 * step and LeerDiaMesAnioExacto, check digits by position instead of parsing a pattern.
 */
#include "Fechas.h"

#include "platform/db/Ado.h"

#include <algorithm>

namespace fechas {

namespace {
const QString kDiaMesAnio = QString::fromLatin1(kPatronDiaMesAnio);
const QString kGuardada = QStringLiteral("yyyy-MM-dd");
const QString kAnioMesDia = QStringLiteral("yyyyMMdd");
const QString kHora = QStringLiteral("HH:mm:ss");
}  // namespace

QDate LeerGuardada(const QString &texto) { return QDate::fromString(texto.left(10), kGuardada); }

QDateTime LeerMomento(const QString &texto) {
  const QString s = texto.trimmed();
  // The stored forms first, by their digits.
  QDate fecha;
  QTime hora;
  // The digit check handles the common stored forms; only when it fails are the Qt patterns tried
  // in order, and the first match wins.
  if (LeerGuardadaPorCifras(reinterpret_cast<const char16_t *>(s.utf16()), s.size(), &fecha, &hora))
    return QDateTime(fecha, hora, Qt::UTC);
  static const QString kFormas[] = {
      kGuardada + ' ' + kHora, kGuardada + QStringLiteral("THH:mm:ss"), kGuardada,
      kDiaMesAnio + ' ' + kHora, kDiaMesAnio, QStringLiteral("d/M/yyyy")};
  for (const QString &forma : kFormas) {
    const QDateTime dt = QDateTime::fromString(s, forma);
    // The parsed date and time are rebuilt as UTC, so no local offset is ever applied.
    if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
  }
  return {};
}

QDate LeerDiaMesAnio(const QString &texto) {
  const QString t = texto.trimmed();
  const QDate d = QDate::fromString(t, kDiaMesAnio);
  // A one-digit day or month, as in "5/3/2024", fails the strict pattern and is read by the loose
  // one.
  return d.isValid() ? d : QDate::fromString(t, "d/M/yyyy");
}

QDate LeerDiaMesAnioExacto(QStringView t) {
  // The slashes must sit at positions 2 and 5: "05/03/2024" gives the digits 0,5,0,3,2,0,2,4, so
  // day 5, month 3 and year 2024.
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
  // Month first, so "3/5/2024" is 5 March; an ISO text is tried only after that fails.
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
  // Only the first ten characters are tried as dd/MM/yyyy, so a time after the date is ignored
  // here too.
  return d.isValid() ? d : QDate::fromString(t.left(10), kDiaMesAnio);
}

QString EscribirGuardada(const QDate &fecha) { return fecha.toString(Qt::ISODate); }

QString EscribirGuardada(const QDateTime &momento) {
  // A midnight time writes the date alone, so a moment at 00:00:00 on 5 March 2024 gives
  // "2024-03-05".
  if (momento.time() == QTime(0, 0)) return EscribirGuardada(momento.date());
  return momento.toString(kGuardada + ' ' + kHora);
}

bool EscribirGuardadaPorCifras(const QDate &fecha, char (&t)[10]) {
  int a, m, d;
  fecha.getDate(&a, &m, &d);
  // Only four year digits fit the ten characters, so any other year returns false before `t` is
  // written.
  if (a < 1 || a > 9999) return false;
  const char cifras[10] = {char('0' + a / 1000), char('0' + a / 100 % 10), char('0' + a / 10 % 10),
                           char('0' + a % 10),   '-', char('0' + m / 10), char('0' + m % 10), '-',
                           char('0' + d / 10),   char('0' + d % 10)};
  std::copy(cifras, cifras + 10, t);
  return true;
}

QString EscribirDiaMesAnio(const QDate &fecha) { return fecha.toString(kDiaMesAnio); }

QString EscribirDiaMesAnio(const QDateTime &momento, bool segundos) {
  return momento.toString(kDiaMesAnio + (segundos ? ' ' + kHora : QStringLiteral(" HH:mm")));
}

QString EscribirDiaMesAnioCompacto(const QDate &fecha) { return fecha.toString("ddMMyyyy"); }

QString EscribirHora(const QTime &hora) { return hora.toString(kHora); }

QString SelloDeArchivo(const QDateTime &momento) {
  // Only the seconds follow the date; the hour and minute are left out of the stamp.
  return momento.toString(kAnioMesDia) + '_' + momento.toString("ss");
}

QString EscribirFechaPdf(const QDateTime &momento) {
  // The moment is converted to UTC before formatting, which is what the trailing Z marks.
  return "D:" + momento.toUTC().toString("yyyyMMddHHmmss") + 'Z';
}

}  // namespace fechas
