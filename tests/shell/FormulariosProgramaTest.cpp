// Every window the main window opens is registered by the program; the ones
// whose part is not there yet are empty windows with their names and captions,
// centred on their owner.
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
  const QList<QPair<const char *, QString>> provisorias = {
      {ventanas::FrmImportarDJS, "Importar DDJJ desde Disquette Generado"},
  };
  for (const auto &[nombre, titulo] : provisorias) {
    QPointer<QWidget> w = MostrarFormulario(nombre, &duenio);
    ASSERT_TRUE(w) << nombre;
    EXPECT_EQ(w->objectName(), nombre);
    EXPECT_EQ(w->windowTitle(), titulo);
    EXPECT_EQ(w->parentWidget(), &duenio);
    EXPECT_TRUE(w->isWindow());
    EXPECT_LE((w->geometry().center() - duenio.geometry().center()).manhattanLength(), 2) << nombre;
  }
}

}  // namespace
