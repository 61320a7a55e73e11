// Inside the report layer: the engine of a listing. A title block and
// column headings on every page, one line per row, groups with their heading
// and subtotal, the totals and the number of rows.
//
// It is laid out in two passes over the rows, a few rows at a time: the
// first measures every cell and adds up the sums (the columns take the
// width of their widest value, so no page is final before every row is
// measured); the second cuts the lines into pages. Neither keeps the rows'
// texts: a page keeps only its first line, and its lines are made again when
// it is drawn.
#pragma once

#include "ColumnasListado.h"
#include "Motor.h"

#include <deque>

namespace rpt::motor {

class MotorListado : public Motor {
 public:
  MotorListado(const Entrada &entrada, const Listado &listado);

  bool Avanzar(long filas) override;
  int Paginas() const override;
  long Trabajo() const override;
  long Hecho() const override;

 protected:
  void DibujarPagina(QPainter &p, int indice) const override;

 private:
  // One line of a page.
  struct Elemento {
    enum Tipo { Fila, EncabezadoGrupo, Subtotal, Total, Cantidad, SinDatos, Fin } tipo = Fin;
    int fila = -1;   // Fila, EncabezadoGrupo: the row
    int grupo = -1;  // EncabezadoGrupo, Subtotal: the group
    bool operator==(const Elemento &o) const {
      return tipo == o.tipo && fila == o.fila && grupo == o.grupo;
    }
  };

  // The first pass: one row measured and summed.
  void Medir(int fila);
  // Between the passes: the widths, the type, where the body starts and ends.
  void CerrarMedicion();
  // The second pass: places the next line; returns whether it was a row.
  bool Colocar();

  // The lines in order.
  Elemento Primera() const;
  Elemento Siguiente(const Elemento &el) const;
  // The texts of a row's cells; only those that wrap (the others empty) when
  // asked, which is all its height needs.
  QVector<QString> Textos(int fila, bool soloLosQueEnvuelven = false) const;
  // The height of a line; `textos` are its row's texts, when it is one.
  double Alto(const Elemento &el, const QVector<QString> &textos) const;
  double Alto(const Elemento &el) const;

  void DibujarCabeceras(QPainter &p, double y) const;
  void DibujarSumas(QPainter &p, double y, double alto, const QString &etiqueta,
                    const QVector<double> &sumas, const QFont &f) const;
  void DibujarElemento(QPainter &p, const Elemento &el, double y, double alto,
                       const QVector<QString> &textos) const;

  const Listado &l_;
  const int filas_;

  // The first pass.
  int medidas_ = 0;  // rows measured
  Medidas medida_;
  QFontMetricsF metricas_;  // the rows' type at scale 1
  QString claveAnterior_;
  QVector<int> inicioGrupo_;  // per group: its first row
  QVector<QVector<double>> subtotales_;  // per group, per column
  QVector<QString> titulosGrupo_;
  QVector<double> totales_;  // per column

  // Between the passes.
  bool medido_ = false;
  Columnas columnas_;
  QFont fuenteFila_;
  double interlineaFila_ = 0;
  double inicio_ = 0, fin_ = 0;  // the body's top and bottom on every page

  // The second pass.
  int colocadas_ = 0;        // rows placed
  Elemento siguiente_;       // the next line to place
  double y_ = 0;             // where it goes
  int lineasEnPagina_ = 0;   // lines on the page being filled
  // The first line of each page, in pieces that are never moved: a listing
  // of tens of thousands of pages grows it without copying it whole.
  std::deque<Elemento> paginas_;
};

}  // namespace rpt::motor
