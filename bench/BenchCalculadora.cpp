// Throughput of the contribution calculator: one calculator reused over a
// million employees with varied periods, activities and flags, as a roster
// run uses it. Prints the calculations per second of the best of a few runs.
#include "bench/Tamano.h"
#include "calculator/CalcularAportes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Holds indices into the shared lists of periods, activities, codes and monotributo values instead
// of the texts themselves, so the timed loop only reads list entries and plain numbers.
struct Empleado {
  int periodo;
  int actividad;
  int codOS;
  int monotributo;
  quint8 condicion;
  qint16 adherentes;
  bool sindicato;
  bool korvel;
  bool incapacitado;
  double remu;
  double remuZur;
  double decreto;
  double adicional;
};

}  // namespace

int main() {
  // Both sizes go through bench::Tamano; at the stated figures the baseline repeats its 10,000
  // employees 1,000,000 / 10,000 = 100 times.
  const int kEmpleados = bench::Tamano(1000000);
  const int kBase = bench::Tamano(10000);
  constexpr int kVueltas = 5;

  // Every month from 1990 to 2027 plus texts that fall between windows.
  QList<QString> periodos;
  for (int anio = 1990; anio <= 2027; ++anio) {
    for (int mes = 1; mes <= 12; ++mes) {
      // A zero-padded month: year 2005, month 3 gives "2005/03".
      periodos.append(QStringLiteral("%1/%2").arg(anio).arg(mes, 2, 10, QLatin1Char('0')));
    }
  }
  periodos.append(QStringLiteral("2014/06-1"));
  periodos.append(QStringLiteral("2002/03-1"));
  // An empty period goes to the calculator as well.
  periodos.append(QString());
  const QList<QString> actividades = {QStringLiteral("49"), QStringLiteral("127"),
                                      QStringLiteral("47"), QStringLiteral("26"),
                                      QStringLiteral("50"), QStringLiteral("049")};
  const QList<QString> codigos = {QStringLiteral("104356"), QStringLiteral("104356"),
                                  QStringLiteral("104356"), QStringLiteral("000000"),
                                  QStringLiteral("112103")};
  // The same monotributo flag in six forms (invalid, null pointer, false, 0, true, 1), so each
  // form the calculator may receive is exercised.
  const QList<QVariant> monotributos = {QVariant(), QVariant::fromValue(nullptr), QVariant(false),
                                        QVariant(0), QVariant(true), QVariant(1)};

  std::vector<Empleado> empleados(kEmpleados);
  // A fixed seed makes every run build the same roster.
  std::uint64_t semilla = 0x9E3779B97F4A7C15ull;
  auto azar = [&semilla](std::uint32_t n) {
    semilla = semilla * 6364136223846793005ull + 1442695040888963407ull;
    // One linear congruential step; the high bits of the state, reduced modulo n, give a value in
    // [0, n).
    return static_cast<int>((semilla >> 33) % n);
  };
  for (Empleado &e : empleados) {
    e.periodo = azar(static_cast<std::uint32_t>(periodos.size()));
    e.actividad = azar(static_cast<std::uint32_t>(actividades.size()));
    e.codOS = azar(static_cast<std::uint32_t>(codigos.size()));
    e.monotributo = azar(static_cast<std::uint32_t>(monotributos.size()));
    e.condicion = static_cast<quint8>(azar(10));
    e.adherentes = static_cast<qint16>(azar(4));
    e.sindicato = azar(2) != 0;
    // True for about one employee in eight; the next line for about one in sixteen.
    e.korvel = azar(8) == 0;
    e.incapacitado = azar(16) == 0;
    // From 500.0 to 60,499.9 in steps of 0.1.
    e.remu = 500 + azar(600000) / 10.0;
    e.remuZur = 500 + azar(600000) / 10.0;
    // Zero for about a third of the employees, otherwise from 0.00 to 999.99.
    e.decreto = azar(3) == 0 ? 0 : azar(100000) / 100.0;
    e.adicional = azar(4) == 0 ? azar(10000) / 100.0 : 0;
  }

  // One calculator for every employee: each input, the IO_ fields included, is set again before
  // each Calcular so nothing from the previous employee carries over.
  CalcularAportes calc;
  double control = 0;
  // Calculations per second over the first `n` employees, `repeticiones` times.
  auto medir = [&](int n, int repeticiones) {
    const auto inicio = std::chrono::steady_clock::now();
    for (int r = 0; r < repeticiones; ++r) {
      for (int k = 0; k < n; ++k) {
        const Empleado &e = empleados[size_t(k)];
        calc.I_Actividad = actividades[e.actividad];
        calc.I_Adherentes = e.adherentes;
        calc.I_CodOS = codigos[e.codOS];
        calc.I_incapacitado = e.incapacitado;
        calc.I_Monotributo = monotributos[e.monotributo];
        calc.I_Sindicato = e.sindicato;
        calc.I_Korvel = e.korvel;
        calc.I_Periodo = periodos[e.periodo];
        calc.I_Condicion = e.condicion;
        calc.I_RemuImponible = e.remu;
        calc.I_RemuImponibleZUR = e.remuZur;
        calc.IO_Decreto = e.decreto;
        calc.IO_ImpAdicional = e.adicional;
        calc.Calcular();
        // The outputs are summed and the total printed, so the results of each calculation are
        // used.
        control += calc.O_Imp57 + calc.O_Imp58 + calc.O_Imp55 + calc.O_Imp1273 + calc.O_ImpApOS +
                   calc.O_ImpCOS + calc.IO_Aumento + calc.O_ImpAdicOS.toDouble();
      }
    }
    const std::chrono::duration<double> segundos = std::chrono::steady_clock::now() - inicio;
    // Calculations per second: 100 repetitions of 10,000 employees in 0.5 s give 2,000,000.
    return double(n) * repeticiones / segundos.count();
  };
  double mejor = 0;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    const double porSegundo = medir(kEmpleados, 1);
    std::printf("vuelta %d: %d empleados, %.0f calculos por segundo\n", vuelta + 1, kEmpleados,
                porSegundo);
    if (porSegundo > mejor) mejor = porSegundo;
  }
  // Baseline in the same run: the first 10,000 employees, repeated to the
  // same amount of work. The cost of a calculation must not grow with the
  // size of the roster.
  double base = 0;
  // The fastest of the runs over the first kBase employees, the same number of calculations as one
  // full pass.
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) base = std::max(base, medir(kBase, kEmpleados / kBase));
  std::printf("mejor: %.0f calculos por segundo (control %.6f)\n", mejor, control);
  // Above 1 when the full roster is slower per calculation: a baseline of 2,000,000 per second
  // against a best of 1,600,000 gives 1.25, within 1.5.
  const double razon = base / mejor;
  std::printf("base (%d empleados repetidos): %.0f calculos por segundo\n", kBase, base);
  std::printf("resultado: bench_calculadora razón máxima %.2f (objetivo <= 1.5): %s\n", razon,
              razon <= 1.5 ? "cumple" : "no cumple");
  // The exit status is 0 whether or not the ratio meets the objective; the verdict is only
  // printed.
  return 0;
}
