// Rows of the sweep on declarations: through the declarations form's model
// (ModeloDJ) as the form drives it, the vouchers' register and the purge.
#include "maintenance/Depuracion.h"
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"
#include "platform/db/Ado.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"
#include "vouchers/RegistroPagos.h"

#include <QDate>
#include <memory>

namespace barrido {

namespace {

// The model with kCuit selected and its declaration of `periodo` shown, as
// the form holds it.
std::shared_ptr<declaraciones::ModeloDJ> Modelo(const QString &periodo, qint16 secuencia) {
  // Walks the loaded companies by 1-based index and stops when the selected one has CUIT kCuit; if
  // none matches, the last one stays selected, and with no companies the loop does nothing before
  // the declarations are loaded.
  auto m = std::make_shared<declaraciones::ModeloDJ>(gSvrDatos());
  m->CargarEmpresas();
  for (int k = 1; k <= m->CantidadEmpresas(); ++k) {
    m->SeleccionarEmpresa(k);
    if (m->Cuit() == kCuit) break;
  }
  m->CargarDeclaraciones(periodo, secuencia);
  return m;
}

// Seeds two periods, kPeriodo with 20 roster rows and 2024/04 with 5, so each operation acts on a
// declaration that has a neighbour in another period.
QString DeclaracionConNomina() {
  return SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlDeclaracion("2024/04", 0) + SqlNomina(kPeriodo, 0, 20) +
         SqlNomina("2024/04", 0, 5);
}

// Shared by the first three rows below; the voucher and purge rows list their own tables.
const QStringList kDeclaraciones{"DeclaracionesJuradas", "Empleados"};

}  // namespace

void AgregarDeclaraciones(std::vector<Operacion> *tabla) {
  tabla->push_back({"DeclaracionNueva", [](const Programa &p) { Sql(p, DeclaracionConNomina()); }, kDeclaraciones,
                    [](const Programa &) {
                      // The model is built and loaded outside the returned function, so only
                      // GrabarNueva runs inside Correr; the captured shared_ptr keeps the model
                      // alive for every call.
                      auto m = Modelo(kPeriodo, 0);
                      return std::function<Resultado()>([m] {
                        bool grabada = false;
                        Resultado r = Correr([&] { grabada = m->GrabarNueva("2024/06", 0); });
                        // GrabarNueva reports an existing declaration by returning false rather
                        // than throwing, so a clean run that returns false becomes a failure with
                        // its own message.
                        if (r.exito && !grabada) r = {false, "la declaración ya existe"};
                        return r;
                      });
                    },
                    {}});

  tabla->push_back({"DeclaracionBorrada", [](const Programa &p) { Sql(p, DeclaracionConNomina()); }, kDeclaraciones,
                    [](const Programa &) {
                      auto m = Modelo(kPeriodo, 0);
                      // Deletes the declaration the model shows, kPeriodo sequence 0.
                      return std::function<Resultado()>([m] { return Correr([&] { m->BorrarActual(); }); });
                    },
                    {}});

  tabla->push_back({"TotalesDeLaDeclaracion", [](const Programa &p) { Sql(p, DeclaracionConNomina()); },
                    kDeclaraciones,
                    [](const Programa &) {
                      auto m = Modelo(kPeriodo, 0);
                      return std::function<Resultado()>([m] { return Correr([&] { m->CalcularTotalesDJ(); }); });
                    },
                    {}});

  tabla->push_back({"FilaDelRegistroDeBoletas",
                    [](const Programa &p) {
                      // Sets the declaration's three contribution amounts to non-zero values
                      // before the register row is built from it.
                      Sql(p, DeclaracionConNomina() +
                                 "UPDATE DeclaracionesJuradas SET AporteArt57 = 100, AporteArt58 = 20.5, AporteArt55 = 3;");
                    },
                    {"Pagos"},
                    [](const Programa &) {
                      // The declaration is read once, before the returned function, and captured
                      // into it; the query matches every sequence of kPeriodo, and the fixture has
                      // only sequence 0.
                      db::Recordset decla = gSvrDatos().ObtenerRecordset(
                          QString("SELECT * FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '%2'")
                              .arg(kCuit, kPeriodo),
                          true, db::adCmdText);
                      return std::function<Resultado()>([decla] {
                        return Correr([&] { boletas::GrabarPagoAportes(gSvrDatos(), decla, QDate(2024, 6, 10)); });
                      });
                    },
                    {}});

  tabla->push_back({"Depuracion",
                    [](const Programa &p) {
                      // Adds an older period, 2023/12, with 10 rows, and two family members: one
                      // whose holder CUIL is on no roster row, and one held by roster row 1
                      // (Cuil(1)).
                      Sql(p, DeclaracionConNomina() + SqlDeclaracion("2023/12", 0) + SqlNomina("2023/12", 0, 10) +
                                 "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre, idParentesco) VALUES "
                                 "('20-99999999-1', 1, 'SIN TITULAR', 3), ('" +
                                 Cuil(1) + "', 2, 'CON TITULAR', 3);");
                    },
                    {"DeclaracionesJuradas", "Empleados", "Familiares"},
                    [](const Programa &) {
                      // Purges with 2024/04 as the argument; depuracion::Depurar decides which
                      // declarations, roster rows and family rows go.
                      return std::function<Resultado()>([] { return Correr([] { depuracion::Depurar("2024/04"); }); });
                    },
                    {}});
}

}  // namespace barrido
