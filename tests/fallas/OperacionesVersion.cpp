// Rows of the sweep for the version upgrade of a stored declaration, as the
// declarations form runs it when it shows an old declaration: each routine
// and the stamp it earns commit together, so a faulted run may stop after
// any of them (the observer marks those states), never inside one.
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"
#include "upgrade/ActualizacionDJ.h"

#include <memory>

namespace barrido {

namespace {

// The upgrade of the declaration of `periodo`, stamped `sello`, of a
// roster of a few rows.
Operacion Actualizacion(const std::string &nombre, const QString &periodo, const QString &sello,
                        bool largo = false) {
  return {nombre,
          [periodo, sello](const Programa &p) {
            Sql(p, SqlEmpresa() + SqlDeclaracion(periodo, 0) + SqlNomina(periodo, 0, 6 * Factor()) +
                       "UPDATE DeclaracionesJuradas SET vTDJ = '" + sello + "';");
          },
          {"DeclaracionesJuradas", "Empleados"},
          [periodo](const Programa &) {
            declaraciones::GanchosDJ() = {};
            auto m = std::make_shared<declaraciones::ModeloDJ>(gSvrDatos());
            m->CargarEmpresas();
            for (int k = 1; k <= m->CantidadEmpresas(); ++k) {
              m->SeleccionarEmpresa(k);
              if (m->Cuit() == kCuit) break;
            }
            m->CargarDeclaraciones(periodo, 0);
            return std::function<Resultado()>([m, periodo] {
              // As the program connects it: showing the declaration again
              // after a step takes up the next one.
              declaraciones::GanchosDJ().ActualizarVersionDJ = versiondj::ActualizarVersionDJ;
              versiondj::ObservadorActualizacion() = [](const QString &) { PasoConfirmado(); };
              const Resultado r = Correr([&] { versiondj::ActualizarVersionDJ(periodo, 0, *m); });
              versiondj::ObservadorActualizacion() = nullptr;
              declaraciones::GanchosDJ() = {};
              return r;
            });
          },
          {},
          largo};
}

}  // namespace

void AgregarVersion(std::vector<Operacion> *tabla) {
  // Every routine of the chain, one step after the other (one test per
  // fault).
  tabla->push_back(Actualizacion("VersionDeDeclaracionCadena", "2025/06", "000100000000", true));
  // The steps whose own routine is outside the chain.
  tabla->push_back(Actualizacion("VersionDeDeclaracion2008", "2008/06", "000100000000"));
  tabla->push_back(Actualizacion("VersionDeDeclaracion2010", "2010/06", "000100000000"));
}

}  // namespace barrido
