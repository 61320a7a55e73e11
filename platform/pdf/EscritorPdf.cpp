#include "platform/pdf/EscritorPdf.h"

#include "platform/pdf/SubconjuntoTrueType.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace pdf {

namespace {

// The document-wide objects, written last under numbers kept for them.
constexpr int kCatalogo = 1;
constexpr int kArbolPaginas = 2;
constexpr int kInformacion = 3;
constexpr int kRecursos = 4;
constexpr int kReservados = 5;  // 0 is the free list's head
// Page i (from 0) is object kPrimeraPagina + 2i, its content the next one.
constexpr int kPrimeraPagina = 5;
int ObjetoPagina(int i) { return kPrimeraPagina + 2 * i; }

// ---- numbers in the file's text ------------------------------------------------

void Num(std::string &s, double v, int decimales = 3) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e9, 1e9);
  char b[48];
  char *fin = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimales).ptr;
  if (std::find(b, fin, '.') != fin) {
    while (fin[-1] == '0') --fin;
    if (fin[-1] == '.') --fin;
  }
  if (fin - b == 2 && b[0] == '-' && b[1] == '0') {
    b[0] = '0';
    fin = b + 1;
  }
  s.append(b, fin);
}
void Ent(std::string &s, long long v) {
  char b[24];
  s.append(b, std::to_chars(b, b + sizeof b, v).ptr);
}
void Matriz(std::string &s, const QTransform &m) {
  for (double v : {m.m11(), m.m12(), m.m21(), m.m22()}) {
    Num(s, v, 6);
    s += ' ';
  }
  Num(s, m.dx());
  s += ' ';
  Num(s, m.dy());
}
void Color(std::string &s, QRgb c) {
  Num(s, qRed(c) / 255.0);
  s += ' ';
  Num(s, qGreen(c) / 255.0);
  s += ' ';
  Num(s, qBlue(c) / 255.0);
}
void Hex4(std::string &s, unsigned v) {
  static const char kHex[] = "0123456789ABCDEF";
  const char b[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
  s.append(b, 4);
}
// A text string of the document's information: UTF-16 with its mark.
void TextoUtf16(std::string &s, const QString &t) {
  s += "<FEFF";
  for (QChar c : t) Hex4(s, c.unicode());
  s += '>';
}

bool Comprimir(const char *datos, size_t largo, std::string &salida) {
  uLongf capacidad = compressBound(uLong(largo));
  salida.resize(capacidad);
  if (compress2(reinterpret_cast<Bytef *>(salida.data()), &capacidad,
                reinterpret_cast<const Bytef *>(datos), uLong(largo), Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  salida.resize(capacidad);
  return true;
}

// The color a brush paints with: its own, or a gradient's first stop.
QColor ColorDe(const QBrush &b) {
  if (const QGradient *g = b.gradient(); g && !g->stops().isEmpty()) return g->stops().first().second;
  return b.color();
}

// ---- the file ----------------------------------------------------------------------

// The file being written: a temporary file beside its name (QSaveFile) that
// takes the name only when the document is whole. The bytes gather in a
// buffer written whole, unbuffered, so a write the disk refuses is seen by
// the write itself; after one nothing more is written. The objects' offsets
// go to a temporary file of fixed 20-byte entries, in object order, for the
// cross-reference table at the end; only the reserved objects' are kept here.
class Archivo {
 public:
  bool Abrir(const QString &ruta) {
    archivo_ = std::make_unique<QSaveFile>(ruta);
    entradas_ = std::make_unique<QTemporaryFile>();
    bufer_.clear();
    bufer_.reserve(2 * kTramo);
    escritos_ = 0;
    siguiente_ = kReservados;
    error_ = !archivo_->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !entradas_->open();
    if (error_) Cancelar();
    return !error_;
  }
  bool Error() const { return error_; }

  void Escribir(std::string_view s) {
    if (error_) return;
    bufer_ += s;
    if (bufer_.size() >= kTramo) Vaciar();
  }
  void Escribir(const char *s) { Escribir(std::string_view(s)); }
  void Escribir(const QByteArray &d) { Escribir(std::string_view(d.constData(), size_t(d.size()))); }

  // Starts object `n` here: the reserved ones in any order, the others in
  // increasing order with no gaps.
  void Objeto(int n) {
    const qint64 lugar = escritos_ + qint64(bufer_.size());
    if (n < kReservados) {
      reservados_[n] = lugar;
    } else {
      Q_ASSERT(n == siguiente_);
      ++siguiente_;
      Entrada(lineas_, lugar);
      if (lineas_.size() >= kTramoEntradas) VaciarEntradas();
    }
    std::string s;
    Ent(s, n);
    s += " 0 obj\n";
    Escribir(s);
  }
  // The next number after the last object written.
  int Siguiente() const { return siguiente_; }

  // The cross-reference table, the trailer, and the file under its name.
  bool Terminar() {
    VaciarEntradas();
    const qint64 inicio = escritos_ + qint64(bufer_.size());
    std::string s = "xref\n0 ";
    Ent(s, siguiente_);
    s += "\n0000000000 65535 f\r\n";
    for (int n = 1; n < kReservados; ++n) Entrada(s, reservados_[n]);
    Escribir(s);
    if (!error_ && entradas_->seek(0)) {
      QByteArray tramo;
      while (!error_ && !(tramo = entradas_->read(kTramoEntradas)).isEmpty()) Escribir(tramo);
    } else {
      error_ = true;
    }
    s = "trailer\n<< /Size ";
    Ent(s, siguiente_);
    s += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
    Ent(s, inicio);
    s += "\n%%EOF\n";
    Escribir(s);
    Vaciar();
    entradas_.reset();
    if (error_ || !archivo_->commit()) {
      error_ = true;
      Cancelar();
    }
    return !error_;
  }
  // Drops the temporary files: the name keeps what it had.
  void Cancelar() {
    if (archivo_ && archivo_->isOpen()) archivo_->cancelWriting();
    if (archivo_) archivo_->commit();  // canceled: removes the temporary file
    archivo_.reset();
    entradas_.reset();
    bufer_ = std::string();
  }

 private:
  static constexpr size_t kTramo = size_t(1) << 16;
  // The offsets go to their file 400 at a time.
  static constexpr size_t kTramoEntradas = 8000;

  static void Entrada(std::string &s, qint64 lugar) {
    char b[24];
    std::snprintf(b, sizeof b, "%010lld 00000 n\r\n", static_cast<long long>(lugar));
    s.append(b, 20);
  }
  void Vaciar() {
    if (error_ || bufer_.empty()) return;
    if (archivo_->write(bufer_.data(), qint64(bufer_.size())) != qint64(bufer_.size())) error_ = true;
    escritos_ += qint64(bufer_.size());
    bufer_.clear();
  }
  void VaciarEntradas() {
    if (!error_ && !lineas_.empty() &&
        entradas_->write(lineas_.data(), qint64(lineas_.size())) != qint64(lineas_.size()))
      error_ = true;
    lineas_.clear();
  }

  std::unique_ptr<QSaveFile> archivo_;
  std::unique_ptr<QTemporaryFile> entradas_;
  std::string bufer_, lineas_;
  qint64 escritos_ = 0;
  qint64 reservados_[kReservados] = {};
  int siguiente_ = kReservados;
  bool error_ = false;
};

// ---- fonts ----------------------------------------------------------------------------

constexpr char32_t kSinUso = 0xFFFFFFFF;

quint16 U16(const QByteArray &d, qsizetype i) {
  return i + 1 < d.size() ? quint16((quint8(d[i]) << 8) | quint8(d[i + 1])) : 0;
}
qint16 I16(const QByteArray &d, qsizetype i) { return qint16(U16(d, i)); }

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
  double Ancho(quint32 g) const {
    if (metricas <= 0) return 0;
    const int i = std::min(int(g), metricas - 1);
    return U16(hmtx, qsizetype(i) * 4) * 1000.0 / unidades;
  }
};

// A font the painter used, at its size, with its file.
struct FuenteUsada {
  QFont fuente;
  QRawFont raw;
  int cara = 0;
  bool kerning = true;
};

// ---- images ----------------------------------------------------------------------------

// An image drawn, its pixels (and alpha) compressed in the spool file.
struct Imagen {
  qint64 clave = 0;
  QRectF fuente;
  int ancho = 0, alto = 0;
  qint64 datos = 0, largo = 0;
  qint64 mascara = -1, largoMascara = 0;
};

}  // namespace

// ---- the engine ------------------------------------------------------------------------

class MotorPdf : public QPaintEngine {
 public:
  MotorPdf(const QPageLayout &hoja, int resolucion)
      : QPaintEngine(AllFeatures & ~(PorterDuff | PerspectiveTransform | ObjectBoundingModeGradients |
                                     ConicalGradientFill)),
        hoja_(hoja),
        resolucion_(resolucion) {}

  QString ruta, titulo, creador;

  bool begin(QPaintDevice *) override {
    if (!archivo_.Abrir(ruta)) return false;
    paginas_ = 0;
    caras_.clear();
    fuentes_.clear();
    ultimaFuente_ = -1;
    imagenes_.clear();
    spool_.reset();
    matriz_ = QTransform();
    pluma_ = QPen();
    brocha_ = QBrush();
    recortes_.clear();
    recorteActivo_ = false;
    archivo_.Escribir("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    IniciarPagina();
    return !archivo_.Error();
  }

  bool end() override {
    TerminarPagina();
    TerminarDocumento();
    const bool ok = archivo_.Terminar();
    contenido_ = std::string();
    comprimido_ = std::string();
    caras_.clear();
    fuentes_.clear();
    imagenes_.clear();
    spool_.reset();
    return ok;
  }

  bool NuevaPagina() {
    TerminarPagina();
    IniciarPagina();
    return !archivo_.Error();
  }

  Type type() const override { return User; }

  void updateState(const QPaintEngineState &estado) override {
    const DirtyFlags f = estado.state();
    if (f & DirtyTransform) matriz_ = estado.transform();
    if (f & DirtyPen) pluma_ = estado.pen();
    if (f & DirtyBrush) brocha_ = estado.brush();
    if (f & DirtyClipPath) Recortar(estado.clipPath(), estado.clipOperation());
    if (f & DirtyClipRegion) {
      QPainterPath p;
      for (const QRect &r : estado.clipRegion()) p.addRect(r);
      Recortar(p, estado.clipOperation());
    }
    if (f & DirtyClipEnabled) {
      recorteActivo_ = estado.isClipEnabled();
      recorteSucio_ = true;
    }
  }

  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;

  void drawPath(const QPainterPath &p) override {
    Dibujar([&](const QTransform *m) { Trazado(p, m); }, true, p.fillRule());
  }

  void drawRects(const QRectF *rects, int n) override {
    Dibujar(
        [&](const QTransform *m) {
          for (int i = 0; i < n; ++i) Rectangulo(rects[i], m);
        },
        true, Qt::WindingFill);
  }

  void drawLines(const QLineF *lineas, int n) override {
    Dibujar(
        [&](const QTransform *m) {
          for (int i = 0; i < n; ++i) {
            Punto(lineas[i].p1(), m);
            contenido_ += " m ";
            Punto(lineas[i].p2(), m);
            contenido_ += " l\n";
          }
        },
        false, Qt::WindingFill);
  }

  void drawPolygon(const QPointF *puntos, int n, PolygonDrawMode modo) override {
    if (n <= 0) return;
    Dibujar(
        [&](const QTransform *m) {
          for (int i = 0; i < n; ++i) {
            Punto(puntos[i], m);
            contenido_ += i == 0 ? " m\n" : " l\n";
          }
          if (modo != PolylineMode) contenido_ += "h\n";
        },
        modo != PolylineMode, modo == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
  }

  void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override {
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
  }

  void drawImage(const QRectF &r, const QImage &img, const QRectF &sr, Qt::ImageConversionFlags) override {
    if (img.isNull() || r.isEmpty()) return;
    const int i = RegistrarImagen(img, sr);
    if (i < 0) return;
    PrepararRecorte();
    contenido_ += "q ";
    Matriz(contenido_, QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * matriz_);
    contenido_ += " cm /Im";
    Ent(contenido_, i + 1);
    contenido_ += " Do Q\n";
  }

  void drawTextItem(const QPointF &p, const QTextItem &ti) override {
    const QString texto = ti.text();
    if (texto.isEmpty()) return;
    const FuenteUsada *f = Fuente(ti.font());
    if (!f) {
      QPaintEngine::drawTextItem(p, ti);  // drawn as outlines
      return;
    }
    const QColor color = ColorDe(pluma_.brush());
    if (pluma_.style() == Qt::NoPen || color.alpha() == 0) return;
    const QList<quint32> glifos = f->raw.glyphIndexesForString(texto);
    if (glifos.isEmpty()) return;
    // The advances the painter's layout used: the font's own, or kerned
    // when that is what gives the item's width.
    QList<QPointF> avances = f->raw.advancesForGlyphIndexes(glifos, QRawFont::SeparateAdvances);
    if (f->kerning) {
      auto desvio = [&](const QList<QPointF> &a) {
        double suma = 0;
        for (const QPointF &v : a) suma += v.x();
        return std::abs(suma - ti.width());
      };
      const double sinKerning = desvio(avances);
      if (sinKerning > 1e-3 * f->raw.pixelSize()) {
        QList<QPointF> kerned = f->raw.advancesForGlyphIndexes(glifos, QRawFont::KernedAdvances);
        if (desvio(kerned) < sinKerning) avances = std::move(kerned);
      }
    }
    Cara &cara = caras_[size_t(f->cara)];
    MarcarGlifos(cara, glifos, texto);
    const double tam = f->raw.pixelSize();
    if (tam <= 0) return;

    PrepararRecorte();
    Relleno(color.rgb());
    contenido_ += "BT /F";
    Ent(contenido_, f->cara + 1);
    contenido_ += ' ';
    Num(contenido_, tam);
    contenido_ += " Tf ";
    Matriz(contenido_, QTransform(1, 0, 0, -1, p.x(), p.y()) * matriz_);
    contenido_ += " Tm [<";
    // Each glyph where the painter's layout put it: the advance the file
    // gives, corrected where the layout's (kerning) differs.
    for (qsizetype i = 0; i < glifos.size(); ++i) {
      Hex4(contenido_, glifos[i]);
      if (i + 1 == glifos.size()) break;
      const double ajuste = cara.Ancho(glifos[i]) - avances.value(i).x() * 1000.0 / tam;
      if (std::abs(ajuste) > 0.01) {
        contenido_ += '>';
        Num(contenido_, ajuste);
        contenido_ += '<';
      }
    }
    contenido_ += ">] TJ ET\n";
  }

 private:
  // ---- pages

  void IniciarPagina() {
    contenido_.clear();
    contenido_ += "q ";
    const double escala = 72.0 / resolucion_;
    Matriz(contenido_, QTransform(escala, 0, 0, -escala, 0, hoja_.fullRectPoints().height()));
    contenido_ += " cm\n";
    grupo_ = false;
    recorteSucio_ = true;
    hayRelleno_ = false;
  }

  void TerminarPagina() {
    if (grupo_) contenido_ += "Q\n";
    contenido_ += "Q\n";
    grupo_ = false;
    const int n = ObjetoPagina(paginas_++);
    if (archivo_.Error()) return;
    const QRect hoja = hoja_.fullRectPoints();
    std::string s;
    archivo_.Objeto(n);
    s += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Ent(s, hoja.width());
    s += ' ';
    Ent(s, hoja.height());
    s += "] /Resources 4 0 R /Contents ";
    Ent(s, n + 1);
    s += " 0 R >>\nendobj\n";
    archivo_.Escribir(s);
    archivo_.Objeto(n + 1);
    Flujo(contenido_.data(), contenido_.size(), {});
  }

  // A compressed stream object's body, with `dic` added to its dictionary.
  void Flujo(const char *datos, size_t largo, std::string_view dic, long long largoOriginal = -1) {
    if (!Comprimir(datos, largo, comprimido_)) comprimido_.clear();
    std::string s = "<< /Length ";
    Ent(s, qint64(comprimido_.size()));
    s += " /Filter /FlateDecode";
    if (largoOriginal >= 0) {
      s += " /Length1 ";
      Ent(s, largoOriginal);
    }
    s += dic;
    s += " >>\nstream\n";
    archivo_.Escribir(s);
    archivo_.Escribir(comprimido_);
    archivo_.Escribir("\nendstream\nendobj\n");
  }

  // ---- state

  void Recortar(const QPainterPath &p, Qt::ClipOperation op) {
    if (op == Qt::NoClip) {
      recortes_.clear();
      recorteActivo_ = false;
    } else {
      if (op == Qt::ReplaceClip) recortes_.clear();
      recortes_.append(matriz_.map(p));
      recorteActivo_ = true;
    }
    recorteSucio_ = true;
  }

  // The clip in force for what comes: a group of its own, replaced when
  // the clip changes.
  void PrepararRecorte() {
    if (!recorteSucio_) return;
    recorteSucio_ = false;
    if (grupo_) {
      contenido_ += "Q\n";
      grupo_ = false;
      hayRelleno_ = false;
    }
    if (!recorteActivo_ || recortes_.isEmpty()) return;
    contenido_ += "q\n";
    grupo_ = true;
    for (const QPainterPath &c : recortes_) {
      if (c.isEmpty()) contenido_ += "0 0 0 0 re\n";
      else Trazado(c, nullptr);
      contenido_ += c.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
  }

  void Relleno(QRgb c) {
    if (hayRelleno_ && relleno_ == c) return;
    hayRelleno_ = true;
    relleno_ = c;
    Color(contenido_, c);
    contenido_ += " rg\n";
  }

  // ---- shapes

  void Punto(const QPointF &p, const QTransform *m) {
    const QPointF q = m ? m->map(p) : p;
    Num(contenido_, q.x());
    contenido_ += ' ';
    Num(contenido_, q.y());
  }

  void Rectangulo(const QRectF &r, const QTransform *m) {
    if (!m || m->type() <= QTransform::TxScale) {
      const QRectF d = m ? m->mapRect(r) : r;
      Num(contenido_, d.x());
      contenido_ += ' ';
      Num(contenido_, d.y());
      contenido_ += ' ';
      Num(contenido_, d.width());
      contenido_ += ' ';
      Num(contenido_, d.height());
      contenido_ += " re\n";
      return;
    }
    const QPointF esquinas[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (int i = 0; i < 4; ++i) {
      Punto(esquinas[i], m);
      contenido_ += i == 0 ? " m\n" : " l\n";
    }
    contenido_ += "h\n";
  }

  // A path's segments; a subpath that ends where it began is closed, as
  // Qt's stroker joins it there.
  void Trazado(const QPainterPath &p, const QTransform *m) {
    const int n = p.elementCount();
    QPointF inicio;
    int desde = -1;
    auto cerrar = [&](int hasta) {
      if (desde >= 0 && hasta - desde > 1 && QPointF(p.elementAt(hasta - 1)) == inicio) contenido_ += "h\n";
    };
    for (int i = 0; i < n; ++i) {
      const QPainterPath::Element &e = p.elementAt(i);
      if (e.isMoveTo()) {
        cerrar(i);
        desde = i;
        inicio = e;
        Punto(e, m);
        contenido_ += " m\n";
      } else if (e.isLineTo()) {
        Punto(e, m);
        contenido_ += " l\n";
      } else if (e.isCurveTo() && i + 2 < n) {
        Punto(e, m);
        contenido_ += ' ';
        Punto(p.elementAt(i + 1), m);
        contenido_ += ' ';
        Punto(p.elementAt(i + 2), m);
        contenido_ += " c\n";
        i += 2;
      }
    }
    cerrar(n);
  }

  // Fills (when asked and the brush paints) and strokes (when the pen
  // draws) the shape `escribir` writes, given the matrix to apply to its
  // points (none: they are written as given, under a `cm`).
  template <class F>
  void Dibujar(const F &escribir, bool rellenar, Qt::FillRule regla) {
    const QColor cr = ColorDe(brocha_);
    if (rellenar && brocha_.style() != Qt::NoBrush && cr.alpha() > 0) {
      PrepararRecorte();
      Relleno(cr.rgb());
      escribir(&matriz_);
      contenido_ += regla == Qt::OddEvenFill ? "f*\n" : "f\n";
    }
    const QColor ct = ColorDe(pluma_.brush());
    if (pluma_.style() == Qt::NoPen || ct.alpha() == 0) return;
    PrepararRecorte();
    // A cosmetic pen's width is in device pixels: its points are mapped.
    // Otherwise the matrix applies to the width and the dashes too.
    const bool cosmetica = pluma_.isCosmetic();
    contenido_ += "q ";
    if (!cosmetica) {
      Matriz(contenido_, matriz_);
      contenido_ += " cm ";
    }
    Color(contenido_, ct.rgb());
    contenido_ += " RG ";
    const double ancho = pluma_.widthF() > 0 ? pluma_.widthF() : 1.0;
    Num(contenido_, ancho);
    contenido_ += " w ";
    contenido_ += pluma_.capStyle() == Qt::SquareCap  ? "2 J "
                  : pluma_.capStyle() == Qt::RoundCap ? "1 J "
                                                      : "0 J ";
    switch (pluma_.joinStyle()) {
      case Qt::RoundJoin: contenido_ += "1 j "; break;
      case Qt::MiterJoin:
      case Qt::SvgMiterJoin:
        contenido_ += "0 j ";
        Num(contenido_, std::max(1.0, pluma_.miterLimit()));
        contenido_ += " M ";
        break;
      default: contenido_ += "2 j "; break;
    }
    if (pluma_.style() != Qt::SolidLine) {
      // Qt's dashes are in pen widths.
      contenido_ += '[';
      for (double d : pluma_.dashPattern()) {
        Num(contenido_, d * ancho);
        contenido_ += ' ';
      }
      contenido_ += "] ";
      Num(contenido_, pluma_.dashOffset() * ancho);
      contenido_ += " d ";
    }
    contenido_ += '\n';
    escribir(cosmetica ? &matriz_ : nullptr);
    contenido_ += "S Q\n";
  }

  // ---- fonts

  const FuenteUsada *Fuente(const QFont &q) {
    if (ultimaFuente_ >= 0 && fuentes_[size_t(ultimaFuente_)].fuente == q)
      return &fuentes_[size_t(ultimaFuente_)];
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
    const QString clave = f.raw.familyName() + QLatin1Char('\n') + f.raw.styleName() + QLatin1Char('\n') +
                          QString::number(f.raw.weight()) + QLatin1Char('\n') +
                          QString::number(int(f.raw.style()));
    f.cara = -1;
    for (size_t i = 0; i < caras_.size(); ++i)
      if (caras_[i].clave == clave) f.cara = int(i);
    if (f.cara < 0) {
      // Only TrueType outlines are embedded; other fonts are drawn as paths.
      Cara c;
      c.raw = f.raw;
      c.clave = clave;
      const QByteArray head = f.raw.fontTable("head"), maxp = f.raw.fontTable("maxp");
      const QByteArray hhea = f.raw.fontTable("hhea");
      c.hmtx = f.raw.fontTable("hmtx");
      if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || c.hmtx.isEmpty() ||
          f.raw.fontTable("loca").isEmpty())
        return nullptr;
      c.unidades = std::max<int>(1, U16(head, 18));
      c.metricas = std::min<int>(U16(hhea, 34), int(c.hmtx.size() / 4));
      c.caracteres.assign(U16(maxp, 4), kSinUso);
      caras_.push_back(std::move(c));
      f.cara = int(caras_.size()) - 1;
    }
    fuentes_.push_back(f);
    ultimaFuente_ = int(fuentes_.size()) - 1;
    return &fuentes_.back();
  }

  // Marks the glyphs as used, each with the character it shows when the
  // text maps one glyph to each character.
  static void MarcarGlifos(Cara &cara, const QList<quint32> &glifos, const QString &texto) {
    bool nuevos = false;
    for (quint32 g : glifos)
      if (g < cara.caracteres.size() && cara.caracteres[g] == kSinUso) nuevos = true;
    if (!nuevos) return;
    QList<uint> caracteres;
    if (glifos.size() == texto.size()) {
      caracteres.reserve(texto.size());
      for (QChar c : texto) caracteres.append(c.unicode());
    } else {
      caracteres = texto.toUcs4();
    }
    for (qsizetype i = 0; i < glifos.size(); ++i) {
      const quint32 g = glifos[i];
      if (g >= cara.caracteres.size() || cara.caracteres[g] != kSinUso) continue;
      // Glyph 0 stands for every character the font lacks: it reads as none.
      cara.caracteres[g] = g != 0 && glifos.size() == caracteres.size() ? caracteres[i] : 0;
    }
  }

  void EscribirFuente(const Cara &c, int indice, int tipo0) {
    const int cid = tipo0 + 1, descriptor = tipo0 + 2, archivoFuente = tipo0 + 3, unicode = tipo0 + 4;
    std::vector<bool> usados(c.caracteres.size());
    for (size_t g = 0; g < usados.size(); ++g) usados[g] = c.caracteres[g] != kSinUso;

    // A subset's name: six capitals, then the font's own.
    std::string nombre = "/TV";
    for (int k = 0, v = indice; k < 4; ++k, v /= 26) nombre += char('A' + v % 26);
    nombre += '+';
    const QString propio = c.raw.familyName() + QLatin1Char('-') + c.raw.styleName();
    for (QChar ch : propio)
      if (ch.isLetterOrNumber() && ch.unicode() < 128) nombre += char(ch.unicode());
      else if (ch == QLatin1Char('-')) nombre += '-';

    std::string s;
    archivo_.Objeto(tipo0);
    s = "<< /Type /Font /Subtype /Type0 /BaseFont " + nombre + " /Encoding /Identity-H /DescendantFonts [";
    Ent(s, cid);
    s += " 0 R] /ToUnicode ";
    Ent(s, unicode);
    s += " 0 R >>\nendobj\n";
    archivo_.Escribir(s);

    archivo_.Objeto(cid);
    s = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nombre +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    Ent(s, descriptor);
    s += " 0 R /CIDToGIDMap /Identity /W [";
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
    s += "] >>\nendobj\n";
    archivo_.Escribir(s);

    archivo_.Objeto(descriptor);
    s = "<< /Type /FontDescriptor /FontName " + nombre + " /Flags ";
    {
      // The tables read for the figures go before the subset is made.
      const QByteArray head = c.raw.fontTable("head"), hhea = c.raw.fontTable("hhea");
      const QByteArray post = c.raw.fontTable("post"), os2 = c.raw.fontTable("OS/2");
      const double k = 1000.0 / c.unidades;
      const double angulo = post.size() >= 8 ? qint32((quint32(U16(post, 4)) << 16) | U16(post, 6)) / 65536.0 : 0;
      const double ascenso = I16(hhea, 4) * k, descenso = I16(hhea, 6) * k;
      const double mayusculas = os2.size() >= 90 && U16(os2, 0) >= 2 ? I16(os2, 88) * k : ascenso;
      Ent(s, 4 + (angulo != 0 ? 64 : 0));
      s += " /FontBBox [";
      for (int i = 0; i < 4; ++i) {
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
    const QByteArray subconjunto =
        SubconjuntoTrueType([&](const char *etiqueta) { return c.raw.fontTable(etiqueta); }, usados);
    if (!subconjunto.isEmpty()) {
      s += " /FontFile2 ";
      Ent(s, archivoFuente);
      s += " 0 R";
    }
    s += " >>\nendobj\n";
    archivo_.Escribir(s);

    // Without an embedded file the object is still written: the numbers
    // after it stay as counted.
    archivo_.Objeto(archivoFuente);
    Flujo(subconjunto.constData(), size_t(subconjunto.size()), {}, subconjunto.size());

    archivo_.Objeto(unicode);
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<quint32> mapeados;
    for (size_t g = 0; g < c.caracteres.size(); ++g)
      if (c.caracteres[g] != kSinUso && c.caracteres[g] != 0) mapeados.push_back(quint32(g));
    for (size_t i = 0; i < mapeados.size(); i += 100) {
      const size_t hasta = std::min(mapeados.size(), i + 100);
      Ent(cmap, qint64(hasta - i));
      cmap += " beginbfchar\n";
      for (size_t j = i; j < hasta; ++j) {
        cmap += '<';
        Hex4(cmap, mapeados[j]);
        cmap += "> <";
        const char32_t u = c.caracteres[mapeados[j]];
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
    Flujo(cmap.data(), cmap.size(), {});
  }

  // ---- images

  // The image's number among those drawn, added to the spool the first
  // time; -1 when it cannot be kept.
  int RegistrarImagen(const QImage &img, const QRectF &sr) {
    for (size_t i = 0; i < imagenes_.size(); ++i)
      if (imagenes_[i].clave == img.cacheKey() && imagenes_[i].fuente == sr) return int(i);
    QImage recorte = sr.toAlignedRect() == img.rect() ? img : img.copy(sr.toAlignedRect());
    if (recorte.isNull()) return -1;
    const bool alfa = recorte.hasAlphaChannel();
    recorte = recorte.convertToFormat(alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!spool_) {
      spool_ = std::make_unique<QTemporaryFile>();
      if (!spool_->open()) {
        spool_.reset();
        return -1;
      }
    }
    Imagen im;
    im.clave = img.cacheKey();
    im.fuente = sr;
    im.ancho = recorte.width();
    im.alto = recorte.height();
    std::string rgb, a;
    rgb.reserve(size_t(im.ancho) * size_t(im.alto) * 3);
    bool opaca = true;
    for (int y = 0; y < im.alto; ++y) {
      const QRgb *fila = reinterpret_cast<const QRgb *>(recorte.constScanLine(y));
      for (int x = 0; x < im.ancho; ++x) {
        rgb += char(qRed(fila[x]));
        rgb += char(qGreen(fila[x]));
        rgb += char(qBlue(fila[x]));
        if (alfa) {
          a += char(qAlpha(fila[x]));
          opaca = opaca && qAlpha(fila[x]) == 255;
        }
      }
    }
    auto guardar = [&](const std::string &datos, qint64 &lugar, qint64 &largo) {
      if (!Comprimir(datos.data(), datos.size(), comprimido_)) return false;
      lugar = spool_->pos();
      largo = qint64(comprimido_.size());
      return spool_->write(comprimido_.data(), largo) == largo;
    };
    if (!guardar(rgb, im.datos, im.largo)) return -1;
    if (alfa && !opaca && !guardar(a, im.mascara, im.largoMascara)) return -1;
    imagenes_.push_back(im);
    return int(imagenes_.size()) - 1;
  }

  void EscribirImagen(const Imagen &im, int n) {
    auto escribir = [&](qint64 lugar, qint64 largo, const char *espacio, int mascara) {
      std::string s = "<< /Type /XObject /Subtype /Image /Width ";
      Ent(s, im.ancho);
      s += " /Height ";
      Ent(s, im.alto);
      s += " /ColorSpace /";
      s += espacio;
      s += " /BitsPerComponent 8 /Filter /FlateDecode /Length ";
      Ent(s, largo);
      if (mascara > 0) {
        s += " /SMask ";
        Ent(s, mascara);
        s += " 0 R";
      }
      s += " >>\nstream\n";
      archivo_.Escribir(s);
      if (!spool_->seek(lugar)) largo = 0;
      for (qint64 falta = largo; falta > 0;) {
        const QByteArray tramo = spool_->read(std::min<qint64>(falta, 1 << 16));
        if (tramo.isEmpty()) break;
        archivo_.Escribir(tramo);
        falta -= tramo.size();
      }
      archivo_.Escribir("\nendstream\nendobj\n");
    };
    archivo_.Objeto(n);
    escribir(im.datos, im.largo, "DeviceRGB", im.mascara >= 0 ? n + 1 : 0);
    if (im.mascara >= 0) {
      archivo_.Objeto(n + 1);
      escribir(im.mascara, im.largoMascara, "DeviceGray", 0);
    }
  }

  // ---- the document's end

  void TerminarDocumento() {
    int n = ObjetoPagina(paginas_);
    std::string imagenes, fuentes;
    for (size_t i = 0; i < imagenes_.size(); ++i) {
      imagenes += " /Im";
      Ent(imagenes, qint64(i) + 1);
      imagenes += ' ';
      Ent(imagenes, n);
      imagenes += " 0 R";
      EscribirImagen(imagenes_[i], n);
      n += imagenes_[i].mascara >= 0 ? 2 : 1;
    }
    for (size_t i = 0; i < caras_.size(); ++i) {
      fuentes += " /F";
      Ent(fuentes, qint64(i) + 1);
      fuentes += ' ';
      Ent(fuentes, n);
      fuentes += " 0 R";
      EscribirFuente(caras_[i], int(i), n);
      n += 5;
    }

    std::string s;
    archivo_.Objeto(kRecursos);
    s = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" + fuentes + " >> /XObject <<" + imagenes +
        " >> >>\nendobj\n";
    archivo_.Escribir(s);

    // The page tree lists the pages by their numbers' rule.
    archivo_.Objeto(kArbolPaginas);
    s = "<< /Type /Pages /Count ";
    Ent(s, paginas_);
    s += " /Kids [";
    for (int i = 0; i < paginas_; ++i) {
      Ent(s, ObjetoPagina(i));
      s += i % 10 == 9 ? " 0 R\n" : " 0 R ";
      if (s.size() > 8192) {
        archivo_.Escribir(s);
        s.clear();
      }
    }
    s += "] >>\nendobj\n";
    archivo_.Escribir(s);

    archivo_.Objeto(kInformacion);
    s = "<< /Creator ";
    TextoUtf16(s, creador);
    s += " /Title ";
    TextoUtf16(s, titulo);
    s += " /CreationDate (D:";
    s += QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    s += "Z) >>\nendobj\n";
    archivo_.Escribir(s);

    archivo_.Objeto(kCatalogo);
    archivo_.Escribir("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  }

  QPageLayout hoja_;
  int resolucion_;
  Archivo archivo_;
  int paginas_ = 0;

  // The page being drawn, and what its content already set.
  std::string contenido_, comprimido_;
  bool grupo_ = false, recorteSucio_ = true, hayRelleno_ = false;
  QRgb relleno_ = 0;

  // The painter's state.
  QTransform matriz_;
  QPen pluma_;
  QBrush brocha_;
  QList<QPainterPath> recortes_;  // in device pixels, all of them in force
  bool recorteActivo_ = false;

  std::vector<Cara> caras_;
  std::vector<FuenteUsada> fuentes_;
  int ultimaFuente_ = -1;
  std::vector<Imagen> imagenes_;
  std::unique_ptr<QTemporaryFile> spool_;
};

// ---- the device ------------------------------------------------------------------------

EscritorPdf::EscritorPdf(const QString &ruta, const QPageLayout &hoja, int resolucion)
    : hoja_(hoja), resolucion_(std::max(1, resolucion)), motor_(std::make_unique<MotorPdf>(hoja, resolucion_)) {
  motor_->ruta = ruta;
}

EscritorPdf::~EscritorPdf() = default;

void EscritorPdf::SetTitulo(const QString &titulo) { motor_->titulo = titulo; }
void EscritorPdf::SetCreador(const QString &creador) { motor_->creador = creador; }

bool EscritorPdf::NuevaPagina() { return motor_->isActive() && motor_->NuevaPagina(); }

QPaintEngine *EscritorPdf::paintEngine() const { return motor_.get(); }

int EscritorPdf::metric(PaintDeviceMetric metrica) const {
  switch (metrica) {
    case PdmWidth: return hoja_.paintRectPixels(resolucion_).width();
    case PdmHeight: return hoja_.paintRectPixels(resolucion_).height();
    case PdmWidthMM: return qRound(hoja_.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM: return qRound(hoja_.paintRect(QPageLayout::Millimeter).height());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return resolucion_;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
  }
  return QPaintDevice::metric(metrica);
}

}  // namespace pdf
