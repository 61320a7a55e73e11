/*
 * Registers the backup, purge and about windows by name, and fills the program's help hooks with
 * calls into cHtmlHelp. Each call builds a fresh cHtmlHelp whose owner is the main window.
 */
#include "shell/Mantenimiento.h"

#include "core/Arranque.h"
#include "shell/Formularios.h"
#include "shell/FrmDepurar.h"
#include "shell/FrmMain.h"
#include "shell/cHtmlHelp.h"
#include "shell/frmAbout.h"
#include "shell/frmResguardo.h"

#include <QApplication>

namespace {

// The owner of the help window: the main window.
QWidget *VentanaPrincipal() {
  // The first top-level FrmMain found. Without one, it falls back to the active window, which can
  // be null, and then the help calls show nothing.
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

void RegistrarFormulariosMantenimiento() {
  RegistrarFormulario(ventanas::frmResguardo, [](QWidget *o) { return new frmResguardo(o); });
  RegistrarFormulario(ventanas::FrmDepurar, [](QWidget *o) { return new FrmDepurar(o); });
  RegistrarFormulario(ventanas::frmAbout, [](QWidget *o) { return new frmAbout(o); });
}

void ConectarGanchosMantenimiento() {
  GanchosPrograma &g = Ganchos();
  g.Mantenimiento = MantenimientoSistema;
  // Every call makes a new cHtmlHelp. VentanaAyuda::Para still reuses the owner's help window
  // while the file stays the same.
  g.AyudaContenido = [](const QString &archivo) { Ayuda(archivo).DisplayTOC(); };
  g.AyudaBusqueda = [](const QString &archivo) { Ayuda(archivo).DisplaySearch(); };
  g.AyudaTema = [](const QString &archivo, const QString &tema) { Ayuda(archivo).DisplayTopic(tema); };
}

void MantenimientoSistema() {}
