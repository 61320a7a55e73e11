// Draws the contribution history by CUIL into a PNG picture, with the rows
// of one employee over several companies and declarations:
//   captura_historia <DBTarvine.mdb> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/frmConsDjCuil.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_historia <DBTarvine.mdb> <imagen.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  // Turned on before the form runs, since the end of the run reads the recorded messages.
  ui::prueba::Activar(true);

  QTemporaryDir dir;
  const QString base = dir.filePath("DBTarvine.mdb");
  // The inserts go into a copy in a temporary folder, never into the file given.
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), base)) return 1;
  // QFile::copy keeps the source's permissions, so a read-only original would leave the copy
  // unwritable.
  QFile(base).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  gSvrDatos().cConexion = "Data Source=" + base;
  // Each row holds CUIT, period, sequence, the three contribution amounts and the salary rise, in
  // the order of placeholders %1 to %7.
  const char *const filas[][7] = {
      {"30-10000001-2", "2023/11", "0", "5120.35", "2048.14", "1024.07", "0"},
      {"30-10000001-2", "2023/12", "0", "5120.35", "2048.14", "1024.07", "15000"},
      {"30-10000001-2", "2023/12", "1", "5388.10", "2155.24", "1077.62", "15000"},
      {"30-10000001-2", "2024/01", "0", "6012.80", "2405.12", "1202.56", "0"},
      {"30-71234567-1", "2024/02", "0", "7450.00", "2980.00", "1490.00", "0"},
      {"30-71234567-1", "2024/03", "0", "7450.00", "2980.00", "1490.00", "0"},
      {"30-71234567-1", "2024/04", "0", "8200.50", "3280.20", "1640.10", "25000"},
  };
  // Every row gets the same CUIL, 20-28456123-7, which the query later types as its eleven digits.
  for (const auto &f : filas)
    gSvrDatos().Ejecutar(
        QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, idTipoDocumento, "
                "NroDocumento, Nombre, ImpArt57, ImpArt58, ImpArt55, AumentoSalario) VALUES "
                "('%1', '%2', %3, '20-28456123-7', 'DU', 28456123, 'GIMENEZ, MARTA BEATRIZ', %4, "
                "%5, %6, %7)")
            .arg(f[0], f[1], f[2], f[3], f[4], f[5], f[6]),
        db::adCmdText);
  gSvrDatos().Desconectar();

  frmConsDjCuil f(gSvrDatos());
  f.show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  // Starts as failure, so a run that never saves the picture ends with 1.
  int rc = 1;
  // Runs once the event loop has shown the window: it types the CUIL, sends the query, and clears
  // the selection so no row is highlighted in the picture.
  QTimer::singleShot(300, [&] {
    QApplication::setActiveWindow(&f);
    f.txtBenef->setFocus();
    QTest::keyClicks(f.txtBenef, "20284561237");
    QTest::mouseClick(f.Aceptar, Qt::LeftButton);
    f.grillaDj->clearSelection();
  });
  QTimer::singleShot(900, [&] {
    // Fewer than two rows, or any message shown, means the query did not work; then no picture is
    // saved and the exit code stays 1.
    if (f.grillaDj->rowCount() < 2 || !ui::prueba::Mensajes().isEmpty()) {
      std::fprintf(stderr, "la consulta no trajo filas: %s\n", qPrintable(ui::prueba::UltimoMensaje()));
    } else {
      rc = prueba::GuardarCaptura(&f, salida) ? 0 : 1;
    }
    app.quit();
  });
  app.exec();
  return rc;
}
