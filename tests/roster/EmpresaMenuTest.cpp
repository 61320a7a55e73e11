// The companies form as the main window opens it: from the menu item and the
// first picture button, modeless over the main window, writing its state in
// the main window's status bar; an error of its load is shown, no window.
#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/FrmEmpresa.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"
#include "tests/support/Prueba.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test opens the companies form from a main window that SetUp builds and shows, after it sets
// the configuration folder, the environment, the data server's connection string, clears recorded
// messages and registers the forms. The menu item or picture button creates the form, and Abierta
// then finds it by name. TearDown deletes any open form before the main window, disconnects, and
// clears the configuration folder.
class EmpresaMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    gEntorno().path = QDir::toNativeSeparators(carpeta.ruta());
    gEntorno().idSistema = "DJK001";
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(carpeta.archivo("DBTarvine.mdb"));
    ui::prueba::Limpiar();
    RegistrarFormularios();
    principal = std::make_unique<FrmMain>();
    principal->show();
  }
  void TearDown() override {
    // The form is a child of the main window (the first test checks its parent), so it is deleted
    // here before the main window goes.
    if (QWidget *w = FormularioAbierto("FrmEmpresa")) delete w;
    principal.reset();
    gSvrDatos().Desconectar();
    RegistroConfig::FijarCarpeta(QString());
  }
  // qobject_cast gives null when no form of that name is open.
  FrmEmpresa *Abierta() { return qobject_cast<FrmEmpresa *>(FormularioAbierto("FrmEmpresa")); }

  prueba::CarpetaPrograma carpeta;
  prueba::CarpetaTemporal config;
  std::unique_ptr<FrmMain> principal;
};

}  // namespace

TEST_F(EmpresaMenuTest, MenuYBotonAbrenLaVentanaDeEmpresas) {
  principal->mnuArchEmpresa->trigger();
  FrmEmpresa *f = Abierta();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(f->isModal());
  EXPECT_EQ(f->parentWidget(), principal.get());
  EXPECT_EQ(f->windowTitle(), "Actualización de Empresas");
  // The status panel is checked only once the form is the active window.
  QApplication::setActiveWindow(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  EXPECT_EQ(principal->Panel(1)->text(), "Listo...");
  QTest::mouseClick(f->findChild<QPushButton *>("Nuevo"), Qt::LeftButton);
  EXPECT_EQ(principal->Panel(1)->text(), "Ud. esta Agregando un nuevo Registro.");

  // Closed, the picture button builds it again.
  f->close();
  QApplication::processEvents();
  // close() only schedules deletion; these deferred deletes destroy the form, so Abierta returns
  // null and the picture button must build a new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Abierta(), nullptr);
  QTest::mouseClick(principal->Image2(1), Qt::LeftButton);
  ASSERT_TRUE(Abierta());
  EXPECT_TRUE(Abierta()->isVisible());
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(EmpresaMenuTest, SinBaseMuestraElErrorYNoAbre) {
  // A file that does not exist in the temporary folder, so the form's load fails.
  gSvrDatos().cConexion = prueba::CadenaPara(config.archivo("no-existe.mdb"));
  principal->mnuArchEmpresa->trigger();
  EXPECT_EQ(Abierta(), nullptr);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_FALSE(ui::prueba::UltimoMensaje().isEmpty());
  // The failed load leaves no override cursor behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
