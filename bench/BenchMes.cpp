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
// the median of batches the two sides issue in turn. A second table gives
// how each side's time per employee grew from the smallest roster to the
// largest. The last line is the verdict over the largest time and memory
// ratios and that growth.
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
constexpr double kHolguraCrecimiento = 1.25;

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

// How a step's time per row grew from a smaller roster to a larger one, on
// each side.
struct Crecimiento {
  double base, programa;
  double Razon() const { return programa / base; }
};

Crecimiento CrecimientoDe(const Fila &menor, int filasMenor, const Fila &mayor, int filasMayor) {
  const auto porFila = [](double ms, int filas) { return ms / filas; };
  return {porFila(mayor.base.ms, filasMayor) / porFila(menor.base.ms, filasMenor),
          porFila(mayor.programa.ms, filasMayor) / porFila(menor.programa.ms, filasMenor)};
}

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
  // Costs grow linearly. Each side's growth is its time per row at the
  // largest roster over its time per row at the smallest; the program's may
  // be at most kHolguraCrecimiento times the baseline's, which does the same
  // work on the same machine and so carries the engine's and the disk's own
  // growth. Judged on per-row times, not on the ratios of the two sides,
  // a step the program does in half its baseline's time is held to the same
  // slack as any other.
  bool lineal = true;
  if (tablas.size() > 1) {
    std::printf("\ncrecimiento del tiempo por empleado de %d a %d empleados\n", tamanos.front(), tamanos.back());
    std::printf("%-34s %10s %10s %7s\n", "paso", "base", "programa", "razón");
    for (size_t i = 0; i < tablas.front().size(); ++i) {
      const Crecimiento c = CrecimientoDe(tablas.front()[i], tamanos.front(), tablas.back()[i], tamanos.back());
      std::printf("%-34s %10.2f %10.2f %7.2f\n", tablas.front()[i].paso, c.base, c.programa, c.Razon());
      lineal = lineal && c.Razon() <= kHolguraCrecimiento;
    }
  }
  const bool cumple = peorTiempo <= kObjetivoTiempo && peorMemoria <= kObjetivoMemoria && lineal;
  std::printf("\ncrecimiento del programa por empleado dentro de %.2f veces el de la base: %s\n",
              kHolguraCrecimiento, lineal ? "sí" : "no");
  std::printf("resultado: bench_mes razón máxima %.2f (objetivo <= %.1f), memoria %.2f (objetivo <= %.1f): %s\n",
              peorTiempo, kObjetivoTiempo, peorMemoria, kObjetivoMemoria, cumple ? "cumple" : "no cumple");
  return cumple ? 0 : 1;
}
