// The month at scale: declarations of 50,000 and 200,000 employees (a tenth
// of them with family members) through the steps a user takes in the
// month (the roster form opened to its first row, the totals, the ".DJZ"
// exchange file, that file imported back into a fresh database, the tax
// agency's file written and read back, the contributions voucher issued),
// each against its raw SQLite or raw file baseline in the same run
// (bench/BasesCrudas.h and below). The table gives the best time of the
// rounds and the largest peak memory each side added while it ran: the
// anonymous resident memory, sampled every millisecond (bench/MedicionMes.h;
// file pages the engine maps to read a database are the page cache's, not
// the program's); memory under 8 MiB counts as 8 MiB. A voucher's time is
// the median of batches the two sides issue in turn. The last line is the
// verdict over the largest time and memory ratios.
//   bench_mes [filas ...]   (by default 50000 200000)
#include "bench/BasesCrudas.h"
#include "bench/DeclaracionSintetica.h"
#include "bench/PasosMes.h"
#include "bench/Tamano.h"

#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kObjetivoTiempo = 1.5;
constexpr double kObjetivoMemoria = 1.3;
constexpr long kPisoMemoria = 8 * 1024;  // KiB

struct Fila {
  const char *paso;
  Medida base, programa;
  double Tiempo() const { return programa.ms / base.ms; }
  // Below kPisoMemoria a side's memory is the allocator's noise: both are
  // counted at least that much.
  double Memoria() const {
    return double(std::max(programa.kb, kPisoMemoria)) / double(std::max(base.kb, kPisoMemoria));
  }
};

void Imprimir(int filas, const std::vector<Fila> &tabla) {
  std::printf("\nempleados: %d (un décimo con familiares); mejor de %d rondas\n", filas, kRondas);
  std::printf("%-34s %10s %10s %7s %10s %10s %7s\n", "paso", "base ms", "prog ms", "razón", "base MiB",
              "prog MiB", "razón");
  for (const Fila &f : tabla)
    std::printf("%-34s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f\n", f.paso, f.base.ms, f.programa.ms,
                f.Tiempo(), f.base.kb / 1024.0, f.programa.kb / 1024.0, f.Memoria());
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::prueba::Activar(true);  // no message box ever waits
  std::vector<int> tamanos;
  for (int i = 1; i < argc; ++i) tamanos.push_back(QByteArray(argv[i]).toInt());
  if (tamanos.empty()) tamanos = {bench::Tamano(50000), bench::Tamano(200000)};

  double peorTiempo = 0, peorMemoria = 0;
  std::vector<std::vector<Fila>> tablas;
  for (int filas : tamanos) {
    QTemporaryDir dir;
    Mes mes(dir.path());
    if (!mes.Preparar(filas)) return 1;
    std::vector<Fila> tabla = {
        {"nómina: abrir en la primera fila", {}, {}},
        {"totales", {}, {}},
        {"archivo de intercambio .DJZ", {}, {}},
        {"importar el .DJZ en otra base", {}, {}},
        {"archivo AFIP: escribir y releer", {}, {}},
        {"boleta de aportes", {}, {}},
    };
    for (int ronda = 0; ronda < kRondas; ++ronda) {
      const std::vector<std::pair<Medida, Medida>> r = mes.Ronda();
      if (r.size() != tabla.size()) return 1;
      for (size_t i = 0; i < r.size(); ++i) {
        tabla[i].base = ronda ? Mejor(tabla[i].base, r[i].first) : r[i].first;
        tabla[i].programa = ronda ? Mejor(tabla[i].programa, r[i].second) : r[i].second;
      }
    }
    Imprimir(filas, tabla);
    for (const Fila &f : tabla) {
      peorTiempo = std::max(peorTiempo, f.Tiempo());
      peorMemoria = std::max(peorMemoria, f.Memoria());
    }
    tablas.push_back(tabla);
  }
  if (!ui::prueba::Mensajes().isEmpty()) {
    std::printf("mensaje inesperado: %s\n", qPrintable(ui::prueba::UltimoMensaje()));
    return 1;
  }
  // Costs grow linearly: the largest roster's ratios no worse than the
  // smallest's (a tenth of slack for the timer).
  bool lineal = true;
  for (size_t i = 0; tablas.size() > 1 && i < tablas.front().size(); ++i)
    lineal = lineal && tablas.back()[i].Tiempo() <= tablas.front()[i].Tiempo() * 1.1 + 0.05;
  const bool cumple = peorTiempo <= kObjetivoTiempo && peorMemoria <= kObjetivoMemoria && lineal;
  std::printf("\nrazones de la nómina mayor no peores que las de la menor: %s\n", lineal ? "sí" : "no");
  std::printf("resultado: bench_mes razón máxima %.2f (objetivo <= %.1f), memoria %.2f (objetivo <= %.1f): %s\n",
              peorTiempo, kObjetivoTiempo, peorMemoria, kObjetivoMemoria, cumple ? "cumple" : "no cumple");
  return cumple ? 0 : 1;
}
