/*
 * Reads the tables of the painter's fonts to track, per font file, which glyphs the text used and
 * which character each shows, and writes each file as a TrueType subset with its widths and
 * ToUnicode map. Buscar finds or adds a painter font and its Cara, keyed by family, style, weight
 * and slant. MarcarGlifos fills in the used glyphs while pages are drawn. Avances picks the
 * advances the layout used. At the document's end, Escribir emits five objects per Cara, numbered
 * in first-use order.
 */
#include "platform/pdf/FuentesPdf.h"

#include "platform/pdf/ArchivoPdf.h"
#include "platform/pdf/SubconjuntoTrueType.h"

#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

// Big-endian 16-bit read that yields 0 past the table's end, so a short table gives zeros instead
// of reading out of bounds.
quint16 U16Acotado(const QByteArray &d, qsizetype i) {
  return i + 1 < d.size() ? quint16((quint8(d[i]) << 8) | quint8(d[i + 1])) : 0;
}
qint16 I16(const QByteArray &d, qsizetype i) { return qint16(U16Acotado(d, i)); }

// The font file of `f`'s font, with the widths and the number of glyphs
// its tables give; false when it has no TrueType outlines.
bool LeerCara(const FuenteUsada &f, const QString &clave, Cara &c) {
  c.raw = f.raw;
  c.clave = clave;
  const QByteArray head = f.raw.fontTable("head"), maxp = f.raw.fontTable("maxp");
  const QByteArray hhea = f.raw.fontTable("hhea");
  c.hmtx = f.raw.fontTable("hmtx");
  // These minimum sizes cover every offset read below. A loca table exists only for glyf outlines,
  // so its absence rejects non-TrueType fonts.
  if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || c.hmtx.isEmpty() ||
      f.raw.fontTable("loca").isEmpty())
    return false;
  // unitsPerEm at offset 18 of head, at least 1 so the width scaling never divides by zero.
  c.unidades = std::max<int>(1, U16Acotado(head, 18));
  // numberOfHMetrics is capped by the 4-byte entries hmtx really holds, so Ancho never reads past
  // it.
  c.metricas = std::min<int>(U16Acotado(hhea, 34), int(c.hmtx.size() / 4));
  // One entry per glyph (numGlyphs at offset 4 of maxp), all starting unused.
  c.caracteres.assign(U16Acotado(maxp, 4), kSinUso);
  return true;
}

// A subset's name: six capitals, then the font's own.
std::string NombreSubconjunto(const Cara &c, int indice) {
  std::string nombre = "/TV";
  // Four base-26 letters, least significant first, after the two fixed ones. Index 0 gives AAAA;
  // index 27 gives BBAA.
  for (int k = 0, v = indice; k < 4; ++k, v /= 26) nombre += char('A' + v % 26);
  nombre += '+';
  const QString propio = c.raw.familyName() + QLatin1Char('-') + c.raw.styleName();
  // Only ASCII letters, digits and hyphens are kept, so the name stays a plain PDF name.
  for (QChar ch : propio)
    if (ch.isLetterOrNumber() && ch.unicode() < 128) nombre += char(ch.unicode());
    else if (ch == QLatin1Char('-')) nombre += '-';
  return nombre;
}

// The widths of the used glyphs (/W): one array for each run of them.
void Anchos(std::string &s, const Cara &c, const std::vector<bool> &usados) {
  // Each run of consecutive used glyphs becomes "first [w w ...]". Glyphs 3, 4 and 7 give "3 [w3
  // w4 ]" and then "7 [w7 ]".
  for (size_t g = 0; g < usados.size();) {
    if (!usados[g]) {
      ++g;
      continue;
    }
    Ent(s, qint64(g));
    s += " [";
    for (; g < usados.size() && usados[g]; ++g) {
      Num(s, c.Ancho(quint32(g)));
      s += ' ';
    }
    s += "]\n";
  }
}

