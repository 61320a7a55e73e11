// The check on leaving a field, driven through the window as the keyboard
// and the mouse are: every way out of a field (a click, a shortcut, a tab,
// a key, the wheel) runs its check once before it acts, and a refused field
// keeps the focus, its tab and its text while nothing else happens.
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// A dialog with two tabs. The first holds the field under check (it refuses
// "MAL"), a second field with a label whose Alt+O goes to it, a drop-down
// list (the focus policy a record form gives it) and a tool button; the
// dialog has a default button.
class Dialogo : public QDialog {
 public:
  Dialogo() {
    tabs = new QTabWidget(this);
    auto *pag0 = new QWidget;
    auto *pag1 = new QWidget;
    tabs->addTab(pag0, "&Primera");
    tabs->addTab(pag1, "&Segunda");
    auto *g = new QGridLayout(pag0);
    campo = new DrakmorText(pag0);
    campo->setObjectName("campo");
    auto *etiqueta = new QLabel("&Otro", pag0);
    otro = new DrakmorText(pag0);
    otro->setObjectName("otro");
    etiqueta->setBuddy(otro);
    lista = new QComboBox(pag0);
    lista->addItems({"UNO", "DOS", "TRES"});
    lista->setFocusPolicy(Qt::StrongFocus);
    herramienta = new QToolButton(pag0);
    herramienta->setText("...");
    g->addWidget(campo, 0, 0);
    g->addWidget(etiqueta, 1, 0);
    g->addWidget(otro, 1, 1);
    g->addWidget(lista, 2, 0);
    g->addWidget(herramienta, 2, 1);
    auto *g1 = new QVBoxLayout(pag1);
    g1->addWidget(new DrakmorText(pag1));
    aceptar = new QPushButton("&Aceptar", this);
    aceptar->setDefault(true);
    auto *l = new QVBoxLayout(this);
    l->addWidget(tabs);
    l->addWidget(aceptar);
    QObject::connect(campo, &DrakmorText::Validate, [this](bool &cancel) {
      ++checks;
      if (campo->Text() == "MAL") {
        ui::MsgBox("Valor incorrecto", ui::vbCritical, "Atención");
        cancel = true;
      }
    });
    QObject::connect(aceptar, &QPushButton::clicked, [this] { ++aceptados; });
    QObject::connect(herramienta, &QToolButton::clicked, [this] { ++herramientas; });
  }
  // Nothing acted: no button, no tab change, the list as it was, the focus
  // and the text where the user left them.
  bool NadaActuo() const {
    return aceptados == 0 && herramientas == 0 && tabs->currentIndex() == 0 &&
           lista->currentIndex() == 0 && QApplication::focusWidget() == campo;
  }
  QTabWidget *tabs;
  DrakmorText *campo, *otro;
  QComboBox *lista;
  QToolButton *herramienta;
  QPushButton *aceptar;
  int checks = 0, aceptados = 0, herramientas = 0;
};

QPoint Centro(QWidget *ventana, QWidget *w, QRect r = {}) {
  if (r.isNull()) r = w->rect();
  return w->mapTo(ventana, r.center());
}

void Escribir(QWindow *v, const QByteArray &texto) {
  QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(v, Qt::Key_Delete);
  for (char c : texto) QTest::keyClick(v, c);
}

// Shows the dialog and clicks into the field under check; the dialog's
// window, or nullptr when it never became active.
QWindow *EntrarAlCampo(Dialogo &d) {
  d.show();
  QApplication::setActiveWindow(&d);
  if (!QTest::qWaitForWindowActive(&d)) return nullptr;
  QWindow *v = d.windowHandle();
  QTest::mouseClick(v, Qt::LeftButton, {}, Centro(&d, d.campo));
  return v;
}

struct Salida {
  const char *nombre;
  std::function<void(Dialogo &, QWindow *)> hacer;
  // What the way out does once the field is accepted.
  std::function<bool(Dialogo &)> actuo;
};

