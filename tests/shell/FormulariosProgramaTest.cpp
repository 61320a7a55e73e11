// Every window the main window opens is registered by the program.
#include "app/Formularios.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FormulariosDelPrograma, TodasLasVentanasDeLaPrincipal) {
  RegistrarFormularios();
  for (const char *n : {ventanas::FrmEmpresa, ventanas::FrmDeclaracionJurada, ventanas::FrmImportarDJS,
                        ventanas::frmConsDjCuil, ventanas::frmResguardo, ventanas::FrmDepurar,
                        ventanas::FrmPreferencias, ventanas::frmAbout, ventanas::FrmCalendario})
    EXPECT_TRUE(FormularioRegistrado(n)) << n;

  QWidget duenio;
  duenio.setGeometry(100, 80, 1000, 700);
  duenio.show();
  // The declaration-file import is its own dialog, owned by the main window.
  QPointer<QWidget> w = MostrarFormulario(ventanas::FrmImportarDJS, &duenio);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->objectName(), ventanas::FrmImportarDJS);
  EXPECT_EQ(w->windowTitle(), "Importar DDJJ desde Disquette Generado");
  EXPECT_EQ(w->parentWidget(), &duenio);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->findChild<QWidget *>("LbOrigen"));
  w->close();
}

}  // namespace
