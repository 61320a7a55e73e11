// Draws the fund payroll-file import form into a PNG picture, over a copy of
// the program's database, as it opens for a declaration:
//   captura_importar <DBTarvine.mdb> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/SvrDatos.h"
#include "payroll_files/ui/FrmImportarDJXXX.h"
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_importar <DBTarvine.mdb> <imagen.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);

  QTemporaryDir dir;
  if (!prueba::UsarCopiaDeBase(QString::fromLocal8Bit(argv[1]), dir.path())) return 1;
  gSvrDatos().Ejecutar("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', "
                       "'DISTRIBUIDORA DEL OESTE S.A.')",
                       db::adCmdText);

  ContextoDJ ctx;
  ctx.cCuit = "30-71234567-1";
  ctx.cNombre = "DISTRIBUIDORA DEL OESTE S.A.";
  ctx.cPeriodo = "2019/09";
  FrmImportarDJXXX f(gSvrDatos(), ctx);
  f.LbOrigen->setText("/home/usuario/DJKOLT.007");
  f.show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(&f, salida) ? 0 : 1;
    app.quit();
  });
  app.exec();
  return rc;
}
