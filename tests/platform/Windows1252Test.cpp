#include "platform/texto/Windows1252.h"

#include <gtest/gtest.h>

using namespace texto;

TEST(Windows1252, CaracteresDeLaPaginaYLosQueNoCaben) {
  struct Caso {
    const char16_t *texto;
    QByteArray bytes;
  } casos[] = {
      {u"PEÑA", QByteArray("PE\xD1" "A")},
      {u"Ñandú ü", QByteArray("\xD1" "and\xFA \xFC")},
      // Bytes 0x80-0x9F are not Latin-1: the euro, quotes, dashes, "Š".
      {u"€ “x” – — Š ž Ÿ", QByteArray("\x80 \x93x\x94 \x96 \x97 \x8A \x9E \x9F")},
      // Characters the page lacks: one "?" each, a character outside the
      // basic plane included.
      {u"Ω中😀.", QByteArray("???.")},
      {u"", QByteArray()},
  };
  for (const Caso &c : casos) {
    const QString t = QString::fromUtf16(c.texto);
    EXPECT_EQ(AWindows1252(t), c.bytes) << t.toStdString();
  }
}

TEST(Windows1252, CadaByteSeLeeYVuelveIgual) {
  QByteArray todos;
  for (int b = 0; b < 256; ++b) todos += char(b);
  const QString leido = DesdeWindows1252(todos);
  ASSERT_EQ(leido.size(), 256);
  EXPECT_EQ(leido[0xD1], QChar(u'Ñ'));
  EXPECT_EQ(leido[0x80], QChar(u'€'));
  EXPECT_EQ(leido[0x93], QChar(u'“'));
  EXPECT_EQ(leido[0x81], QChar(0x81));  // undefined: kept as its control character
  EXPECT_EQ(AWindows1252(leido), todos);
}
