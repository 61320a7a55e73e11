// A data-set answer of the fund's web service as a disconnected recordset.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace servicioweb {

// Every element named Table (by local name, anywhere, in document order) is
// a row; the fields are text fields of up to 255 characters named by the
// local names of the first Table's child elements, in their order, and field
// i of a row is the text of its child element i (missing children are Null,
// extra ones ignored). Text that is not XML, holds no Table, or is no flat
// data set of the service's size (a Table inside another, a value wider than
// 255 characters, more than a million values) gives an open recordset with
// no rows. The recordset is on its first row.
db::Recordset XmlARecordset(const QString &texto);

}  // namespace servicioweb
