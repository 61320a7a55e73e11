// Checking a field when the user leaves it: the click, the shortcut or the
// key that leaves a refused field never acts, exempt controls pass through,
// a field never entered is never checked, and no check nests in another.
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/ui/Validacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A small form: two fields, a save button, an exempt cancel button and a
// check box. The first field refuses the text "MAL" with a message.
class Formulario : public QWidget {
 public:
  Formulario() {
    setObjectName("Formulario");
    auto *l = new QVBoxLayout(this);
    campo1 = new DrakmorText(this);
    campo1->setObjectName("campo1");
    campo2 = new DrakmorText(this);
    campo2->setObjectName("campo2");
    chk = new QCheckBox("&Marca", this);
    grabar = new QPushButton("&Grabar", this);
    grabar->setObjectName("Grabar");
    cancelar = new QPushButton("&Cancelar", this);
    cancelar->setObjectName("Cancelar");
    ui::CausaValidacion(cancelar, false);
    for (QWidget *w : {static_cast<QWidget *>(campo1), static_cast<QWidget *>(campo2),
                       static_cast<QWidget *>(chk), static_cast<QWidget *>(grabar),
                       static_cast<QWidget *>(cancelar)})
      l->addWidget(w);
    QObject::connect(campo1, &DrakmorText::Validate, [this](bool &cancel) {
      ++checks1;
      if (campo1->Text() == "MAL") {
        ui::MsgBox("Valor incorrecto", ui::vbCritical, "Atención");
        cancel = true;
      }
      campo1->setValidado(!cancel);
    });
    QObject::connect(campo2, &DrakmorText::Validate, [this](bool &) { ++checks2; });
    // Enter and the arrows move between fields, as the forms do.
    for (DrakmorText *t : {campo1, campo2})
      QObject::connect(t, &DrakmorText::KeyDown, [](qint16 &k, int) { k = TeclaComoTab(k); });
    QObject::connect(grabar, &QPushButton::clicked, [this] { ++grabados; });
    QObject::connect(cancelar, &QPushButton::clicked, [this] { ++cancelados; });
  }
  DrakmorText *campo1, *campo2;
  QCheckBox *chk;
  QPushButton *grabar, *cancelar;
  int checks1 = 0, checks2 = 0, grabados = 0, cancelados = 0;
};

class ValidacionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::prueba::Limpiar();
    f.show();
    QApplication::setActiveWindow(&f);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The window gave its first field the focus, which enters it: start from
    // the button instead (focus moved by the program ends that turn).
    f.grabar->setFocus();
    ASSERT_EQ(ui::CampoPendiente(&f), nullptr);
  }
  // Enters the first field and types a text into it.
  void Escribir(DrakmorText *t, const QString &texto) {
    QTest::mouseClick(t, Qt::LeftButton);
    t->selectAll();
    QTest::keyClicks(t, texto);
  }
  Formulario f;
};

}  // namespace

