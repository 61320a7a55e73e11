// Code 128 bar codes: the symbol table, the font text read back into
// symbols, and bars a scanner (zbarimg) reads back to the same data.
#include "Muestras.h"

#include "platform/report/Code128.h"
#include "tests/support/Prueba.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace rpt::code128;

namespace {

QString Texto(std::initializer_list<int> codigos) {
  QString s;
  for (int c : codigos) s += QChar(c);
  return s;
}

// Draws a font text into a white image with `modulo` pixels a module.
QImage Imagen(const QString &textoFuente, double modulo, int alto = 90) {
  const int modulos = Modulos(Simbolos(textoFuente)) + 2 * kZonaSilenciosa;
  QImage img(int(std::ceil(modulos * modulo)) + 40, alto + 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  EXPECT_TRUE(Dibujar(p, QRectF(20, 20, img.width() - 40, alto), textoFuente, 1.0, modulo, modulo));
  return img;
}

}  // namespace

TEST(Code128, TablaDeSimbolos) {
  QSet<QString> vistos;
  for (int v = 0; v <= 106; ++v) {
    const QString patron = QString::fromLatin1(Patron(v));
    ASSERT_EQ(patron.size(), v == 106 ? 7 : 6) << v;
    int suma = 0;
    for (QChar c : patron) {
      ASSERT_TRUE(c >= '1' && c <= '4') << v;
      suma += c.digitValue();
    }
    EXPECT_EQ(suma, v == 106 ? 13 : 11) << v;
    // Every symbol has an even number of bar modules.
    int barras = 0;
    for (int k = 0; k < patron.size(); k += 2) barras += patron[k].digitValue();
    EXPECT_EQ(barras % 2, 0) << v;
    vistos.insert(patron);
  }
  EXPECT_EQ(vistos.size(), 107);
  EXPECT_EQ(Patron(-1), nullptr);
  EXPECT_EQ(Patron(107), nullptr);
}

TEST(Code128, LeeElTextoDeLaFuente) {
  struct Caso {
    QString texto;
    QList<int> simbolos;
    bool completo;
  };
  const QList<Caso> casos = {
      // The digits 12345678: Start C, 12 34 56 78, check 47, Stop.
      {Texto({210, 44, 66, 88, 110, 79, 211}), {105, 12, 34, 56, 78, 47, 106}, true},
      // 12345: the last digit in set B after the switch (205 = value 100).
      {Texto({210, 44, 66, 205, 53, 86, 211}), {105, 12, 34, 100, 21, 54, 106}, true},
      // A123456: Start B, "A", switch to C (204 = 99), 12 34 56.
      {Texto({209, 65, 204, 44, 66, 88, 98, 211}), {104, 33, 99, 12, 34, 56, 66, 106}, true},
      // 9599: the pairs 95 and 99 are written 200 and 204.
      {Texto({210, 200, 204, 121, 211}), {105, 95, 99, 89, 106}, true},
      // A wrong check symbol, a missing stop, no start.
      {Texto({210, 44, 66, 88, 110, 80, 211}), {105, 12, 34, 56, 78, 48, 106}, false},
      {Texto({210, 44, 66, 88, 110, 79}), {105, 12, 34, 56, 78, 47}, false},
      {Texto({44, 66, 88, 110, 79, 211}), {12, 34, 56, 78, 47, 106}, false},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(Simbolos(c.texto), c.simbolos);
    EXPECT_EQ(Completo(Simbolos(c.texto)), c.completo);
  }
  // Characters outside the font's mapping give no symbols at all.
  for (int malo : {31, 127, 199, 212, 0x20AC})
    EXPECT_TRUE(Simbolos(Texto({210, 44, malo, 211})).isEmpty()) << malo;
  EXPECT_TRUE(Simbolos(QString()).isEmpty());
  for (int v = 0; v <= 106; ++v) EXPECT_EQ(ValorDeCaracter(CaracterDeValor(v)), v);
  // The test encoder agrees with the worked example of the payment code.
  const QString ejemplo = muestras::Code128C(muestras::kCodigoEjemplo);
  EXPECT_EQ(ejemplo.size(), 33);
  EXPECT_EQ(ejemplo.left(3), Texto({210, 82, 94}));
  EXPECT_EQ(ejemplo.right(3), Texto({113, 79, 211}));
}

// Bars a scanner reads back: the payment codes of both layouts, every digit
// pair of set C, every character of set B, and the switches between sets.
TEST(Code128, UnLectorLeeLoQueSeDibuja) {
  prueba::CarpetaTemporal tmp;
  QString pares;
  for (int i = 0; i < 100; ++i) pares += QString("%1").arg(i, 2, 10, QChar('0'));
  QString ascii;
  for (int c = 33; c <= 126; ++c) ascii += QChar(c);
  struct Caso {
    QString textoFuente;
    QString esperado;
  };
  const QList<Caso> casos = {
      {muestras::Code128C(muestras::kCodigoEjemplo), muestras::kCodigoEjemplo},
      {muestras::Code128C("4718000150003010000001240240310000150000123150320240000000"),
       "4718000150003010000001240240310000150000123150320240000000"},
      {muestras::Code128C(pares.left(100)), pares.left(100)},
      {muestras::Code128C(pares.mid(100)), pares.mid(100)},
      {muestras::Code128B(ascii.left(47)), ascii.left(47)},
      {muestras::Code128B(ascii.mid(47)), ascii.mid(47)},
      {Texto({210, 44, 66, 205, 53, 86, 211}), "12345"},
      {Texto({209, 65, 204, 44, 66, 88, 98, 211}), "A123456"},
  };
  int n = 0;
  for (const Caso &c : casos) {
    const QString archivo = tmp.archivo(QString("codigo%1.png").arg(n++));
    ASSERT_TRUE(Imagen(c.textoFuente, 2).save(archivo));
    EXPECT_EQ(muestras::LeerCodigos(archivo), QStringList{c.esperado}) << c.esperado.toStdString();
    // The text printed under the bars is what the scanner reads.
    EXPECT_EQ(Lectura(Simbolos(c.textoFuente)), c.esperado);
  }
  EXPECT_EQ(Lectura(Simbolos(Texto({210, 44, 66, 88, 110, 80, 211}))), QString());  // wrong check
}

// The module for a printer: the whole number of dots nearest 0,40 mm, one dot
// more when that is under 0,33 mm.
TEST(Code128, ModuloSegunLaResolucion) {
  const QList<QPair<int, int>> casos = {{150, 2}, {200, 3}, {300, 5}, {600, 9}, {1200, 19}, {96, 2}};
  for (const auto &[dpi, pixeles] : casos) {
    const int n = PixelesPorModulo(dpi / 25.4, 0.40, 0.33);
    EXPECT_EQ(n, pixeles) << dpi;
    EXPECT_GE(n * 25.4 / dpi, 0.33) << dpi;
  }
}

// The check symbol of a payment code can take any value from 0 to 102, so
// its character is any of codes 32-126 and 200-207: one payment code for
// each value, all drawn on one sheet and read back by the scanner.
TEST(Code128, CadaCaracterDeControlSeLee) {
  const QString base = muestras::kCodigoEjemplo;  // 60 digits: 30 pairs
  QList<QString> digitos, textos;
  for (int control = 0; control <= 102; ++control) {
    // The last two pairs (weights 29 and 30) chosen to give this check value.
    QString d;
    for (int a = 0; a < 100 && d.isEmpty(); ++a)
      for (int b = 0; b < 100 && d.isEmpty(); ++b) {
        const QString prueba = base.left(56) + QString("%1%2").arg(a, 2, 10, QChar('0')).arg(b, 2, 10, QChar('0'));
        if (Simbolos(muestras::Code128C(prueba)).value(31) == control) d = prueba;
      }
    ASSERT_FALSE(d.isEmpty()) << control;
    const QString texto = muestras::Code128C(d);
    ASSERT_EQ(texto.size(), 33);
    // The font's character for the value: code + 32 below 95, + 105 above.
    EXPECT_EQ(texto.at(31).unicode(), control < 95 ? control + 32 : control + 105) << control;
    EXPECT_TRUE(Completo(Simbolos(texto))) << control;
    digitos << d;
    textos << texto;
  }
  const int modulo = 2, alto = 24, entre = 18;
  const int ancho = (Modulos(Simbolos(textos.first())) + 2 * kZonaSilenciosa) * modulo;
  QImage hoja(ancho + 40, int(textos.size()) * (alto + entre) + entre, QImage::Format_RGB32);
  hoja.fill(Qt::white);
  {
    QPainter p(&hoja);
    for (int i = 0; i < textos.size(); ++i)
      ASSERT_TRUE(Dibujar(p, QRectF(20, entre + i * (alto + entre), ancho, alto), textos[i], 1.0, modulo, modulo)) << i;
  }
  prueba::CarpetaTemporal tmp;
  const QString archivo = tmp.archivo("controles.png");
  ASSERT_TRUE(hoja.save(archivo));
  QStringList leidos = muestras::LeerCodigos(archivo);
  leidos.sort();
  digitos.sort();
  EXPECT_EQ(leidos, digitos);
}

// A module that falls between pixels is drawn with the nearest whole number
// of pixels, the same for every module, and the quiet zones stay white.
TEST(Code128, ModulosEnterosYZonaSilenciosa) {
  const QString texto = muestras::Code128C(muestras::kCodigoEjemplo);
  const QList<int> simbolos = Simbolos(texto);
  QImage img(1400, 60, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.scale(1.3, 1.0);  // 2 painter units a module = 2.6 pixels
    ASSERT_TRUE(Dibujar(p, QRectF(5, 5, 1000, 50), texto, 1.0, 2.0, 2.0));
  }
  // Run lengths along the middle row.
  QList<QPair<bool, int>> tramos;
  for (int x = 0; x < img.width(); ++x) {
    const bool negro = qGray(img.pixel(x, 30)) < 128;
    if (tramos.isEmpty() || tramos.last().first != negro) tramos.append({negro, 0});
    ++tramos.last().second;
  }
  ASSERT_GE(tramos.size(), 3);
  ASSERT_FALSE(tramos.first().first);
  ASSERT_FALSE(tramos.last().first);
  const int modulo = 3;  // the whole number nearest 2.6
  int modulos = 0;
  for (int i = 1; i + 1 < tramos.size(); ++i) {
    ASSERT_EQ(tramos[i].second % modulo, 0) << i;
    modulos += tramos[i].second / modulo;
  }
  // The bars end with the stop's final two-module bar.
  EXPECT_EQ(modulos, Modulos(simbolos));
  EXPECT_GE(tramos.first().second, kZonaSilenciosa * modulo);
  EXPECT_GE(tramos.last().second, kZonaSilenciosa * modulo);

  // Too narrow for one pixel a module: the bars are still drawn, at their
  // fractional widths, inside the area; a text that does not decode draws
  // nothing.
  QImage chica(120, 20, QImage::Format_RGB32);
  chica.fill(Qt::white);
  QPainter p(&chica);
  EXPECT_FALSE(Dibujar(p, QRectF(10, 0, 100, 20), QString("\n"), 1.0, 2.0, 2.0));
  EXPECT_FALSE(Dibujar(p, QRectF(10, 0, 100, 20), QString(), 1.0, 2.0, 2.0));
  // Characters of the font that do not make a whole code: a wrong check
  // symbol, no stop, no start, the data alone.
  for (const QString &incompleto :
       {Texto({210, 44, 66, 88, 110, 80, 211}), Texto({210, 44, 66, 88, 110, 79}),
        Texto({44, 66, 88, 110, 79, 211}), QString("12345678")})
    EXPECT_FALSE(Dibujar(p, QRectF(10, 0, 100, 20), incompleto, 1.0, 2.0, 2.0));
  p.end();
  for (int x = 0; x < chica.width(); ++x) ASSERT_EQ(chica.pixel(x, 10), QColor(Qt::white).rgb());
  p.begin(&chica);
  EXPECT_TRUE(Dibujar(p, QRectF(10, 0, 100, 20), texto, 1.0, 2.0, 2.0));
  p.end();
  int oscuros = 0;
  for (int x = 0; x < chica.width(); ++x) {
    const bool oscuro = qGray(chica.pixel(x, 10)) < 200;
    oscuros += oscuro;
    if (x < 10 || x >= 110) {
      EXPECT_FALSE(oscuro) << x;
    }
  }
  EXPECT_GT(oscuros, 20);
}
