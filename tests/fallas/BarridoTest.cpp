// The I/O-fault sweep over every operation of the table: each one passes the
// four checks (see Barrido.h) at every N with each fault.
#include "tests/fallas/Operaciones.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Prueba.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace {

using barrido::Operacion;

class BarridoFallas : public barrido::ProgramaEnMarcha {};

std::vector<std::string> Nombres() {
  std::vector<std::string> n;
  for (const Operacion &op : barrido::Operaciones()) n.push_back(op.nombre);
  return n;
}

TEST_P(BarridoFallas, CadaEscrituraFallidaDejaAntesODespuesYLoDice) {
  const Operacion *op = nullptr;
  for (const Operacion &o : barrido::Operaciones())
    if (o.nombre == GetParam()) op = &o;
  ASSERT_TRUE(op);
  QElapsedTimer reloj;
  reloj.start();
  long c = 0;
  const std::vector<std::string> problemas = barrido::Barrer(*op, &c);
  std::cout << op->nombre << ": C=" << c << ", " << 3 * c << " corridas en " << reloj.elapsed() << " ms\n";
  // The first problem of each kind (the text after the fault's case).
  std::string lista;
  std::set<std::string> vistos;
  for (const std::string &p : problemas) {
    const std::string tipo = p.substr(p.find("] ") + 2, 60);
    if (vistos.insert(tipo).second && vistos.size() <= 12) lista += p + "\n";
  }
  EXPECT_TRUE(problemas.empty()) << problemas.size() << " problemas:\n" << lista;
}

INSTANTIATE_TEST_SUITE_P(Operaciones, BarridoFallas, ::testing::ValuesIn(Nombres()),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

}  // namespace
