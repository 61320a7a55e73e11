// Inside the report layer: the engines that cut a report into pages and
// paint them. A listing (MotorListado.h) and a form (MotorFicha.h) are two
// engines over the same page (Pagina.h). Coordinates are tenths of a point
// (1/720 inch) from the paper's top left corner; a page is painted on any
// device by scaling.
//
// A long report is laid out a few rows at a time (Avanzar), so its first
// pages can be painted before its last are laid out; the rows are read from
// the report's data as they are needed and no page is kept, only where each
// one starts.
#pragma once

#include "Diseno.h"

#include "platform/db/DbError.h"

#include <QDateTime>
#include <QMap>
#include <QPageLayout>
#include <QSizeF>
#include <memory>

class QPainter;

namespace rpt::motor {

// What the layer prints: the layout, the rows, the formulas, the paper.
struct Entrada {
  std::shared_ptr<const Definicion> definicion;  // nullptr: the report could not be opened
  const db::DbError *falla = nullptr;             // why, when it could not
  const Datos *datos = nullptr;
  const QMap<int, QString> *formulas = nullptr;
  QDateTime impresion;
  QPageLayout pagina;
};

class Motor {
 public:
  explicit Motor(const Entrada &entrada);
  virtual ~Motor();
  Motor(const Motor &) = delete;
  Motor &operator=(const Motor &) = delete;

  // Lays out about `filas` more rows (each row counts once for each pass
  // over it); returns whether every page is laid out.
  virtual bool Avanzar(long filas) = 0;
  bool Completo() const { return completo_; }
  // Lays out whatever is left.
  void Completar() { Avanzar(kTodo); }
  // The pages laid out so far (each of them final): every page once
  // complete.
  virtual int Paginas() const = 0;
  // The size of the work, in the engine's own units (at least 1), and how
  // much of it is done: all of it once complete.
  virtual long Trabajo() const = 0;
  virtual long Hecho() const = 0;
  // Why the report cannot be printed or saved (a bar code that cannot be
  // drawn, copies that do not fit the paper); empty when it can. Final once
  // complete.
  const QString &Impedimento() const { return impedimento_; }

  const Entrada &entrada() const { return entrada_; }
  QSizeF Hoja() const { return hoja_; }
  // Paints page `indice` (0-based, one of Paginas()) in paper coordinates.
  // While the report is not complete its footer cannot give the number of
  // pages.
  void Dibujar(QPainter &p, int indice) const;

  static constexpr long kTodo = 0x7fffffff;

 protected:
  virtual void DibujarPagina(QPainter &p, int indice) const = 0;
  // Whether the page footer is the engine's own (forms printed as copies
  // carry one in each copy).
  virtual bool PieDePagina() const { return true; }
  // The row whose values the page footer may show.
  virtual int FilaDelPie(int indice) const;
  // The number of pages the footers give: -1 while not known.
  int TotalParaPie() const { return completo_ ? Paginas() : -1; }

  Entrada entrada_;
  QSizeF hoja_;  // the paper, in tenths of a point
  bool completo_ = false;
  QString impedimento_;
};

// The engine of a report: a listing's, a form's, or, without a layout, one
// page that says why.
std::unique_ptr<Motor> Crear(const Entrada &entrada);

// The report's title on the page of row `fila` (-1: no row): the variable
// title when it gives a text, otherwise the layout's own. Empty without a
// layout.
QString Titulo(const Entrada &entrada, int fila);

}  // namespace rpt::motor
