// Inside the report layer: the engine of a form. One page a row, each page
// one or more copies of the form's blocks (labelled values, bar codes,
// signature lines, notes). Laying out checks that every page prints: its
// bar codes decode and fit the paper's width, and its copies fit their part
// of the page, the spacing tightened when needed.
#pragma once

#include "Motor.h"

#include <QVector>

namespace rpt::motor {

class MotorFicha : public Motor {
 public:
  MotorFicha(const Entrada &entrada, const Ficha &ficha);

  bool Avanzar(long filas) override;
  int Paginas() const override;
  long Trabajo() const override;
  long Hecho() const override;

 protected:
  void DibujarPagina(QPainter &p, int indice) const override;
  bool PieDePagina() const override { return ficha_.Ejemplares.size() <= 1; }
  int FilaDelPie(int indice) const override { return FilaDePagina(indice); }

 private:
  int FilaDePagina(int indice) const { return filas_ > 0 ? indice : -1; }
  // Checks the page of row `fila`; false when it cannot be printed.
  bool RevisarFila(int fila);

  const Ficha &ficha_;
  int filas_ = 0;
  QVector<double> espaciado_;  // per page: the spacing of its lines and blocks, 1 = full
  int revisadas_ = 0;          // rows checked
};

}  // namespace rpt::motor
