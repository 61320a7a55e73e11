// Test main: an offscreen application, the message seam answering by itself,
// Spanish standard buttons, the user's settings and data folders in a
// temporary folder (no test touches the real ones), then every GoogleTest
// case.
#include "platform/db/Intercalacion.h"
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QTemporaryDir usuario;
  for (const char *variable : {"TARVINE_CONFIG", "TARVINE_DATOS"})
    if (qEnvironmentVariableIsEmpty(variable) && usuario.isValid())
      qputenv(variable, QDir(usuario.path()).filePath(variable).toUtf8());
  ::testing::InitGoogleTest(&argc, argv);
  // Every connection a test opens, also with the engine's own calls, knows
  // the Spanish collation of the name and address columns.
  db::RegistrarIntercalacionGlobal();
  QApplication app(argc, argv);
  CargarIdiomaEspanol(app);
  ui::MostrarMensajesEnVentanas();  // for the tests that switch test mode off
  ui::prueba::Activar(true);
  return RUN_ALL_TESTS();
}
