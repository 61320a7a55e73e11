/*
 * Lays out and draws a listing in two passes that Avanzar runs a few rows at a time. First each
 * row is measured through Medir: its cell texts go to medida_, group starts are noted, and
 * subtotals and totals are added up. CerrarMedicion then fixes the column widths, the scale, the
 * row type and the body's top and bottom on every page. In the second pass Colocar walks the line
 * sequence given by Primera and Siguiente, breaks the page where a line does not fit, and records
 * only each page's first line. DibujarPagina replays that sequence from a page's first line to the
 * next page's first line, rebuilding texts and heights with the same Alto.
 */
#include "MotorListado.h"

#include "Pagina.h"

#include "platform/valores/Numeros.h"

#include <QPainter>

namespace rpt::motor {

namespace {

// Heights at scale 1. Alto multiplies each by the scale that CerrarMedicion chose, and a row adds
// one line spacing for each extra wrapped line.
constexpr double kAltoCabecera = 25 * kPt;
constexpr double kAltoFila = 13 * kPt;
constexpr double kAltoGrupo = 15 * kPt;
constexpr double kAltoSubtotal = 14 * kPt;
constexpr double kAltoTotal = 16 * kPt;
constexpr double kAltoCantidad = 14 * kPt;

// A cell: numbers on one line, texts in as many lines as they take, the
// block centred in the row's height.
void DibujarCelda(QPainter &p, const QRectF &r, const QString &t, const QFont &f, const Columna &col) {
  // A column kept on one line takes its text whole. Any other column is wrapped to the cell's
  // inner width.
  const QStringList lineas = EnUnaLinea(col) ? QStringList{t} : Envolver(t, f, r.width());
  const double paso = QFontMetricsF(f).lineSpacing();
  if (lineas.size() == 1) {
    Texto(p, r, t, f, kTinta, col.Alineacion | Qt::AlignVCenter, false);
    return;
  }
  // The block is centred in the row. For example, with a row height of 230, a spacing of 100 and 2
  // lines, the first line starts 15 below the top.
  double y = r.top() + (r.height() - paso * lineas.size()) / 2;
  for (const QString &linea : lineas) {
    Texto(p, QRectF(r.left(), y, r.width(), paso), linea, f, kTinta, col.Alineacion | Qt::AlignVCenter,
          false);
    y += paso;
  }
}

}  // namespace

MotorListado::MotorListado(const Entrada &entrada, const Listado &listado)
    : Motor(entrada),
      l_(listado),
      filas_(CantidadFilas(entrada)),
      medida_(int(listado.Columnas.size())),
      metricas_(FuenteFila(1.0)),
      totales_(int(listado.Columnas.size()), 0.0) {}

int MotorListado::Paginas() const {
  if (completo_) return int(paginas_.size());
  // Until the layout is complete, the last entry is the page still taking lines, so it is not
  // counted. Three entries give 2 pages, and no entries (before CerrarMedicion) give 0.
  return std::max(0, int(paginas_.size()) - 1);  // the last one is still being filled
}

// Two units for each row: one when it is measured, one when it is placed.
long MotorListado::Trabajo() const { return 2L * std::max(1, filas_); }
// Only rows advance the count. Headings, subtotals and totals add nothing, so a complete layout
// reports the full Trabajo even when rows alone would fall short of it.
long MotorListado::Hecho() const { return completo_ ? Trabajo() : long(medidas_) + colocadas_; }

// `resto` counts only rows. CerrarMedicion and Colocar calls that place non-row lines consume none
// of it, so a budget of 1 may place several headings or subtotals before one row. A budget of zero
// or less does nothing.
bool MotorListado::Avanzar(long filas) {
  long resto = filas;
  while (!completo_ && resto > 0) {
    if (medidas_ < filas_) {
      Medir(medidas_++);
      --resto;
    } else if (!medido_) {
      // This runs once, after the last row is measured and before anything is placed.
      CerrarMedicion();
    } else if (Colocar()) {
      --resto;
    }
  }
  return completo_;
}

// ---- the first pass --------------------------------------------------------------

void MotorListado::Medir(int fila) {
  const Contexto c = Ctx(entrada_, fila);
  const int columnas = int(l_.Columnas.size());
  QVector<QString> celdas(columnas);
  // Cells are measured with metricas_, the row type at scale 1. medida_ keeps only what Anchos
  // needs, not the texts.
  for (int k = 0; k < columnas; ++k) celdas[k] = TextoCelda(l_.Columnas[k], c);
  medida_.Medir(l_, celdas, metricas_);
  if (l_.Grupo) {
    const QString clave = l_.Grupo(c);
    // A group is a run of equal consecutive keys. For keys A, A, B, A, groups start at rows 0, 2
    // and 3, and the titles of the first and last are equal.
    if (fila == 0 || clave != claveAnterior_) {
      inicioGrupo_.append(fila);
      subtotales_.append(QVector<double>(columnas, 0.0));
      titulosGrupo_.append(l_.TituloGrupo ? l_.TituloGrupo(c) : clave);
      claveAnterior_ = clave;
    }
  }
  // A row that Suma rejects is still measured, grouped and counted by the Cantidad line, but adds
  // to no sum.
  if (l_.Suma && !l_.Suma(c)) return;
  for (int k = 0; k < columnas; ++k) {
    if (!l_.Columnas[k].Total || !l_.Columnas[k].dato) continue;
    const double valor = numeros::ANumero(l_.Columnas[k].dato(c));
    totales_[k] += valor;
    // The sum goes to the group opened last. Without grouping, subtotales_ stays empty.
    if (!subtotales_.isEmpty()) subtotales_.last()[k] += valor;
  }
}

void MotorListado::CerrarMedicion() {
  // The widths must also fit the sums, so a copy of every subtotal with the totals appended is
  // passed along.
  QVector<QVector<double>> sumas = subtotales_;
  sumas.append(totales_);
  columnas_ = Anchos(AnchoUtil(hoja_), l_, medida_, sumas);
  fuenteFila_ = FuenteFila(columnas_.escala);
  interlineaFila_ = QFontMetricsF(fuenteFila_).lineSpacing();
  // The header texts use row 0, or -1 when there are no rows, as DibujarPagina does. This keeps
  // the space reserved here equal to what is drawn.
  const Encabezado h = TextosEncabezado(entrada_, Ctx(entrada_, filas_ > 0 ? 0 : -1));
  inicio_ = kMargenSup + AltoEncabezado(h) + kAltoCabecera;
  fin_ = FinCuerpo(hoja_);
  siguiente_ = Primera();
  y_ = inicio_;
  // The first page opens at the first line. Every later entry is added by Colocar.
  paginas_ = {siguiente_};
  medido_ = true;
}

// ---- the lines -------------------------------------------------------------------

MotorListado::Elemento MotorListado::Primera() const {
  if (filas_ == 0) return {Elemento::SinDatos, -1, -1};
  if (l_.Grupo) return {Elemento::EncabezadoGrupo, 0, 0};
  return {Elemento::Fila, 0, -1};
}

MotorListado::Elemento MotorListado::Siguiente(const Elemento &el) const {
  // The listing closes with Total only when some column is summed. Otherwise it goes straight to
  // the row count.
  const Elemento cierre = {HayTotales(l_) ? Elemento::Total : Elemento::Cantidad, -1, -1};
  const int grupos = int(inicioGrupo_.size());
  switch (el.tipo) {
    case Elemento::EncabezadoGrupo: return {Elemento::Fila, el.fila, el.grupo};
    case Elemento::Fila: {
      const bool ultima = el.fila + 1 >= filas_;
      if (!l_.Grupo) return ultima ? cierre : Elemento{Elemento::Fila, el.fila + 1, -1};
      // The next row opens another group when the next group's first row is el.fila + 1.
      const bool otroGrupo = el.grupo + 1 < grupos && inicioGrupo_[el.grupo + 1] == el.fila + 1;
      if (ultima || otroGrupo) return {Elemento::Subtotal, -1, el.grupo};
      return {Elemento::Fila, el.fila + 1, el.grupo};
    }
    case Elemento::Subtotal:
      // The next group's heading carries that group's first row. With groups starting at rows 0
      // and 2 in 3 rows, the sequence is heading, row 0, row 1, subtotal, heading, row 2,
      // subtotal, total, count, and then Fin.
      if (el.grupo + 1 < grupos) return {Elemento::EncabezadoGrupo, inicioGrupo_[el.grupo + 1], el.grupo + 1};
      return cierre;
    case Elemento::SinDatos:
    // After Cantidad, the default Elemento is returned, which is Fin.
    case Elemento::Total: return {Elemento::Cantidad, -1, -1};
    case Elemento::Cantidad:
    case Elemento::Fin: break;
  }
  return {};
}

QVector<QString> MotorListado::Textos(int fila, bool soloLosQueEnvuelven) const {
  const Contexto c = Ctx(entrada_, fila);
  QVector<QString> r(l_.Columnas.size());
  for (int k = 0; k < l_.Columnas.size(); ++k)
    if (!soloLosQueEnvuelven || !EnUnaLinea(l_.Columnas[k])) r[k] = TextoCelda(l_.Columnas[k], c);
  return r;
}

double MotorListado::Alto(const Elemento &el, const QVector<QString> &textos) const {
  const double escala = columnas_.escala;
  // When the sums take two lines, each subtotal and total line is one total-type spacing taller.
  const double sumas = columnas_.sumasEnDosLineas
                           ? QFontMetricsF(FuenteTotal(escala)).lineSpacing()
                           : 0.0;
  switch (el.tipo) {
    case Elemento::Fila: {
      // The tallest cell.
      int lineas = 1;
      // The tallest wrapped cell sets the height, wrapped in the same inner width DibujarElemento
      // uses. At scale 1, with kAltoFila at 130, 3 lines and a spacing of 110, the height is 130 +
      // 2 × 110 = 350.
      for (int k = 0; k < l_.Columnas.size(); ++k)
        if (!EnUnaLinea(l_.Columnas[k]))
          lineas = std::max<int>(
              lineas, Envolver(textos.value(k), fuenteFila_, columnas_.anchos[k] - 2 * kRelleno).size());
      return kAltoFila * escala + (lineas - 1) * interlineaFila_;
    }
    case Elemento::EncabezadoGrupo: return kAltoGrupo * escala;
    case Elemento::Subtotal: return kAltoSubtotal * escala + sumas;
    case Elemento::Total: return kAltoTotal * escala + sumas;
    case Elemento::Cantidad: return kAltoCantidad * escala;
    case Elemento::SinDatos: return kAltoFila * 1.5 * escala;
    case Elemento::Fin: break;
  }
  return 0;
}

double MotorListado::Alto(const Elemento &el) const {
  // Only wrapping texts are built, because one-line cells never change the height.
  return Alto(el, el.tipo == Elemento::Fila ? Textos(el.fila, true) : QVector<QString>());
}

// ---- the second pass ---------------------------------------------------------------

// Each line where it fits; a group heading keeps its first row and the
// totals keep the row count.
bool MotorListado::Colocar() {
  const Elemento el = siguiente_;
  // Reaching Fin completes the layout. It is not a row, so it consumes no budget.
  if (el.tipo == Elemento::Fin) {
    completo_ = true;
    return false;
  }
  const Elemento despues = Siguiente(el);
  const double alto = Alto(el);
  // A group heading keeps its first row and a total keeps the count line. Both must fit together,
  // or both move to the next page.
  double necesario = alto;
  if ((el.tipo == Elemento::EncabezadoGrupo || el.tipo == Elemento::Total) &&
      despues.tipo != Elemento::Fin)
    necesario += Alto(despues);
  // A page breaks only after it holds a line. A line taller than the whole body stays on its page
  // and runs past the bottom instead of opening empty pages endlessly.
  if (y_ + necesario > fin_ && lineasEnPagina_ > 0) {
    paginas_.push_back(el);
    y_ = inicio_;
    lineasEnPagina_ = 0;
  }
  ++lineasEnPagina_;
  y_ += alto;
  siguiente_ = despues;
  // completo_ is set with the last line, so Paginas already counts the final page.
  if (despues.tipo == Elemento::Fin) completo_ = true;
  if (el.tipo != Elemento::Fila) return false;
  ++colocadas_;
  return true;
}

// ---- drawing ---------------------------------------------------------------------------

// Headings wrap at blanks; a word wider than its column sets the heading
// smaller.
void MotorListado::DibujarCabeceras(QPainter &p, double y) const {
  const double x0 = Izquierda(), ancho = AnchoUtil(hoja_);
  p.fillRect(QRectF(x0, y, ancho, kAltoCabecera), kBanda);
  p.setPen(Pluma(kAcento, 0.8));
  p.drawLine(QPointF(x0, y), QPointF(x0 + ancho, y));
  p.drawLine(QPointF(x0, y + kAltoCabecera), QPointF(x0 + ancho, y + kAltoCabecera));
  double x = x0;
  p.setPen(kAcento);
  for (int k = 0; k < l_.Columnas.size(); ++k) {
    const QRectF r(x + kRelleno, y, columnas_.anchos[k] - 2 * kRelleno, kAltoCabecera);
    QFont f = FuenteCabecera(columnas_.escala);
    // The widest word is measured in the heading type. When it is wider than the column, the type
    // shrinks in proportion, but never below 75%. For a pixel size of 80, a width of 300 and a
    // word of 350, the new size is max(60, 68) = 68.
    double palabra = 0;
    for (const QString &w : l_.Columnas[k].Titulo.split(' ', Qt::SkipEmptyParts))
      palabra = std::max(palabra, QFontMetricsF(f).horizontalAdvance(w));
    if (palabra > r.width() && palabra > 0)
      f.setPixelSize(std::max(int(f.pixelSize() * 0.75), int(f.pixelSize() * r.width() / palabra)));
    p.setFont(f);
    p.drawText(r, int(l_.Columnas[k].Alineacion) | Qt::AlignVCenter | Qt::TextWordWrap,
               l_.Columnas[k].Titulo);
    x += columnas_.anchos[k];
  }
}

// The sums of a line (subtotal or total): the label over the columns before
// the first summed one, the sums where LugaresSumas puts them, all whole.
void MotorListado::DibujarSumas(QPainter &p, double y, double alto, const QString &etiqueta,
                                const QVector<double> &sumas, const QFont &f) const {
  const double x = Izquierda();
  const QVector<LugarSuma> lugares = LugaresSumas(columnas_, l_);
  double anchoEtiqueta = 0;
  // The label spans the leading columns up to the first summed one.
  for (int k = 0; k < l_.Columnas.size() && !l_.Columnas[k].Total; ++k)
    anchoEtiqueta += columnas_.anchos[k];
  // With two-line sums, each line gets half the height, and `lugar.linea` selects the line.
  const double altoLinea = columnas_.sumasEnDosLineas ? alto / 2 : alto;
  Texto(p, QRectF(x + kRelleno, y, anchoEtiqueta - 2 * kRelleno, altoLinea), etiqueta, f, kTinta,
        Qt::AlignLeft | Qt::AlignVCenter);
  for (int k = 0; k < l_.Columnas.size(); ++k) {
    if (!l_.Columnas[k].Total) continue;
    const LugarSuma &lugar = lugares[k];
    Texto(p,
          QRectF(x + lugar.izquierda + kRelleno, y + lugar.linea * altoLinea,
                 lugar.derecha - lugar.izquierda - 2 * kRelleno, altoLinea),
          TextoTotal(l_.Columnas[k], sumas.value(k)), f, kTinta, Qt::AlignRight | Qt::AlignVCenter,
          false);
  }
}

void MotorListado::DibujarElemento(QPainter &p, const Elemento &el, double y, double alto,
                                   const QVector<QString> &textos) const {
  const double x0 = Izquierda(), ancho = AnchoUtil(hoja_);
  const double escala = columnas_.escala;
  switch (el.tipo) {
    case Elemento::Fila: {
      // Banding follows the row index, not the position on the page, so it continues across page
      // breaks.
      if (el.fila % 2 == 1) p.fillRect(QRectF(x0, y, ancho, alto), kSuave);
      double x = x0;
      for (int k = 0; k < l_.Columnas.size(); ++k) {
        DibujarCelda(p, QRectF(x + kRelleno, y, columnas_.anchos[k] - 2 * kRelleno, alto),
                     textos.value(k), fuenteFila_, l_.Columnas[k]);
        x += columnas_.anchos[k];
      }
      break;
    }
    case Elemento::EncabezadoGrupo:
      p.fillRect(QRectF(x0, y + 1.5 * kPt, ancho, alto - 2 * kPt), kGrupo);
      Texto(p, QRectF(x0 + kRelleno, y + 1.5 * kPt, ancho - 2 * kRelleno, alto - 2 * kPt),
            titulosGrupo_.value(el.grupo), Fuente(8.5 * escala, true), kAcento,
            Qt::AlignLeft | Qt::AlignVCenter, false);
      break;
    case Elemento::Subtotal:
      p.setPen(Pluma(kGris, 0.5));
      p.drawLine(QPointF(x0, y + 1 * kPt), QPointF(x0 + ancho, y + 1 * kPt));
      DibujarSumas(p, y + 1 * kPt, alto - 1 * kPt,
                   QStringLiteral("Subtotal ") + titulosGrupo_.value(el.grupo),
                   subtotales_.value(el.grupo), FuenteSubtotal(escala));
      break;
    case Elemento::Total:
      p.fillRect(QRectF(x0, y + 2 * kPt, ancho, alto - 2 * kPt), kBanda);
      p.setPen(Pluma(kAcento, 1.0));
      p.drawLine(QPointF(x0, y + 2 * kPt), QPointF(x0 + ancho, y + 2 * kPt));
      DibujarSumas(p, y + 2 * kPt, alto - 2 * kPt, l_.EtiquetaTotal, totales_, FuenteTotal(escala));
      break;
    case Elemento::Cantidad:
      // The count is every row, including those that Suma leaves out of the sums.
      Texto(p, QRectF(x0 + kRelleno, y, ancho - 2 * kRelleno, alto),
            l_.EtiquetaCantidad + QString::number(filas_), Fuente(7.5 * escala, false, true), kGris,
            Qt::AlignLeft | Qt::AlignVCenter, false);
      break;
    case Elemento::SinDatos:
      Texto(p, QRectF(x0, y, ancho, alto), QStringLiteral("No hay registros para informar."),
            Fuente(9, false, true), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
      break;
    case Elemento::Fin: break;
  }
}

void MotorListado::DibujarPagina(QPainter &p, int indice) const {
  const Encabezado h = TextosEncabezado(entrada_, Ctx(entrada_, filas_ > 0 ? 0 : -1));
  double y = DibujarEncabezado(p, Izquierda(), kMargenSup, AnchoUtil(hoja_), h);
  DibujarCabeceras(p, y);
  y += kAltoCabecera;
  // A page stops at the next page's first line. The last page runs to Fin, and the default
  // Elemento is Fin, so both tests stop there.
  const Elemento hasta = size_t(indice) + 1 < paginas_.size() ? paginas_[size_t(indice) + 1] : Elemento();
  for (Elemento el = paginas_[size_t(indice)]; el.tipo != Elemento::Fin && !(el == hasta);
       el = Siguiente(el)) {
    // All cell texts are built now because every cell is drawn. The wrapped ones match what
    // Colocar measured, so the heights agree.
    const QVector<QString> textos = el.tipo == Elemento::Fila ? Textos(el.fila) : QVector<QString>();
    const double alto = Alto(el, textos);
    DibujarElemento(p, el, y, alto, textos);
    y += alto;
  }
}

}  // namespace rpt::motor
