// The entry controls: masks, character classes, lengths, decimals with their
// storage form, letter case, the empty date and the key event.
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"

#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

TEST(DrakmorText, MascaraDeCuit) {
  struct Caso {
    const char *tecleado;
    const char *queda;
  };
  const Caso casos[] = {
      {"30100000012", "30-10000001-2"},
      {"30-10000001-2", "30-10000001-2"},   // typed hyphens stand for the mask's own
      {"301000000123", "30-10000001-2"},    // nothing past the last position
      {"30", "30"},                         // a hyphen only when more follows
      {"301", "30-1"},
  };
  for (const Caso &c : casos) {
    DrakmorText t;
    t.setMascara("XX-XXXXXXXX-X");
    QTest::keyClicks(&t, c.tecleado);
    EXPECT_EQ(t.Text(), c.queda) << c.tecleado;
    EXPECT_EQ(t.TextCargaBase(), c.queda) << c.tecleado;
  }
  // Backspace takes the last digit and the hyphen it brought.
  DrakmorText t;
  t.setMascara("XX-XXXXXXXX-X");
  QTest::keyClicks(&t, "301");
  QTest::keyClick(&t, Qt::Key_Backspace);
  EXPECT_EQ(t.Text(), "30");
  // Eight positions take eight characters of any kind.
  t.setMascara("XXXXXXXX");
  EXPECT_EQ(t.Text(), "");  // a new mask empties the box
  QTest::keyClicks(&t, "ab-c d'efgh");
  EXPECT_EQ(t.Text(), "ab-c d'e");
}

TEST(DrakmorText, ClaseLargoYMayusculas) {
  DrakmorText n;
  n.setTipoCaracteres(CampoDrakmor::SoloNumeros);
  n.setLargoMaximo(4);
  QTest::keyClicks(&n, "1a2-3.45");
  EXPECT_EQ(n.Text(), "1234");

  DrakmorText m;
  m.setConversion(CampoDrakmor::Minusculas);
  m.setLargoMaximo(50);
  QTest::keyClicks(&m, "Info@Empresa.COM.ar");
  EXPECT_EQ(m.Text(), "info@empresa.com.ar");

  // A text the program sets is shown as given, longer than the limit too:
  // showing a stored value never cuts it.
  DrakmorText l;
  l.setLargoMaximo(5);
  l.setText("RAZON SOCIAL LARGA");
  EXPECT_EQ(l.Text(), "RAZON SOCIAL LARGA");
}

TEST(DrakmorText, DecimalesYValorDeCarga) {
  DrakmorText t;
  t.setDecimales(2);
  t.setLargoMaximo(10);
  t.setText("1234.5");
  EXPECT_EQ(t.Text(), "1234,50");
  EXPECT_EQ(t.TextCargaBase(), "1234.5");
  t.setText("");
  EXPECT_EQ(t.TextCargaBase(), "");
  // A stored amount shows rounded to the cent as the program rounds money
  // (2.675 is 2.67499... in binary, yet shows 2,68).
  t.setText("2.675");
  EXPECT_EQ(t.Text(), "2,68");
  // Until the user edits it, the box gives back the value it was given, with
  // every decimal: saving an untouched row changes nothing.
  EXPECT_EQ(t.TextCargaBase(), "2.675");
  t.setText("1234.567");
  EXPECT_EQ(t.Text(), "1234,57");
  EXPECT_EQ(t.TextCargaBase(), "1234.567");
  t.show();
  t.setFocus();
  t.end(false);
  QTest::keyClick(&t, Qt::Key_Backspace);
  QTest::keyClick(&t, '8');
  EXPECT_EQ(t.Text(), "1234,58");
  EXPECT_EQ(t.TextCargaBase(), "1234.58");  // edited: what it shows

  t.setText(QString());
  QTest::keyClicks(&t, "12.3456x,7");  // one comma, two decimals at most
  EXPECT_EQ(t.Text(), "12,34");
  EXPECT_EQ(t.TextCargaBase(), "12.34");
  EXPECT_DOUBLE_EQ(DrakmorText::LeerNumero(t.Text()), 12.34);

  t.setText(QString());
  QTest::keyClicks(&t, "7,5");
  EXPECT_EQ(t.TextCargaBase(), "7.50");
  // Leaving the box shows the number with its decimals.
  t.show();
  t.setFocus();
  QWidget otro;
  otro.show();
  otro.setFocus();
  QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&t, &salida);
  EXPECT_EQ(t.Text(), "7,50");
}