const Salida kSalidas[] = {
    {"clic en un botón",
     [](Dialogo &d, QWindow *v) { QTest::mouseClick(v, Qt::LeftButton, {}, Centro(&d, d.aceptar)); },
     [](Dialogo &d) { return d.aceptados == 1; }},
    {"Alt+letra de un botón",
     // A shortcut clicks its button after a short delay (the test waits).
     [](Dialogo &, QWindow *v) { QTest::keyClick(v, Qt::Key_A, Qt::AltModifier); },
     [](Dialogo &d) { return d.aceptados == 1; }},
    {"Alt+letra de una etiqueta",
     [](Dialogo &, QWindow *v) { QTest::keyClick(v, Qt::Key_O, Qt::AltModifier); },
     [](Dialogo &d) { return QApplication::focusWidget() == d.otro; }},
    {"Alt+letra de una pestaña",
     [](Dialogo &, QWindow *v) { QTest::keyClick(v, Qt::Key_S, Qt::AltModifier); },
     [](Dialogo &d) { return d.tabs->currentIndex() == 1; }},
    {"clic en una pestaña",
     [](Dialogo &d, QWindow *v) {
       QTabBar *barra = d.tabs->tabBar();
       QTest::mouseClick(v, Qt::LeftButton, {}, Centro(&d, barra, barra->tabRect(1)));
     },
     [](Dialogo &d) { return d.tabs->currentIndex() == 1; }},
    {"Ctrl+Tab", [](Dialogo &, QWindow *v) { QTest::keyClick(v, Qt::Key_Tab, Qt::ControlModifier); },
     [](Dialogo &d) { return d.tabs->currentIndex() == 1; }},
    {"Tab", [](Dialogo &, QWindow *v) { QTest::keyClick(v, Qt::Key_Tab); },
     [](Dialogo &d) { return QApplication::focusWidget() != d.campo; }},
    {"Intro", [](Dialogo &, QWindow *v) { QTest::keyClick(v, Qt::Key_Return); },
     [](Dialogo &d) { return d.aceptados == 1; }},
    {"rueda sobre una lista",
     [](Dialogo &d, QWindow *v) {
       const QPointF p = Centro(&d, d.lista);
       QWheelEvent rueda(p, v->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
       QCoreApplication::sendEvent(v, &rueda);
     },
     [](Dialogo &d) { return d.lista->currentIndex() == 1; }},
    {"botón de herramientas",
     [](Dialogo &d, QWindow *v) {
       QTest::mouseClick(v, Qt::LeftButton, {}, Centro(&d, d.herramienta));
     },
     [](Dialogo &d) { return d.herramientas == 1; }},
};

enum class Caso { Rechazado, AceptadoYEditado, Aceptado };

class PuertaTest : public ::testing::TestWithParam<std::tuple<int, Caso>> {};

TEST_P(PuertaTest, CadaSalidaControlaUnaVezAntesDeActuar) {
  const Salida &salida = kSalidas[std::get<0>(GetParam())];
  const Caso caso = std::get<1>(GetParam());
  SCOPED_TRACE(salida.nombre);
  ui::prueba::Limpiar();
  Dialogo d;
  QWindow *v = EntrarAlCampo(d);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), d.campo);

  if (caso == Caso::AceptadoYEditado) {
    // Accepted by a way out that leaves the focus in the field: the field
    // stays under check while the user edits it again.
    Escribir(v, "BIEN");
    QTest::keyClick(v, Qt::Key_A, Qt::AltModifier);
    // A shortcut clicks its button after a short delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.aceptados == 1; }, 2000));
    ASSERT_EQ(QApplication::focusWidget(), d.campo);
    d.aceptados = 0;
    d.checks = 0;
  }
  Escribir(v, caso == Caso::Aceptado ? "BIEN" : "MAL");
  salida.hacer(d, v);

  if (caso == Caso::Aceptado) {
    // Some ways out act after a short delay (a shortcut's click).
    EXPECT_TRUE(QTest::qWaitFor([&] { return salida.actuo(d); }, 2000));
    EXPECT_EQ(d.checks, 1);
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  } else {
    EXPECT_EQ(d.checks, 1);
    // No click is on its way: a shortcut holds its button down until it
    // clicks.
    EXPECT_FALSE(d.aceptar->isDown());
    EXPECT_TRUE(d.NadaActuo());
    EXPECT_EQ(d.campo->Text(), "MAL");
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, "Valor incorrecto");
  }
}

std::string NombreDelCaso(const ::testing::TestParamInfo<std::tuple<int, Caso>> &i) {
  static const char *const casos[] = {"Rechazado", "AceptadoYEditado", "Aceptado"};
  return "Salida" + std::to_string(std::get<0>(i.param)) + "_" + casos[int(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Salidas, PuertaTest,
    ::testing::Combine(::testing::Range(0, int(std::size(kSalidas))),
                       ::testing::Values(Caso::Rechazado, Caso::AceptadoYEditado, Caso::Aceptado)),
    NombreDelCaso);

// Moves of the focus the program makes (hiding the page of the focused
// field, disabling it) check nothing, although Qt moves the focus as Tab:
// the field showing again later is not left by the user's next key.
TEST(PuertaPrograma, LosMovimientosDelProgramaNoControlan) {
  for (int forma = 0; forma < 2; ++forma) {
    SCOPED_TRACE(forma);
    ui::prueba::Limpiar();
    Dialogo d;
    QWindow *v = EntrarAlCampo(d);
    ASSERT_NE(v, nullptr);
    Escribir(v, "MAL");
    if (forma == 0) {
      d.campo->setEnabled(false);
      d.campo->setEnabled(true);
    } else {
      d.tabs->setCurrentIndex(1);
      d.tabs->setCurrentIndex(0);
    }
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(v, Qt::Key_X);
    EXPECT_EQ(QApplication::focusWidget(), foco);
    EXPECT_EQ(d.checks, 0);
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  }
}

}  // namespace
