// Every window of the program, registered by name for the main window and
// for the declarations form's hand-offs.
#include "app/Formularios.h"

#include "core/Actualizacion.h"
#include "core/Arranque.h"
#include "core/ServicioWeb.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "declarations/ui/TraspasosDJ.h"
#include "imports/ui/FrmCopiarDJ.h"
#include "imports/ui/FrmImportarDJS.h"
#include "maintenance/ui/Mantenimiento.h"
#include "payroll_files/ui/FrmExportaAFIP.h"
#include "payroll_files/ui/FrmImportarSIJP.h"
#include "payroll_files/ui/FrmImportarDJXXX.h"
#include "roster/ui/FrmEmpleados.h"
#include "roster/ui/FrmEmpresa.h"
#include "roster/ui/frmConsDjCuil.h"
#include "shell/Ayuda.h"
#include "shell/EsperaVersion.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"
#include "shell/Lanzador.h"
#include "shell/Principal.h"
#include "upgrade/ActualizacionDJ.h"
#include "vouchers/ui/FrmGenerarBoletas.h"

namespace {

// A declarations hand-off that opens its form over the program's data server.
using MostrarConServidor = void (*)(SvrDatos &, QWidget *, const ContextoDJ &,
                                    const std::function<void()> &);
DestinoDJ ConServidor(MostrarConServidor mostrar) {
  return [mostrar](QWidget *owner, const ContextoDJ &ctx, const std::function<void()> &alCerrar) {
    mostrar(gSvrDatos(), owner, ctx, alCerrar);
  };
}

}  // namespace

void RegistrarFormularios() {
  RegistrarFormulariosPrincipal();
  RegistrarFormulario(ventanas::FrmEmpresa,
                      [](QWidget *owner) { return CrearFrmEmpresa(gSvrDatos(), owner); });
  RegistrarFormulario(ventanas::FrmDeclaracionJurada,
                      [](QWidget *owner) { return CrearFrmDeclaracionJurada(gSvrDatos(), owner); });
  RegistrarFormulario(ventanas::FrmImportarDJS,
                      [](QWidget *owner) { return CrearFrmImportarDJS(gSvrDatos(), owner); });
  RegistrarFormulario(ventanas::frmConsDjCuil,
                      [](QWidget *owner) { return CrearfrmConsDjCuil(gSvrDatos(), owner); });
  RegistrarFormulariosMantenimiento(gSvrDatos());
  RegistrarFormulariosAyuda(gSvrDatos());
  // The declarations form's hand-offs.
  RegistrarTraspasosDJ();
  RegistrarDestinoDJ(ventanas::FrmEmpleados, ConServidor(MostrarFrmEmpleados));
  RegistrarFrmImportarDJXXX(gSvrDatos());
  // The tax agency's roster file: its export and the payroll import.
  RegistrarDestinoDJ(ventanas::FrmExportaAFIP, ConServidor(MostrarFrmExportaAFIP));
  RegistrarDestinoDJ(ventanas::FrmImportarSIJP, ConServidor(MostrarFrmImportarSIJP));
  RegistrarDestinoDJ(ventanas::FrmCopiarDJ, ConServidor(MostrarFrmCopiarDJ));
}

void ConectarGanchos() {
  // The open windows hear of a change of the short-date format.
  InstalarAvisoCambioRegional(AvisarCambioRegionalVentanas);
  // The compaction and the help.
  ConectarGanchosMantenimiento(gSvrDatos());
  ConectarGanchosAyuda();
  // The upgrade chain and the web-service client.
  Ganchos().ActualizarBaseDatos = actualizacion::ActualizarBaseDatos;
  Ganchos().VerificarActualizacion = servicioweb::VerificarActualizacion;
  servicioweb::FijarEsperaDelMenu(EsperaVersionDelMenu);
  Ganchos().ActualizarIntereses = servicioweb::ActualizarIntereses;
  // The declarations' version upgrade plugs in at
  // declaraciones::GanchosDJ().ActualizarVersionDJ, and the declarations
  // form's hand-off buttons get their actions through RegistrarAccionDJ.
  declaraciones::GanchosDJ().ActualizarVersionDJ = versiondj::ActualizarVersionDJ;
  RegistrarAccionDJ("cmBoletas", [](FrmDeclaracionJurada &f) {
    EntregarDeclaracionABoletas(f.Modelo().Servidor(), &f, f.Modelo().EmpresaSeleccionada(),
                                f.AvisoNomina(), f.Modelo().rsDeclaraciones());
  });
}