// A paste longer than the box keeps what fits, as typing would; the text
// already in the box is never cut.
TEST(DrakmorText, PegarTextoLargoGuardaLoQueCabe) {
  struct Caso {
    const char *mascara;
    int largo;
    const char *antes;
    const char *pegado;
    const char *queda;
  } casos[] = {
      {"", 5, "", "ABCDEFGH", "ABCDE"},
      {"", 5, "AB", "CDEFGH", "ABCDE"},
      {"", 5, "ABCDE", "X", "ABCDE"},
      {"XX-XXXXXXXX-X", 0, "", "20123456789999", "20-12345678-9"},
      {"XX-XXXXXXXX-X", 0, "20-1", "23456789999", "20-12345678-9"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.pegado);
    DrakmorText t;
    t.setMascara(c.mascara);
    t.setLargoMaximo(c.largo);
    QTest::keyClicks(&t, c.antes);
    QApplication::clipboard()->setText(c.pegado);
    t.end(false);
    t.paste();
    EXPECT_EQ(t.Text(), c.queda);
  }
}

TEST(DrakmorText, TeclaConsumidaPorElManejador) {
  DrakmorText t;
  QList<qint16> codigos;
  QObject::connect(&t, &DrakmorText::KeyDown, [&](qint16 &k, int) {
    codigos << k;
    if (k == 65) k = 0;  // consumes "a"
  });
  QTest::keyClicks(&t, "abc");
  QTest::keyClick(&t, Qt::Key_Return);
  QTest::keyClick(&t, Qt::Key_Up);
  EXPECT_EQ(t.Text(), "bc");
  EXPECT_EQ(codigos, (QList<qint16>{65, 66, 67, 13, 38}));
}

TEST(DrakmorFecha, FechaVaciaYLimiteInferior) {
  DrakmorFecha d;
  EXPECT_EQ(d.Text(), "01/01/1901");
  EXPECT_TRUE(d.Vacia());
  EXPECT_LT(d.FechaMinima(), QDate(1901, 1, 1));

  QTest::keyClicks(&d, "31122020");
  EXPECT_EQ(d.text(), "31/12/2020");
  EXPECT_EQ(d.Text(), "31/12/2020");
  EXPECT_EQ(d.Fecha(), QDate(2020, 12, 31));

  d.setText(QString());
  QTest::keyClicks(&d, "3102202");  // incomplete
  EXPECT_EQ(d.Text(), "01/01/1901");
  d.setText(QString());
  QTest::keyClicks(&d, "31022021");  // no such day
  EXPECT_EQ(d.Text(), "01/01/1901");
  // What the user typed stays in the box for the check to judge, and is
  // cleared only once the check accepted it.
  EXPECT_EQ(d.text(), "31/02/2021");
  QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&d, &salida);
  EXPECT_EQ(d.text(), "31/02/2021");
  d.AlAceptar();
  EXPECT_EQ(d.text(), "");
  d.setText(QString());
  QTest::keyClicks(&d, "1a5/0b6/1990x");  // digits only
  EXPECT_EQ(d.Text(), "15/06/1990");

  // Values from a column.
  d.setValor(QDate(1985, 3, 7));
  EXPECT_EQ(d.text(), "07/03/1985");
  d.setValor(QString("2001-09-11"));
  EXPECT_EQ(d.Text(), "11/09/2001");
  d.setValor(QVariant::fromValue(nullptr));
  EXPECT_EQ(d.text(), "");
  EXPECT_EQ(d.Text(), "01/01/1901");
  d.setText("01/01/1901");
  EXPECT_EQ(d.text(), "");
  EXPECT_TRUE(d.Vacia());
}
