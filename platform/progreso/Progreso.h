// How long work tells how far it has got: rules code reports to a Progreso
// it is given (a null pointer: nobody is told), and a window shows it
// (ui::BarraProgreso: the bar, the count, the "OK" of each step).
//
// A pass over rows is reported through Pasada: the bar's maximum is one
// more than the rows, it moves one step after each row and empties when the
// pass ends.
#pragma once

namespace progreso {

class Progreso {
 public:
  virtual ~Progreso() = default;
  // The bar runs from 0 to `maximo` and shows 0.
  virtual void Total(long maximo) = 0;
  // The bar shows `valor` (0: empty).
  virtual void Valor(long valor) = 0;
  // The number of records the work covers, for the count shown beside the
  // bar.
  virtual void Cantidad(long registros) = 0;
  // Step `paso` of the work (numbered by whoever reports it) is done (its
  // "OK" shows) or was undone (it clears).
  virtual void Paso(int paso, bool listo) = 0;
};

// `p`, or a Progreso that tells nobody when `p` is null.
Progreso &O(Progreso *p);

// A pass over `filas` rows: the bar's maximum is filas + 1, Avanzar after
// each row, Vaciar when the pass ends (also when it is cut short).
class Pasada {
 public:
  Pasada(Progreso &p, long filas) : p_(p) { p_.Total(filas + 1); }
  void Avanzar() { p_.Valor(++hechas_); }
  void Vaciar() { p_.Valor(0); }
  long Hechas() const { return hechas_; }

 private:
  Progreso &p_;
  long hechas_ = 0;
};

}  // namespace progreso
