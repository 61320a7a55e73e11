// The option chooser: the set shown for each `cdonde`, and its answers in
// `Tag` for each way of leaving it.
#include "shell/FrmListados.h"

#include "platform/ui/Mensajes.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One expected option set: the `cdonde` given to the chooser, the object name of the group box
// that should be the only one visible, that box's title, the object-name prefix of its three radio
// buttons, and their texts in index order.
struct Conjunto {
  QString cdonde;
  QString marco;
  QString rotulo;
  QString opcion;  // objectName prefix
  QStringList textos;
};

// Matching is exact and case-sensitive: the empty `cdonde` and the lowercase "nomina" both get the
// declaration set, the same as "DDJJ".
const QList<Conjunto> kConjuntos = {
    {"Nomina", "Nomina", "Seleccione el tipo de listado :", "OptNomina",
     {"Aportes y Contribuciones", "Datos Personal", "Personal con datos Incompletos"}},
    {"Importar", "Impor", "Seleccione el tipo de Importarción :", "OptImp",
     {"Importar Desde Archivo DJKOLT.XXX", "Importar Desde Archivo de texto SICOS 36R5 y 37",
      "Importar Desde Diskette DDJJ"}},
    {"DDJJ", "DDJJ", "Seleccione el tipo de listado :", "OptDDJJ",
     {"Declaración Jurada", "Todas la Declaraciones", "Resumen de Trabajo"}},
    // Anything else offers the declaration reports.
    {"", "DDJJ", "Seleccione el tipo de listado :", "OptDDJJ",
     {"Declaración Jurada", "Todas la Declaraciones", "Resumen de Trabajo"}},
    {"nomina", "DDJJ", "Seleccione el tipo de listado :", "OptDDJJ",
     {"Declaración Jurada", "Todas la Declaraciones", "Resumen de Trabajo"}},
};

class FrmListadosTest : public ::testing::Test {
 protected:
  // Limpiar runs on both sides so a queued dialog handler or recorded message from one test cannot
  // reach the next.
  void SetUp() override { ui::prueba::Limpiar(); }
  void TearDown() override { ui::prueba::Limpiar(); }
};

}  // namespace

// For each row, the handler queued with SiguienteDialogo runs while the modal dialog is up. It
// checks that exactly one of the three group boxes is visible and that its buttons are "Prefix(0)"
// to "Prefix(2)" with only the first checked. It then presses Aceptar, so Tag must come back as
// "0".
TEST_F(FrmListadosTest, MuestraSoloElConjuntoPedidoConLaPrimeraOpcionMarcada) {
  for (const Conjunto &c : kConjuntos) {
    FrmListados f;
    f.cdonde = c.cdonde;
    bool visto = false;
    // visto proves the handler ran; if it never ran, the checks inside it would pass without being
    // made.
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      visto = true;
      EXPECT_EQ(d->windowTitle(), "Seleccionar");
      for (const char *marco : {"Nomina", "Impor", "DDJJ"}) {
        auto *g = d->findChild<QGroupBox *>(marco);
        // An ASSERT inside the lambda only returns from the lambda, so the checks on visto and Tag
        // after MostrarModal still run.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->isVisible(), c.marco == marco) << marco << " " << c.cdonde.toStdString();
      }
      auto *g = d->findChild<QGroupBox *>(c.marco);
      EXPECT_EQ(g->title(), c.rotulo);
      for (int i = 0; i < 3; ++i) {
        auto *o = d->findChild<QRadioButton *>(QString("%1(%2)").arg(c.opcion).arg(i));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->text(), c.textos[i]);
        EXPECT_EQ(o->isChecked(), i == 0);
        EXPECT_TRUE(o->isVisible());
      }
      // Leaving through Aceptar is what makes MostrarModal return Accepted.
      QTest::mouseClick(d->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
    });
    EXPECT_EQ(f.MostrarModal(), QDialog::Accepted);
    EXPECT_TRUE(visto);
    EXPECT_EQ(f.Tag, "0") << c.cdonde.toStdString();
    EXPECT_FALSE(f.isVisible());
  }
}

// Only the first three rows are used, the three distinct sets. The static Elegir returns the
// chosen index as text, so clicking OptImp(2) then Aceptar gives "2".
TEST_F(FrmListadosTest, DevuelveLaOpcionElegida) {
  for (const Conjunto &c : kConjuntos.mid(0, 3)) {
    for (int i = 0; i < 3; ++i) {
      ui::prueba::SiguienteDialogo([&](QDialog *d) {
        auto *o = d->findChild<QRadioButton *>(QString("%1(%2)").arg(c.opcion).arg(i));
        // The click lands at x = 8 and half the button's height, near its left edge, rather than
        // at QTest's default centre point.
        QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
        EXPECT_TRUE(o->isChecked());
        QTest::mouseClick(d->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
      });
      EXPECT_EQ(FrmListados::Elegir(c.cdonde), QString::number(i));
    }
  }
}

// Each of the four exits must give Rejected and an empty Tag. Tag held "previo" and some exits
// check a non-default button first.
TEST_F(FrmListadosTest, CancelarCerrarOEscapeDevuelvenTextoVacio) {
  const QList<std::function<void(QDialog *)>> salidas = {
      [](QDialog *d) {
        // A button is checked before cancelling to show that cancelling does not write the
        // selection to Tag.
        auto *o = d->findChild<QRadioButton *>("OptNomina(2)");
        o->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton);
      },
      [](QDialog *d) {
        d->findChild<QRadioButton *>("OptNomina(1)")->setChecked(true);
        d->close();  // the close box
      },
      [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); },
      [](QDialog *) {},  // left open: the seam rejects it
  };
  for (const auto &salida : salidas) {
    FrmListados f;
    f.cdonde = "Nomina";
    // A non-empty starting Tag shows that leaving without accepting overwrites it with "" rather
    // than keeping it.
    f.Tag = "previo";
    ui::prueba::SiguienteDialogo(salida);
    EXPECT_EQ(f.MostrarModal(), QDialog::Rejected);
    EXPECT_EQ(f.Tag, "");
    EXPECT_FALSE(f.isVisible());
  }
  // Without a handler the seam rejects at once: nothing waits.
  EXPECT_EQ(FrmListados::Elegir("DDJJ"), "");
}

// The chooser has a fixed size, since its minimum equals its maximum, no minimize or maximize
// hints, and no parent; "&Cancelar" carries an Alt-key mnemonic while "Aceptar" has none.
TEST_F(FrmListadosTest, VentanaFijaSinMinimizarNiMaximizar) {
  FrmListados f;
  EXPECT_EQ(f.windowTitle(), "Seleccionar");
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(f.parentWidget(), nullptr);
  EXPECT_EQ(f.Cancelar->text(), "&Cancelar");
  EXPECT_EQ(f.Aceptar->text(), "Aceptar");
}
