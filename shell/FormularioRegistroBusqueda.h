// The record forms' search: the combo of search entries ("cboBusq"), the
// search box ("TxtBusq") and its caption ("lblBusq"). Consulta with a text
// finds the first row whose entry column equals it (the text is a value,
// never part of a criterion); with an empty box it opens the record finder
// over the list's key and the entry's column. Leaving the combo gives the
// box the entry's mask. A record form (FormularioRegistro.h) composes one.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class DrakmorText;
class FormularioRegistro;
class QComboBox;
class QLabel;
class QWidget;

// One entry of the search combo.
struct EntradaBusqueda {
  QString Leyenda;     // what the combo lists
  QString Campo;       // the column the exact search compares
  QString Mascara;     // the search box's input mask
  qint16 TipoCaracteres = 0;  // the search box's character class
};

class BusquedaRegistro : public QObject {
  Q_OBJECT

 public:
  explicit BusquedaRegistro(FormularioRegistro &formulario);

  // Creates the three controls in `padre` (the form lays them out).
  void Crear(QWidget *padre);
  // The form's entries, listed in the combo, the first one chosen.
  void Cargar(const QList<EntradaBusqueda> &entradas);
  // Consulta: the search of the chosen entry, then the focus in the box.
  void Buscar();

  QLabel *lblBusq = nullptr;
  QComboBox *cboBusq = nullptr;
  DrakmorText *TxtBusq = nullptr;

 protected:
  bool eventFilter(QObject *obj, QEvent *ev) override;

 private:
  // The combo lost the focus: the box takes the chosen entry's mask.
  void EntradaElegida();

  FormularioRegistro &f_;
  QList<EntradaBusqueda> entradas_;
};
