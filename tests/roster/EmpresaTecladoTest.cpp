// The companies form typed from the keyboard, every key and click sent
// through the window as the real keyboard and mouse send them, while each
// message box takes the activation from the form as a real box does. With a
// window manager the form gets the activation back when the box closes;
// without one it does not, and it still receives the user's keys and clicks.
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/FrmEmpresa.h"
#include "tests/support/Prueba.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

const char *const kCuitBueno = "20111111112";
const char *const kCuitMalo = "20111111113";
const char *const kGuardada = "20-11111111-2";

// The form's window, with or without a window manager.
class EmpresaTecladoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = carpeta.archivo("DBTarvine.mdb");
    ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(base);
    ui::prueba::Limpiar();
    // The message box: a window of its own that takes the activation.
    caja.setWindowTitle("caja de mensaje");
    caja.resize(200, 80);
    caja.show();
    ui::prueba::AlMostrarMensaje([this](const ui::MensajeMostrado &) {
      QApplication::setActiveWindow(&caja);
    });
    f = std::make_unique<FrmEmpresa>(gSvrDatos());
    f->show();
    Activar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    v = f->windowHandle();
    ASSERT_NE(v, nullptr);
  }
  void TearDown() override {
    f.reset();
    gSvrDatos().Desconectar();
    ui::prueba::Limpiar();
  }

  virtual bool ConGestor() const = 0;
  void Activar() {
    QApplication::setActiveWindow(f.get());
    f->activateWindow();
  }
  // After a message box closed: a window manager gives the form the
  // activation back; without one nobody does.
  void CerrarCaja() {
    if (ConGestor()) Activar();
  }
  DrakmorText *Campo(int i) {
    return f->findChild<DrakmorText *>(FormularioRegistro::NombreArreglo("txtCampos", i));
  }
  QWidget *Foco() { return f->focusWidget(); }
  void Teclear(const QString &texto) {
    for (QChar c : texto) QTest::keyClick(v, c.toLatin1());
  }
  // Alt and a caption's underlined letter; the button is pressed a moment
  // later, as on the screen.
  bool Atajo(Qt::Key tecla, const std::function<bool()> &hecho) {
    QTest::keyClick(v, tecla, Qt::AltModifier);
    return QTest::qWaitFor(hecho, 2000);
  }
  void ClicGrabar() {
    QPushButton *b = f->findChild<QPushButton *>("Grabar");
    QTest::mouseClick(v, Qt::LeftButton, {}, b->mapTo(f.get(), b->rect().center()));
  }
  QStringList Textos() {
    QStringList r;
    for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
    return r;
  }
  QString Guardado(const char *columna) {
    db::Conexion cx;
    cx.Open(prueba::CadenaPara(base));
    db::Comando c;
    c.ActiveConnection = &cx;
    c.CommandText = QString("SELECT %1 FROM Empresa WHERE idEmpresa = '%2'").arg(columna, kGuardada);
    db::Recordset r = c.Open();
    return r.RecordCount() ? r.Value(0).toString() : QString();
  }

  prueba::CarpetaPrograma carpeta;
  QString base;
  QWidget caja;
  std::unique_ptr<FrmEmpresa> f;
  QWindow *v = nullptr;
};

class EmpresaTecladoTab : public EmpresaTecladoTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool ConGestor() const override { return GetParam(); }
};

// A new row: a CUIT with a wrong check digit, Tab, the message, the CUIT
// corrected, Tab, the name, Tab, a click on "&Grabar": the company is saved
// with no further message, with or without a window manager.
TEST_P(EmpresaTecladoTab, TrasUnCuitRechazadoElTecladoGraba) {
  ASSERT_TRUE(Atajo(Qt::Key_N, [this] { return f->modo() == FormularioRegistro::Agregando; }));
  ASSERT_EQ(Foco(), Campo(1));
  Teclear(kCuitMalo);
  QTest::keyClick(v, Qt::Key_Tab);
  ASSERT_EQ(Textos(), QStringList{"El CUIT ingresado es Incorrecto"});
  EXPECT_EQ(Foco(), Campo(1));
  CerrarCaja();

  QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
  Teclear(kCuitBueno);
  QTest::keyClick(v, Qt::Key_Tab);
  EXPECT_EQ(Foco(), Campo(2));
  Teclear("Quinta SA");
  QTest::keyClick(v, Qt::Key_Tab);
  ClicGrabar();

  EXPECT_EQ(Textos(), QStringList{"El CUIT ingresado es Incorrecto"});
  EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  EXPECT_EQ(Guardado("Nombre"), "Quinta SA");
}

// A new row: the CUIT, Alt+G: the name is missing. The message closes, the
// focus is in the name; the name typed, Alt+G saves at once: the check reads
// what the field shows, although the focus reached it while the form was
// behind the message box. (Alt+letter acts only in the active window: this
// is the path with a window manager.)
class EmpresaTecladoConGestor : public EmpresaTecladoTest {
 protected:
  bool ConGestor() const override { return true; }
};

TEST_F(EmpresaTecladoConGestor, NombreEscritoTrasElAvisoSeGrabaConAltG) {
  ASSERT_TRUE(Atajo(Qt::Key_N, [this] { return f->modo() == FormularioRegistro::Agregando; }));
  Teclear(kCuitBueno);
  ASSERT_TRUE(Atajo(Qt::Key_G, [] { return !ui::prueba::Mensajes().isEmpty(); }));
  const QString falta = "El Dato ingresado en : Nombre o Razón Social es incorrecto";
  ASSERT_EQ(Textos(), QStringList{falta});
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Error de Carga !!");
  CerrarCaja();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));

  Teclear("Quinta SA");
  EXPECT_TRUE(Atajo(Qt::Key_G, [this] { return f->modo() == FormularioRegistro::Consultando; }))
      << Textos().join("|").toStdString();
  EXPECT_EQ(Textos(), QStringList{falta});
  EXPECT_EQ(Guardado("Nombre"), "Quinta SA");
}

INSTANTIATE_TEST_SUITE_P(Gestor, EmpresaTecladoTab, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "ConGestorDeVentanas" : "SinGestorDeVentanas");
                         });

}  // namespace
