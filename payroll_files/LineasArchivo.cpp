#include "LineasArchivo.h"

#include "platform/archivos/Archivos.h"
#include "platform/texto/Windows1252.h"

#include <QFile>
#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace fondo {

QString EnLinea(int linea, const QString &texto) {
  return QStringLiteral("Línea %1: %2").arg(linea).arg(texto);
}

namespace {

bool Continuacion(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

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

bool ControlOIndefinido(unsigned char b) {
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

void ControlarBytes(const QByteArray &linea, int numero) {
  // Most lines are printable ASCII alone: nothing to look at closer.
  bool simple = true;
  for (const char b : linea) {
    const auto c = static_cast<unsigned char>(b);
    if (c < 0x20 || c >= 0x7F) {
      simple = false;
      break;
    }
  }
  for (qsizetype i = 0; !simple && i < linea.size(); ++i) {
    const auto c = static_cast<unsigned char>(linea[i]);
    if (c != '\t' && ControlOIndefinido(c))
      throw ErrorLectura(EnLinea(
          numero, QStringLiteral("la línea tiene caracteres que no son texto (código %1); el "
                                 "archivo no es un archivo de nómina.")
                      .arg(c)));
    if (c >= 0x80 && SecuenciaUtf8(linea, i) > 0)
      throw ErrorLectura(EnLinea(
          numero, QStringLiteral("el archivo está guardado en UTF-8. Guárdelo como texto de "
                                 "Windows (ANSI) y vuelva a importarlo.")));
  }
  if (linea.size() > kLargoMaximoLinea)
    throw ErrorLectura(EnLinea(numero, QStringLiteral("la línea tiene más de %1 caracteres; el "
                                                      "archivo no es un archivo de nómina.")
                                           .arg(kLargoMaximoLinea)));
}

bool LectorLineas::Abrir(const QString &ruta) {
  archivo_.reset();
  const int fd = archivos::AbrirArchivoComun(ruta);
  if (fd >= 0) {
    archivo_.reset(::fdopen(fd, "rb"));
    if (!archivo_) ::close(fd);
  }
  pos_ = fin_ = 0;
  numero_ = 0;
  marcaFin_ = 0;
  huella_ = 0;
  return archivo_ != nullptr;
}

// One physical line without its LF; `final` when the file ended on it. A
// line that runs past the longest allowed one is read no further: its first
// bytes are kept (more than allowed, a CR counted) and `larga` is set.
bool LectorLineas::LeerBytes(QByteArray &linea, bool &final, bool &larga) {
  constexpr qsizetype kTope = kLargoMaximoLinea + 2;
  linea.truncate(0);
  final = larga = false;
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
    const size_t disponible = std::min(fin_ - pos_, size_t(kTope - linea.size()));
    const auto *lf = static_cast<const char *>(std::memchr(inicio, '\n', disponible));
    const size_t n = lf ? size_t(lf - inicio) : disponible;
    linea.append(inicio, qsizetype(n));
    pos_ += n;
    if (lf) {
      ++pos_;
      break;
    }
    if (linea.size() >= kTope) {
      // Its first bytes, more than allowed, without the CR that may follow.
      linea.truncate(kLargoMaximoLinea + 1);
      larga = true;
      return true;
    }
  }
  if (!alguno) return false;
  if (final && !linea.isEmpty() && linea.back() == '\x1A') linea.chop(1);
  if (!linea.isEmpty() && linea.back() == '\r') linea.chop(1);
  return true;
}

bool LectorLineas::Siguiente(QString &linea, int &numero) {
  QByteArray &bytes = bytes_;
  bool final = false, larga = false;
  while (LeerBytes(bytes, final, larga)) {
    ++numero_;
    if (bytes.isEmpty()) continue;
    // A Ctrl-Z alone on a line is the old end-of-file mark only when no text
    // follows it; followed by text, it is refused on its own line.
    if (marcaFin_ > 0) ControlarBytes(QByteArrayLiteral("\x1A"), marcaFin_);
    if (bytes == "\x1A") {
      marcaFin_ = numero_;
      continue;
    }
    ControlarBytes(bytes, numero_);
    huella_ = qHashBits(bytes.constData(), size_t(bytes.size()), huella_ ^ size_t(numero_));
    texto::DesdeWindows1252(bytes, linea);
    numero = numero_;
    return true;
  }
  return false;
}

}  // namespace fondo
