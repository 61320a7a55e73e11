// Rows by the hash of a key text (see TablaClaves.h).
#include "TablaClaves.h"

#include <algorithm>

namespace db {

const TablaClaves::Ranura *TablaClaves::Buscar(size_t clave) const {
  if (ranuras_.empty()) return nullptr;
  for (size_t i = Lugar(clave);; i = (i + 1) & mascara_) {
    const Ranura &r = ranuras_[i];
    if (r.valor == kVacia) return nullptr;
    if (r.valor != kMarca && r.clave == clave) return &r;
  }
}

// Room for `claves` hashes at most half full: a probe seldom reads past the
// slot it starts at.
void TablaClaves::Rehacer(size_t claves) {
  size_t tam = 16;
  int bits = 4;
  while (tam < claves * 2 + 2) tam *= 2, ++bits;
  std::vector<Ranura> viejas(tam);
  viejas.swap(ranuras_);
  mascara_ = tam - 1;
  desplazamiento_ = 64 - bits;
  vivas_ = usadas_ = 0;
  for (const Ranura &r : viejas)
    if (r.valor != kVacia && r.valor != kMarca) Ocupar(r.clave, r.valor);
}

void TablaClaves::Vaciar() {
  ranuras_.clear();
  grupos_.clear();
  gruposLibres_.clear();
  Rehacer(0);
}

// Puts a hash not in the table into the first free slot of its probe.
void TablaClaves::Ocupar(size_t clave, std::uintptr_t valor) {
  // Hashes and marks together fill at most half the slots: past that, the
  // table is remade for the hashes alone (the marks dropped), twice as
  // large when they fill it.
  if ((usadas_ + 1) * 2 > ranuras_.size()) Rehacer(vivas_ + 1);
  for (size_t i = Lugar(clave);; i = (i + 1) & mascara_) {
    Ranura &r = ranuras_[i];
    if (r.valor != kVacia && r.valor != kMarca) continue;
    if (r.valor == kVacia) ++usadas_;
    r = Ranura{clave, valor};
    ++vivas_;
    return;
  }
}

void TablaClaves::Agregar(size_t clave, Fila *f) {
  Ranura *r = const_cast<Ranura *>(Buscar(clave));
  if (!r) {
    Ocupar(clave, reinterpret_cast<std::uintptr_t>(f));
    return;
  }
  if (EsGrupo(r->valor)) {
    grupos_[Grupo(r->valor)].push_back(f);
    return;
  }
  size_t g;
  if (gruposLibres_.empty()) {
    g = grupos_.size();
    grupos_.emplace_back();
  } else {
    g = gruposLibres_.back();
    gruposLibres_.pop_back();
  }
  grupos_[g] = {reinterpret_cast<Fila *>(r->valor), f};
  r->valor = (std::uintptr_t(g) << 2) | 2;
}

// Takes slot `i` out: a slot followed by an empty one ends no probe of
// another hash, so it becomes empty itself; otherwise it keeps a mark.
void TablaClaves::Liberar(size_t i) {
  if (ranuras_[(i + 1) & mascara_].valor == kVacia) {
    ranuras_[i] = Ranura{};
    --usadas_;
  } else {
    ranuras_[i].valor = kMarca;
  }
  --vivas_;
}

void TablaClaves::Quitar(size_t clave, const Fila *f) {
  Ranura *r = const_cast<Ranura *>(Buscar(clave));
  if (!r) return;
  if (!EsGrupo(r->valor)) {
    if (reinterpret_cast<const Fila *>(r->valor) == f) Liberar(size_t(r - ranuras_.data()));
    return;
  }
  const size_t g = Grupo(r->valor);
  std::vector<Fila *> &grupo = grupos_[g];
  const auto it = std::find(grupo.begin(), grupo.end(), f);
  if (it == grupo.end()) return;
  *it = grupo.back();
  grupo.pop_back();
  if (grupo.size() > 1) return;
  // One row left: the slot holds it again.
  r->valor = reinterpret_cast<std::uintptr_t>(grupo.front());
  grupo = {};
  gruposLibres_.push_back(g);
}

}  // namespace db
