// Rows by the hash of a key text, for the finds of a text field's index
// (internal to the layer).
//
// One flat array of slots, one for each hash, probed in order from the
// hash's place: a lookup reads one or two neighbouring slots instead of a
// chain of nodes spread over the heap, and an edit that takes a row out
// and puts it back allocates nothing. A slot holds its row, or, when rows
// share the hash (a field of few values, as a company's code in its
// employees' rows), a group of them kept aside. A hash taken out leaves a
// mark that the next one put in reuses; the marks go when the table is
// remade.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace db {

struct Fila;

class TablaClaves {
 public:
  // Empties the table; it grows with the hashes put in (a field of few
  // values takes a few slots, whatever the rows).
  void Vaciar();
  void Agregar(size_t clave, Fila *f);
  void Quitar(size_t clave, const Fila *f);
  // Calls `f` with each row put in with `clave` (other keys may share it:
  // the caller compares the values again).
  template <typename F>
  void ParaCada(size_t clave, F &&f) const {
    const Ranura *r = Buscar(clave);
    if (!r) return;
    if (EsGrupo(r->valor)) {
      for (Fila *x : grupos_[Grupo(r->valor)]) f(x);
    } else {
      f(reinterpret_cast<Fila *>(r->valor));
    }
  }

 private:
  // A slot's value: empty, a mark left by a hash taken out, a row (its
  // address: a multiple of 8), or a group (its number, tagged).
  static constexpr std::uintptr_t kVacia = 0, kMarca = 1;
  struct Ranura {
    size_t clave = 0;
    std::uintptr_t valor = kVacia;
  };
  static bool EsGrupo(std::uintptr_t v) { return (v & 3) == 2; }
  static size_t Grupo(std::uintptr_t v) { return size_t(v >> 2); }
  size_t Lugar(size_t clave) const {
    return size_t((std::uint64_t(clave) * 0x9E3779B97F4A7C15ull) >> desplazamiento_);
  }
  const Ranura *Buscar(size_t clave) const;
  void Rehacer(size_t claves);
  void Ocupar(size_t clave, std::uintptr_t valor);
  void Liberar(size_t i);

  std::vector<Ranura> ranuras_;
  size_t mascara_ = 0;
  int desplazamiento_ = 64;
  size_t vivas_ = 0;   // hashes in the table
  size_t usadas_ = 0;  // slots not empty (hashes and marks)
  std::vector<std::vector<Fila *>> grupos_;
  std::vector<size_t> gruposLibres_;
};

}  // namespace db
