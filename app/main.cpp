// The program's entry point: the Spanish standard texts, the program's
// windows and hooks, then start-up for the program folder (the executable's).
#include "app/Formularios.h"
#include "core/Inicio.h"
#include "shell/Principal.h"

#include "platform/ui/Idioma.h"

#include <QApplication>
#include <sys/stat.h>

int main(int argc, char **argv) {
  umask(077);  // the program's files are the user's alone
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvine");
  QApplication::setOrganizationName("Drakmor");
  CargarIdiomaEspanol(app);

  RegistrarFormularios();
  ConectarGanchos();

  const FinInicio fin =
      Main(QCoreApplication::applicationDirPath(), [] { MostrarVentanasInicio(); });
  if (fin != FinInicio::Listo) return 1;
  return app.exec();
}
