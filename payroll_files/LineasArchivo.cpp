#include "LineasArchivo.h"

#include "platform/texto/Windows1252.h"

#include <QFile>

namespace fondo {

QString EnLinea(int linea, const QString &texto) {
  return QStringLiteral("Línea %1: %2").arg(linea).arg(texto);
}

namespace {

bool Continuacion(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// The five bytes Windows-1252 leaves undefined.
bool Indefinido(unsigned char b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Length of the valid UTF-8 multi-byte sequence at `i`, or 0.
int SecuenciaUtf8(const QByteArray &s, qsizetype i) {
  const auto b = [&](qsizetype k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int n = 0;
  unsigned char min2 = 0x80, max2 = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) min2 = 0xA0;
    if (c == 0xED) max2 = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) min2 = 0x90;
    if (c == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (b(i + 1) < min2 || b(i + 1) > max2) return 0;
  for (int k = 2; k < n; ++k)
    if (!Continuacion(b(i + k))) return 0;
  return n;
}

}  // namespace

void ControlarBytes(const QByteArray &linea, int numero) {
  if (linea.size() > kLargoMaximoLinea)
    throw ErrorLectura(EnLinea(numero, QStringLiteral("la línea tiene más de %1 caracteres; el "
                                                      "archivo no es un archivo de nómina.")
                                           .arg(kLargoMaximoLinea)));
  for (qsizetype i = 0; i < linea.size(); ++i) {
    const auto c = static_cast<unsigned char>(linea[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F || Indefinido(c))
      throw ErrorLectura(EnLinea(
          numero, QStringLiteral("la línea tiene caracteres que no son texto (código %1); el "
                                 "archivo no es un archivo de nómina.")
                      .arg(c)));
    if (c >= 0x80 && SecuenciaUtf8(linea, i) > 0)
      throw ErrorLectura(EnLinea(
          numero, QStringLiteral("el archivo está guardado en UTF-8. Guárdelo como texto de "
                                 "Windows (ANSI) y vuelva a importarlo.")));
  }
}

bool LectorLineas::Abrir(const QString &ruta) {
  archivo_.reset(std::fopen(QFile::encodeName(ruta).constData(), "rb"));
  pos_ = fin_ = 0;
  numero_ = 0;
  return archivo_ != nullptr;
}

int LectorLineas::Byte() {
  if (pos_ == fin_) {
    fin_ = std::fread(buffer_, 1, sizeof buffer_, archivo_.get());
    pos_ = 0;
    if (fin_ == 0) return EOF;
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

// One physical line without its LF; `final` when the file ended on it. The
// bytes beyond the longest allowed line are not kept, only counted.
bool LectorLineas::LeerBytes(QByteArray &linea, bool &final) {
  linea.clear();
  final = false;
  int c = Byte();
  if (c == EOF) return false;
  qsizetype largo = 0;
  for (; c != EOF && c != '\n'; c = Byte()) {
    if (largo <= kLargoMaximoLinea + 1) linea.append(static_cast<char>(c));
    ++largo;
  }
  if (!linea.isEmpty() && linea.back() == '\r') linea.chop(1);
  if (c == EOF) {
    final = true;
    if (!linea.isEmpty() && linea.back() == '\x1A') linea.chop(1);
  }
  return true;
}

bool LectorLineas::Siguiente(QString &linea, int &numero) {
  QByteArray bytes;
  bool final = false;
  while (LeerBytes(bytes, final)) {
    ++numero_;
    // A Ctrl-Z alone on the last line, or ending it, is the old end-of-file
    // mark.
    if (bytes == "\x1A") continue;
    if (bytes.isEmpty()) continue;
    ControlarBytes(bytes, numero_);
    linea = texto::DesdeWindows1252(bytes);
    numero = numero_;
    return true;
  }
  return false;
}

}  // namespace fondo
