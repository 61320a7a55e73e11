/*
 * Wires the upkeep module into the shell. It registers factories for the backup and purge windows
 * and fills the program hooks for work-file cleanup and the maintenance command. It also
 * implements that command, which closes the data server, compacts the data folder's database and
 * reopens the server.
 */
#include "maintenance/ui/Mantenimiento.h"

#include "core/Arranque.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "maintenance/Mantenimiento.h"
#include "maintenance/ui/FrmDepurar.h"
#include "maintenance/ui/frmResguardo.h"
#include "platform/db/Ado.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"

#include <QApplication>

// The lambda captures `svr` by reference, so `svr` must outlive every backup window it creates.
void RegistrarFormulariosMantenimiento(SvrDatos &svr) {
  RegistrarFormulario(ventanas::frmResguardo,
                      [&svr](QWidget *o) { return new frmResguardo(svr, o); });
  RegistrarFormulario(ventanas::FrmDepurar, [](QWidget *o) { return new FrmDepurar(o); });
}

void ConectarGanchosMantenimiento(SvrDatos &svr) {
  GanchosPrograma &g = Ganchos();
  g.LimpiarArchivosDeTrabajo = mantenimiento::LimpiarArchivosDeTrabajo;
  g.Mantenimiento = [&svr] { MantenimientoSistema(svr); };
}

void MantenimientoSistema(SvrDatos &svr) {
  if (ui::MsgBox("¿Desea Realizar El Mantenimiento del Sistema ?", ui::vbYesNo) != ui::vbYes) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // processEvents lets the wait cursor appear before the compaction blocks this thread.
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
