#include "Intercalacion.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <sqlite3.h>

namespace db {

namespace {

QCollator &Colador() {
  // Built for Argentina, never for the machine's locale. The program runs on
  // one thread; a collator per thread keeps it safe anyway.
  thread_local QCollator c = [] {
    QCollator x(QLocale(QLocale::Spanish, QLocale::Argentina));
    x.setCaseSensitivity(Qt::CaseInsensitive);
    x.setNumericMode(false);
    x.setIgnorePunctuation(false);
    return x;
  }();
  return c;
}

int Comparar(void *, int na, const void *a, int nb, const void *b) {
  const QString x = QString::fromUtf8(static_cast<const char *>(a), na);
  const QString y = QString::fromUtf8(static_cast<const char *>(b), nb);
  return CompararEspaniol(x, y);
}

int AlAbrir(sqlite3 *db, char **, const struct sqlite3_api_routines *) {
  return RegistrarIntercalacion(db);
}

}  // namespace

int CompararEspaniol(QStringView a, QStringView b) {
  const int r = Colador().compare(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QCollatorSortKey ClaveEspaniol(QStringView texto) { return Colador().sortKey(texto.toString()); }

int RegistrarIntercalacion(sqlite3 *db) {
  return sqlite3_create_collation_v2(db, kIntercalacion, SQLITE_UTF8, nullptr, Comparar, nullptr);
}

void RegistrarIntercalacionGlobal() {
  // The engine keeps one entry however often the same function is given.
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(AlAbrir));
}

}  // namespace db
