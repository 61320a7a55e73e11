// One value of a recordset row, held compactly (internal to the layer).
//
// A cell takes 16 bytes: a flag, a whole number, a real, a date (day
// number) or a date and time, a text in UTF-8 (up to 14 bytes inside the
// cell, longer ones in a block of their own), a binary value, or, for the
// rare value of any other kind, a QVariant kept aside. A QVariant is made
// only when a value is asked for.
#pragma once

#include "Recordset.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVarLengthArray>
#include <cstring>

struct sqlite3_stmt;

namespace db {

class Conexion;

class Celda {
 public:
  enum Tipo : quint8 {
    Vacia,      // never set (Empty)
    Nula,       // the database's Null
    Logico,
    Corto,      // 16-bit whole number
    Entero,     // 32-bit whole number
    Largo,      // 64-bit whole number
    Real,
    Fecha,      // day number
    FechaHora,  // milliseconds from the start of day number 0, UTC
    TextoCorto, // UTF-8 inside the cell
    Texto,      // UTF-8 in a block of its own
    Binario,
    Otro,       // any other QVariant
  };
  static constexpr int kEnLinea = 14;

  Celda() noexcept { std::memset(b_, 0, sizeof b_); }
  ~Celda() { Liberar(); }
  Celda(const Celda &o) { Copiar(o); }
  Celda(Celda &&o) noexcept {
    std::memcpy(b_, o.b_, sizeof b_);
    std::memset(o.b_, 0, sizeof o.b_);
  }
  Celda &operator=(const Celda &o) {
    if (this != &o) {
      Liberar();
      Copiar(o);
    }
    return *this;
  }
  Celda &operator=(Celda &&o) noexcept {
    if (this != &o) {
      Liberar();
      std::memcpy(b_, o.b_, sizeof b_);
      std::memset(o.b_, 0, sizeof o.b_);
    }
    return *this;
  }

  Tipo tipo() const { return Tipo(b_[15]); }
  bool SinValor() const { return tipo() <= Nula; }
  bool EsNumero() const { return tipo() >= Logico && tipo() <= Real; }
  bool EsTexto() const { return tipo() == TextoCorto || tipo() == Texto; }
  bool EsFecha() const { return tipo() == Fecha || tipo() == FechaHora; }

  void PonerNula() { Reiniciar(Nula); }
  void PonerLogico(bool x) { PonerEntero(Logico, x ? 1 : 0); }
  void PonerEntero(Tipo t, qint64 x) {
    Reiniciar(t);
    std::memcpy(b_, &x, 8);
  }
  void PonerReal(double x) {
    Reiniciar(Real);
    std::memcpy(b_, &x, 8);
  }
  void PonerTexto(const char *p, qsizetype n);
  // Makes the cell a text of `n` bytes and gives where to write them.
  char *EspacioTexto(qsizetype n);
  void PonerBinario(const char *p, qsizetype n);
  void PonerOtro(const QVariant &v);

  qint64 entero() const {
    qint64 x;
    std::memcpy(&x, b_, 8);
    return x;
  }
  double real() const {
    double x;
    std::memcpy(&x, b_, 8);
    return x;
  }
  // A number as the engine stores it: True is -1.
  double numero() const {
    if (tipo() == Real) return real();
    if (tipo() == Logico) return entero() ? -1.0 : 0.0;
    return double(entero());
  }
  // The bytes of a text or binary value.
  const char *datos() const {
    if (tipo() == TextoCorto) return reinterpret_cast<const char *>(b_);
    const char *p;
    std::memcpy(&p, b_, sizeof p);
    return p;
  }
  qsizetype largo() const {
    if (tipo() == TextoCorto) return b_[14];
    quint32 n;
    std::memcpy(&n, b_ + 8, 4);
    return n;
  }
  const QVariant &otro() const {
    const QVariant *v;
    std::memcpy(&v, b_, sizeof v);
    return *v;
  }

 private:
  void Reiniciar(Tipo t) {
    Liberar();
    std::memset(b_, 0, sizeof b_);
    b_[15] = t;
  }
  // Only a text or binary value in a block of its own, or a value kept
  // aside, has memory to give back.
  void Liberar() {
    if (tipo() >= Texto) LiberarAparte();
  }
  void LiberarAparte();
  void Copiar(const Celda &o);
  void PonerBloque(Tipo t, const char *p, qsizetype n);
  alignas(8) unsigned char b_[16];
};
static_assert(sizeof(Celda) == 16);

// The value as the rest of the program sees it; Empty for a cell never set.
QVariant Valor(const Celda &c);
// Stores a value already of its field's type (as ConvertirATipo gives it).
void Guardar(Celda &c, const QVariant &v);
// Converts a value to a field type and stores it (throws DbError on a type
// mismatch, as ConvertirATipo does).
void ConvertirEnCelda(Celda &c, const QVariant &valor, int tipo);
// The value of cell `origen` converted to field type `tipo`, as
// ConvertirEnCelda(c, Valor(origen), tipo) stores it (a cell never set
// stores Null), the usual values without a QVariant.
void ConvertirCelda(Celda &c, const Celda &origen, int tipo);
// The characters (UTF-16 units) of a text cell.
qsizetype LargoUtf16(const Celda &c);
// Values equal for the purpose of deciding whether a field changed.
bool Iguales(const Celda &a, const Celda &b);
// Comparison as CompararValores, of a cell with a value or with another cell.
int CompararCelda(const Celda &a, const QVariant &b, bool ordinal);
int CompararCeldas(const Celda &a, const Celda &b, bool ordinal);
bool CumpleOpCelda(int op, const Condicion &c, const Celda &valor, bool ordinal);
// Binds a cell to a statement parameter (1-based): texts without a copy,
// dates as ISO text, flags as -1 and 0.
void EnlazarCelda(const Conexion &cx, ::sqlite3_stmt *st, int idx, const Celda &c);
// Reads a stored date ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss") into a cell;
// false when the text has another form.
bool LeerFecha(Celda &c, const char *p, qsizetype n);

// A cell's text as a QStringView, decoded once: an ASCII text without
// allocating.
class TextoDeCelda {
 public:
  explicit TextoDeCelda(const Celda &c);
  QStringView vista() const { return ascii_ ? QStringView(buf_.constData(), buf_.size()) : QStringView(s_); }

 private:
  bool ascii_ = true;
  QVarLengthArray<char16_t, 64> buf_;
  QString s_;
};

}  // namespace db
