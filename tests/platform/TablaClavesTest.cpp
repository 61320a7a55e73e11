// The table of rows by key hash behind a text field's index: after any mix
// of rows put in and taken out (equal keys, long runs of neighbouring
// slots, the table remade as it fills with rows or with the marks rows
// leave, rows sharing a key grouped and ungrouped), each key gives exactly
// its rows.
#include "platform/db/TablaClaves.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <vector>

using db::Fila;
using db::TablaClaves;

namespace {

Fila *FilaNumero(int i) { return reinterpret_cast<Fila *>(std::uintptr_t(16) * std::uintptr_t(i + 1)); }

std::multiset<Fila *> Filas(const TablaClaves &t, size_t clave) {
  std::multiset<Fila *> r;
  t.ParaCada(clave, [&r](Fila *f) { r.insert(f); });
  return r;
}

TEST(TablaClaves, CadaClaveDaSusFilasTrasAltasYBajas) {
  const struct {
    const char *caso;
    size_t claves;  // distinct keys drawn
    int operaciones;
  } casos[] = {
      {"claves repetidas", 7, 4000},
      {"claves distintas", 100000, 20000},
      {"idas y vueltas sobre pocas filas", 40, 50000},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caso);
    std::mt19937_64 azar(12345);
    TablaClaves t;
    t.Vaciar();
    std::map<size_t, std::multiset<Fila *>> modelo;
    std::vector<std::pair<size_t, Fila *>> dentro;
    int siguiente = 0;
    for (int i = 0; i < c.operaciones; ++i) {
      // Keys spread over the whole range and keys that differ in one low
      // bit only, so that runs of slots form.
      const size_t clave = (azar() % 2 ? azar() : size_t(azar() % 64)) % c.claves;
      if (dentro.empty() || azar() % 3 != 0) {
        Fila *f = FilaNumero(siguiente++);
        t.Agregar(clave, f);
        modelo[clave].insert(f);
        dentro.emplace_back(clave, f);
      } else {
        const size_t k = size_t(azar() % dentro.size());
        const auto [clave, f] = dentro[k];
        t.Quitar(clave, f);
        modelo[clave].erase(modelo[clave].find(f));
        dentro[k] = dentro.back();
        dentro.pop_back();
      }
      // A row never put in, or put in under another key, is not taken out.
      if (i % 97 == 0 && !dentro.empty()) {
        t.Quitar(dentro.front().first + 1, dentro.front().second);
        t.Quitar(dentro.front().first, FilaNumero(siguiente + 5));
      }
    }
    for (const auto &[clave, filas] : modelo) ASSERT_EQ(Filas(t, clave), filas) << "clave " << clave;
    EXPECT_TRUE(Filas(t, c.claves + 1).empty());
    // Emptied, it gives nothing and takes rows again.
    t.Vaciar();
    EXPECT_TRUE(Filas(t, dentro.empty() ? 0 : dentro.front().first).empty());
    t.Agregar(5, FilaNumero(1));
    EXPECT_EQ(Filas(t, 5), std::multiset<Fila *>{FilaNumero(1)});
  }
}

}  // namespace
