// The roster form's tax agency drop-down lists (on tab 3): the employer
// type, the accident code, the locality (with its zone), the regime and the
// three situations of the period. Each lists the descriptions of its lookup
// and shows and stores the row's code by the lookup's keys; a stored code
// the period's list lacks is shown as an extra item and kept.
#pragma once

#include "roster/ReglasEmpleados.h"

#include <QList>
#include <QMap>
#include <QVariant>
#include <functional>

class QComboBox;
class QObject;
class QWidget;
namespace db {
class Recordset;
}

class CombosAFIP {
 public:
  // Creates list `indice` ("cboCamposAF(<indice>)") in `padre`, wide enough
  // for `ancho` characters; `filtro` watches its events (the record form
  // locks it through them).
  QComboBox *Crear(QWidget *padre, int indice, int ancho, QObject *filtro);
  const QMap<int, QComboBox *> &Combos() const { return combos_; }

  // Fills every list from its lookup, which `tabla` gives by name.
  void Cargar(const std::function<db::Recordset(const QString &)> &tabla);
  // Shows the codes of the current row of `fila` (none with no row). While a
  // new row is shown (`nuevo`), a code the list lacks shows the first item.
  void Mostrar(const db::Recordset &fila, bool hayFila, bool nuevo);
  // Stores the lists' codes (and the locality's zone) into the current row.
  void Guardar(db::Recordset &fila) const;

 private:
  QMap<int, QComboBox *> combos_;
  QMap<int, empleados::ListaCombo> listas_;
  QMap<int, QVariant> ajenos_;  // a stored code the list lacks, per list
  QList<QVariant> zonas_;       // the zone of each locality of list 2
};
