// The declarations form as the main window opens it: from the menu item and
// the second picture button, modeless over the main window, only once.
#include "BaseDJ.h"
#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

namespace {

class MenuDJTest : public prueba::BaseDJ {
 protected:
  // Forms are registered before the main window is built and shown, so the menu item and the
  // picture button both have the declarations form to open when the tests trigger them.
  void SetUp() override {
    prueba::BaseDJ::SetUp();
    gEntorno().path = QDir::toNativeSeparators(carpeta.ruta());
    gEntorno().idSistema = "DJK001";
    RegistrarFormularios();
    principal = std::make_unique<FrmMain>();
    principal->show();
  }
  void TearDown() override {
    // Any declarations form still registered as open is deleted first, while the main window that
    // parents it still exists, and only then is the main window released.
    if (QWidget *w = FormularioAbierto("FrmDeclaracionJurada")) delete w;
    principal.reset();
    prueba::BaseDJ::TearDown();
  }
  std::unique_ptr<FrmMain> principal;
};

}  // namespace

TEST_F(MenuDJTest, MenuYBotonAbrenElFormularioUnaVez) {
  principal->mnuDDJJ->trigger();
  auto *f = qobject_cast<FrmDeclaracionJurada *>(FormularioAbierto("FrmDeclaracionJurada"));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_FALSE(f->isModal());
  EXPECT_EQ(f->parentWidget(), principal.get());
  EXPECT_EQ(f->windowTitle(), "Declaraciones Juradas ");
  // The second picture button is clicked while the form is already open: the registry must hand
  // back the same instance, and the child count must stay at one.
  QTest::mouseClick(principal->Image2(2), Qt::LeftButton);
  EXPECT_EQ(FormularioAbierto("FrmDeclaracionJurada"), f);
  EXPECT_EQ(principal->findChildren<FrmDeclaracionJurada *>().size(), 1);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(MenuDJTest, SinBaseMuestraElErrorYNoAbre) {
  // The connection now names a database file that does not exist, so the menu must report exactly
  // one message naming that file and must leave no declarations form registered.
  gSvrDatos().cConexion = prueba::CadenaPara(config.archivo("no-existe.mdb"));
  principal->mnuDDJJ->trigger();
  EXPECT_EQ(FormularioAbierto("FrmDeclaracionJurada"), nullptr);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains("no-existe.mdb"));
}
