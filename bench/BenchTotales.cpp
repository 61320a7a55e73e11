// Declaration totals benchmark: a declaration of 50,000 employees (period
// 2021/08, a tenth of them with family members) totalled by the
// declarations form's model (family count, roster totals, the union base of
// the period and the save; the display of the row is printed apart),
// against the same queries and save done with raw SQLite calls in the same
// run (bases::Totales).
//   bench_totales [DBTarvine.mdb]
#include "bench/BasesCrudas.h"
#include "bench/DeclaracionSintetica.h"
#include "bench/Tamano.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const int kFilas = bench::Tamano(50000);
// The totals' reads and save; `conMuestra` adds the display of the row (its
// period's extra lines read their own sums).
double Modelo(declaraciones::ModeloDJ &m, bool conMuestra) {
  QElapsedTimer t;
  t.start();
  if (conMuestra)
    m.CalcularTotalesDJ();
  else
    m.GrabarTotales();
  gSvrDatos().Desconectar();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  QTemporaryDir dir;
  const QString ruta = dir.filePath("DBTarvine.mdb");
  if (!QFile::copy(origen, ruta) || !LlenarDeclaracionSintetica(ruta, kFilas)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return 1;
  }
  QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  gEntorno().Version = "001900000000";
  gSvrDatos().cConexion = "Data Source=" + ruta;
  double control = 0;
  // Warms the file cache for both, and stores the totals both sides write
  // again each turn, before the program reads the declaration's row.
  bases::Totales(ruta, &control);
  declaraciones::ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(2);  // by CUIT: the sample company, then ACME
  m.CargarDeclaraciones(QString(), 0);
  double base = 1e30, capa = 1e30, conMuestra = 1e30;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    base = std::min(base, bases::Totales(ruta, &control));
    capa = std::min(capa, Modelo(m, false));
    conMuestra = std::min(conMuestra, Modelo(m, true));
  }
  const double art57 = m.rsDeclaraciones().Value("AporteArt57").toDouble();
  if (std::abs(art57 - control) > 1e-6 * std::abs(control)) {
    std::fprintf(stderr, "los totales no coinciden: %.2f y %.2f\n", art57, control);
    return 1;
  }
  const double razon = capa / base;
  std::printf("empleados: %d (período 2021/08, un décimo con familiares); mejor de 5 vueltas\n", kFilas);
  std::printf("consultas y grabación SQLite:       %10.1f ms\n", base);
  std::printf("totales: lecturas y grabación:      %10.1f ms\n", capa);
  std::printf("totales y muestra de la fila:       %10.1f ms (razón %.2f, informativa)\n", conMuestra,
              conMuestra / base);
  std::printf("razón: %.2f\n", razon);
  std::printf("resultado: bench_totales razón máxima %.2f (objetivo <= 2): %s\n", razon,
              razon <= 2 ? "cumple" : "no cumple");
  return razon <= 2 ? 0 : 1;
}
