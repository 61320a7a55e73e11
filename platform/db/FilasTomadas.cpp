/*
 * Records which rows a recordset shows and in what order, so their values can be read later
 * straight from the shared storage. The taking holds a range (first position, count and first id)
 * when the view is one run of storage, or else a pointer and an id for each row. It also keeps the
 * storage's generation. When that generation changes, AlDia finds each row again by its id, and a
 * row no longer there reads as no value.
 */
#include "FilasTomadas.h"

#include "RecordsetInterno.h"

#include <unordered_map>

namespace db {

namespace {

// Where the rows lie in the storage as one run of consecutive positions and
// ids, none deleted: the position of the first, or -1 when they do not.
long InicioDelRango(const RecordsetDatos &d, const std::vector<Fila *> &filas) {
  // Example: view rows with ids 7, 8, 9 at storage positions 3, 4, 5 give 3. Ids 7, 9, or any
  // deleted row among them, give -1.
  if (filas.empty()) return -1;
  size_t k = 0;
  while (k < d.filas.size() && d.filas[k].get() != filas.front()) ++k;
  if (k + filas.size() > d.filas.size()) return -1;
  const qint64 id = filas.front()->id;
  for (size_t i = 0; i < filas.size(); ++i) {
    const Fila *f = filas[i];
    if (f != d.filas[k + i].get() || f->borrada || f->id != id + qint64(i)) return -1;
  }
  return long(k);
}

}  // namespace

FilasTomadas::FilasTomadas() = default;
FilasTomadas::~FilasTomadas() = default;
FilasTomadas::FilasTomadas(const FilasTomadas &) = default;
FilasTomadas &FilasTomadas::operator=(const FilasTomadas &) = default;
FilasTomadas::FilasTomadas(FilasTomadas &&) noexcept = default;
FilasTomadas &FilasTomadas::operator=(FilasTomadas &&) noexcept = default;

FilasTomadas Recordset::TomarVisibles() const {
  FilasTomadas t;
  // A closed recordset yields a taking with no storage, and Valor returns an invalid QVariant for
  // every request.
  if (!c_->d->abierto) return t;
  AlDia(*c_);
  t.d_ = c_->d;
  t.generacion_ = c_->d->generacion;
  if (const long inicio = InicioDelRango(*c_->d, c_->vista); inicio >= 0) {
    t.rango_ = true;
    t.inicio_ = size_t(inicio);
    t.cuenta_ = int(c_->vista.size());
    t.idInicio_ = c_->vista.front()->id;
    return t;
  }
  t.filas_.reserve(c_->vista.size());
  t.ids_.reserve(c_->vista.size());
  for (const Fila *f : c_->vista) {
    // Only the list form can leave rows out, so deleted rows are skipped here. InicioDelRango
    // already refuses any deleted row for the range form.
    if (f->borrada) continue;
    t.filas_.push_back(f);
    t.ids_.push_back(f->id);
  }
  return t;
}

void FilasTomadas::AlDia() const {
  if (!d_ || generacion_ == d_->generacion) return;
  if (rango_) {
    // A range is spelled out into ids before the lookup. For example, idInicio_ 7 with cuenta_ 3
    // gives 7, 8, 9.
    ids_.resize(size_t(cuenta_));
    for (int i = 0; i < cuenta_; ++i) ids_[size_t(i)] = idInicio_ + i;
    filas_.resize(size_t(cuenta_));
    rango_ = false;
  }
  // The map is built once for each rebuild. An id that is no longer in the storage gets nullptr.
  std::unordered_map<qint64, const Fila *> porId;
  porId.reserve(d_->filas.size());
  for (const auto &f : d_->filas) porId.emplace(f->id, f.get());
  for (size_t i = 0; i < ids_.size(); ++i) {
    const auto it = porId.find(ids_[i]);
    filas_[i] = it == porId.end() ? nullptr : it->second;
  }
  generacion_ = d_->generacion;
}

const Fila *FilasTomadas::FilaTomada(int fila) const {
  AlDia();
  // The range form indexes the storage directly. This holds because AlDia has just confirmed the
  // generation is unchanged.
  return rango_ ? d_->filas[inicio_ + size_t(fila)].get() : filas_[size_t(fila)];
}

QVariant FilasTomadas::Valor(int fila, int campo) const {
  // FilaTomada does not check its bounds, so the row and field are checked here first.
  if (!d_ || fila < 0 || fila >= Filas() || campo < 0) return {};
  const Fila *f = FilaTomada(fila);
  if (!f || f->borrada || campo >= f->n) return {};
  const Celda &c = f->v[campo];
  // A cell that was never set gives Null, which keeps it apart from the invalid QVariant returned
  // for a missing row or field.
  return c.tipo() == Celda::Vacia ? Null() : db::Valor(c);
}

}  // namespace db
