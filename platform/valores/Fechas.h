// How the program reads a date from a stored value: the one reader of the
// database's date texts ("yyyy-MM-dd", with or without a time after it) and of
// the day/month/year texts older files hold; and the one writer of the
// day/month/year text the user sees.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// The program's empty date, as a date box shows it.
inline constexpr const char *kFechaVacia = "01/01/1901";

namespace fechas {

// The date of a stored text: its first ten characters as "yyyy-MM-dd" (a
// time after them is ignored); a null date when they are no such date.
QDate LeerGuardada(const QString &texto);

// A day/month/year text, blanks around it ignored: "dd/MM/yyyy" or with
// one-digit day and month ("d/M/yyyy"); a null date otherwise.
QDate LeerDiaMesAnio(const QString &texto);
// Exactly "dd/MM/yyyy", as a date box and the program's own date texts
// write it: ASCII digits, two for the day and the month, nothing around it;
// a null date otherwise. Read by its digits, so cheap enough for every row
// of a file.
QDate LeerDiaMesAnioExacto(QStringView texto);

// A value as a date: a date, the date of a date-time, or a text (blanks
// around it ignored) read as the database stores dates or as "dd/MM/yyyy";
// a null date for Null, Empty and anything else.
QDate ComoFecha(const QVariant &valor);

// The date as the user sees it: "dd/MM/yyyy"; an empty text for a null
// date.
QString EscribirDiaMesAnio(const QDate &fecha);
// A date and time the same way, the time "HH:mm:ss" (or "HH:mm" without
// `segundos`); an empty text for a null one.
QString EscribirDiaMesAnio(const QDateTime &momento, bool segundos = true);

}  // namespace fechas
