// The software house's entry controls: a text box (`DrakmorText`) and a date
// box (`DrakmorFecha`, DrakmorFecha.h), both built on `CampoDrakmor`.
//
// What they add to a line edit:
//  - the marks the forms keep in each field: `Requerido` (must pass its check
//    before a new record is saved), `Validado` (passed its check),
//    `Descripcion` (the field's name in messages) and `DataField` (the column
//    it shows);
//  - the check when the focus leaves the field: the `Validate(bool &Cancel)`
//    signal, run by the program-wide mechanism of Validacion.h (a handler
//    that sets Cancel keeps the focus in the field);
//  - the key event `KeyDown(qint16 &KeyCode, int Shift)`, raised for every
//    key pressed with the key code the forms test (13 Enter, 38 Up, 40 Down,
//    the upper-case letter or the digit...): a handler that sets the code to
//    0 consumes the key;
//  - what the user may type: an input mask in which X marks one character
//    position and any other character stands for itself (the mask
//    "XX-XXXXXXXX-X" writes the hyphens as the user types the digits), a
//    character class, a maximum length, a number of decimals, a letter case.
//    These rule typing and pasting only (a paste too long for the box keeps
//    what fits): a text set by the program is shown as given.
#pragma once

#include <QLineEdit>
#include <QString>

class CampoDrakmor : public QLineEdit {
  Q_OBJECT

 public:
  // Character classes.
  enum TipoCaracter : qint16 { Todos = 0, SoloNumeros = 1, SoloLetras = 2 };
  // Letter case of what is typed.
  enum TipoConversion { SinConversion = 0, Mayusculas = 1, Minusculas = 2 };

  explicit CampoDrakmor(QWidget *parent = nullptr);

  bool Requerido() const { return requerido_; }
  void setRequerido(bool v) { requerido_ = v; }
  bool Validado() const { return validado_; }
  void setValidado(bool v) { validado_ = v; }
  QString Descripcion() const { return descripcion_; }
  void setDescripcion(const QString &v) { descripcion_ = v; }
  QString DataField() const { return dataField_; }
  void setDataField(const QString &v) { dataField_ = v; }

  // Whether going to this control runs the pending field's check.
  bool CausesValidation() const;
  void setCausesValidation(bool v);

  QString Mascara() const { return mascara_; }
  // Changing the mask empties the box.
  void setMascara(const QString &mascara);
  qint16 TipoCaracteres() const { return tipo_; }
  void setTipoCaracteres(qint16 tipo) { tipo_ = tipo; }
  int Conversion() const { return conversion_; }
  void setConversion(int c) { conversion_ = c; }
  // The most characters the user can type (0: no limit; a mask sets its own).
  int LargoMaximo() const;
  void setLargoMaximo(int n) { largo_ = n; }

  // Raises Validate now (the mechanism calls it when the field is left).
  void DispararValidate(bool &cancelar) { Q_EMIT Validate(cancelar); }
  // Called once the field's check accepted what the user left in it.
  virtual void AlAceptar() {}

  // The key code a key event hands to KeyDown (0 for keys without one).
  static qint16 CodigoTecla(int teclaQt, const QString &texto);

 Q_SIGNALS:
  void Validate(bool &Cancel);
  void KeyDown(qint16 &KeyCode, int Shift);

 protected:
  void keyPressEvent(QKeyEvent *e) override;
  // Brings what the user typed to the control's rules; false refuses the edit.
  virtual bool Normalizar(QString &texto, int &cursor) const;
  // Whether the class of the control admits the character.
  virtual bool Admite(QChar c) const;
  // Sets a text as the program gives it (no typing rules).
  void PonerTexto(const QString &texto);

  int decimales_ = 0;

 private:
  friend class ValidadorDrakmor;
  bool requerido_ = false;
  bool validado_ = false;
  QString descripcion_;
  QString dataField_;
  QString mascara_;
  qint16 tipo_ = Todos;
  int conversion_ = SinConversion;
  int largo_ = 0;
  bool cargando_ = false;
  QString previo_;  // the text before the edit being ruled
};

class DrakmorText : public CampoDrakmor {
  Q_OBJECT

 public:
  explicit DrakmorText(QWidget *parent = nullptr);

  // What the box shows. A number set into a box with decimals is shown with
  // that many decimals and a decimal comma ("1234.5" shows "1234,50").
  QString Text() const { return text(); }
  void setText(const QString &texto);
  // The value in the form the column takes: the shown text, except in a box
  // with decimals, where it is the number with a decimal point and that many
  // decimals ("1234,5" gives "1234.50"), and empty when the box is empty. A
  // number set by the program and not edited since is given back as it was
  // set, with all its decimals.
  QString TextCargaBase() const;

  bool Locked() const { return isReadOnly(); }
  void setLocked(bool v) { setReadOnly(v); }

  int Decimales() const { return decimales_; }
  void setDecimales(int n) { decimales_ = n; }

  // The lookup table of a coded field and its key column.
  QString baseasociada() const { return base_; }
  void setBaseasociada(const QString &v) { base_ = v; }
  QString campoasociado() const { return campo_; }
  void setCampoasociado(const QString &v) { campo_ = v; }

  // The number the text holds: its leading number, read with a decimal
  // point or comma; 0 when it starts with none.
  static double LeerNumero(const QString &texto);

 protected:
  void focusOutEvent(QFocusEvent *e) override;

 private:
  QString Formatear(const QString &texto) const;
  QString cargado_;          // the text last set by the program
  QString mostradoCargado_;  // what the box showed for it
  QString base_;
  QString campo_;
};
