#include "FilasTomadas.h"

#include "RecordsetInterno.h"

#include <unordered_map>

namespace db {

FilasTomadas::FilasTomadas() = default;
FilasTomadas::~FilasTomadas() = default;
FilasTomadas::FilasTomadas(const FilasTomadas &) = default;
FilasTomadas &FilasTomadas::operator=(const FilasTomadas &) = default;
FilasTomadas::FilasTomadas(FilasTomadas &&) noexcept = default;
FilasTomadas &FilasTomadas::operator=(FilasTomadas &&) noexcept = default;

FilasTomadas Recordset::TomarVisibles() const {
  FilasTomadas t;
  if (!c_->d->abierto) return t;
  AlDia(*c_);
  t.d_ = c_->d;
  t.generacion_ = c_->d->generacion;
  t.filas_.reserve(c_->vista.size());
  t.ids_.reserve(c_->vista.size());
  for (const Fila *f : c_->vista) {
    if (f->borrada) continue;
    t.filas_.push_back(f);
    t.ids_.push_back(f->id);
  }
  return t;
}

void FilasTomadas::AlDia() const {
  if (!d_ || generacion_ == d_->generacion) return;
  std::unordered_map<qint64, const Fila *> porId;
  porId.reserve(d_->filas.size());
  for (const auto &f : d_->filas) porId.emplace(f->id, f.get());
  for (size_t i = 0; i < ids_.size(); ++i) {
    const auto it = porId.find(ids_[i]);
    filas_[i] = it == porId.end() ? nullptr : it->second;
  }
  generacion_ = d_->generacion;
}

QVariant FilasTomadas::Valor(int fila, int campo) const {
  if (!d_ || fila < 0 || fila >= Filas() || campo < 0) return {};
  AlDia();
  const Fila *f = filas_[size_t(fila)];
  if (!f || f->borrada || campo >= f->n) return {};
  const Celda &c = f->v[campo];
  return c.tipo() == Celda::Vacia ? Null() : db::Valor(c);
}

}  // namespace db