TEST_F(ValidacionTest, ClicRechazadoNoLlegaAlBotonYDejaElFoco) {
  Escribir(f.campo1, "MAL");
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  EXPECT_EQ(f.grabados, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Valor incorrecto");
  EXPECT_FALSE(f.campo1->Validado());

  // A check box is a control like any other: its click is swallowed too.
  QTest::mouseClick(f.chk, Qt::LeftButton);
  EXPECT_FALSE(f.chk->isChecked());
  EXPECT_EQ(ui::prueba::Mensajes().size(), 2);

  // Corrected, the same click checks once more and reaches the button once.
  f.campo1->selectAll();
  QTest::keyClicks(f.campo1, "BIEN");
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  EXPECT_EQ(f.grabados, 1);
  EXPECT_EQ(f.checks1, 3);
  EXPECT_TRUE(f.campo1->Validado());
  EXPECT_EQ(ui::prueba::Mensajes().size(), 2);
  // Its turn is over: more clicks check nothing.
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  EXPECT_EQ(f.checks1, 3);
  EXPECT_EQ(f.grabados, 2);
}

TEST_F(ValidacionTest, AtajoDeTecladoRechazadoSeTraga) {
  Escribir(f.campo1, "MAL");
  QTest::keyClick(f.campo1, Qt::Key_G, Qt::AltModifier);
  // A shortcut clicks its button after a short delay: none is on its way.
  EXPECT_FALSE(f.grabar->isDown());
  EXPECT_EQ(f.grabados, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Valor incorrecto");

  f.campo1->selectAll();
  QTest::keyClicks(f.campo1, "BIEN");
  QTest::keyClick(f.campo1, Qt::Key_G, Qt::AltModifier);
  QTRY_COMPARE(f.grabados, 1);
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
}

TEST_F(ValidacionTest, TabEnterYFlechasSalenSoloConValorAceptado) {
  Escribir(f.campo1, "MAL");
  for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Down}) {
    ui::prueba::Limpiar();
    QTest::keyClick(f.campo1, k);
    EXPECT_EQ(QApplication::focusWidget(), f.campo1) << k;
    EXPECT_EQ(ui::prueba::UltimoMensaje(), "Valor incorrecto") << k;
    EXPECT_EQ(ui::prueba::Mensajes().size(), 1) << k;
  }
  f.campo1->selectAll();
  QTest::keyClicks(f.campo1, "BIEN");
  QTest::keyClick(f.campo1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.campo2);
  // The second field is entered now, and Up leaves it back to the first.
  QTest::keyClick(f.campo2, Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  EXPECT_EQ(f.checks2, 1);
}

TEST_F(ValidacionTest, BotonExentoPasaYElCampoSigueDebiendoSuControl) {
  Escribir(f.campo1, "MAL");
  QTest::mouseClick(f.cancelar, Qt::LeftButton);
  EXPECT_EQ(f.cancelados, 1);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(f.checks1, 0);
  EXPECT_EQ(ui::CampoPendiente(&f), f.campo1);
  // Going on from the exempt button to one that causes validation checks
  // the field that was left behind.
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  EXPECT_EQ(f.grabados, 0);
  EXPECT_EQ(f.checks1, 1);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
}

TEST_F(ValidacionTest, CampoNuncaVisitadoNoSeControlaYElFocoDelProgramaTampoco) {
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  // The program moves the focus through both fields: nothing is checked.
  f.campo1->setFocus();
  f.campo1->setText("MAL");
  f.campo2->setFocus();
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  EXPECT_EQ(f.checks1, 0);
  EXPECT_EQ(f.checks2, 1);  // the field the program left the focus in was entered
  EXPECT_EQ(f.grabados, 2);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(ValidacionTest, NingunControlSeAnidaMientrasCorreOtro) {
  int anidados = 0;
  bool dentro = false;
  ui::AlValidar(f.chk, [&](bool &) {});
  QObject::connect(f.campo2, &DrakmorText::Validate, [&](bool &cancel) {
    if (dentro) ++anidados;
    dentro = true;
    // What a message box does while it is open: the focus goes elsewhere and
    // comes back, keys and clicks happen.
    f.chk->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f.chk, Qt::Key_Tab);
    QTest::mouseClick(f.grabar, Qt::LeftButton);
    f.campo2->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(ui::ValidacionEnCurso());
    dentro = false;
    cancel = true;
  });
  QTest::mouseClick(f.campo2, Qt::LeftButton);
  QTest::mouseClick(f.cancelar, Qt::LeftButton);  // exempt
  QTest::keyClick(f.campo2, Qt::Key_Tab);
  EXPECT_EQ(anidados, 0);
  EXPECT_EQ(f.checks2, 1);
  EXPECT_EQ(f.checks1, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.campo2);
}

TEST_F(ValidacionTest, UnaVentanaNoControlaLosCamposDeOtra) {
  Escribir(f.campo1, "MAL");
  Formulario otra;
  otra.show();
  QApplication::setActiveWindow(&otra);
  otra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  QTest::mouseClick(otra.campo1, Qt::LeftButton);
  QTest::mouseClick(otra.grabar, Qt::LeftButton);
  EXPECT_EQ(otra.grabados, 1);
  EXPECT_EQ(f.checks1, 0);
  EXPECT_EQ(ui::CampoPendiente(&f), f.campo1);
}

// The same through the window system's path (events to the window, as the
// mouse and the keyboard send them), where the press and its release are
// dispatched by the window.
TEST_F(ValidacionTest, PorLaVentanaComoElMouseYElTecladoReales) {
  QWindow *v = f.windowHandle();
  ASSERT_NE(v, nullptr);
  auto centro = [this](QWidget *w) { return w->mapTo(&f, w->rect().center()); };
  QTest::mouseClick(v, Qt::LeftButton, {}, centro(f.campo1));
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  for (char c : QByteArray("MAL")) QTest::keyClick(v, c);
  EXPECT_EQ(f.campo1->Text(), "MAL");

  QTest::mouseClick(v, Qt::LeftButton, {}, centro(f.grabar));
  EXPECT_EQ(f.grabados, 0);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  QTest::keyClick(v, Qt::Key_G, Qt::AltModifier);
  EXPECT_FALSE(f.grabar->isDown());
  EXPECT_EQ(f.grabados, 0);
  QTest::keyClick(v, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  EXPECT_EQ(ui::prueba::Mensajes().size(), 3);

  QTest::keyClick(v, Qt::Key_Backspace);
  QTest::keyClick(v, Qt::Key_Backspace);
  QTest::keyClick(v, Qt::Key_Backspace);
  for (char c : QByteArray("BIEN")) QTest::keyClick(v, c);
  QTest::mouseClick(v, Qt::LeftButton, {}, centro(f.grabar));
  EXPECT_EQ(f.grabados, 1);
  EXPECT_EQ(ui::prueba::Mensajes().size(), 3);
  EXPECT_EQ(QApplication::focusWidget(), f.grabar);
}

// A check that waits for the user in a dialog of its own (the code lookup's
// finder) and accepts: the click that left the field reaches its button once.
TEST_F(ValidacionTest, ControlConDialogoPropioDejaPasarElClicUnaVez) {
  int dialogos = 0;
  QObject::connect(f.campo2, &DrakmorText::Validate, [&](bool &cancel) {
    QDialog d;
    ui::prueba::SiguienteDialogo([&](QDialog *dlg) {
      ++dialogos;
      dlg->accept();
    });
    cancel = ui::EjecutarModal(&d) != QDialog::Accepted;
  });
  QTest::mouseClick(f.campo2, Qt::LeftButton);
  QTest::mouseClick(f.grabar, Qt::LeftButton);
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(f.grabados, 1);

  // The dialog took the activation; the window gets it back.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QWindow *v = f.windowHandle();
  auto centro = [this](QWidget *w) { return w->mapTo(&f, w->rect().center()); };
  QTest::mouseClick(v, Qt::LeftButton, {}, centro(f.campo2));
  QTest::mouseClick(v, Qt::LeftButton, {}, centro(f.grabar));
  EXPECT_EQ(dialogos, 2);
  EXPECT_EQ(f.grabados, 2);
}

// The wheel gives a drop-down list the focus and then turns it: a refused
// field keeps the focus and the list keeps its item.
TEST_F(ValidacionTest, RuedaSobreUnaListaRechazadaNoLaCambia) {
  auto *lista = new QComboBox(&f);
  lista->addItems({"UNO", "DOS", "TRES"});
  f.layout()->addWidget(lista);
  lista->show();
  Escribir(f.campo1, "MAL");
  // As the window system delivers a turn of the wheel: the focus first
  // (a drop-down list takes it from the wheel), then the event.
  auto girar = [&] {
    lista->setFocus(Qt::MouseFocusReason);
    const QPointF p = lista->rect().center();
    QWheelEvent rueda(p, lista->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lista, &rueda);
  };
  girar();
  EXPECT_EQ(lista->currentIndex(), 0);
  EXPECT_EQ(QApplication::focusWidget(), f.campo1);
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);

  f.campo1->selectAll();
  QTest::keyClicks(f.campo1, "BIEN");
  girar();
  EXPECT_EQ(lista->currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), lista);
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
}

// A swallowed press whose release never arrives (a message box took it)
// leaves the mouse free as soon as it moves with no button held.
TEST_F(ValidacionTest, TrasUnClicTragadoElMouseSigueLibre) {
  struct Rastro : QWidget {
    int movidas = 0;
    void mouseMoveEvent(QMouseEvent *) override { ++movidas; }
  };
  auto *rastro = new Rastro;
  rastro->setParent(&f);
  rastro->setMouseTracking(true);
  rastro->setMinimumSize(40, 20);
  f.layout()->addWidget(rastro);
  rastro->show();
  Escribir(f.campo1, "MAL");
  QTest::mousePress(f.grabar, Qt::LeftButton);  // refused: swallowed, no release follows
  EXPECT_EQ(f.grabados, 0);
  const QPointF p(5, 5);
  QMouseEvent movida(QEvent::MouseMove, p, rastro->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(rastro, &movida);
  EXPECT_EQ(rastro->movidas, 1);
}
