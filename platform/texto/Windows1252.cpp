#include "Windows1252.h"

namespace texto {

namespace {

// Characters of bytes 0x80-0x9F; 0 where the byte is not assigned.
constexpr char16_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t Caracter(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;
  const char16_t c = kAltos[b - 0x80];
  return c ? c : char16_t(0xFFFD);
}

}  // namespace

bool DefinidoEnWindows1252(unsigned char byte) {
  return byte < 0x80 || byte >= 0xA0 || kAltos[byte - 0x80] != 0;
}

QString DesdeWindows1252(const char *bytes, qsizetype n) {
  QString t(n, Qt::Uninitialized);
  QChar *d = t.data();
  for (qsizetype i = 0; i < n; ++i) d[i] = QChar(Caracter(static_cast<unsigned char>(bytes[i])));
  return t;
}

QByteArray AWindows1252(QStringView texto) {
  QByteArray b(texto.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t c = texto[i].unicode();
    char r = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      r = static_cast<char>(c);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kAltos[k] == c) r = static_cast<char>(0x80 + k);
    }
    b[i] = r;
  }
  return b;
}

}  // namespace texto
