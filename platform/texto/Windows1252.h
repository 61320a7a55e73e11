// Windows-1252, the code page of outside text files (payroll files of the
// tax agency and of the fund). Qt's core has no codec for it, and Latin-1
// differs from it at bytes 0x80-0x9F (the euro sign, curly quotes, dashes,
// "Š", "Ž", "Ÿ"...), so the conversion is a table of its own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace texto {

// One byte per character. A character the code page cannot hold becomes
// "?" (one "?" for a character outside the basic plane as well).
QByteArray AWindows1252(QStringView texto);

// One character per byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows reads them, so that no byte is lost.
QString DesdeWindows1252(QByteArrayView bytes);
// The same into `destino`, whose memory is reused.
void DesdeWindows1252(QByteArrayView bytes, QString &destino);

}  // namespace texto
