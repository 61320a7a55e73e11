// The Windows-1252 code page of outside text files: one byte per character.
// Bytes 0x00-0x7F and 0xA0-0xFF are the Unicode characters of the same
// number; 0x80-0x9F hold the euro sign, typographic quotes and so on, and
// five of them (0x81, 0x8D, 0x8F, 0x90, 0x9D) are not assigned.
#pragma once

#include <QByteArray>
#include <QString>

namespace texto {

// True when the byte names a character of the code page.
bool DefinidoEnWindows1252(unsigned char byte);

// The text of `n` bytes; an unassigned byte gives U+FFFD.
QString DesdeWindows1252(const char *bytes, qsizetype n);
inline QString DesdeWindows1252(const QByteArray &bytes) {
  return DesdeWindows1252(bytes.constData(), bytes.size());
}

// The bytes of a text; a character the code page lacks becomes "?".
QByteArray AWindows1252(QStringView texto);

}  // namespace texto
