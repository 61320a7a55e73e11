/*
 * Registers the about box and fills the three help hooks with lambdas. Each lambda builds a fresh
 * cHtmlHelp over the given file, owned by the main window, and shows its contents, its search or a
 * topic.
 */
#include "shell/Ayuda.h"

#include "core/Arranque.h"
#include "core/SvrDatos.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"
#include "shell/cHtmlHelp.h"
#include "shell/frmAbout.h"

#include <QApplication>

namespace {

// The owner of the help window: the main window.
QWidget *VentanaPrincipal() {
  // The owner is the top-level FrmMain. With none open, the active window takes its place, and
  // that may be null.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<FrmMain *>(w)) return w;
  return QApplication::activeWindow();
}

cHtmlHelp Ayuda(const QString &archivo) {
  cHtmlHelp ayuda;
  ayuda.hWnd = VentanaPrincipal();
  ayuda.HelpFile = archivo;
  return ayuda;
}

}  // namespace

void RegistrarFormulariosAyuda(SvrDatos &svr) {
  RegistrarFormulario(ventanas::frmAbout, [&svr](QWidget *o) { return new frmAbout(svr, o); });
}

void ConectarGanchosAyuda() {
  GanchosPrograma &g = Ganchos();
  g.AyudaContenido = [](const QString &archivo) { Ayuda(archivo).DisplayTOC(); };
  g.AyudaBusqueda = [](const QString &archivo) { Ayuda(archivo).DisplaySearch(); };
  g.AyudaTema = [](const QString &archivo, const QString &tema) { Ayuda(archivo).DisplayTopic(tema); };
}
