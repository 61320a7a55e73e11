// Draws the tax agency's file forms into PNG pictures:
//   captura_archivo_afip <exportar.png> <importar.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/SvrDatos.h"
#include "payroll_files/ui/FrmExportaAFIP.h"
#include "payroll_files/ui/FrmImportarSIJP.h"
#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  // Without both output paths it exits with 2 and draws nothing.
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_archivo_afip <exportar.png> <importar.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  ContextoDJ ctx;
  ctx.cCuit = "30-71234567-1";
  ctx.cNombre = "PEÑA SRL";
  ctx.cPeriodo = "2024/05";
  FrmExportaAFIP exportar(gSvrDatos(), ctx);
  exportar.Cargar();
  // The labels and progress bar get fixed sample values; 86 of 0 to 129 shows a partly done
  // export.
  exportar.LbOrigen->setText("/home/contador/TASIJP.TXT");
  exportar.LbRegistros->setText("128");
  exportar.Pbar->setRange(0, 129);
  exportar.Pbar->setValue(86);
  FrmImportarSIJP importar(gSvrDatos(), ctx);
  importar.Cargar();
  importar.LbOrigen->setText("/home/contador/SICOSS/NOMINA_202405.txt");
  int rc = 0;
  exportar.show();
  // Runs from the event loop started by `app.exec()`, 600 ms after `show`. Any failed capture
  // makes the exit code 1.
  QTimer::singleShot(600, [&] {
    if (!prueba::GuardarCaptura(&exportar, QString::fromLocal8Bit(argv[1]))) rc = 1;
    exportar.hide();
    importar.show();
    // The import form is shown and captured only after the export form is hidden, so each picture
    // holds one form.
    QTimer::singleShot(600, [&] {
      if (!prueba::GuardarCaptura(&importar, QString::fromLocal8Bit(argv[2]))) rc = 1;
      app.quit();
    });
  });
  app.exec();
  return rc;
}
