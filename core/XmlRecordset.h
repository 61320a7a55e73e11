// A data-set answer of the fund's web service as a disconnected recordset.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace servicioweb {

// Every element named Table (by local name, anywhere, in document order) is
// a row; the fields are text fields of up to 255 characters named by the
// local names of the first Table's child elements, in their order, and field
// i of a row is the text of its child element i, whole (missing children are
// Null, extra ones ignored). Text that is
// not XML, or holds no Table, gives an open recordset with no rows. The
// recordset is on its first row.
db::Recordset XmlARecordset(const QString &texto);

}  // namespace servicioweb
