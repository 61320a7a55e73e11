// Draws the exchange file's destination dialog into a PNG picture:
//   captura_generar <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "declarations/ui/FrmGenerar.h"
#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "uso: captura_generar <imagen.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  FrmGenerar f;
  f.TxtDestino->setText("/home/contador/DDJJ");
  f.show();
  const QString salida = QString::fromLocal8Bit(argv[1]);
  int rc = 1;
  QTimer::singleShot(600, [&] {
    rc = prueba::GuardarCaptura(&f, salida) ? 0 : 1;
    app.quit();
  });
  app.exec();
  return rc;
}
