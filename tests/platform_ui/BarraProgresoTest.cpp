// The window's side of the progress: a form's bar, its count label and the
// "OK" labels of its steps, as rules code reports to them.
#include "platform/ui/BarraProgreso.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget gets.
struct Pinturas : QObject {
  int veces = 0;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Paint) ++veces;
    return false;
  }
};

TEST(BarraProgreso, MuestraLaBarraLaCantidadYLosPasos) {
  QWidget ventana;
  auto *barra = new QProgressBar(&ventana);
  auto *cantidad = new QLabel(&ventana);
  auto *empresa = new QLabel(&ventana), *empleados = new QLabel(&ventana);
  ui::BarraProgreso avance(barra, cantidad, {empresa, empleados});

  avance.Total(4);
  EXPECT_EQ(barra->maximum(), 4);
  EXPECT_EQ(barra->value(), 0);
  avance.Valor(3);
  EXPECT_EQ(barra->value(), 3);
  avance.Valor(9);
  EXPECT_EQ(barra->value(), 4) << "never past the maximum";
  avance.Cantidad(3);
  EXPECT_EQ(cantidad->text(), "3");
  avance.Paso(1, true);
  EXPECT_EQ(empresa->text(), "");
  EXPECT_EQ(empleados->text(), "OK");
  avance.Paso(0, true);
  avance.Paso(1, false);
  avance.Paso(2, true);  // a step without a label: nothing shows it
  avance.Paso(-1, true);
  EXPECT_EQ(empresa->text(), "OK");
  EXPECT_EQ(empleados->text(), "");
  avance.Valor(0);
  EXPECT_EQ(barra->value(), 0);

  // A form without a count or step labels, or whose bar is gone, ignores
  // them.
  ui::BarraProgreso soloBarra(barra);
  soloBarra.Cantidad(7);
  soloBarra.Paso(0, false);
  EXPECT_EQ(empresa->text(), "OK");
  delete barra;
  soloBarra.Total(5);
  soloBarra.Valor(1);
}

// The work holds the event loop, so the bar is painted at once, but only
// when it moves by a visible step: a long pass paints it no more often than
// it has pixels, not once per row.
TEST(BarraProgreso, UnaPasadaLargaSePintaPorTramosVisibles) {
  QProgressBar barra;
  barra.resize(300, 20);
  barra.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&barra));
  Pinturas pinturas;
  barra.installEventFilter(&pinturas);
  ui::BarraProgreso avance(&barra);
  constexpr long kFilas = 100000;
  avance.Total(kFilas + 1);
  for (long i = 1; i <= kFilas; ++i) avance.Valor(i);
  EXPECT_EQ(barra.value(), int(kFilas));
  EXPECT_GE(pinturas.veces, 10) << "painted as it moves";
  EXPECT_LE(pinturas.veces, barra.width() + 2);
  const int antes = pinturas.veces;
  avance.Valor(0);
  EXPECT_EQ(pinturas.veces, antes + 1) << "emptied at once";
}

}  // namespace
