// The steps of bench_mes, each timed in one round on both sides (its raw
// baseline and the program's own code, the short ones several times in
// turn), with the peak memory each added.
#pragma once

#include "bench/MedicionMes.h"
#include "bench/Tamano.h"

#include <QString>
#include <utility>
#include <vector>

inline const int kRondas = bench::Tamano(3, 1);

class Mes {
 public:
  explicit Mes(const QString &carpeta) : carpeta_(carpeta) {}
  // The program's database with the synthetic declaration of `filas`
  // employees, a fresh one to import into, the data server on the first.
  bool Preparar(int filas);
  // One round: (baseline, program) for each step in the table's order;
  // empty when a step did not do its work.
  std::vector<std::pair<Medida, Medida>> Ronda();

 private:
  QString Archivo(const QString &nombre) const;
  bool Nomina(std::vector<std::pair<Medida, Medida>> &r);
  bool Totales(std::vector<std::pair<Medida, Medida>> &r);
  bool Intercambio(std::vector<std::pair<Medida, Medida>> &r);
  bool Importacion(std::vector<std::pair<Medida, Medida>> &r);
  bool ArchivoAFIP(std::vector<std::pair<Medida, Medida>> &r);
  bool Boleta(std::vector<std::pair<Medida, Medida>> &r);

  QString carpeta_;
  int filas_ = 0;
  QString djz_;  // the program's exchange file of this round
};
