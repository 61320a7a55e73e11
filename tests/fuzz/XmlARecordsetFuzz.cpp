// Fuzz target: a data-set answer of the web service read as rows. Whatever
// the text, XmlARecordset answers an open recordset whose every value is
// Null or a text.
#include "core/XmlRecordset.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  db::Recordset rs = servicioweb::XmlARecordset(texto);
  if (rs.RecordCount() > 0) rs.MoveFirst();
  for (; !rs.Eof(); rs.MoveNext())
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const QVariant v = rs.Value(i);
      if (!v.isNull() && v.typeId() != QMetaType::QString) std::abort();
    }
  // The row blocks the data layer keeps for reuse go back, so that none is
  // still held when the process ends.
  rs = db::Recordset();
  db::SoltarMemoriaGuardada();
  return 0;
}
