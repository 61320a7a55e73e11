// Fuzz target: the exchange-file reader. Any bytes are written to a file,
// opened through the data layer's read-only open and read as the import
// reads them: the three one-row tables, every value of every row of the
// roster and the family members read one row at a time, the summary.
// The reader must answer with a message or a complete source, never crash,
// and never change the file; a row value that does not fit its column is
// the data layer's error, as the import reports it.
#include "imports/OrigenDJS.h"
#include "platform/db/Conexion.h"
#include "platform/db/Intercalacion.h"
#include "platform/db/PorFilas.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void LeerTodo(db::Recordset rs) {
  if (rs.State() != db::adStateOpen) return;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    for (int i = 0; i < rs.FieldCount(); ++i) (void)rs.Value(i).toString();
}

void LeerFilas(const std::unique_ptr<db::LecturaPorFilas> &t) {
  while (t->Siguiente())
    for (int i = 0; i < t->Fila().FieldCount(); ++i) (void)t->Fila().Value(i).toString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  static bool listo = (db::RegistrarIntercalacionGlobal(), true);
  (void)listo;
  const QString archivo = dir.filePath("DJTARVIN.DJS");
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  {
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
  }
  importaciones::OrigenDJS o;
  bool ok = true;
  try {
    o = importaciones::LeerOrigenDJS(archivo);
  } catch (const db::DbError &e) {
    if (e.Description.isEmpty()) std::abort();  // a source, or a message
    ok = false;
  }
  if (ok) {
    for (const db::Recordset *rs : {&o.rsOrigenEmpresa, &o.rsOrigenParametros, &o.rsOrigenDeclaraciones})
      LeerTodo(rs->Clone());
    try {
      db::Conexion cx;
      importaciones::AbrirOrigen(cx, o);
      LeerFilas(importaciones::LeerTitulares(cx, o));
      LeerFilas(importaciones::LeerFamiliares(cx, o));
    } catch (const db::DbError &) {
    }
    (void)(o.Cuit() + o.NombreEmpresa() + o.Periodo() + o.Secuencia() + o.Version());
  }
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes) std::abort();  // read-only
  QFile::remove(archivo + "-journal");
  return 0;
}
