// The I/O-fault sweep over every operation of the table: each one passes the
// four checks (see Barrido.h) at every N with each fault. A long row runs as
// one test per fault ("<row>_DesdeN"), so that two cores share it.
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Prueba.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace {

using barrido::Operacion;
using prueba::Falla;

// One test of the sweep: a row, with every fault or with one.
struct Parte {
  std::string fila;
  std::vector<Falla> fallas;
  std::string nombre;
};

std::string Sufijo(Falla f) {
  switch (f) {
    case Falla::UnaVez: return "_UnaVez";
    case Falla::DesdeN: return "_DesdeN";
    case Falla::DiscoLleno: return "_DiscoLleno";
    case Falla::Ninguna: break;
  }
  return "_Ninguna";
}

std::vector<Parte> Partes() {
  std::vector<Parte> partes;
  for (const Operacion &op : barrido::Operaciones()) {
    if (!op.porFalla) {
      partes.push_back({op.nombre, barrido::kFallas, op.nombre});
      continue;
    }
    for (Falla f : barrido::kFallas) partes.push_back({op.nombre, {f}, op.nombre + Sufijo(f)});
  }
  return partes;
}

class BarridoFallas : public barrido::ProgramaEnMarcha {};

TEST_P(BarridoFallas, CadaEscrituraFallidaDejaAntesODespuesYLoDice) {
  const Parte *parte = nullptr;
  static const std::vector<Parte> partes = Partes();
  for (const Parte &p : partes)
    if (p.nombre == GetParam()) parte = &p;
  ASSERT_TRUE(parte);
  const Operacion *op = nullptr;
  for (const Operacion &o : barrido::Operaciones())
    if (o.nombre == parte->fila) op = &o;
  ASSERT_TRUE(op);
  QElapsedTimer reloj;
  reloj.start();
  long c = 0;
  const std::vector<std::string> problemas = barrido::Barrer(*op, &c, parte->fallas);
  std::cout << parte->nombre << ": C=" << c << ", " << parte->fallas.size() * c << " corridas en "
            << reloj.elapsed() << " ms\n";
  // The first problem of each kind (the text after the fault's case).
  std::string lista;
  std::set<std::string> vistos;
  for (const std::string &p : problemas) {
    const std::string tipo = p.substr(p.find("] ") + 2, 60);
    if (vistos.insert(tipo).second && vistos.size() <= 12) lista += p + "\n";
  }
  EXPECT_TRUE(problemas.empty()) << problemas.size() << " problemas:\n" << lista;
}

std::vector<std::string> NombresPartes() {
  std::vector<std::string> n;
  for (const Parte &p : Partes()) n.push_back(p.nombre);
  return n;
}

// The harness itself: an operation that writes its change in two commits,
// and one that keeps quiet about a failure, are caught.
class BarridoDelHarness : public barrido::ProgramaEnMarcha {};

Operacion EnDosPartes(bool callar) {
  return {"EnDosPartes", [](const barrido::Programa &p) { barrido::Sql(p, barrido::SqlEmpresa()); }, {"Empresa"},
          [callar](const barrido::Programa &) {
            return std::function<barrido::Resultado()>([callar] {
              return barrido::Correr([callar] {
                try {
                  gSvrDatos().Ejecutar("UPDATE Empresa SET Nombre = 'OTRO'", db::adCmdText);
                  gSvrDatos().Ejecutar("UPDATE Empresa SET Domicilio = 'OTRA CALLE'", db::adCmdText);
                } catch (...) {
                  if (!callar) throw;
                }
              });
            });
          },
          {}};
}

std::string Todos(const std::vector<std::string> &problemas) {
  std::string t;
  for (const std::string &p : problemas) t += p + "\n";
  return t;
}

TEST_P(BarridoDelHarness, VeLoQueQuedaAMediasYElExitoSinElCambio) {
  const bool callar = GetParam() == "Callada";
  long c = 0;
  const std::string problemas = Todos(barrido::Barrer(EnDosPartes(callar), &c, {Falla::DesdeN}));
  EXPECT_GT(c, 2);
  EXPECT_NE(problemas.find("tablas a medias (distintas de antes: Empresa; de después: Empresa)"), std::string::npos)
      << problemas;
  EXPECT_EQ(problemas.find("informó éxito sin el cambio") != std::string::npos, callar) << problemas;
}

INSTANTIATE_TEST_SUITE_P(Barrido, BarridoDelHarness, ::testing::Values("Avisada", "Callada"),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

INSTANTIATE_TEST_SUITE_P(Operaciones, BarridoFallas, ::testing::ValuesIn(NombresPartes()),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

}  // namespace
