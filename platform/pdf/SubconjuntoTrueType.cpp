/*
 * Builds a smaller TrueType file from a font's tables. It marks glyph 0, the glyphs in `usados`
 * and, by walking composite glyphs, every component they name. It then rewrites glyf with the
 * unmarked glyphs emptied, under a long-offset loca with the same glyph numbers. The required
 * tables, plus any of cvt, fpgm and prep, are written after a table directory, each padded to four
 * bytes, and the head's checksum adjustment is filled in last from the whole file's sum.
 */
#include "platform/pdf/SubconjuntoTrueType.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace pdf {

namespace {

quint16 U16(const QByteArray &d, qsizetype i) {
  return quint16((quint8(d[i]) << 8) | quint8(d[i + 1]));
}
quint32 U32(const QByteArray &d, qsizetype i) {
  return (quint32(U16(d, i)) << 16) | U16(d, i + 2);
}
void PonerU16(QByteArray &d, qsizetype i, quint16 v) {
  d[i] = char(v >> 8);
  d[i + 1] = char(v);
}
void PonerU32(QByteArray &d, qsizetype i, quint32 v) {
  PonerU16(d, i, quint16(v >> 16));
  PonerU16(d, i + 2, quint16(v));
}
void AgregarU16(QByteArray &d, quint16 v) {
  d.append(char(v >> 8));
  d.append(char(v));
}
void AgregarU32(QByteArray &d, quint32 v) {
  AgregarU16(d, quint16(v >> 16));
  AgregarU16(d, quint16(v));
}

// The sum of a table as the font directory checks it: big-endian 32-bit
// words, the last one padded with zeros.
quint32 Suma(const QByteArray &d) {
  quint32 s = 0;
  // For a 10-byte table, enteros is 8 and the last 2 bytes are summed as the high half of a
  // zero-padded word.
  const qsizetype enteros = d.size() / 4 * 4;
  for (qsizetype i = 0; i < enteros; i += 4) s += U32(d, i);
  if (enteros < d.size()) {
    char resto[4] = {0, 0, 0, 0};
    std::memcpy(resto, d.constData() + enteros, size_t(d.size() - enteros));
    s += (quint32(quint8(resto[0])) << 24) | (quint32(quint8(resto[1])) << 16) |
         (quint32(quint8(resto[2])) << 8) | quint32(quint8(resto[3]));
  }
  return s;
}

// The size of a font file holding `tablas`.
qsizetype TamanoArchivo(const std::map<QByteArray, QByteArray> &tablas) {
  qsizetype n = 12 + 16 * qsizetype(tablas.size());
  // Each table is padded to a multiple of four bytes; the 12-byte header and 16 bytes per
  // directory entry come first.
  for (const auto &t : tablas) n += (t.second.size() + 3) / 4 * 4;
  return n;
}

}  // namespace

