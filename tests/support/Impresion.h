// How GoogleTest prints the Qt values the tests compare: a failed check on a
// text, a list of texts, a date or a variant shows what it held, not its
// bytes. This header is put before every source of the tests (see
// tests/CMakeLists.txt), so that each of them sees the same printers: a
// printer seen by some sources and not by others would give one value two
// printings in one program. The printers live in the global namespace, where
// the Qt types are, for GoogleTest to find them beside the type.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '{';
  for (qsizetype i = 0; i < l.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(l[i], os);
  }
  *os << '}';
}

inline void PrintTo(const QDate &d, std::ostream *os) {
  if (!d.isValid()) *os << "(sin fecha)";  // a date that does not exist is none
  else *os << d.toString("dd/MM/yyyy").toStdString();
}

inline void PrintTo(const QVariant &v, std::ostream *os) {
  if (!v.isValid()) {
    *os << "QVariant()";
    return;
  }
  *os << "QVariant(" << v.typeName() << ", ";
  if (v.isNull()) *os << "null";
  else if (v.typeId() == QMetaType::QStringList) PrintTo(v.toStringList(), os);
  else if (v.typeId() == QMetaType::QDate) PrintTo(v.toDate(), os);
  else PrintTo(v.toString(), os);
  *os << ')';
}
