// Draws the declarations form into a PNG picture, over a copy of the
// program's database with a company, a few declarations and a roster whose
// totals are computed, showing the newest one:
//   captura_declaraciones <DBTarvine.mdb> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  // QApplication has already taken the Qt options it knows out of argc and argv, so only the two
  // paths are counted.
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_declaraciones <DBTarvine.mdb> <imagen.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);

  QTemporaryDir dir;
  // Settings go under the temporary folder, which is removed when dir leaves scope at the end of
  // main.
  RegistroConfig::FijarCarpeta(dir.filePath("config"));
  VerificaCR().EnsureShortDate("dd/MM/yyyy");
  gEntorno().Version = "001900000000";
  // UsarCopiaDeBase gets the given file and the temporary folder; when it reports failure the
  // program exits with 1.
  if (!prueba::UsarCopiaDeBase(QString::fromLocal8Bit(argv[1]), dir.path())) return 1;
  auto sql = [](const QString &s) { gSvrDatos().Ejecutar(s, db::adCmdText); };
  sql("INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES "
      "('30-71234567-1', 'DISTRIBUIDORA DEL OESTE S.A.', 1)");
  for (const char *p : {"2021/06", "2021/07", "2021/08"})
    sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES "
                "('30-71234567-1', '%1', 0, '001900000000')").arg(p));
  sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES "
      "('30-71234567-1', '2021/08', 1, '001900000000')");
  const char *nombres[] = {"GIMENEZ MARTA", "SOSA JUAN", "PEREYRA ANA", "RIOS CARLOS", "LUNA SOFIA"};
  // Five employees on 2021/08 sequence 1: hours alternate between 0 and 1, the taxable pay starts
  // at 182000 and grows by 13250.5 per employee, and each contribution is a fixed fraction of it,
  // worked out by the database.
  for (int i = 0; i < 5; ++i)
    sql(QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, Sindicato, "
                "CodigodeObraSocial, CodigodeActividad, RemuneracionImponible4, RemuneracionImponible5, "
                "RemuneracionZUR, ImpArt57, ImpArt58, ImpArt55, Imp1273, ImpApOS, ImpCOS, ImpAdicOS, "
                "AumentoSalario) VALUES ('30-71234567-1', '2021/08', 1, '20-3000000%1-0', '%2', %3, 1, "
                "'104356', 49, %4, 0, %4, %4 * 0.02, %4 * 0.005, %4 * 0.001, 0, %4 * 0.03, %4 * 0.06, 0, 0)")
            .arg(i)
            .arg(nombres[i])
            .arg(i % 2)
            .arg(182000 + i * 13250.5));

  auto *f = new FrmDeclaracionJurada(gSvrDatos());
  f->show();
  // Totals are computed after show, for the declaration the form's model then holds.
  f->Modelo().CalcularTotalesDJ();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  // The 800 ms wait lets the event loop lay out and paint the form before it is grabbed; the
  // lambda then sets rc and ends exec.
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(f, salida) ? 0 : 1;
    app.quit();
  });
  app.exec();
  return rc;
}
