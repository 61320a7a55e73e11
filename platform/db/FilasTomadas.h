// The visible rows of a recordset taken as they stand (which rows, in which
// order) to be read later without copying their values: the report layer
// holds a long listing's rows this way. A value is read from the row
// itself when asked for, so the taker leaves the rows alone while it needs
// them; the rows stay readable after the recordset is closed, and a row
// deleted or removed since reads as no value. Rows taken as they lie in the
// storage (no filter or order that leaves one out or moves it) are kept as
// a range, where they start and how many: a long listing's rows take no
// memory of their own until rows go from the recordset.
#pragma once

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

struct Fila;
struct RecordsetDatos;

class FilasTomadas {
 public:
  FilasTomadas();
  ~FilasTomadas();
  FilasTomadas(const FilasTomadas &);
  FilasTomadas &operator=(const FilasTomadas &);
  FilasTomadas(FilasTomadas &&) noexcept;
  FilasTomadas &operator=(FilasTomadas &&) noexcept;

  int Filas() const { return rango_ ? cuenta_ : int(ids_.size()); }
  // The value of field `campo` of row `fila` (0-based): Null for a value
  // never set; an invalid QVariant when there is no such row or field.
  QVariant Valor(int fila, int campo) const;

 private:
  friend class Recordset;
  // Finds the rows again, by their ids, after rows went from the recordset
  // (a range becomes the list of its rows).
  void AlDia() const;
  const Fila *FilaTomada(int fila) const;

  std::shared_ptr<RecordsetDatos> d_;
  // A range: the rows at positions inicio_ ... of the storage, with the ids
  // idInicio_ ..., while the storage is the one taken (generacion_).
  mutable bool rango_ = false;
  size_t inicio_ = 0;
  int cuenta_ = 0;
  qint64 idInicio_ = 0;
  // Otherwise each row and its id.
  mutable std::vector<const Fila *> filas_;  // nullptr: gone
  mutable std::vector<qint64> ids_;
  mutable quint64 generacion_ = 0;
};

}  // namespace db
