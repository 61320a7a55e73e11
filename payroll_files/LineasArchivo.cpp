/*
 * Cuts payroll files into lines of bounded length and checks each line's bytes as Windows-1252
 * text. LineasAcotadas reads a file descriptor in 64 KiB chunks, or a block of bytes in memory. It
 * joins a line that spans chunks and stops gathering once the bound is passed, so it never returns
 * more than the bound plus one byte. LectorLineas sits on top of it: it skips empty lines and
 * holds back a line that is a lone Ctrl-Z until it knows whether text follows. It checks every
 * other line with ControlarBytes, folds it into a running fingerprint and converts it to a
 * QString. A read failure is kept in error_, and only LectorLineas turns it into ErrorLectura,
 * once no more lines come.
 */
#include "LineasArchivo.h"

#include "platform/archivos/Archivos.h"
#include "platform/texto/Windows1252.h"

#include <QHashFunctions>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace fondo {

// Prefixes the 1-based line number: EnLinea(12, "x") gives "Línea 12: x".
QString EnLinea(int linea, const QString &texto) {
  return QStringLiteral("Línea %1: %2").arg(linea).arg(texto);
}

namespace {

// UTF-8 continuation bytes are 10xxxxxx, that is 0x80–0xBF.
bool Continuacion(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Length of the valid UTF-8 multi-byte sequence at `i`, or 0.
int SecuenciaUtf8(const QByteArray &s, qsizetype i) {
  // Reads bytes as unsigned so that comparisons with 0x80 and above work even where char is
  // signed.
  const auto b = [&](qsizetype k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int n = 0;
  // The allowed range of the second byte, narrowed below for four lead bytes so that overlong
  // forms, surrogates and code points above U+10FFFF do not count.
  unsigned char min2 = 0x80, max2 = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms.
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
    // Bytes 0x80–0xC1 and 0xF5–0xFF never start a sequence, so they count as Windows-1252 text.
    return 0;
  }
  // A sequence cut short by the end of the line is not UTF-8. For example, 0xE9 ('é' in
  // Windows-1252) followed by 'x' (0x78) fails the second-byte test and yields 0.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < min2 || b(i + 1) > max2) return 0;
  for (int k = 2; k < n; ++k)
    if (!Continuacion(b(i + k))) return 0;
  return n;
}

}  // namespace

bool ControlOIndefinido(unsigned char b) {
  // The tab is below 0x20 and so counts here; ControlarBytes exempts it itself.
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

void ControlarBytes(const QByteArray &linea, int numero, const char *elija) {
  // Most lines are printable ASCII alone: nothing to look at closer.
  bool simple = true;
  // Fast path: a line of bytes 0x20–0x7E alone skips the byte-by-byte checks.
  for (const char b : linea) {
    const auto c = static_cast<unsigned char>(b);
    if (c < 0x20 || c >= 0x7F) {
      simple = false;
      break;
    }
  }
  for (qsizetype i = 0; !simple && i < linea.size(); ++i) {
    const auto c = static_cast<unsigned char>(linea[i]);
    // Tested before the general control check, which would also match 0x1A, so that Ctrl-Z gets
    // its own message.
    if (c == 0x1A)
      throw ErrorLectura(EnLinea(numero, QStringLiteral("la línea tiene el carácter de fin de archivo Ctrl-Z "
                                                        "(código 26) antes del final del archivo: bórrelo con "
                                                        "un editor de texto y vuelva a importarlo.")));
    if (c != '\t' && ControlOIndefinido(c))
      throw ErrorLectura(EnLinea(
          numero, QStringLiteral("la línea tiene caracteres que no son texto (código %1); el "
                                 "archivo no es un archivo de nómina: %2.")
                      .arg(c)
                      .arg(QString::fromUtf8(elija))));
    // The first byte that starts a valid UTF-8 sequence refuses the whole file. A high byte that
    // starts none is taken as Windows-1252.
    if (c >= 0x80 && SecuenciaUtf8(linea, i) > 0)
      throw ErrorLectura(EnLinea(
          numero, QStringLiteral("el archivo está guardado en UTF-8. Guárdelo como texto de "
                                 "Windows (ANSI) y vuelva a importarlo.")));
  }
  // Checked after the characters, so a line that is both too long and holds bad bytes gets the
  // character message. LineasAcotadas returns such a line as kLargoMaximoLinea + 1 bytes, which is
  // over this limit.
  if (linea.size() > kLargoMaximoLinea)
    throw ErrorLectura(EnLinea(numero, QStringLiteral("la línea tiene más de %1 caracteres; el "
                                                      "archivo no es un archivo de nómina: %2.")
                                           .arg(kLargoMaximoLinea)
                                           .arg(QString::fromUtf8(elija))));
}

LineasAcotadas::LineasAcotadas(int largoMaximo, Fines fines) : largo_(largoMaximo), fines_(fines) {}

LineasAcotadas::~LineasAcotadas() {
  // The descriptor belongs to this object.
  if (fd_ >= 0) ::close(fd_);
}

bool LineasAcotadas::Abrir(const QString &ruta) {
  // Closing the earlier descriptor lets one object be reopened on another file.
  if (fd_ >= 0) ::close(fd_);
  fd_ = archivos::AbrirArchivoComun(ruta);
  if (fd_ < 0) return false;
  // The buffer is only needed for files; Leer points datos_ at the caller's bytes instead.
  buffer_.resize(1 << 16);
  datos_ = buffer_.constData();
  pos_ = fin_ = 0;
  trasCr_ = agotado_ = false;
  numero_ = 0;
  error_.clear();
  return true;
}

void LineasAcotadas::Leer(QByteArrayView contenido) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  datos_ = contenido.data();
  pos_ = 0;
  fin_ = contenido.size();
  trasCr_ = false;
  // With agotado_ set, Llenar returns false at once, so the end of these bytes is the end of the
  // reading.
  agotado_ = true;  // nothing past these bytes
  numero_ = 0;
  error_.clear();
}

// More bytes of the file; false at its end or on a read error.
bool LineasAcotadas::Llenar() {
  if (agotado_) return false;
  for (;;) {
    // Each chunk replaces the last one; Siguiente has already copied what it needs into the line.
    const ssize_t n = ::read(fd_, buffer_.data(), size_t(buffer_.size()));
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = QString::fromLocal8Bit(std::strerror(errno));
    // Both the end of the file (0) and a failure end the reading; only a failure leaves error_
    // set.
    if (n <= 0) {
      agotado_ = true;
      return false;
    }
    // Points datos_ back at the buffer and starts the new chunk from its first byte.
    datos_ = buffer_.constData();
    pos_ = 0;
    fin_ = n;
    return true;
  }
}

bool LineasAcotadas::Siguiente(Linea &l) {
  // With LF alone as the end, a line of the bound may still carry the CR
  // that goes before its LF.
  const qsizetype tope = largo_ + (fines_ == Fines::LF ? 2 : 1);
  // Under LF only '\n' ends a line; under CRoLF '\r' does too.
  const auto esFin = [this](char c) { return c == '\n' || (fines_ == Fines::CRoLF && c == '\r'); };
  l.bytes.truncate(0);
  l.final = l.larga = false;
  // Once a read has failed, every later call returns false.
  if (!error_.isEmpty()) return false;
  bool alguno = false;
  for (;;) {
    if (pos_ == fin_ && !Llenar()) {
      // A failure drops the part of the line already gathered.
      if (!error_.isEmpty()) return false;
      l.final = true;
      break;
    }
    // A CR ended the previous line: an LF right after it, even at the start of the next chunk, is
    // part of that same line end. This only happens under CRoLF, because only then can the end
    // byte be '\r'.
    if (trasCr_) {
      trasCr_ = false;
      if (datos_[pos_] == '\n') {
        ++pos_;
        // alguno stays false here, so a CR LF at the very end does not yield an empty extra line.
        continue;
      }
    }
    // Set once any byte of a line is there. A file ending in "abc\n" thus yields "abc" and then
    // false, not an empty last line.
    alguno = true;
    const char *inicio = datos_ + pos_;
    // Never copies past tope. For example, with the bound 4096 under LF, tope is 4098: a 4096-byte
    // line plus its CR (4097 bytes) fits and loses the CR, while a 4097-byte line is kept whole
    // and flagged long.
    const qsizetype disponible = std::min(fin_ - pos_, tope - l.bytes.size());
    const char *fin = std::find_if(inicio, inicio + disponible, esFin);
    l.bytes.append(inicio, fin - inicio);
    pos_ += fin - inicio;
    if (fin != inicio + disponible) {
      // Steps over the end byte itself.
      ++pos_;
      trasCr_ = *fin == '\r';
      break;
    }
    // The bound is reached with no line end; the rest of the line is never read.
    if (l.bytes.size() >= tope) break;  // longer than allowed, a CR counted
  }
  if (!alguno) return false;
  l.numero = ++numero_;
  // A line cut at tope is not trimmed, since its last byte is not the real end of the line.
  if (l.bytes.size() < tope) {
    if (l.final && l.bytes.endsWith('\x1A')) l.bytes.chop(1);
    if (fines_ == Fines::LF && l.bytes.endsWith('\r')) l.bytes.chop(1);
  }
  if (l.bytes.size() > largo_) {
    // Its first bytes, one more than allowed; nothing after it is read.
    l.bytes.truncate(largo_ + 1);
    l.larga = true;
    // pos_ at fin_ and agotado_ set make the next call return false.
    pos_ = fin_;
    agotado_ = true;
  }
  return true;
}

bool LectorLineas::Abrir(const QString &ruta) {
  // The fingerprint and the Ctrl-Z mark start again for each file.
  marcaFin_ = 0;
  huella_ = 0;
  return lineas_.Abrir(ruta);
}

bool LectorLineas::Siguiente(QString &linea, int &numero) {
  while (lineas_.Siguiente(bytes_)) {
    const QByteArray &bytes = bytes_.bytes;
    // Empty lines are skipped, but their numbers still count.
    if (bytes.isEmpty()) continue;
    // A Ctrl-Z alone on a line is the old end-of-file mark only when no text
    // follows it; followed by text, it is refused on its own line.
    if (marcaFin_ > 0) ControlarBytes(QByteArrayLiteral("\x1A"), marcaFin_);
    if (bytes == "\x1A") {
      marcaFin_ = bytes_.numero;
      continue;
    }
    ControlarBytes(bytes, bytes_.numero);
    // Seeded with the previous fingerprint XORed with the line number, so each value depends on
    // every earlier line and on this line's number.
    huella_ = qHashBits(bytes.constData(), size_t(bytes.size()), huella_ ^ size_t(bytes_.numero));
    texto::DesdeWindows1252(bytes, linea);
    numero = bytes_.numero;
    return true;
  }
  // A lone Ctrl-Z on the last line falls through here and is dropped without a word.
  if (!lineas_.Error().isEmpty())
    throw ErrorLectura(QStringLiteral("No se pudo leer el archivo: %1.").arg(lineas_.Error()));
  return false;
}

}  // namespace fondo
