// The software house's date entry control: a date typed as dd/mm/yyyy (the
// slashes come by themselves as the digits are typed).
//
// `Text()` is the date as "dd/MM/yyyy", or the empty date "01/01/1901" while
// no whole, valid date is entered. Setting the empty date, an empty text or
// Null shows an empty box. `FechaMinima` is a lower limit that the forms'
// checks compare with; by default it is 01/01/1900, earlier than the empty
// date. The box checks nothing by itself: its form's Validate handler does,
// and sees the text as the user left it; a text that is no whole date is
// cleared only once that check accepted it.
#pragma once

#include "DrakmorText.h"

#include <QDate>
#include <QVariant>

class DrakmorFecha : public CampoDrakmor {
  Q_OBJECT

 public:
  explicit DrakmorFecha(QWidget *parent = nullptr);

  QString Text() const;
  void setText(const QString &texto);
  // The entered date; a null date when none is entered.
  QDate Fecha() const;
  void setFecha(const QDate &fecha);
  // A value read from a column: a date, a date text, Null.
  void setValor(const QVariant &valor);
  // True while no date is entered (Text() reads the empty date).
  bool Vacia() const;

  QDate FechaMinima() const { return minima_; }
  void setFechaMinima(const QDate &d) { minima_ = d; }

  void AlAceptar() override;

 private:
  QDate minima_{1900, 1, 1};
};
