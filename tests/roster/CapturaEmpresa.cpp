// Draws the companies form into a PNG picture, over a copy of the program's
// database with a few companies, showing one of them:
//   captura_empresa <DBTarvine.mdb> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/SvrDatos.h"
#include "roster/ui/FrmEmpresa.h"

#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_empresa <DBTarvine.mdb> <imagen.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);

  QTemporaryDir dir;
  if (!prueba::UsarCopiaDeBase(QString::fromLocal8Bit(argv[1]), dir.path())) return 1;
  gSvrDatos().Ejecutar(
      "INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, CodPostal, Telefonos, "
      "ExportaAFIP, PagaAsignaciones, Contacto, Email, EmailNoticias, Web) VALUES ("
      "'30-71234567-1', 'DISTRIBUIDORA DEL OESTE S.A.', 'AV. RIVADAVIA 18250', 'MORON', '1708', "
      "'4629-1100', 1, 0, 'MARTA GIMENEZ', 'personal@deloeste.com.ar', "
      "'novedades@deloeste.com.ar', 'www.deloeste.com.ar')",
      db::adCmdText);

  FrmEmpresa f(gSvrDatos());
  f.show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  QTimer::singleShot(300, [&] {
    f.findChild<QPushButton *>("Siguiente")->click();
  });
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(&f, salida) ? 0 : 1;
    app.quit();
  });
  app.exec();
  return rc;
}
