// Draws the main window as start-up leaves it, the start-up splash, the
// preferences and the calendar into PNG pictures:
//   captura_principal <program folder> <pictures folder>
// writes ventana-principal.png, inicio.png, preferencias.png and
// calendario.png. Start-up runs over a copy of the program folder's shipped
// files, which are left as they were. Run it on a display (a virtual one
// will do: xvfb-run).
#include "core/Inicio.h"
#include "platform/settings/RegistroConfig.h"
#include "shell/FrmCalendario.h"
#include "shell/FrmMain.h"
#include "shell/FrmPreferencias.h"
#include "shell/Principal.h"
#include "shell/frmSplash.h"

#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_principal <carpeta del programa> <carpeta de imágenes>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  QTemporaryDir config, datos;  // the user's settings and the shipped files are left alone
  RegistroConfig::FijarCarpeta(config.path());
  const QDir programa(QString::fromLocal8Bit(argv[1]));
  for (const char *a : {"DBTarvine.mdb", "tahelp.chm"})
    QFile::copy(programa.filePath(a), QDir(datos.path()).filePath(a));
  QFile(QDir(datos.path()).filePath("DBTarvine.mdb"))
      .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  RegistrarFormulariosPrincipal();

  FrmMain *principal = nullptr;
  if (Main(datos.path(), [&] { principal = new FrmMain; }) != FinInicio::Listo) return 1;
  principal->resize(1100, 560);
  principal->show();
  const QDir salida(QString::fromLocal8Bit(argv[2]));
  int rc = 1;
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(principal, salida.filePath("ventana-principal.png")) ? 0 : 1;
    app.quit();
  });
  app.exec();

  // The splash as its first tick leaves it, and the two small windows the
  // main window opens over itself.
  frmSplash inicio;
  auto *preferencias = new FrmPreferencias(principal);
  auto *calendario = new FrmCalendario(principal);
  for (QWidget *w : std::initializer_list<QWidget *>{&inicio, preferencias, calendario}) w->show();
  QTimer::singleShot(1400, [&] {
    const bool ok = prueba::GuardarCaptura(&inicio, salida.filePath("inicio.png"), false) &&
                    prueba::GuardarCaptura(preferencias, salida.filePath("preferencias.png")) &&
                    prueba::GuardarCaptura(calendario, salida.filePath("calendario.png"));
    if (!ok) rc = 1;
    app.quit();
  });
  app.exec();
  delete principal;
  return rc;
}
