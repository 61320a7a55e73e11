// The visible rows of a recordset taken as they stand (which rows, in which
// order) to be read later without copying their values: the report layer
// holds a long listing's rows this way. A value is read from the row
// itself when asked for, so the taker leaves the rows alone while it needs
// them; the rows stay readable after the recordset is closed, and a row
// deleted or removed since reads as no value.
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

  int Filas() const { return int(ids_.size()); }
  // The value of field `campo` of row `fila` (0-based): Null for a value
  // never set; an invalid QVariant when there is no such row or field.
  QVariant Valor(int fila, int campo) const;

 private:
  friend class Recordset;
  // Finds the rows again, by their ids, after rows went from the recordset.
  void AlDia() const;

  std::shared_ptr<RecordsetDatos> d_;
  mutable std::vector<const Fila *> filas_;  // nullptr: gone
  std::vector<qint64> ids_;
  mutable quint64 generacion_ = 0;
};

}  // namespace db
