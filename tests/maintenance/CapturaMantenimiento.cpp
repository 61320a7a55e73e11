// Draws the backup and restore window, the purge window, the about box and
// the help window into PNG pictures:
//   captura_mantenimiento <program folder> <pictures folder>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Idioma.h"
#include "maintenance/ui/FrmDepurar.h"
#include "shell/FrmMain.h"
#include "shell/VentanaAyuda.h"
#include "shell/cHtmlHelp.h"
#include "shell/frmAbout.h"
#include "maintenance/ui/frmResguardo.h"
#include "tests/support/Captura.h"
#include "tests/support/Prueba.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_mantenimiento <carpeta del programa> <carpeta de imágenes>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  QTemporaryDir datos, cache;  // a copy of the shipped files; the user's cache is left alone
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
  const QDir programa(QString::fromLocal8Bit(argv[1]));
  for (const char *a : {"DBTarvine.mdb", "tahelp.chm"})
    QFile::copy(programa.filePath(a), QDir(datos.path()).filePath(a));
  gEntorno().path = datos.path();
  gSvrDatos().cConexion = prueba::CadenaPara(QDir(datos.path()).filePath("DBTarvine.mdb"));
  const QDir salida(QString::fromLocal8Bit(argv[2]));

  // The backup window reads the data folder where a user's is.
  gEntorno().path = "/home/contador/.local/share/Drakmor/Tarvine";
  frmResguardo resguardo(gSvrDatos());
  gEntorno().path = datos.path();
  FrmDepurar depurar;
  depurar.TxtPeriodo->setText("2020/01");
  for (QLabel *l : {depurar.lbDDJJ, depurar.LbTitulares, depurar.LbFamiliares}) l->setText("Ok");
  frmAbout acerca(gSvrDatos());
  QWidget duenio;
  cHtmlHelp ayuda;
  ayuda.hWnd = &duenio;
  ayuda.HelpFile = QDir(datos.path()).filePath("tahelp.chm");
  // The help at its first size, on a page whose picture of a form it shows whole.
  QWidget *ventanaAyuda = ayuda.DisplayTopic("declaraciones.htm");
  for (QWidget *w : std::initializer_list<QWidget *>{&resguardo, &depurar, &acerca}) w->show();

  int rc = 1;
  QTimer::singleShot(1200, [&] {
    bool ok = prueba::GuardarCaptura(&resguardo, salida.filePath("copia-de-seguridad.png")) &&
              prueba::GuardarCaptura(&depurar, salida.filePath("depuracion.png")) &&
              prueba::GuardarCaptura(&acerca, salida.filePath("acerca-de.png")) && ventanaAyuda &&
              prueba::GuardarCaptura(ventanaAyuda, salida.filePath("ayuda.png"));
    rc = ok ? 0 : 1;
    app.quit();
  });
  app.exec();
  gSvrDatos().Desconectar();
  return rc;
}
