// The fonts of a PDF document: the font files the painter's fonts come
// from, the glyphs each one's texts used with the characters they show, and
// their writing as TrueType subsets with their widths and the map back to
// the characters. Internal to the PDF writer.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <string>
#include <vector>

namespace pdf {

class Archivo;

// The mark of a glyph no text used.
constexpr char32_t kSinUso = 0xFFFFFFFF;

// One font file (family and style) of the document: the glyphs used, each
// with the character it shows, and the widths the file gives them.
struct Cara {
  QRawFont raw;
  QString clave;
  std::vector<char32_t> caracteres;  // by glyph; kSinUso when not used
  QByteArray hmtx;
  int metricas = 0;
  double unidades = 1000;

  // The glyph's advance in thousandths of the font size.
  double Ancho(quint32 g) const;
};

// A font the painter used, at its size, with its file.
struct FuenteUsada {
  QFont fuente;
  QRawFont raw;
  int cara = 0;
  bool kerning = true;
};

// The fonts and font files of one document, the files numbered from 0 in
// the order they were first used (the resources name file i /F(i+1)).
class Fuentes {
 public:
  void Limpiar();

  // The painter's font with its file, added the first time; null when its
  // file has no TrueType outlines to embed (its texts are drawn as paths).
  const FuenteUsada *Buscar(const QFont &q);
  Cara &CaraDe(const FuenteUsada &f) { return caras_[size_t(f.cara)]; }

  // Writes each font file as five objects numbered from `n`, adds them to
  // the resources' font dictionary `recursos`, and gives the next number.
  int Escribir(Archivo &archivo, int n, std::string &recursos) const;

 private:
  std::vector<Cara> caras_;
  std::vector<FuenteUsada> fuentes_;
  int ultimaFuente_ = -1;
};

// The advances of the glyphs as the painter's layout used them, for an
// item `anchoItem` wide: the font's own, or kerned when that is what gives
// the item's width.
QList<QPointF> Avances(const FuenteUsada &f, const QList<quint32> &glifos, double anchoItem);

// Marks the glyphs as used, each with the character it shows when the
// text maps one glyph to each character.
void MarcarGlifos(Cara &cara, const QList<quint32> &glifos, const QString &texto);

}  // namespace pdf
