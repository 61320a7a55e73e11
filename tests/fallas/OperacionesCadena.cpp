// Rows of the sweep for the upgrade chain of the program's database, as
// start-up runs it: one group of numbered steps, the program's own steps and
// the running version's stamp, each committed with what it records, so a
// faulted start may stop after any of them (the chain's observer marks those
// states), never inside one.
#include "core/Actualizacion.h"
#include "platform/ui/Mensajes.h"
#include "tests/actualizacion/BasesViejas.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"

namespace barrido {

namespace {

Operacion Arranque(const QString &version, bool largo) {
  return {"CadenaDesde" + version.toStdString(),
          [version](const Programa &p) {
            Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 5 * Factor()));
            prueba::LlevarAVersion(p.base, version);
          },
          {"*"},
          [](const Programa &) {
            return std::function<Resultado()>([] {
              actualizacion::ObservadorPasos() = [] { PasoConfirmado(); };
              bool hecho = false;
              Resultado r = Correr([&] { hecho = actualizacion::ActualizarBaseDatos(); });
              actualizacion::ObservadorPasos() = nullptr;
              // A start that cannot go on says so in a message of its own.
              if (r.exito && !hecho) r = {false, ui::prueba::UltimoMensaje()};
              return r;
            });
          },
          {},
          largo};
}

}  // namespace

void AgregarCadena(std::vector<Operacion> *tabla) {
  // The reload of the tax agency's tables and the own step that rebuilds the
  // code tables write hundreds of pages: one test per fault.
  tabla->push_back(Arranque("010001", true));
  tabla->push_back(Arranque("010007", false));
  tabla->push_back(Arranque("010008", false));
  tabla->push_back(Arranque("010009", true));
}

}  // namespace barrido