QByteArray SubconjuntoTrueType(const TablaFuente &tabla, const std::vector<bool> &usados) {
  QByteArray head = tabla("head");
  const QByteArray maxp = tabla("maxp");
  QByteArray loca = tabla("loca"), glyf = tabla("glyf");
  const QByteArray hhea = tabla("hhea"), hmtx = tabla("hmtx");
  if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || hmtx.isEmpty() || glyf.isEmpty())
    return {};
  const int glifos = U16(maxp, 4);
  // The head field at offset 50 is 1 for 32-bit loca offsets; 0 means 16-bit offsets stored
  // halved, hence the doubling in inicio.
  const bool locaLarga = U16(head, 50) == 1;
  // loca needs one entry more than there are glyphs, since glyph g ends where g + 1 starts.
  if (loca.size() < (glifos + 1) * (locaLarga ? 4 : 2)) return {};
  auto inicio = [&](int g) -> qsizetype {
    return locaLarga ? qsizetype(U32(loca, g * 4)) : qsizetype(U16(loca, g * 2)) * 2;
  };

  // The glyphs kept: those used, glyph 0 (shown for a missing character)
  // and every part of a composite glyph kept.
  std::vector<bool> guardar(size_t(glifos), false);
  std::vector<int> pendientes;
  auto marcar = [&](int g) {
    if (g >= 0 && g < glifos && !guardar[size_t(g)]) {
      guardar[size_t(g)] = true;
      pendientes.push_back(g);
    }
  };
  marcar(0);
  for (size_t g = 0; g < usados.size(); ++g)
    if (usados[g]) marcar(int(g));
  while (!pendientes.empty()) {
    const int g = pendientes.back();
    pendientes.pop_back();
    const qsizetype desde = inicio(g), hasta = inicio(g + 1);
    // Only composite glyphs (a negative contour count in their first word) name other glyphs;
    // empty glyphs, glyphs shorter than their 10-byte header and glyphs past the end of glyf are
    // skipped.
    if (hasta - desde < 10 || hasta > glyf.size() || qint16(U16(glyf, desde)) >= 0) continue;
    qsizetype i = desde + 10;
    for (;;) {
      if (i + 4 > hasta) break;
      const quint16 banderas = U16(glyf, i);
      marcar(U16(glyf, i + 2));
      // Each component takes 4 bytes (flags, glyph) plus arguments of 2 bytes each with flag
      // 0x0001 or 1 byte each without, then an optional scale of 2, 4 or 8 bytes; flag 0x0020
      // means another component follows.
      i += 4 + ((banderas & 0x0001) ? 4 : 2);
      if (banderas & 0x0008) i += 2;
      else if (banderas & 0x0040) i += 4;
      else if (banderas & 0x0080) i += 8;
      if (!(banderas & 0x0020)) break;
    }
  }

  // glyf with the glyphs not kept left empty, and its long-offset loca.
  qsizetype tamano = 0;
  for (int g = 0; g < glifos; ++g)
    if (guardar[size_t(g)]) tamano += (std::min(inicio(g + 1), glyf.size()) - inicio(g) + 3) / 4 * 4;
  QByteArray nuevoGlyf, nuevaLoca;
  nuevoGlyf.reserve(std::max<qsizetype>(tamano, 0));
  nuevaLoca.reserve((glifos + 1) * 4);
  for (int g = 0; g < glifos; ++g) {
    // Every glyph gets an entry, so an unkept glyph shares its offset with the next one and has
    // zero length.
    AgregarU32(nuevaLoca, quint32(nuevoGlyf.size()));
    if (!guardar[size_t(g)]) continue;
    const qsizetype desde = inicio(g), hasta = std::min(inicio(g + 1), glyf.size());
    if (hasta > desde) nuevoGlyf.append(glyf.constData() + desde, hasta - desde);
    while (nuevoGlyf.size() % 4) nuevoGlyf.append('\0');
  }
  AgregarU32(nuevaLoca, quint32(nuevoGlyf.size()));
  glyf = QByteArray();  // the whole outlines go before the file is put together
  loca = QByteArray();
  PonerU16(head, 50, 1);  // long loca offsets
  PonerU32(head, 8, 0);   // the whole file's sum goes here at the end

  std::map<QByteArray, QByteArray> tablas = {{"glyf", nuevoGlyf}, {"head", head}, {"hhea", hhea},
                                             {"hmtx", hmtx},      {"loca", nuevaLoca}, {"maxp", maxp}};
  for (const char *opcional : {"cvt ", "fpgm", "prep"}) {
    const QByteArray t = tabla(opcional);
    if (!t.isEmpty()) tablas.emplace(opcional, t);
  }

  const quint16 cantidad = quint16(tablas.size());
  quint16 potencia = 0;
  while ((2u << potencia) <= cantidad) ++potencia;
  QByteArray r;
  r.reserve(TamanoArchivo(tablas));
  AgregarU32(r, 0x00010000);
  AgregarU16(r, cantidad);
  AgregarU16(r, quint16((1u << potencia) * 16));
  AgregarU16(r, potencia);
  AgregarU16(r, quint16(cantidad * 16 - (1u << potencia) * 16));
  quint32 lugar = 12 + 16u * cantidad;
  qsizetype lugarHead = 0;
  for (const auto &[etiqueta, datos] : tablas) {  // the map keeps the tags in order
    r.append(etiqueta);
    AgregarU32(r, Suma(datos));
    if (etiqueta == "head") lugarHead = lugar;
    AgregarU32(r, lugar);
    AgregarU32(r, quint32(datos.size()));
    lugar += quint32((datos.size() + 3) / 4 * 4);
  }
  for (const auto &[etiqueta, datos] : tablas) {
    r.append(datos);
    while (r.size() % 4) r.append('\0');
  }
  // The sum is taken with the checksum adjustment still zero (as set above), so the stored value
  // makes the whole file add up to the constant.
  PonerU32(r, lugarHead + 8, 0xB1B0AFBAu - Suma(r));
  return r;
}

}  // namespace pdf
