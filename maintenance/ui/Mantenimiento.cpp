#include "maintenance/ui/Mantenimiento.h"

#include "core/Arranque.h"
#include "core/Entorno.h"
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"
#include "maintenance/ui/FrmDepurar.h"
#include "shell/FrmMain.h"
#include "shell/cHtmlHelp.h"
#include "shell/frmAbout.h"
#include "maintenance/ui/frmResguardo.h"

#include <QApplication>

namespace {

// The owner of the help window: the main window.
QWidget *VentanaPrincipal() {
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

void RegistrarFormulariosMantenimiento(SvrDatos &svr) {
  RegistrarFormulario(ventanas::frmResguardo,
                      [&svr](QWidget *o) { return new frmResguardo(svr, o); });
  RegistrarFormulario(ventanas::FrmDepurar, [](QWidget *o) { return new FrmDepurar(o); });
  RegistrarFormulario(ventanas::frmAbout, [&svr](QWidget *o) { return new frmAbout(svr, o); });
}

void ConectarGanchosMantenimiento(SvrDatos &svr) {
  GanchosPrograma &g = Ganchos();
  g.Mantenimiento = [&svr] { MantenimientoSistema(svr); };
  g.AyudaContenido = [](const QString &archivo) { Ayuda(archivo).DisplayTOC(); };
  g.AyudaBusqueda = [](const QString &archivo) { Ayuda(archivo).DisplaySearch(); };
  g.AyudaTema = [](const QString &archivo, const QString &tema) { Ayuda(archivo).DisplayTopic(tema); };
}

void MantenimientoSistema(SvrDatos &svr) {
  if (ui::MsgBox("¿Desea Realizar El Mantenimiento del Sistema ?", ui::vbYesNo) != ui::vbYes) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  try {
    svr.Desconectar();
    mantenimiento::Compactar(gEntorno().path);
  } catch (const db::DbError &e) {
    QApplication::restoreOverrideCursor();
    ui::MsgBox("¡Falló Compactar !\nNúmero de error: " + QString::number(e.Number) + "\n" +
               e.Description);
    return;
  }
  QApplication::restoreOverrideCursor();
  try {
    svr.Conectar();
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description, ui::vbCritical);
    return;
  }
  ui::MsgBox("El Mantenimiento del sistema ha Finalizado Con Exito");
}
