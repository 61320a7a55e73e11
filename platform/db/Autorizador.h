// What a stored query may do. A stored query's text is read from the
// database file, which may come from anywhere (a restored backup, a file
// another program wrote): it runs only as one SELECT, INSERT, UPDATE or
// DELETE (REPLACE, and a WITH or VALUES in front, are forms of those) on the
// program's own database. While it is prepared, an SQLite authorizer refuses
// ATTACH, DETACH, PRAGMA, VACUUM, schema changes, transactions, and writes
// to any schema but "main"; reads of attached files stay allowed. The
// program's own statements (the exchange file's ATTACH, the compaction's
// VACUUM INTO) are not stored queries and are not confined.
#pragma once

#include <QString>

struct sqlite3;

namespace db {

class ConsultaConfinada {
 public:
  // Refuses (DbError naming the query) a text that is not one of the
  // allowed statements, then sets the authorizer on `db` until destroyed.
  ConsultaConfinada(sqlite3 *db, const QString &nombre, const QString &sql);
  ~ConsultaConfinada();
  ConsultaConfinada(const ConsultaConfinada &) = delete;
  ConsultaConfinada &operator=(const ConsultaConfinada &) = delete;

  // After a prepare that failed: throws DbError naming the query and what
  // it tried when the authorizer refused it; returns otherwise.
  void ExigirPermitida() const;

 private:
  static int Autorizar(void *yo, int accion, const char *a, const char *b, const char *base,
                       const char *disparador);
  sqlite3 *db_;
  QString nombre_;
  QString negado_;
};

}  // namespace db
