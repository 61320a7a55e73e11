// Fuzz target: the older program's dBASE pair. The input is cut in two: its
// first two bytes (little-endian) give the length of PMEMPRE0.DBF, the
// bytes after that length are PMBENEF0.DBF (under a name in another letter
// case). The pair is opened as the import dialog opens it, and every record
// is converted as the import converts it. The opening must answer with a
// message or a complete source, never crash.
#include "imports/OrigenDBF.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void Escribir(const QString &ruta, const QByteArray &bytes) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  f.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  const QByteArray todo(reinterpret_cast<const char *>(data), qsizetype(size));
  const qsizetype cabeza = todo.size() >= 2 ? 2 : todo.size();
  const qsizetype largo =
      todo.size() >= 2 ? qsizetype(static_cast<uint8_t>(todo[0]) | static_cast<uint8_t>(todo[1]) << 8) : 0;
  const QByteArray resto = todo.mid(cabeza);
  Escribir(dir.filePath("PMEMPRE0.DBF"), resto.left(largo));
  Escribir(dir.filePath("Pmbenef0.dbf"), resto.mid(largo));

  importaciones::OrigenDBF o;
  try {
    o = importaciones::LeerOrigenDBF(dir.path());
  } catch (const importaciones::FallaDBF &a) {
    if (a.Description.isEmpty()) std::abort();  // a refusal always says why
    return 0;
  }
  // A source: a period, a company record, and every person on one side.
  if (o.periodo.size() != 7 || o.empresa.Registros() < 1 ||
      o.titulares.size() + o.familiares.size() > o.personas.Registros())
    std::abort();
  (void)(o.Cuit() + o.RazonSocial() + o.Version());
  (void)importaciones::ColumnasEmpresaDBF(o.Empresa());
  for (qsizetype i = 0; i < o.titulares.size(); ++i) (void)importaciones::ColumnasTitularDBF(o.Titular(i));
  for (qsizetype i = 0; i < o.familiares.size(); ++i) (void)importaciones::ColumnasFamiliarDBF(o.Familiar(i));
  return 0;
}
