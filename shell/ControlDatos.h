// The data control of a record form: the binding between the form's rows (a
// disconnected recordset, the list) and its data controls, and the moves
// between the rows. It knows nothing of buttons, modes or messages: the form
// (FormularioRegistro.h) composes one and drives it.
//
// A data control is a DrakmorText, a DrakmorFecha, a check box or a
// drop-down list bound to a column (its DataField); a column label shows a
// column and is never stored. The control order is the order in which the
// controls are shown, stored and walked by the form's required check: the
// order in which they were bound, unless Ordenar gives another.
//
// Showing a row puts each column's value in its controls (a text as the
// control formats it, a date, a mark for a true value, the list's item at
// the code; an empty control with no row or no such column) and remembers
// what each control then shows. Storing a row read from the table writes
// back only the columns whose controls no longer all show what they showed:
// an untouched row is stored as it was read (an amount keeps all its
// decimals, a list a code it does not hold, a Null stays Null). A column
// held by two controls is then written by both in the control order, so the
// later one's value stays. A new row stores every control.
#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QLabel;
class QWidget;

class ControlDatos {
 public:
  // ---- binding -------------------------------------------------------------
  // Binds a data control to `campo`; it comes last in the control order.
  void Enlazar(QWidget *control, const QString &campo);
  // Binds a label that shows `campo`.
  void EnlazarEtiqueta(QLabel *etiqueta, const QString &campo);
  // Gives the control order: the bound controls of `orden` first, those it
  // leaves out after them in the order they were bound.
  void Ordenar(const QList<QWidget *> &orden);
  // The data controls in the control order.
  const QList<QWidget *> &Controles() const { return controles_; }
  // The column a control or label is bound to (empty if none).
  static QString Campo(const QWidget *w);

  // ---- the rows ------------------------------------------------------------
  // Takes the form's rows and stands on the first of them (if any).
  void Abrir(db::Recordset lista);
  db::Recordset &Lista() { return lista_; }
  const db::Recordset &Lista() const { return lista_; }
  bool Abierta() const;
  // Whether the list is open and on a row.
  bool HayFila() const;
  // The current row's `campo`: Null with no row or no such column.
  QVariant Valor(const QString &campo) const;

  // ---- showing and storing -------------------------------------------------
  // The controls and labels show the current row (empty ones with no row).
  void Mostrar();
  // Copies the controls into the current row: every control if `todos` (a
  // new row), otherwise only the columns that changed since Mostrar.
  void Guardar(bool todos);

  // ---- moves (false, and no move, when the list is closed or empty) --------
  bool Primero();
  bool Anterior();  // stays on the first row
  bool Siguiente();  // stays on the last row
  bool Ultimo();
  // The current row's position (1-based), -1 with none.
  long Posicion() const;
  // Goes to `posicion`, or to the first row when there is no such row.
  void IrAPosicion(long posicion);
  // Goes to the first row whose `campo` equals `valor` (a value compared,
  // never part of a criterion); false when there is none, and the list is
  // then on no row.
  bool Buscar(const QString &campo, const QVariant &valor);

  // ---- changes -----------------------------------------------------------------
  // A new row, current and pending.
  void Agregar();
  // Discards every pending change: an edit, an added row, a deletion.
  void Descartar();
  // Deletes the current row (if any) and writes the list with `escribir`;
  // then stands on the last row and tells whether any row is left. If the
  // write fails the deletion is discarded, so that no later write carries
  // it, the deleted row is current again, and the error reaches the caller.
  bool Borrar(const std::function<void()> &escribir);

 private:
  // What a data control shows, to tell whether it changed since shown.
  static QVariant Estado(const QWidget *w);

  db::Recordset lista_;
  QList<QWidget *> controles_;  // the data controls in the control order
  QList<QLabel *> etiquetas_;   // the column labels
  QHash<const QWidget *, QVariant> mostrados_;  // what each showed for the row read
};
