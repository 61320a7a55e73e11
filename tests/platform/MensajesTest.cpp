#include "platform/ui/Mensajes.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

// The tests live in the messages' namespace: its names, and its test seam
// as `prueba`, without a using-directive that would reach past this file.
namespace ui {

TEST(Mensajes, RegistraYRespondeSinVentanas) {
  prueba::Limpiar();
  EXPECT_EQ(MsgBox("Hola", vbInformation), vbOK);
  EXPECT_EQ(MsgBox("¿Seguro?", vbYesNo + vbQuestion + vbDefaultButton2, "Atención!!!"), vbNo);
  prueba::SiguienteRespuesta(vbYes);
  EXPECT_EQ(MsgBox("¿Seguro?", vbYesNo + vbQuestion + vbDefaultButton2), vbYes);
  ASSERT_EQ(prueba::Mensajes().size(), 3);
  EXPECT_EQ(prueba::Mensajes()[0].Titulo, "Tarvine");
  EXPECT_EQ(prueba::Mensajes()[0].Icono(), vbInformation);
  EXPECT_EQ(prueba::Mensajes()[1].Titulo, "Atención!!!");
  EXPECT_EQ(prueba::UltimoMensaje(), "¿Seguro?");

  prueba::SiguienteArchivo("/tmp/x.txt");
  EXPECT_EQ(ElegirArchivoAbrir(nullptr, "Abrir", "/tmp", "*"), "/tmp/x.txt");
  EXPECT_EQ(ElegirCarpeta(nullptr, "Carpeta", "/tmp"), QString());
}

TEST(Mensajes, DialogoModalManejadoPorLaPrueba) {
  QDialog d;
  auto *ok = new QPushButton("Aceptar", &d);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  prueba::SiguienteDialogo([](QDialog *dlg) {
    EXPECT_TRUE(dlg->isVisible());
    dlg->findChild<QPushButton *>()->click();
  });
  EXPECT_EQ(EjecutarModal(&d), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  // With no handler the dialog is rejected at once.
  EXPECT_EQ(EjecutarModal(&d), QDialog::Rejected);
}

}  // namespace ui