// The descriptor's figures, from /Flags to /StemV. The tables they are read
// from are let go on return, before the subset is made.
void Figuras(std::string &s, const Cara &c) {
  const QByteArray head = c.raw.fontTable("head"), hhea = c.raw.fontTable("hhea");
  const QByteArray post = c.raw.fontTable("post"), os2 = c.raw.fontTable("OS/2");
  // Scales font units to thousandths of the size: with 2048 units, k is about 0.488.
  const double k = 1000.0 / c.unidades;
  // italicAngle is a signed 16.16 fixed-point value at offset 4 of post. 0xFFF4 0x0000 gives -12.
  const double angulo = post.size() >= 8 ? qint32((quint32(U16Acotado(post, 4)) << 16) | U16Acotado(post, 6)) / 65536.0 : 0;
  const double ascenso = I16(hhea, 4) * k, descenso = I16(hhea, 6) * k;
  // sCapHeight at offset 88 exists only in OS/2 version 2 and later; otherwise the ascent stands
  // in.
  const double mayusculas = os2.size() >= 90 && U16Acotado(os2, 0) >= 2 ? I16(os2, 88) * k : ascenso;
  // Flag 4 marks a symbolic font, and 64 is added for an italic one.
  Ent(s, 4 + (angulo != 0 ? 64 : 0));
  s += " /FontBBox [";
  for (int i = 0; i < 4; ++i) {
    // xMin, yMin, xMax and yMax of head, at offsets 36 to 42.
    Num(s, I16(head, 36 + 2 * i) * k, 0);
    s += i < 3 ? " " : "]";
  }
  s += " /ItalicAngle ";
  Num(s, angulo);
  s += " /Ascent ";
  Num(s, ascenso, 0);
  s += " /Descent ";
  Num(s, descenso, 0);
  s += " /CapHeight ";
  Num(s, mayusculas, 0);
  s += " /StemV 80";
}

