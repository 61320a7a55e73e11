// Draws the main window, as start-up leaves it, into a PNG picture:
//   captura_principal <program folder> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/Inicio.h"
#include "platform/settings/RegistroConfig.h"
#include "shell/FrmMain.h"
#include "shell/Principal.h"

#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_principal <carpeta del programa> <imagen.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  QTemporaryDir config;  // the user's settings are left alone
  RegistroConfig::FijarCarpeta(config.path());
  RegistrarFormulariosPrincipal();

  FrmMain *principal = nullptr;
  if (Main(QString::fromLocal8Bit(argv[1]), [&] { principal = new FrmMain; }) != FinInicio::Listo)
    return 1;
  principal->resize(1100, 560);
  principal->show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(principal, salida) ? 0 : 1;
    app.quit();
  });
  app.exec();
  delete principal;
  return rc;
}
