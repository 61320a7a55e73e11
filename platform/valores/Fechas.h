// How the program reads and writes dates: the one place of every date and
// time text it reads or writes. The database's date texts ("yyyy-MM-dd",
// with or without a time after it), the day/month/year text the user sees
// and older files hold, and the compact forms of outside files (dBASE dates,
// payment codes, file names, the PDF's creation date) are each written here
// once; callers name the form and never spell a pattern themselves.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

// The program's empty date, as a date box shows it.
inline constexpr const char *kFechaVacia = "01/01/1901";

namespace fechas {

// The program's empty date as a date: 1 January 1901.
inline QDate FechaVacia() { return QDate(1901, 1, 1); }

// The pattern of the day/month/year text, as the short-date setting of the
// system names it.
inline constexpr const char *kPatronDiaMesAnio = "dd/MM/yyyy";

// ---- Reading

// The date of a stored text: its first ten characters as "yyyy-MM-dd" (a
// time after them is ignored); a null date when they are no such date.
QDate LeerGuardada(const QString &texto);

// A stored date text read by its digits, cheap enough for every cell of a
// table: exactly "yyyy-MM-dd", or that and " HH:mm:ss" ("T" in place of the
// blank), in bytes or UTF-16 code units; false for any other text or for no
// real date or time. A date alone is at midnight.
template <class Car>
bool LeerGuardadaPorCifras(const Car *p, qsizetype n, QDate *fecha, QTime *hora) {
  const auto cifras = [p](int desde, int largo, int *r) {
    int x = 0;
    for (int i = desde; i < desde + largo; ++i) {
      if (p[i] < Car('0') || p[i] > Car('9')) return false;
      x = x * 10 + int(p[i] - Car('0'));
    }
    *r = x;
    return true;
  };
  int a, m, d, hh = 0, mm = 0, ss = 0;
  if (n != 10 && !(n == 19 && (p[10] == Car(' ') || p[10] == Car('T')) && p[13] == Car(':') &&
                   p[16] == Car(':') && cifras(11, 2, &hh) && cifras(14, 2, &mm) && cifras(17, 2, &ss)))
    return false;
  if (p[4] != Car('-') || p[7] != Car('-') || !cifras(0, 4, &a) || !cifras(5, 2, &m) || !cifras(8, 2, &d))
    return false;
  const QDate f(a, m, d);
  const QTime h(hh, mm, ss);
  if (!f.isValid() || !h.isValid()) return false;
  *fecha = f;
  *hora = h;
  return true;
}

// A text as a date and time, as the data layer converts a text for a date
// field: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (also with "T" between them),
// "dd/MM/yyyy" with or without " HH:mm:ss", or "d/M/yyyy"; blanks around it
// ignored. The moment is UTC (no local-time conversion is ever made); an
// invalid one when the text has none of these forms.
QDateTime LeerMomento(const QString &texto);

// A day/month/year text, blanks around it ignored: "dd/MM/yyyy" or with
// one-digit day and month ("d/M/yyyy"); a null date otherwise.
QDate LeerDiaMesAnio(const QString &texto);
// Exactly "dd/MM/yyyy", as a date box and the program's own date texts
// write it: ASCII digits, two for the day and the month, nothing around it;
// a null date otherwise. Read by its digits, so cheap enough for every row
// of a file.
QDate LeerDiaMesAnioExacto(QStringView texto);

// The eight characters "yyyyMMdd" of a dBASE date field; a null date when
// they are no such date.
QDate LeerAnioMesDia(QStringView texto);

// A date written between '#' in a filter: month/day/year ("M/d/yyyy") or
// "yyyy-MM-dd"; a null date otherwise.
QDate LeerDeFiltro(const QString &texto);

// A value as a date: a date, the date of a date-time, or a text (blanks
// around it ignored) read as the database stores dates or as "dd/MM/yyyy";
// a null date for Null, Empty and anything else.
QDate ComoFecha(const QVariant &valor);

// ---- Writing

// The date as the database stores it and SQL statements write it:
// "yyyy-MM-dd"; an empty text for a null date or a year outside 1-9999.
QString EscribirGuardada(const QDate &fecha);
// A date and time the same way: "yyyy-MM-dd HH:mm:ss", or the date alone
// when the time is midnight; an empty text for an invalid one.
QString EscribirGuardada(const QDateTime &momento);

// The ten characters "yyyy-MM-dd" of a date, written by its digits into
// `t` as EscribirGuardada writes them; false, and `t` untouched, for a
// year outside 1-9999.
bool EscribirGuardadaPorCifras(const QDate &fecha, char (&t)[10]);

// The date as the user sees it: "dd/MM/yyyy"; an empty text for a null
// date.
QString EscribirDiaMesAnio(const QDate &fecha);
// A date and time the same way, the time "HH:mm:ss" (or "HH:mm" without
// `segundos`); an empty text for a null one.
QString EscribirDiaMesAnio(const QDateTime &momento, bool segundos = true);

// The date as eight digits, day, month and year: "ddMMyyyy", as payment
// codes carry it; an empty text for a null date.
QString EscribirDiaMesAnioCompacto(const QDate &fecha);

// The time of day as the user sees it: "HH:mm:ss".
QString EscribirHora(const QTime &hora);

// The stamp a file name takes from a moment: the date "yyyyMMdd", "_" and
// the seconds "ss" ("20240305_09"); just "_" for an invalid moment.
QString SelloDeArchivo(const QDateTime &momento);

// A PDF date: the moment in UTC as "D:yyyyMMddHHmmssZ".
QString EscribirFechaPdf(const QDateTime &momento);

}  // namespace fechas
