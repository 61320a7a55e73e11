// Rows of the sweep that replace the database file: the compaction and the
// restore of a backup, as the upkeep windows call them (the data server's
// connection closed).
#include "maintenance/Mantenimiento.h"
#include "declarations/ArchivoDJ.h"
#include "tests/support/Falla.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace barrido {

void AgregarMantenimiento(std::vector<Operacion> *tabla) {
  tabla->push_back({"Compactacion",
                    [](const Programa &p) {
                      // Deleted rows leave free pages for the compaction to drop.
                      Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 40 * Factor()) +
                                 "DELETE FROM Empleados WHERE rowid % 2 = 0;");
                    },
                    {"*"},
                    [](const Programa &p) {
                      return std::function<Resultado()>(
                          [p] { return Correr([&] { mantenimiento::Compactar(p.carpeta); }); });
                    },
                    {mantenimiento::kTrabajoCompactar, QString(mantenimiento::kTrabajoCompactar) + "-journal"}});

  tabla->push_back({"Restauracion",
                    [](const Programa &p) {
                      // The backup holds the roster; the live file lost it since.
                      Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 20 * Factor()));
                      const qint32 rc = prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "copia.Zip"); });
                      if (rc != 0) throw std::runtime_error("backup of the fixture failed");
                      Sql(p, "DELETE FROM Empleados; UPDATE Empresa SET Nombre = 'CAMBIADA';");
                      // A journal kept beside the live file (its header wiped: no
                      // write to roll back) sends the safety copy through the
                      // engine; without one the live file is linked, and the
                      // file layer's sweep covers that path.
                      QFile diario(p.base + "-journal");
                      if (!diario.open(QIODevice::WriteOnly) || diario.write(QByteArray(512, '\0')) != 512)
                        throw std::runtime_error("journal of the fixture not written");
                    },
                    {"*"},
                    [](const Programa &p) {
                      return std::function<Resultado()>([p] {
                        const qint32 rc = prueba::CodigoDe([&] { mantenimiento::RecuperarResguardo(p.archivo("copias/copia.Zip"), p.carpeta); });
                        return rc == 0 ? Resultado{true, {}} : Resultado{false, mantenimiento::MensajeFalla(rc)};
                      });
                    },
                    {mantenimiento::kCopiaSeguridad}});

  // Files written beside the database: the engine's writes of their copies
  // fail; the database stays as it was and no file takes the final name.
  tabla->push_back({"Resguardo",
                    [](const Programa &p) {
                      Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 20 * Factor()));
                    },
                    {"*"},
                    [](const Programa &p) {
                      return std::function<Resultado()>([p] {
                        const qint32 rc = prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "nuevo.Zip"); });
                        return rc == 0 ? Resultado{true, {}} : Resultado{false, mantenimiento::MensajeFalla(rc)};
                      });
                    },
                    {"copias/nuevo.Zip"}});

  tabla->push_back({"GeneracionArchivoDeIntercambio",
                    [](const Programa &p) {
                      Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 20 * Factor()));
                      QDir().mkpath(p.archivo("intercambio"));
                    },
                    {"DeclaracionesJuradas", "Empleados"},
                    [](const Programa &p) {
                      return std::function<Resultado()>([p] {
                        const declaraciones::PedidoArchivoDJ pedido{
                            p.base, p.archivo("DBExport.MDB"), kCuit, kPeriodo, 0, p.archivo("intercambio"), false};
                        try {
                          declaraciones::GenerarArchivoDJ(pedido);
                        } catch (const db::DbError &e) {
                          return Resultado{false, e.Description};
                        }
                        return Resultado{true, {}};
                      });
                    },
                    {"intercambio/" + declaraciones::NombreArchivoDJ(
                                          declaraciones::RaizArchivoDJ(kCuit, kPeriodo, 0), ".DJS")}});
}

}  // namespace barrido
