// Fuzz target: the reader of the tax agency's payroll file on contents that
// are the input. Whatever the bytes, it either keeps rows that fit the
// roster's columns, at most one a line (CR, LF or CR LF ending it) and with
// no control character but a tab in their texts, or refuses the file with a
// message and no row.
#include "payroll_files/ArchivoAFIPLectura.h"
#include "platform/db/Ado.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArrayView contenido(reinterpret_cast<const char *>(data), qsizetype(size));
  archivo_afip::NominaSicoss nomina;
  try {
    nomina = archivo_afip::LeerContenidoSicoss(contenido, "fuzz.txt");
  } catch (const db::DbError &e) {
    // Contents are never a missing file, told without an icon.
    if (e.Description.isEmpty() || e.SinIcono) std::abort();
    return 0;
  }
  if (nomina.size() > contenido.count('\n') + contenido.count('\r') + 1) std::abort();
  const auto conControles = [](const QString &t) {
    for (QChar c : t) {
      const char16_t u = c.unicode();
      if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u < 0xA0)) return true;
    }
    return false;
  };
  for (const archivo_afip::FilaSicoss &f : nomina) {
    // Every value fits its roster column.
    if (f.CUIL.size() > 13 || f.Nombre.size() > 30 || f.CodigodeObraSocial.size() > 6) std::abort();
    if (conControles(f.CUIL) || conControles(f.Nombre) || conControles(f.CodigodeObraSocial)) std::abort();
    for (qint16 codigo : {f.CantidaddeHijos, f.CodigodeSituacion, f.CodigodeCondicion,
                          f.CodigodeActividad, f.CodigodeModalidad, f.CantidaddeAdherentes})
      if (codigo < 0 || codigo > 999) std::abort();
    // Kept lines are those of the union's activities.
    const int a = f.CodigodeActividad % 100;
    if (a != 49 && a != 47 && a != 27 && a != 26) std::abort();
  }
  return 0;
}
