// The payroll files' one bounded line reader, under both line-end rules: the
// lines, their numbers, the bound, the old end-of-file mark, and a file read
// a block at a time giving the lines of its bytes read whole.
#include "payroll_files/LineasArchivo.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using fondo::LineasAcotadas;
using Fines = LineasAcotadas::Fines;

// Each line as "number:bytes", with "+" when the file ended on it and "!"
// when it was longer than the bound; CR shown as "<CR>".
QString Lineas(LineasAcotadas &lector) {
  QStringList salida;
  LineasAcotadas::Linea l;
  while (lector.Siguiente(l)) {
    salida << QString("%1:%2%3%4")
                  .arg(l.numero)
                  .arg(QString::fromLatin1(l.bytes).replace("\r", "<CR>"))
                  .arg(l.final ? "+" : "")
                  .arg(l.larga ? "!" : "");
  }
  return salida.join(' ');
}

TEST(LineasAcotadas, CadaFinDeLineaYElLimite) {
  struct Caso {
    Fines fines;
    QByteArray bytes;
    QString lineas;
  } const casos[] = {
      // LF ends a line; a CR before it goes, one elsewhere stays.
      {Fines::LF, "ab\r\ncd\n", "1:ab 2:cd"},
      {Fines::LF, "ab\rcd\nef", "1:ab<CR>cd 2:ef+"},
      {Fines::LF, "\n\nab", "1: 2: 3:ab+"},
      {Fines::LF, "ab\n\x1A", "1:ab 2:+"},
      {Fines::LF, "ab\r\x1A", "1:ab+"},
      {Fines::LF, "a\x1A\nb", "1:a\x1A 2:b+"},  // Ctrl-Z only as the last byte
      // The bound (8): a CR before the LF is not counted; one byte more is
      // the longest kept, and nothing after it is read.
      {Fines::LF, "12345678\r\nab", "1:12345678 2:ab+"},
      {Fines::LF, "123456789\nab", "1:123456789!"},
      {Fines::LF, "123456789\r\nab", "1:123456789!"},
      {Fines::LF, "1234567890123456789", "1:123456789!"},
      // CR LF, LF and CR alone are each one line end.
      {Fines::CRoLF, "ab\r\ncd\ref\ngh", "1:ab 2:cd 3:ef 4:gh+"},
      {Fines::CRoLF, "ab\r\r\ncd\n\r", "1:ab 2: 3:cd 4:"},
      {Fines::CRoLF, "ab\n\r", "1:ab 2:"},
      {Fines::CRoLF, "ab\x1A", "1:ab+"},
      {Fines::CRoLF, "12345678\r\nab", "1:12345678 2:ab+"},
      {Fines::CRoLF, "123456789\r\nab", "1:123456789!"},
      {Fines::CRoLF, "", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.bytes.toStdString());
    LineasAcotadas lector(8, c.fines);
    lector.Leer(c.bytes);
    EXPECT_EQ(Lineas(lector), c.lineas);
    EXPECT_TRUE(lector.Error().isEmpty());
  }
}

// A file is read a block at a time: a CR LF whose CR ends a block is still
// one line end, and every line reads as from the same bytes in memory.
TEST(LineasAcotadas, UnArchivoSeLeeComoSusBytes) {
  prueba::CarpetaTemporal tmp;
  QByteArray bytes;
  for (int i = 0; i < 655; ++i) bytes += QByteArray(98, char('a' + i % 26)) + "\r\n";
  bytes += QByteArray(35, 'y') + "\r\n";  // its CR is byte 65,535, its LF the next block's first
  ASSERT_EQ(bytes.indexOf('\r', 65500), 65535);
  bytes += "z\n" + QByteArray(70000, 'w') + "\r\nfin";
  const QString ruta = tmp.archivo("lineas.txt");
  {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  for (const Fines fines : {Fines::LF, Fines::CRoLF}) {
    LineasAcotadas enMemoria(80000, fines), enArchivo(80000, fines);
    enMemoria.Leer(bytes);
    ASSERT_TRUE(enArchivo.Abrir(ruta));
    const QString esperadas = Lineas(enMemoria);
    EXPECT_EQ(Lineas(enArchivo), esperadas);
    EXPECT_TRUE(esperadas.endsWith(" 658:" + QString(70000, 'w') + " 659:fin+"));
    EXPECT_TRUE(esperadas.contains(" 656:" + QString(35, 'y') + " 657:z "));
  }
  LineasAcotadas noEsArchivo(80, Fines::LF);
  EXPECT_FALSE(noEsArchivo.Abrir(tmp.ruta()));
}

}  // namespace
