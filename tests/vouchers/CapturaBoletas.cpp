// Draws the voucher form into a PNG picture, over a copy of the program's
// database, opened on a declaration whose period prints an extraordinary
// voucher too:
//   captura_boletas <DBTarvine.mdb> <picture.png> [concept]
// Run it on a display (a virtual one will do: xvfb-run).
#include "DatosBoletas.h"
#include "core/SvrDatos.h"
#include "vouchers/ui/FrmGenerarBoletas.h"

#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_boletas <DBTarvine.mdb> <imagen.png> [concepto]\n");
    return 2;
  }
  CargarIdiomaEspanol(app);

  QTemporaryDir dir;
  if (!prueba::UsarCopiaDeBase(QString::fromLocal8Bit(argv[1]), dir.path())) return 1;
  gSvrDatos().Ejecutar("INSERT INTO Empresa (idEmpresa, Nombre) VALUES "
                       "('30-71234567-1', 'DISTRIBUIDORA DEL OESTE S.A.')",
                       db::adCmdText);

  boletas_prueba::Montos m;
  m.art57 = 18540.35;
  m.art58 = 46350.9;
  m.art55 = 6180.12;
  m.especial = 9270.18;
  m.remu = 1854035.0;

  FrmGenerarBoletas f(gSvrDatos());
  f.nEmpresa = 2;
  f.lDDJJ = true;
  f.Decla = boletas_prueba::Decla("2024/03", 0, m);
  f.show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  if (argc > 3) f.CboPago->setCurrentIndex(atoi(argv[3]));
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(&f, salida) ? 0 : 1;
    app.quit();
  });
  app.exec();
  return rc;
}
