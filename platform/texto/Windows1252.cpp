/*
 * Converts between Windows-1252 bytes and Qt text one character at a time: bytes below 0x80 and
 * from 0xA0 up map to the same code point, and the 32-entry table covers 0x80-0x9F in both
 * directions.
 */
#include "Windows1252.h"

namespace texto {

namespace {

// Characters of bytes 0x80-0x9F; the byte itself where it is undefined.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void DesdeWindows1252(QByteArrayView bytes, QString &destino) {
  // Each byte gives exactly one UTF-16 unit, so the destination is sized once and written in
  // place.
  destino.resize(bytes.size());
  QChar *d = destino.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = QChar(b >= 0x80 && b < 0xA0 ? kAltos[b - 0x80] : char16_t(b));
  }
}

QString DesdeWindows1252(QByteArrayView bytes) {
  QString t;
  DesdeWindows1252(bytes, t);
  return t;
}

QByteArray AWindows1252(QStringView texto) {
  QByteArray b;
  b.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < texto.size() &&
        QChar::isLowSurrogate(texto[i + 1].unicode())) {
      ++i;
      b.append('?');
      continue;
    }
    char r = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      r = static_cast<char>(c);
    } else {
      // The reverse lookup scans the table; a character found nowhere, including a lone surrogate,
      // keeps '?'.
      for (int k = 0; k < 32; ++k)
        if (kAltos[k] == c) r = static_cast<char>(0x80 + k);
    }
    b.append(r);
  }
  return b;
}

}  // namespace texto
