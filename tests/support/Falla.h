// The message a routine of the rules code fails with, for the tests that
// compare it: the rules code says a failure by throwing db::DbError (or a
// type derived from it).
#pragma once

#include "platform/db/Ado.h"

#include <QString>
#include <utility>

namespace prueba {

// Runs `rutina`: the Description of the db::DbError it threw, or an empty
// text when it returned. Any other exception goes on to the test.
template <class Rutina>
QString MensajeDe(Rutina &&rutina) {
  try {
    std::forward<Rutina>(rutina)();
  } catch (const db::DbError &e) {
    return e.Description;
  }
  return QString();
}

// Runs `rutina`: the Number of the db::DbError it threw (the zip service's
// and the backup's codes travel there), or 0 when it returned.
template <class Rutina>
int CodigoDe(Rutina &&rutina) {
  try {
    std::forward<Rutina>(rutina)();
  } catch (const db::DbError &e) {
    return e.Number;
  }
  return 0;
}

}  // namespace prueba
