/*
 * Holds the base engine, which keeps the input and the paper size, plus the factory that picks an
 * engine for a report. Dibujar wraps each engine's own DibujarPagina with painter setup and a
 * shared page footer. Crear tries the listing first, then the form, then a one-page engine that
 * prints the title block and the failure's description. Titulo gives the layout's variable title
 * for a row when it yields text.
 */
#include "Motor.h"

#include "MotorFicha.h"
#include "MotorListado.h"
#include "Pagina.h"

#include <QPainter>

namespace rpt::motor {

namespace {

// A report without a layout (or with an empty one): one page with the title
// block and why.
class MotorSinDiseno : public Motor {
 public:
  // It is complete from the start, so its footer can already show a total of one page.
  explicit MotorSinDiseno(const Entrada &entrada) : Motor(entrada) { completo_ = true; }
  bool Avanzar(long) override { return true; }
  int Paginas() const override { return 1; }
  long Trabajo() const override { return 1; }
  long Hecho() const override { return 1; }

 protected:
  void DibujarPagina(QPainter &p, int) const override {
    const double y = DibujarEncabezado(p, Izquierda(), kMargenSup, AnchoUtil(hoja_),
                                       TextosEncabezado(entrada_, Ctx(entrada_, -1)));
    DibujarNota(p, entrada_.falla ? entrada_.falla->Description : QString(), Izquierda(), y + 6 * kPt, AnchoUtil(hoja_), Fuente(10), kTinta,
                5 * kPt);
  }
};

}  // namespace

Motor::Motor(const Entrada &entrada) : entrada_(entrada) {
  const QRectF hoja = entrada.pagina.fullRect(QPageLayout::Point);
  // The paper comes back in points and is scaled by kPt into the engine's tenths of a point.
  hoja_ = QSizeF(hoja.width() * kPt, hoja.height() * kPt);
}

Motor::~Motor() = default;

// The footer may show values of the first row when there is any row; otherwise it gets -1, meaning
// no row.
int Motor::FilaDelPie(int) const { return CantidadFilas(entrada_) > 0 ? 0 : -1; }

void Motor::Dibujar(QPainter &p, int indice) const {
  // An index outside the laid-out pages paints nothing.
  if (indice < 0 || indice >= Paginas()) return;
  // Saving here and restoring at the end keeps the render hints and brush from leaking into the
  // caller's painter.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setBrush(Qt::NoBrush);
  DibujarPagina(p, indice);
  if (PieDePagina())
    DibujarPie(p, entrada_, hoja_, indice, TotalParaPie(), Ctx(entrada_, FilaDelPie(indice)));
  p.restore();
}

std::unique_ptr<Motor> Crear(const Entrada &entrada) {
  const Definicion *d = entrada.definicion.get();
  // When a layout has both a listing and a form, the listing wins.
  if (d && d->listado) return std::make_unique<MotorListado>(entrada, *d->listado);
  if (d && d->ficha) return std::make_unique<MotorFicha>(entrada, *d->ficha);
  return std::make_unique<MotorSinDiseno>(entrada);
}

QString Titulo(const Entrada &e, int fila) {
  if (!e.definicion) return QString();
  const Definicion &d = *e.definicion;
  if (d.TituloVariable) {
    const QString t = d.TituloVariable(Ctx(e, fila));
    if (!t.isEmpty()) return t;
  }
  return d.Titulo;
}

}  // namespace rpt::motor
