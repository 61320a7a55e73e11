// The rows a recordset and its clones share: storage, pending rows and the
// indexes of text fields.
#include "RecordsetInterno.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace db {

void RecordsetDatos::IndexarCampos() {
  porNombre.clear();
  porNombreExacto.clear();
  for (int i = 0; i < campos.size(); ++i) {
    const QString k = campos[i].Name.toLower();
    if (!porNombre.contains(k)) porNombre.insert(k, i);
    if (!porNombreExacto.contains(campos[i].Name)) porNombreExacto.insert(campos[i].Name, porNombre.value(k));
  }
}

namespace {
// Large blocks are huge pages where the system gives them: a long list
// takes one page fault every 2 MB instead of one every 4 KB.
constexpr size_t kGrande = size_t(2) << 20;
// Freed large blocks kept for reuse, at most this many: a list read again,
// or rows added after another list went, take memory already in place
// instead of fresh pages the system must clear first.
constexpr size_t kGuardados = 32;

std::mutex gMutexGuardados;
std::vector<void *> &Guardados() {
  static std::vector<void *> g;
  return g;
}

void *NuevoBloque(size_t tam) {
  if (tam == kGrande) {
    std::lock_guard<std::mutex> l(gMutexGuardados);
    if (!Guardados().empty()) {
      void *p = Guardados().back();
      Guardados().pop_back();
      return p;
    }
  }
  void *p = tam % kGrande == 0 ? std::aligned_alloc(kGrande, tam) : std::malloc(tam);
  if (!p) throw std::bad_alloc();
  if (tam % kGrande == 0) madvise(p, tam, MADV_HUGEPAGE);
  return p;
}

void SoltarBloque(void *p, size_t tam) {
  if (tam == kGrande) {
    std::lock_guard<std::mutex> l(gMutexGuardados);
    if (Guardados().size() < kGuardados) {
      Guardados().push_back(p);
      return;
    }
  }
  std::free(p);
}
}  // namespace

void SoltarMemoriaGuardada() {
  std::lock_guard<std::mutex> l(gMutexGuardados);
  for (void *p : Guardados()) std::free(p);
  Guardados().clear();
}

Bloques::~Bloques() {
  for (const auto &[p, tam] : bloques_) SoltarBloque(p, tam);
}

Celda *Bloques::Celdas(int n) {
  const size_t bytes = sizeof(Celda) * size_t(std::max(n, 1));
  if (quedan_ < bytes) {
    size_t tam = std::max(bytes, siguiente_);
    if (tam > kGrande) tam = (tam + kGrande - 1) / kGrande * kGrande;
    bloques_.reserve(bloques_.size() + 1);
    libre_ = static_cast<char *>(NuevoBloque(tam));
    bloques_.emplace_back(libre_, tam);
    quedan_ = tam;
    siguiente_ = std::min(siguiente_ * 2, kGrande);
  }
  Celda *c = reinterpret_cast<Celda *>(libre_);
  for (int i = 0; i < n; ++i) new (c + i) Celda();
  libre_ += bytes;
  quedan_ -= bytes;
  return c;
}

Fila *RecordsetDatos::NuevaFila() {
  auto f = std::make_unique<Fila>();
  f->id = siguienteId++;
  f->v = bloques->Celdas(int(campos.size()));
  f->n = int(campos.size());
  Fila *p = f.get();
  filas.push_back(std::move(f));
  return p;
}

void RecordsetDatos::Quitar(Fila *f) {
  if (f->pendiente) pendientes.erase(std::remove(pendientes.begin(), pendientes.end(), f), pendientes.end());
  auto it = std::find_if(filas.begin(), filas.end(), [f](const auto &u) { return u.get() == f; });
  if (it != filas.end()) filas.erase(it);
  ++generacion;
}

std::vector<Fila *> RecordsetDatos::Pendientes() {
  pendientes.erase(std::remove_if(pendientes.begin(), pendientes.end(),
                                  [](Fila *f) {
                                    const bool sigue = f->borrada || f->estado != adRecUnmodified;
                                    if (!sigue) f->pendiente = false;
                                    return !sigue;
                                  }),
                   pendientes.end());
  std::vector<Fila *> r = pendientes;
  std::sort(r.begin(), r.end(), [](const Fila *a, const Fila *b) { return a->id < b->id; });
  return r;
}

// A hash of a text with its letter case folded, made without copying it:
// texts equal ignoring case share it (the candidates are compared again).
size_t ClavePlegada(QStringView s) {
  size_t h = 1469598103934665603ull;
  for (QChar ch : s) h = (h ^ ch.toCaseFolded().unicode()) * 1099511628211ull;
  return h;
}

// The same hash of a cell's text: an ASCII text straight from its bytes.
static size_t ClaveDe(const Celda &c) {
  const char *p = c.datos();
  const qsizetype n = c.largo();
  size_t h = 1469598103934665603ull;
  for (qsizetype i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(p[i]);
    if (x >= 0x80) return ClavePlegada(TextoDeCelda(c).vista());
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
    h = (h ^ x) * 1099511628211ull;
  }
  return h;
}

void RecordsetDatos::IndiceTexto::Agregar(Fila *f, const Celda &c) {
  if (c.EsTexto()) porClave.Agregar(ClaveDe(c), f);
}

void RecordsetDatos::IndiceTexto::Quitar(Fila *f, const Celda &c) {
  if (c.EsTexto()) porClave.Quitar(ClaveDe(c), f);
}

RecordsetDatos::IndiceTexto &RecordsetDatos::Indice(int campo) {
  IndiceTexto &ix = indices[campo];
  if (conIndice.size() <= size_t(campo)) conIndice.resize(size_t(campo) + 1, 0);
  conIndice[size_t(campo)] = 1;
  if (ix.generacion != generacion) {
    ix.porClave.Vaciar();
    ix.filas = 0;
    ix.generacion = generacion;
  }
  for (size_t k = ix.filas; k < filas.size(); ++k) ix.Agregar(filas[k].get(), filas[k]->v[campo]);
  ix.filas = filas.size();
  ix.idHasta = siguienteId;
  return ix;
}

void RecordsetDatos::Asignar(Fila *f, int campo, Celda &&valor) {
  if (size_t(campo) < conIndice.size() && conIndice[size_t(campo)]) {
    auto it = indices.find(campo);
    if (it != indices.end() && it->generacion == generacion && f->id < it->idHasta) {
      it->Quitar(f, f->v[campo]);
      it->Agregar(f, valor);
    }
  }
  f->v[campo] = std::move(valor);
  ++cambiosValores;
}

}  // namespace db
