/*
 * Writes a PDF's bytes. Helpers append numbers, matrices, colors and UTF-16 strings in PDF syntax,
 * and Compresor deflates stream bodies into a reused buffer. Archivo writes objects through the
 * safe write and notes where each one starts: reserved objects in an array, the rest as 20-byte
 * cross-reference entries flushed to a temporary file. The call order is Abrir, then Objeto with
 * Escribir or Flujo per object, then Terminar, which writes the table and confirms the file; any
 * failure leads to Cancelar.
 */
#include "platform/pdf/ArchivoPdf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace pdf {

// ---- numbers in the file's text ------------------------------------------------

void Num(std::string &s, double v, int decimales) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e9, 1e9);
  char b[48];
  // Example: 1.5 with 3 decimals gives "1.500", trimmed to "1.5"; 2.0 gives "2.000", then "2.",
  // then "2".
  char *fin = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimales).ptr;
  // Zeros are trimmed only when there is a point, so "100" stays whole.
  if (std::find(b, fin, '.') != fin) {
    while (fin[-1] == '0') --fin;
    if (fin[-1] == '.') --fin;
  }
  // Example: -0.0001 with 3 decimals gives "-0.000", trimmed to "-0" and written as "0".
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
  // The linear part takes six decimals; the translation takes the default three.
  for (double v : {m.m11(), m.m12(), m.m21(), m.m22()}) {
    Num(s, v, 6);
    s += ' ';
  }
  Num(s, m.dx());
  s += ' ';
  Num(s, m.dy());
}
void Color(std::string &s, QRgb c) {
  // Each component runs 0 to 1: 255 gives 1 and 128 gives 0.502.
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
void TextoUtf16(std::string &s, const QString &t) {
  s += "<FEFF";
  // QChar iteration yields UTF-16 code units, so a surrogate pair becomes two groups: "é" gives
  // "<FEFF00E9>".
  for (QChar c : t) Hex4(s, c.unicode());
  s += '>';
}

void Recurso(std::string &s, const char *prefijo, long long numero, int objeto) {
  s += ' ';
  s += prefijo;
  Ent(s, numero);
  s += ' ';
  Ent(s, objeto);
  s += " 0 R";
}

Compresor::~Compresor() { Soltar(); }

void Compresor::Soltar() {
  if (z_) deflateEnd(z_.get());
  z_.reset();
  // Assigning a fresh string gives the capacity back, which clear() would keep.
  salida_ = std::string();
}

bool Compresor::Comprimir(const char *datos, size_t largo) {
  // The first call initializes zlib; later calls reset the same stream and reuse its memory.
  if (!z_) {
    auto z = std::make_unique<z_stream>();
    if (deflateInit(z.get(), Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    z_ = std::move(z);
  } else if (deflateReset(z_.get()) != Z_OK) {
    return false;
  }
  // deflateBound is the worst case, so one Z_FINISH call can end the stream.
  salida_.resize(deflateBound(z_.get(), uLong(largo)));
  z_->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(datos));
  z_->avail_in = uInt(largo);
  z_->next_out = reinterpret_cast<Bytef *>(salida_.data());
  z_->avail_out = uInt(salida_.size());
  if (deflate(z_.get(), Z_FINISH) != Z_STREAM_END) return false;
  // deflateReset zeroed total_out, so it is this stream's length alone.
  salida_.resize(z_->total_out);
  return true;
}

// ---- the file ----------------------------------------------------------------------

bool Archivo::Abrir(const QString &ruta) {
  archivo_ = std::make_unique<archivos::EscrituraSegura>(ruta);
  entradas_ = std::make_unique<QTemporaryFile>();
  siguiente_ = kReservados;
  ruta_ = archivo_->Destino();
  causa_.clear();
  // The offsets file is created only when the safe write opened.
  if (archivo_->Intentar([this] { archivo_->Abrir(); }) && !entradas_->open())
    Fallar(QStringLiteral("no se pudo crear un archivo temporal"));
  if (Error()) Cancelar();
  return !Error();
}

void Archivo::Fallar(const QString &causa) {
  // Only the first cause is kept, and none when the safe write already failed, since Mensaje
  // reports that one.
  if (causa_.isEmpty() && !(archivo_ && archivo_->Fallo())) causa_ = causa;
}

QString Archivo::Mensaje() const {
  if (causa_.isEmpty())
    return archivo_ && archivo_->Fallo() ? archivos::EscrituraSegura::MensajeDe(ruta_, archivo_->Causa()) : QString();
  return archivos::EscrituraSegura::MensajeDe(ruta_, causa_);
}

void Archivo::Escribir(std::string_view s) {
  if (!Error()) archivo_->Intentar([&] { archivo_->Escribir(QByteArrayView(s.data(), qsizetype(s.size()))); });
}
void Archivo::Escribir(const QByteArray &d) { Escribir(std::string_view(d.constData(), size_t(d.size()))); }

void Archivo::Objeto(int n) {
  const qint64 lugar = Lugar();
  // Reserved numbers store their offset in the array; others must come consecutively and get a
  // text entry, flushed every 400 entries.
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

void Archivo::Flujo(const char *datos, size_t largo, std::string_view dic, long long largoOriginal) {
  // zlib fails only when memory runs out: the file is not written.
  if (!compresor_.Comprimir(datos, largo)) {
    Fallar(QStringLiteral("no alcanzó la memoria para comprimirlo"));
    return;
  }
  const std::string &comprimido = compresor_.Salida();
  std::string s = "<< /Length ";
  Ent(s, qint64(comprimido.size()));
  s += " /Filter /FlateDecode";
  if (largoOriginal >= 0) {
    s += " /Length1 ";
    Ent(s, largoOriginal);
  }
  // `dic` is appended directly, so it must bring its own leading space.
  s += dic;
  s += " >>\nstream\n";
  Escribir(s);
  Escribir(comprimido);
  Escribir("\nendstream\nendobj\n");
}

bool Archivo::Terminar() {
  // Remaining entries are flushed first, so the copy below has them all.
  VaciarEntradas();
  const qint64 inicio = Lugar();
  std::string s = "xref\n0 ";
  Ent(s, siguiente_);
  // Object 0 heads the free list. Entries 1 to 4 come next, then the file's entries from 5,
  // matching one section 0 to siguiente_-1.
  s += "\n0000000000 65535 f\r\n";
  for (int n = 1; n < kReservados; ++n) Entrada(s, reservados_[n]);
  Escribir(s);
  if (!Error() && entradas_->seek(0)) {
    QByteArray tramo;
    while (!Error() && !(tramo = entradas_->read(kTramoEntradas)).isEmpty()) Escribir(tramo);
  } else {
    Fallar(QStringLiteral("no se pudo leer un archivo temporal"));
  }
  s = "trailer\n<< /Size ";
  Ent(s, siguiente_);
  s += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
  // startxref is the offset of "xref", taken before it was written.
  Ent(s, inicio);
  s += "\n%%EOF\n";
  Escribir(s);
  entradas_.reset();
  compresor_.Soltar();
  // The file is confirmed only when nothing failed; otherwise the temporaries are dropped.
  if (Error() || !archivo_->Intentar([this] { archivo_->Confirmar(); })) Cancelar();
  return !Error();
}

void Archivo::Cancelar() {
  // The safe write's failure is kept before it goes.
  if (archivo_ && archivo_->Fallo() && causa_.isEmpty()) causa_ = archivo_->Causa();
  archivo_.reset();  // unconfirmed: the temporary file is removed
  entradas_.reset();
  compresor_.Soltar();
}

void Archivo::Entrada(std::string &s, qint64 lugar) {
  char b[24];
  // "%010lld" plus " 00000 n\r\n" makes exactly 20 bytes: offset 15 gives "0000000015 00000
  // n\r\n".
  std::snprintf(b, sizeof b, "%010lld 00000 n\r\n", static_cast<long long>(lugar));
  s.append(b, 20);
}

void Archivo::VaciarEntradas() {
  if (!Error() && !lineas_.empty() &&
      entradas_->write(lineas_.data(), qint64(lineas_.size())) != qint64(lineas_.size()))
    Fallar(QStringLiteral("no se pudo escribir un archivo temporal"));
  // The buffer is cleared even after a failure, so it never grows past one batch.
  lineas_.clear();
}

}  // namespace pdf
