// Test main: an offscreen application, the message seam answering by itself,
// Spanish standard buttons, then every GoogleTest case.
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  CargarIdiomaEspanol(app);
  ui::prueba::Activar(true);
  return RUN_ALL_TESTS();
}