// The ToUnicode map's program: each used glyph that shows a character,
// with that character in UTF-16, a hundred to a block.
std::string MapaUnicode(const Cara &c) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<quint32> mapeados;
  for (size_t g = 0; g < c.caracteres.size(); ++g)
    if (c.caracteres[g] != kSinUso && c.caracteres[g] != 0) mapeados.push_back(quint32(g));
  // Each beginbfchar block holds at most 100 entries.
  for (size_t i = 0; i < mapeados.size(); i += 100) {
    const size_t hasta = std::min(mapeados.size(), i + 100);
    Ent(cmap, qint64(hasta - i));
    cmap += " beginbfchar\n";
    for (size_t j = i; j < hasta; ++j) {
      cmap += '<';
      Hex4(cmap, mapeados[j]);
      cmap += "> <";
      const char32_t u = c.caracteres[mapeados[j]];
      // Characters above the BMP are written as a surrogate pair: U+1F600 becomes D83D DE00.
      if (u > 0xFFFF) {
        Hex4(cmap, 0xD800 + ((u - 0x10000) >> 10));
        Hex4(cmap, 0xDC00 + ((u - 0x10000) & 0x3FF));
      } else {
        Hex4(cmap, unsigned(u));
      }
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

// The font file `indice` as five objects from `tipo0`: the Type 0 font, its
// CID font with the widths, the descriptor, the embedded subset and the
// ToUnicode map.
void EscribirFuente(Archivo &archivo, const Cara &c, int indice, int tipo0) {
  const int cid = tipo0 + 1, descriptor = tipo0 + 2, archivoFuente = tipo0 + 3, unicode = tipo0 + 4;
  std::vector<bool> usados(c.caracteres.size());
  for (size_t g = 0; g < usados.size(); ++g) usados[g] = c.caracteres[g] != kSinUso;
  const std::string nombre = NombreSubconjunto(c, indice);

  std::string s;
  archivo.Objeto(tipo0);
  // With Identity-H, each two-byte code in the text is the glyph index itself, matching the Hex4
  // codes the engine writes.
  s = "<< /Type /Font /Subtype /Type0 /BaseFont " + nombre + " /Encoding /Identity-H /DescendantFonts [";
  Ent(s, cid);
  s += " 0 R] /ToUnicode ";
  Ent(s, unicode);
  s += " 0 R >>\nendobj\n";
  archivo.Escribir(s);

  archivo.Objeto(cid);
  s = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nombre +
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
  Ent(s, descriptor);
  // With the Identity CIDToGIDMap, CIDs equal glyph indices, so /W is keyed by glyph.
  s += " 0 R /CIDToGIDMap /Identity /W [";
  Anchos(s, c, usados);
  s += "] >>\nendobj\n";
  archivo.Escribir(s);

  archivo.Objeto(descriptor);
  s = "<< /Type /FontDescriptor /FontName " + nombre + " /Flags ";
  Figuras(s, c);
  const QByteArray subconjunto =
      SubconjuntoTrueType([&](const char *etiqueta) { return c.raw.fontTable(etiqueta); }, usados);
  if (!subconjunto.isEmpty()) {
    s += " /FontFile2 ";
    Ent(s, archivoFuente);
    s += " 0 R";
  }
  s += " >>\nendobj\n";
  archivo.Escribir(s);

  // Without an embedded file the object is still written: the numbers
  // after it stay as counted.
  archivo.Objeto(archivoFuente);
  archivo.Flujo(subconjunto.constData(), size_t(subconjunto.size()), {}, subconjunto.size());

  archivo.Objeto(unicode);
  const std::string cmap = MapaUnicode(c);
  archivo.Flujo(cmap.data(), cmap.size(), {});
}

}  // namespace

// Glyphs past numberOfHMetrics take the last entry's advance, as TrueType's hmtx rule says. 1229
// units at 2048 per em gives 600.
double Cara::Ancho(quint32 g) const {
  if (metricas <= 0) return 0;
  const int i = std::min(int(g), metricas - 1);
  return U16Acotado(hmtx, qsizetype(i) * 4) * 1000.0 / unidades;
}

void Fuentes::Limpiar() {
  caras_.clear();
  fuentes_.clear();
  ultimaFuente_ = -1;
}

const FuenteUsada *Fuentes::Buscar(const QFont &q) {
  // The last font found is checked first, since consecutive text items mostly share one.
  if (ultimaFuente_ >= 0 && fuentes_[size_t(ultimaFuente_)].fuente == q) return &fuentes_[size_t(ultimaFuente_)];
  for (size_t i = 0; i < fuentes_.size(); ++i)
    if (fuentes_[i].fuente == q) {
      ultimaFuente_ = int(i);
      return &fuentes_[i];
    }
  FuenteUsada f;
  f.fuente = q;
  f.kerning = q.kerning();
  f.raw = QRawFont::fromFont(q);
  if (!f.raw.isValid()) return nullptr;
  // Sizes of one face share the key and so share one Cara: one set of used glyphs and one embedded
  // subset.
  const QString clave = f.raw.familyName() + QLatin1Char('\n') + f.raw.styleName() + QLatin1Char('\n') +
                        QString::number(f.raw.weight()) + QLatin1Char('\n') + QString::number(int(f.raw.style()));
  f.cara = -1;
  for (size_t i = 0; i < caras_.size(); ++i)
    if (caras_[i].clave == clave) f.cara = int(i);
  if (f.cara < 0) {
    // Only TrueType outlines are embedded; other fonts are drawn as paths.
    Cara c;
    // A rejected font is not stored, so each later Buscar for it tries again and again returns
    // null.
    if (!LeerCara(f, clave, c)) return nullptr;
    caras_.push_back(std::move(c));
    f.cara = int(caras_.size()) - 1;
  }
  fuentes_.push_back(f);
  ultimaFuente_ = int(fuentes_.size()) - 1;
  // The pointer is into fuentes_, so it stays valid only until a later Buscar adds a font.
  return &fuentes_.back();
}

int Fuentes::Escribir(Archivo &archivo, int n, std::string &recursos) const {
  for (size_t i = 0; i < caras_.size(); ++i) {
    Recurso(recursos, "/F", qint64(i) + 1, n);
    EscribirFuente(archivo, caras_[i], int(i), n);
    // Each face takes five object numbers: Type 0, CID font, descriptor, font file and ToUnicode.
    n += 5;
  }
  return n;
}

QList<QPointF> Avances(const FuenteUsada &f, const QList<quint32> &glifos, double anchoItem) {
  QList<QPointF> avances = f.raw.advancesForGlyphIndexes(glifos, QRawFont::SeparateAdvances);
  if (!f.kerning) return avances;
  auto desvio = [&](const QList<QPointF> &a) {
    double suma = 0;
    for (const QPointF &v : a) suma += v.x();
    return std::abs(suma - anchoItem);
  };
  const double sinKerning = desvio(avances);
  // Kerned advances are asked for only when the plain ones miss the item's width by more than 0.1%
  // of the pixel size (0.012 at 12 px).
  if (sinKerning > 1e-3 * f.raw.pixelSize()) {
    QList<QPointF> kerned = f.raw.advancesForGlyphIndexes(glifos, QRawFont::KernedAdvances);
    // Kerning is kept only when it brings the sum closer to the layout's width.
    if (desvio(kerned) < sinKerning) avances = std::move(kerned);
  }
  return avances;
}

void MarcarGlifos(Cara &cara, const QList<quint32> &glifos, const QString &texto) {
  bool nuevos = false;
  for (quint32 g : glifos)
    if (g < cara.caracteres.size() && cara.caracteres[g] == kSinUso) nuevos = true;
  // When every glyph is already marked, the text is not converted at all.
  if (!nuevos) return;
  QList<uint> caracteres;
  // When glyphs match UTF-16 units one to one, each unit is used; otherwise UCS-4 joins
  // surrogates, and if the counts still differ, each new glyph gets 0.
  if (glifos.size() == texto.size()) {
    caracteres.reserve(texto.size());
    for (QChar c : texto) caracteres.append(c.unicode());
  } else {
    caracteres = texto.toUcs4();
  }
  for (qsizetype i = 0; i < glifos.size(); ++i) {
    const quint32 g = glifos[i];
    // A glyph keeps the first character recorded for it.
    if (g >= cara.caracteres.size() || cara.caracteres[g] != kSinUso) continue;
    // Glyph 0 stands for every character the font lacks: it reads as none.
    cara.caracteres[g] = g != 0 && glifos.size() == caracteres.size() ? caracteres[i] : 0;
  }
}

}  // namespace pdf
