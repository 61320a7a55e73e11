#include "LineasArchivo.h"

#include "platform/texto/Windows1252.h"

#include <QFile>
#include <algorithm>
#include <cstring>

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

// One physical line without its LF; `final` when the file ended on it. The
// bytes beyond the longest allowed line are not kept, only counted.
bool LectorLineas::LeerBytes(QByteArray &linea, bool &final) {
  linea.truncate(0);
  final = false;
  qsizetype largo = 0;
  bool alguno = false;
  for (;;) {
    if (pos_ == fin_) {
      fin_ = std::fread(buffer_, 1, sizeof buffer_, archivo_.get());
      pos_ = 0;
      if (fin_ == 0) {
        final = true;
        break;
      }
    }
    alguno = true;
    const char *inicio = buffer_ + pos_;
    const auto *lf = static_cast<const char *>(std::memchr(inicio, '\n', fin_ - pos_));
    const size_t n = lf ? size_t(lf - inicio) : fin_ - pos_;
    if (largo <= kLargoMaximoLinea + 1)
      linea.append(inicio, qsizetype(std::min<size_t>(n, kLargoMaximoLinea + 2 - largo)));
    largo += qsizetype(n);
    pos_ += n;
    if (lf) {
      ++pos_;
      break;
    }
  }
  if (!alguno) return false;
  if (!linea.isEmpty() && linea.back() == '\r') linea.chop(1);
  if (final && !linea.isEmpty() && linea.back() == '\x1A') linea.chop(1);
  return true;
}

bool LectorLineas::Siguiente(QString &linea, int &numero) {
  QByteArray &bytes = bytes_;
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
