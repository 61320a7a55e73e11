// A TrueType font cut down to the glyphs a document uses, for embedding: the
// glyph numbers stay as they were and the glyphs not used are left empty, so
// a text written with the original glyph numbers shows the same.
#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

namespace pdf {

// The font's table with the four-letter tag ("glyf", "cvt "); empty when
// the font has none.
using TablaFuente = std::function<QByteArray(const char *etiqueta)>;

// A font file holding the glyphs marked in `usados` (indexed by glyph
// number) and the parts of the composite ones, with the tables a PDF reader
// needs to draw them; empty when the font is not a TrueType outline font
// it can read.
QByteArray SubconjuntoTrueType(const TablaFuente &tabla, const std::vector<bool> &usados);

}  // namespace pdf
