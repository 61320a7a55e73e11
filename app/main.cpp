// The program's entry point: the Spanish standard texts, the program's
// windows and hooks, the user's data folder laid from the shipped files
// (installed under share/, or beside the executable in the build), then
// start-up for that folder.
#include "app/Formularios.h"
#include "core/CarpetaDatos.h"
#include "platform/db/Ado.h"
#include "core/Inicio.h"
#include "shell/Principal.h"

#include "platform/db/Intercalacion.h"
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <sys/stat.h>

int main(int argc, char **argv) {
  umask(077);  // the program's files are the user's alone
  db::RegistrarIntercalacionGlobal();  // every connection knows the Spanish order
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvine");
  QApplication::setOrganizationName("Drakmor");
  CargarIdiomaEspanol(app);
  ui::MostrarMensajesEnVentanas();

  RegistrarFormularios();
  ConectarGanchos();

  const QString carpeta = datos::CarpetaDatosUsuario();
  const QString entrega = datos::CarpetaEntregada(QCoreApplication::applicationDirPath());
  try {
    datos::PrepararCarpetaDatos(entrega, carpeta);
  } catch (const db::DbError &e) {
    ui::MsgBox(e.Description, ui::vbCritical | ui::vbOKOnly);
    return 1;
  }
  const FinInicio fin = Main(carpeta, VentanasDeInicio());
  if (fin != FinInicio::Listo) return 1;
  return app.exec();
}
