// What the declarations form hands to the voucher form: a one-row, in-memory
// copy of the shown declaration in which, for a rectification, the Art. 57,
// 58 and 55 amounts (and the special contribution when the previous one was
// above 0) are the differences to the nearest lower sequence of the same
// period, so that its voucher asks only for what was not yet paid.
#pragma once

#include "platform/db/Recordset.h"

class SvrDatos;

namespace boletas {

// The notice shown when a rectification's amounts became differences.
extern const char *const kTituloAvisoRectificativa;
extern const char *const kAvisoRectificativa;

struct CopiaDeclaracion {
  db::Recordset Decla;
  // The amounts are differences: the user is to be told so.
  bool Diferencias = false;
};

// The copy of the current row of `declaraciones` (which must have one). For
// a sequence other than 0 the company's declarations of the same period with
// a lower sequence are read through `svr` (one query with parameters,
// highest sequence first; the connection is closed afterwards); the first is
// the previous one. An empty amount of the previous declaration (never
// totalled) counts 0; the rectification's own empty amount stays empty. The
// stored declaration and `declaraciones` are never changed.
CopiaDeclaracion CopiarParaBoletas(const db::Recordset &declaraciones, SvrDatos &svr);

}  // namespace boletas
