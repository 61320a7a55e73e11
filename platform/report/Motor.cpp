#include "Motor.h"

#include "Code128.h"

#include "platform/valores/Numeros.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QImage>
#include <QTextLayout>
#include <cmath>

namespace rpt::motor {

namespace {

// ---- page and look ----------------------------------------------------------------

constexpr double kMargenIzq = 15 * kMm;
constexpr double kMargenDer = 15 * kMm;
constexpr double kMargenSup = 12 * kMm;
constexpr double kMargenInf = 10 * kMm;
constexpr double kAltoPie = 16 * kPt;
constexpr double kRelleno = 2.5 * kPt;  // inner padding of cells

const QColor kTinta(0x1a, 0x1a, 0x1a);
const QColor kAcento(0x1f, 0x3a, 0x5f);
const QColor kGris(0x5a, 0x62, 0x6b);
const QColor kBanda(0xdc, 0xe3, 0xeb);
const QColor kSuave(0xf3, 0xf6, 0xf9);
const QColor kGrupo(0xe8, 0xed, 0xf3);

QFont Fuente(double puntos, bool negrita = false, bool italica = false, bool mono = false) {
  QFont f(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  f.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
  f.setPixelSize(int(std::lround(puntos * kPt)));
  f.setBold(negrita);
  f.setItalic(italica);
  f.setHintingPreference(QFont::PreferNoHinting);
  // No typographic ligatures: "fi" stays two letters in the PDF's text, so a
  // search for "Afiliados" finds it.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

QPen Pluma(const QColor &c, double puntos, Qt::PenStyle estilo = Qt::SolidLine) {
  QPen p(c, puntos * kPt, estilo);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

// One line of text in a rectangle; when `recortar`, a text that does not fit
// ends in an ellipsis (only fixed captions use it: values print whole).
void Texto(QPainter &p, const QRectF &r, const QString &t, const QFont &f, const QColor &c,
           Qt::Alignment a, bool recortar = true) {
  p.setFont(f);
  p.setPen(c);
  const QString s = recortar ? QFontMetricsF(f).elidedText(t, Qt::ElideRight, r.width()) : t;
  p.drawText(r, int(a) | Qt::TextSingleLine | Qt::TextDontClip, s);
}

// The lines a text takes in a width: broken at blanks, and inside a word only
// when the word alone is wider than the width.
QStringList Envolver(const QString &t, const QFont &f, double ancho) {
  if (t.isEmpty() || QFontMetricsF(f).horizontalAdvance(t) <= ancho) return {t};
  QTextLayout tl(t, f);
  QTextOption o;
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  tl.setTextOption(o);
  QStringList r;
  tl.beginLayout();
  for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
    l.setLineWidth(std::max(1.0, ancho));
    r << t.mid(l.textStart(), l.textLength()).trimmed();
  }
  tl.endLayout();
  if (r.isEmpty()) r << t;
  return r;
}

Contexto Ctx(const Entrada &e, int fila) {
  Contexto c;
  c.datos = e.datos;
  c.fila = fila;
  c.formulas = e.formulas;
  c.impresion = e.impresion;
  return c;
}

int CantidadFilas(const Entrada &e) { return e.datos ? int(e.datos->filas.size()) : 0; }

double Izquierda() { return kMargenIzq; }
double AnchoUtil(const Plan &pl) { return pl.hoja.width() - kMargenIzq - kMargenDer; }
double FinCuerpo(const Plan &pl) { return pl.hoja.height() - kMargenInf - kAltoPie; }

// ---- title block -------------------------------------------------------------------

struct Encabezado {
  QString entidad;
  QString titulo;
  QStringList subtitulos;
};

Encabezado TextosEncabezado(const Entrada &e, const Contexto &c) {
  Encabezado h;
  if (!e.definicion) {
    h.entidad = QStringLiteral("Tarvine");
    h.titulo = QStringLiteral("Informe no disponible");
    return h;
  }
  const Definicion &d = *e.definicion;
  h.entidad = d.Entidad;
  h.titulo = Titulo(e, c.fila);
  for (const auto &s : d.Subtitulos) {
    const QString t = s ? s(c) : QString();
    if (!t.trimmed().isEmpty()) h.subtitulos << t;
  }
  return h;
}

constexpr double kAltoEntidad = 11 * kPt;
constexpr double kAltoTitulo = 19 * kPt;
constexpr double kAltoSubtitulo = 12 * kPt;
constexpr double kFinEncabezado = 8 * kPt;

double AltoEncabezado(const Encabezado &h) {
  return (h.entidad.isEmpty() ? 0 : kAltoEntidad) + kAltoTitulo +
         kAltoSubtitulo * h.subtitulos.size() + kFinEncabezado;
}

double DibujarEncabezado(QPainter &p, double x, double y, double ancho, const Encabezado &h) {
  if (!h.entidad.isEmpty()) {
    Texto(p, QRectF(x, y, ancho, kAltoEntidad), h.entidad.toUpper(), Fuente(7, true), kGris,
          Qt::AlignLeft | Qt::AlignVCenter);
    y += kAltoEntidad;
  }
  Texto(p, QRectF(x, y, ancho, kAltoTitulo), h.titulo, Fuente(14, true), kAcento,
        Qt::AlignLeft | Qt::AlignVCenter, false);
  y += kAltoTitulo;
  for (const QString &s : h.subtitulos) {
    Texto(p, QRectF(x, y, ancho, kAltoSubtitulo), s, Fuente(9), kTinta,
          Qt::AlignLeft | Qt::AlignVCenter, false);
    y += kAltoSubtitulo;
  }
  y += 2.5 * kPt;
  p.setPen(Pluma(kAcento, 1.2));
  p.drawLine(QPointF(x, y), QPointF(x + ancho, y));
  return y + kFinEncabezado - 2.5 * kPt;
}

void DibujarPie(QPainter &p, const Plan &pl, int indice, const Contexto &c) {
  const double x = Izquierda(), ancho = AnchoUtil(pl);
  const double y = pl.hoja.height() - kMargenInf - kAltoPie + 4 * kPt;
  p.setPen(Pluma(kGris, 0.5));
  p.drawLine(QPointF(x, y), QPointF(x + ancho, y));
  QString izquierda;
  if (pl.entrada.definicion && pl.entrada.definicion->Pie) izquierda = pl.entrada.definicion->Pie(c);
  if (izquierda.trimmed().isEmpty())
    izquierda = QStringLiteral("Tarvine - impreso el ") +
                pl.entrada.impresion.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  const QRectF r(x, y + 1.5 * kPt, ancho, 10 * kPt);
  const QString pagina =
      QStringLiteral("Página %1 de %2").arg(indice + 1).arg(pl.paginas.size());
  Texto(p, QRectF(r.left(), r.top(), r.width() * 0.7, r.height()), izquierda, Fuente(7), kGris,
        Qt::AlignLeft | Qt::AlignVCenter);
  Texto(p, r, pagina, Fuente(7), kGris, Qt::AlignRight | Qt::AlignVCenter);
}

// ---- listings ----------------------------------------------------------------------

constexpr double kAltoCabecera = 25 * kPt;
constexpr double kAltoFila = 13 * kPt;
constexpr double kAltoGrupo = 15 * kPt;
constexpr double kAltoSubtotal = 14 * kPt;
constexpr double kAltoTotal = 16 * kPt;
constexpr double kAltoCantidad = 14 * kPt;
// The narrowest a text column is made before its values wrap.
constexpr double kMinimoTexto = 14 * kMm;

// The fonts of a listing's lines, at the plan's scale: one size a line.
QFont FuenteFila(double escala) { return Fuente(7.5 * escala); }
QFont FuenteSubtotal(double escala) { return Fuente(7.5 * escala, true); }
QFont FuenteTotal(double escala) { return Fuente(8 * escala, true); }
QFont FuenteCabecera(double escala) { return Fuente(7 * escala, true); }

bool HayTotales(const Listado &l) {
  for (const auto &c : l.Columnas)
    if (c.Total) return true;
  return false;
}

QString TextoCelda(const Columna &col, const Contexto &c) {
  return col.dato ? Formatear(col.dato(c), col.formato) : QString();
}

QString TextoTotal(const Columna &c, double valor) {
  return c.formato == Formato::Importe ? numeros::ImporteMiles(valor)
                                       : Formatear(QVariant(valor), c.formato == Formato::Texto
                                                                        ? Formato::Entero
                                                                        : c.formato);
}

// Whether a column's values must print on one line: amounts, numbers,
// dates and yes/no. Texts wrap within their cell.
bool EnUnaLinea(const Columna &c) { return c.formato != Formato::Texto; }

// Where the sums of a subtotal or total line go: on one line under their
// columns, or, when a sum is wider than its column, on two lines, the summed
// columns taking turns, each sum reaching left over the columns up to the
// previous sum of its own line.
struct LugarSuma {
  int linea = 0;        // 0 or 1
  double izquierda = 0; // from the left of the body
  double derecha = 0;
};
QVector<LugarSuma> LugaresSumas(const Plan &pl, const Listado &l) {
  QVector<LugarSuma> r(l.Columnas.size());
  double x = 0;
  double finAnterior[2] = {-1, -1};
  int orden = 0;
  double etiqueta = -1;  // the label takes the columns before the first sum
  for (int k = 0; k < l.Columnas.size(); ++k) {
    const double inicio = x;
    x += pl.anchos.value(k);
    if (!l.Columnas[k].Total) continue;
    if (etiqueta < 0) etiqueta = inicio;
    const int linea = pl.sumasEnDosLineas ? orden % 2 : 0;
    ++orden;
    r[k].linea = linea;
    r[k].derecha = x;
    r[k].izquierda = pl.sumasEnDosLineas && finAnterior[linea] >= 0 ? finAnterior[linea]
                     : pl.sumasEnDosLineas && linea == 1 ? std::max(etiqueta, 0.0) : inicio;
    finAnterior[linea] = x;
  }
  return r;
}

// The widths of the columns. A column of amounts, numbers or dates gets at
// least the width of its widest value; the text columns get what their
// longest value needs when there is room, and wrap inside their cell when
// there is not; what is left goes to every column in the layout's
// proportions. The sums print whole too: under their columns when they fit,
// on two lines when they do not (see LugaresSumas), and when even that does
// not serve the columns are made as wide as their sums. When the one-line
// values alone do not fit the paper, the whole listing is set smaller (every
// line the same size).
void Anchos(Plan &pl, const Listado &l, const QVector<QVector<QString>> &celdas,
            const QVector<QVector<double>> &sumas) {
  const int columnas = int(l.Columnas.size());
  const double util = AnchoUtil(pl);
  const QFontMetricsF mf(FuenteFila(1.0)), mt(FuenteTotal(1.0)), ms(FuenteSubtotal(1.0)),
      mh(FuenteCabecera(1.0));
  // A little room for the rounding of glyph advances on each device.
  auto conRelleno = [](double w) { return w * 1.02 + 2 * kRelleno + 1 * kPt; };
  QVector<double> natural(columnas, 0.0), minimo(columnas, 0.0), objetivo(columnas, 0.0),
      anchoSuma(columnas, 0.0);
  double pesos = 0;
  for (const auto &c : l.Columnas) pesos += std::max(0.0, c.Ancho);
  for (int k = 0; k < columnas; ++k) {
    const Columna &col = l.Columnas[k];
    double w = 0;
    for (const auto &fila : celdas) w = std::max(w, mf.horizontalAdvance(fila[k]));
    if (col.Total)
      for (const auto &linea : sumas) {
        const QString suma = TextoTotal(col, linea.value(k));
        anchoSuma[k] = std::max({anchoSuma[k], mt.horizontalAdvance(suma), ms.horizontalAdvance(suma)});
      }
    // The words of the heading, which wraps at blanks, and of texts, which
    // wrap inside a word only when nothing else serves.
    double palabra = 0;
    for (const QString &p : col.Titulo.split(' ', Qt::SkipEmptyParts))
      palabra = std::max(palabra, mh.horizontalAdvance(p));
    if (!EnUnaLinea(col))
      for (const auto &fila : celdas)
        for (const QString &p : fila[k].split(' ', Qt::SkipEmptyParts))
          palabra = std::max(palabra, mf.horizontalAdvance(p));
    natural[k] = conRelleno(std::max(w, palabra));
    minimo[k] = EnUnaLinea(col) ? natural[k]
                                : std::min(natural[k], std::max(conRelleno(palabra), kMinimoTexto));
    anchoSuma[k] = anchoSuma[k] > 0 ? conRelleno(anchoSuma[k]) : 0;
    objetivo[k] = pesos > 0 ? util * std::max(0.0, col.Ancho) / pesos : 0;
  }

  auto repartir = [&](const QVector<double> &minimos) {
    double sumaMinimos = 0;
    for (double m : minimos) sumaMinimos += m;
    pl.anchos = minimos;
    pl.escala = 1.0;
    if (sumaMinimos > util) {
      pl.escala = util / sumaMinimos;
      for (double &a : pl.anchos) a *= pl.escala;
      return;
    }
    // The room left goes first to the text columns, up to what their
    // longest value needs, and what remains to every column in the layout's
    // proportions.
    double resto = util - sumaMinimos;
    for (int vuelta = 0; vuelta < columnas && resto > 0.01; ++vuelta) {
      double peso = 0;
      for (int k = 0; k < columnas; ++k)
        if (!EnUnaLinea(l.Columnas[k]) && pl.anchos[k] < natural[k])
          peso += std::max(0.01, l.Columnas[k].Ancho);
      if (peso <= 0) break;
      double repartido = 0;
      for (int k = 0; k < columnas; ++k) {
        if (EnUnaLinea(l.Columnas[k]) || pl.anchos[k] >= natural[k]) continue;
        const double parte =
            std::min(natural[k] - pl.anchos[k], resto * std::max(0.01, l.Columnas[k].Ancho) / peso);
        pl.anchos[k] += parte;
        repartido += parte;
      }
      resto -= repartido;
    }
    if (resto > 0.01) {
      double pesoTotal = 0;
      for (double o : objetivo) pesoTotal += o;
      for (int k = 0; k < columnas; ++k)
        pl.anchos[k] += pesoTotal > 0 ? resto * objetivo[k] / pesoTotal : resto / columnas;
    }
  };
  auto sumasCaben = [&] {
    const QVector<LugarSuma> lugares = LugaresSumas(pl, l);
    for (int k = 0; k < columnas; ++k)
      if (l.Columnas[k].Total && anchoSuma[k] * pl.escala > lugares[k].derecha - lugares[k].izquierda + 0.01)
        return false;
    return true;
  };

  repartir(minimo);
  pl.sumasEnDosLineas = false;
  if (sumasCaben()) return;
  pl.sumasEnDosLineas = true;
  if (sumasCaben()) return;
  // Every sum under its own column, on one line.
  pl.sumasEnDosLineas = false;
  for (int k = 0; k < columnas; ++k) minimo[k] = std::max(minimo[k], anchoSuma[k]);
  repartir(minimo);
}

// The height of a row: its tallest cell.
double AltoFila(const Plan &pl, const Listado &l, const QVector<QString> &celdas) {
  const QFont f = FuenteFila(pl.escala);
  int lineas = 1;
  for (int k = 0; k < l.Columnas.size(); ++k)
    if (!EnUnaLinea(l.Columnas[k]))
      lineas = std::max<int>(lineas, Envolver(celdas[k], f, pl.anchos[k] - 2 * kRelleno).size());
  return kAltoFila * pl.escala + (lineas - 1) * QFontMetricsF(f).lineSpacing();
}

void PlanificarListado(Plan &pl, const Listado &l) {
  const Entrada &e = pl.entrada;
  const int n = CantidadFilas(e);
  const int columnas = int(l.Columnas.size());

  // Every cell's text, the sums and which rows count in them.
  QVector<QVector<QString>> celdas(n, QVector<QString>(columnas));
  QList<Elemento> lineas;
  pl.totales = QVector<double>(columnas, 0.0);
  QString claveAnterior;
  for (int f = 0; f < n; ++f) {
    const Contexto c = Ctx(e, f);
    for (int k = 0; k < columnas; ++k) celdas[f][k] = TextoCelda(l.Columnas[k], c);
    if (l.Grupo) {
      const QString clave = l.Grupo(c);
      if (f == 0 || clave != claveAnterior) {
        if (f > 0) lineas.append({Elemento::Subtotal, -1, int(pl.subtotales.size()) - 1, kAltoSubtotal});
        pl.subtotales.append(QVector<double>(columnas, 0.0));
        pl.titulosGrupo.append(l.TituloGrupo ? l.TituloGrupo(c) : clave);
        lineas.append({Elemento::EncabezadoGrupo, f, int(pl.subtotales.size()) - 1, kAltoGrupo});
        claveAnterior = clave;
      }
    }
    lineas.append({Elemento::Fila, f, int(pl.subtotales.size()) - 1, kAltoFila});
    if (l.Suma && !l.Suma(c)) continue;
    for (int k = 0; k < columnas; ++k) {
      if (!l.Columnas[k].Total || !l.Columnas[k].dato) continue;
      const double valor = numeros::ANumero(l.Columnas[k].dato(c));
      pl.totales[k] += valor;
      if (!pl.subtotales.isEmpty()) pl.subtotales.last()[k] += valor;
    }
  }
  if (l.Grupo && n > 0) lineas.append({Elemento::Subtotal, -1, int(pl.subtotales.size()) - 1, kAltoSubtotal});
  if (n == 0) lineas.append({Elemento::SinDatos, -1, -1, kAltoFila * 1.5});
  else if (HayTotales(l)) lineas.append({Elemento::Total, -1, -1, kAltoTotal});
  lineas.append({Elemento::Cantidad, -1, -1, kAltoCantidad});

  QVector<QVector<double>> sumas = pl.subtotales;
  sumas.append(pl.totales);
  Anchos(pl, l, celdas, sumas);
  for (Elemento &el : lineas) {
    if (el.tipo == Elemento::Fila) el.alto = AltoFila(pl, l, celdas[el.fila]);
    else el.alto *= pl.escala;
    if (pl.sumasEnDosLineas && (el.tipo == Elemento::Subtotal || el.tipo == Elemento::Total))
      el.alto += QFontMetricsF(FuenteTotal(pl.escala)).lineSpacing();
  }

  // Pages: each line where it fits; a group heading keeps its first row
  // and the totals keep the row count.
  const Encabezado h = TextosEncabezado(e, Ctx(e, n > 0 ? 0 : -1));
  const double inicio = kMargenSup + AltoEncabezado(h) + kAltoCabecera;
  const double fin = FinCuerpo(pl);
  PaginaPlan actual;
  double y = inicio;
  for (int i = 0; i < lineas.size(); ++i) {
    double necesario = lineas[i].alto;
    if (lineas[i].tipo == Elemento::EncabezadoGrupo && i + 1 < lineas.size())
      necesario += lineas[i + 1].alto;
    if (lineas[i].tipo == Elemento::Total && i + 1 < lineas.size()) necesario += lineas[i + 1].alto;
    if (y + necesario > fin && !actual.elementos.isEmpty()) {
      pl.paginas.append(actual);
      actual = PaginaPlan();
      y = inicio;
    }
    actual.elementos.append(lineas[i]);
    y += lineas[i].alto;
  }
  pl.paginas.append(actual);
}

// Draws the sums of a line (subtotal or total): the label over the columns
// before the first summed one, the sums where LugaresSumas puts them, all
// whole.
void DibujarSumas(QPainter &p, const Plan &pl, const Listado &l, double y, double alto,
                  const QString &etiqueta, const QVector<double> &sumas, const QFont &f) {
  const double x = Izquierda();
  const QVector<LugarSuma> lugares = LugaresSumas(pl, l);
  double anchoEtiqueta = 0;
  for (int k = 0; k < l.Columnas.size() && !l.Columnas[k].Total; ++k) anchoEtiqueta += pl.anchos[k];
  const double altoLinea = pl.sumasEnDosLineas ? alto / 2 : alto;
  Texto(p, QRectF(x + kRelleno, y, anchoEtiqueta - 2 * kRelleno, altoLinea), etiqueta, f, kTinta,
        Qt::AlignLeft | Qt::AlignVCenter);
  for (int k = 0; k < l.Columnas.size(); ++k) {
    if (!l.Columnas[k].Total) continue;
    const LugarSuma &lugar = lugares[k];
    Texto(p,
          QRectF(x + lugar.izquierda + kRelleno, y + lugar.linea * altoLinea,
                 lugar.derecha - lugar.izquierda - 2 * kRelleno, altoLinea),
          TextoTotal(l.Columnas[k], sumas.value(k)), f, kTinta, Qt::AlignRight | Qt::AlignVCenter, false);
  }
}

// A cell: numbers on one line, texts in as many lines as they take, the
// block centred in the row's height.
void DibujarCelda(QPainter &p, const QRectF &r, const QString &t, const QFont &f, const Columna &col) {
  const QStringList lineas = EnUnaLinea(col) ? QStringList{t} : Envolver(t, f, r.width());
  const double paso = QFontMetricsF(f).lineSpacing();
  if (lineas.size() == 1) {
    Texto(p, r, t, f, kTinta, col.Alineacion | Qt::AlignVCenter, false);
    return;
  }
  double y = r.top() + (r.height() - paso * lineas.size()) / 2;
  for (const QString &linea : lineas) {
    Texto(p, QRectF(r.left(), y, r.width(), paso), linea, f, kTinta, col.Alineacion | Qt::AlignVCenter,
          false);
    y += paso;
  }
}

void DibujarListado(QPainter &p, const Plan &pl, const Listado &l, int indice) {
  const Entrada &e = pl.entrada;
  const int n = CantidadFilas(e);
  const double x0 = Izquierda(), ancho = AnchoUtil(pl);
  const Encabezado h = TextosEncabezado(e, Ctx(e, n > 0 ? 0 : -1));
  double y = DibujarEncabezado(p, x0, kMargenSup, ancho, h);

  // Column headings.
  p.fillRect(QRectF(x0, y, ancho, kAltoCabecera), kBanda);
  p.setPen(Pluma(kAcento, 0.8));
  p.drawLine(QPointF(x0, y), QPointF(x0 + ancho, y));
  p.drawLine(QPointF(x0, y + kAltoCabecera), QPointF(x0 + ancho, y + kAltoCabecera));
  {
    // Headings wrap at blanks; a word wider than its column sets the
    // heading smaller.
    double x = x0;
    p.setPen(kAcento);
    for (int k = 0; k < l.Columnas.size(); ++k) {
      const QRectF r(x + kRelleno, y, pl.anchos[k] - 2 * kRelleno, kAltoCabecera);
      QFont f = FuenteCabecera(pl.escala);
      double palabra = 0;
      for (const QString &w : l.Columnas[k].Titulo.split(' ', Qt::SkipEmptyParts))
        palabra = std::max(palabra, QFontMetricsF(f).horizontalAdvance(w));
      if (palabra > r.width() && palabra > 0)
        f.setPixelSize(std::max(int(f.pixelSize() * 0.75), int(f.pixelSize() * r.width() / palabra)));
      p.setFont(f);
      p.drawText(r, int(l.Columnas[k].Alineacion) | Qt::AlignVCenter | Qt::TextWordWrap,
                 l.Columnas[k].Titulo);
      x += pl.anchos[k];
    }
  }
  y += kAltoCabecera;

  const QFont fFila = FuenteFila(pl.escala);
  for (const Elemento &el : pl.paginas[indice].elementos) {
    switch (el.tipo) {
      case Elemento::Fila: {
        if (el.fila % 2 == 1) p.fillRect(QRectF(x0, y, ancho, el.alto), kSuave);
        const Contexto c = Ctx(e, el.fila);
        double x = x0;
        for (int k = 0; k < l.Columnas.size(); ++k) {
          const Columna &col = l.Columnas[k];
          DibujarCelda(p, QRectF(x + kRelleno, y, pl.anchos[k] - 2 * kRelleno, el.alto),
                       TextoCelda(col, c), fFila, col);
          x += pl.anchos[k];
        }
        break;
      }
      case Elemento::EncabezadoGrupo:
        p.fillRect(QRectF(x0, y + 1.5 * kPt, ancho, el.alto - 2 * kPt), kGrupo);
        Texto(p, QRectF(x0 + kRelleno, y + 1.5 * kPt, ancho - 2 * kRelleno, el.alto - 2 * kPt),
              pl.titulosGrupo.value(el.grupo), Fuente(8.5 * pl.escala, true), kAcento,
              Qt::AlignLeft | Qt::AlignVCenter, false);
        break;
      case Elemento::Subtotal:
        p.setPen(Pluma(kGris, 0.5));
        p.drawLine(QPointF(x0, y + 1 * kPt), QPointF(x0 + ancho, y + 1 * kPt));
        DibujarSumas(p, pl, l, y + 1 * kPt, el.alto - 1 * kPt,
                     QStringLiteral("Subtotal ") + pl.titulosGrupo.value(el.grupo),
                     pl.subtotales.value(el.grupo), FuenteSubtotal(pl.escala));
        break;
      case Elemento::Total:
        p.fillRect(QRectF(x0, y + 2 * kPt, ancho, el.alto - 2 * kPt), kBanda);
        p.setPen(Pluma(kAcento, 1.0));
        p.drawLine(QPointF(x0, y + 2 * kPt), QPointF(x0 + ancho, y + 2 * kPt));
        DibujarSumas(p, pl, l, y + 2 * kPt, el.alto - 2 * kPt, l.EtiquetaTotal, pl.totales,
                     FuenteTotal(pl.escala));
        break;
      case Elemento::Cantidad:
        Texto(p, QRectF(x0 + kRelleno, y, ancho - 2 * kRelleno, el.alto),
              l.EtiquetaCantidad + QString::number(n), Fuente(7.5 * pl.escala, false, true), kGris,
              Qt::AlignLeft | Qt::AlignVCenter, false);
        break;
      case Elemento::SinDatos:
        Texto(p, QRectF(x0, y, ancho, el.alto), QStringLiteral("No hay registros para informar."),
              Fuente(9, false, true), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    }
    y += el.alto;
  }
}

// ---- forms ---------------------------------------------------------------------------

constexpr double kAltoLinea = 13.5 * kPt;
constexpr double kAltoLineaMinimo = 11 * kPt;
constexpr double kAltoDestacada = 19 * kPt;
constexpr double kAltoTituloSeccion = 14 * kPt;
constexpr double kEntreBloques = 5 * kPt;
constexpr double kAltoBarras = 15 * kMm;  // a reader needs tall bars; each copy has room
constexpr double kAltoLectura = 11 * kPt;
constexpr double kAltoPieEjemplar = 14 * kPt;
// The module of the bars: near 0,40 mm, never under 0,33 mm on paper.
constexpr double kModuloPreferido = 0.40;
constexpr double kModuloMinimo = 0.33;

// The spacings of a form at a spacing factor (1 = full, smaller = tighter).
double AltoLinea(double esp) { return kAltoLineaMinimo + (kAltoLinea - kAltoLineaMinimo) * esp; }
double EntreBloques(double esp) { return kEntreBloques * esp; }

QList<const Linea *> LineasVisibles(const Bloque &b, const Contexto &c) {
  QList<const Linea *> r;
  for (const auto &l : b.Lineas)
    if (!l.SiNoVacio || !l.SiNoVacio(c).trimmed().isEmpty()) r.append(&l);
  return r;
}

void DibujarLinea(QPainter &p, const Linea &l, const QRectF &r, const Contexto &c) {
  const QString etiqueta = l.Etiqueta ? l.Etiqueta(c) : QString();
  const QString texto = l.Texto ? l.Texto(c) : QString();
  if (l.Destacada) {
    const QRectF caja = r.adjusted(kRelleno, 2 * kPt, -kRelleno, -2 * kPt);
    p.fillRect(caja, kSuave);
    p.setPen(Pluma(kAcento, 0.8));
    p.drawRect(caja);
    const QRectF dentro = caja.adjusted(kRelleno, 0, -kRelleno, 0);
    const QFont f = Fuente(10, true);
    const double anchoTexto = QFontMetricsF(f).horizontalAdvance(texto) + 2 * kRelleno;
    Texto(p, QRectF(dentro.left(), dentro.top(), dentro.width() - anchoTexto, dentro.height()),
          etiqueta, f, kAcento, Qt::AlignLeft | Qt::AlignVCenter);
    Texto(p, dentro, texto, f, kTinta, Qt::AlignRight | Qt::AlignVCenter, false);
    return;
  }
  // The value prints whole; the label takes what is left.
  const QRectF dentro = r.adjusted(kRelleno * 2, 0, -kRelleno * 2, 0);
  const QFont fe = Fuente(8), fv = Fuente(8.5, true);
  const double anchoTexto = QFontMetricsF(fv).horizontalAdvance(texto) + kRelleno;
  Texto(p, QRectF(dentro.left(), dentro.top(), dentro.width() - anchoTexto, dentro.height()),
        etiqueta, fe, kGris, Qt::AlignLeft | Qt::AlignVCenter);
  Texto(p, QRectF(dentro.right() - anchoTexto, dentro.top(), anchoTexto, dentro.height()), texto,
        fv, kTinta, Qt::AlignRight | Qt::AlignVCenter, false);
  p.setPen(Pluma(kBanda, 0.4));
  p.drawLine(QPointF(dentro.left(), r.bottom()), QPointF(dentro.right(), r.bottom()));
}

double DibujarSeccion(QPainter &p, const Bloque &b, double x, double y, double ancho,
                      const Contexto &c, double esp) {
  const QList<const Linea *> lineas = LineasVisibles(b, c);
  const int columnas = std::max(1, std::min(2, b.Columnas));
  const int filas = int((lineas.size() + columnas - 1) / columnas);
  // Lines go down the first column, then down the second.
  QVector<double> altos(filas, 0.0);
  for (int i = 0; i < lineas.size(); ++i) {
    const int f = i % std::max(1, filas);
    altos[f] = std::max(altos[f], lineas[i]->Destacada ? kAltoDestacada : AltoLinea(esp));
  }
  double alto = (b.Titulo.isEmpty() ? 0 : kAltoTituloSeccion) + 1.5 * kPt;
  for (double a : altos) alto += a;
  const QRectF caja(x, y, ancho, alto);
  double yy = y;
  if (!b.Titulo.isEmpty()) {
    p.fillRect(QRectF(x, y, ancho, kAltoTituloSeccion), kBanda);
    Texto(p, QRectF(x + 2 * kRelleno, y, ancho - 4 * kRelleno, kAltoTituloSeccion), b.Titulo,
          Fuente(8.5, true), kAcento, Qt::AlignLeft | Qt::AlignVCenter);
    yy += kAltoTituloSeccion;
  }
  const double anchoColumna = ancho / columnas;
  for (int i = 0; i < lineas.size(); ++i) {
    const int f = i % std::max(1, filas), k = i / std::max(1, filas);
    double yf = yy;
    for (int j = 0; j < f; ++j) yf += altos[j];
    DibujarLinea(p, *lineas[i], QRectF(x + k * anchoColumna, yf, anchoColumna, altos[f]), c);
  }
  if (columnas == 2 && filas > 0) {
    p.setPen(Pluma(kBanda, 0.6));
    p.drawLine(QPointF(x + anchoColumna, yy), QPointF(x + anchoColumna, y + alto));
  }
  p.setPen(Pluma(kAcento, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRect(caja);
  return y + alto + EntreBloques(esp);
}

// The bars of the payment code and, under them, the data they encode: both
// from the same text, so they cannot disagree.
double DibujarCodigo(QPainter &p, const Bloque &b, double x, double y, double ancho,
                     const Contexto &c, double esp) {
  const QString texto = b.Contenido ? b.Contenido(c) : QString();
  const QRectF area(x, y, ancho, kAltoBarras);
  if (!code128::Dibujar(p, area, texto, kMm, kModuloPreferido, kModuloMinimo)) {
    p.setPen(Pluma(kBanda, 0.6, Qt::DashLine));
    p.drawRect(area.adjusted(ancho * 0.2, 0, -ancho * 0.2, 0));
    Texto(p, area, QStringLiteral("Código de barras no disponible"), Fuente(8, false, true), kGris,
          Qt::AlignCenter);
  }
  const double yy = y + kAltoBarras + 1 * kPt;
  const QString lectura = code128::Lectura(code128::Simbolos(texto));
  if (!lectura.isEmpty())
    Texto(p, QRectF(x, yy, ancho, kAltoLectura), lectura, Fuente(8, false, false, true), kTinta,
          Qt::AlignHCenter | Qt::AlignVCenter, false);
  return yy + kAltoLectura + EntreBloques(esp);
}

double DibujarFirmas(QPainter &p, const Bloque &b, double x, double y, double ancho, double esp) {
  const int n = std::max<int>(1, b.Rotulos.size());
  const double tramo = ancho / n;
  const double largo = std::min(tramo * 0.8, 65 * kMm);
  const double yLinea = y + (14 + 12 * esp) * kPt;
  for (int i = 0; i < b.Rotulos.size(); ++i) {
    const double cx = x + tramo * (i + 0.5);
    p.setPen(Pluma(kTinta, 0.6, Qt::DotLine));
    p.drawLine(QPointF(cx - largo / 2, yLinea), QPointF(cx + largo / 2, yLinea));
    Texto(p, QRectF(cx - largo / 2, yLinea + 1 * kPt, largo, 10 * kPt), b.Rotulos[i],
          Fuente(7), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
  }
  return yLinea + 12 * kPt + EntreBloques(esp);
}

double DibujarNota(QPainter &p, const QString &texto, double x, double y, double ancho,
                   const QFont &f, const QColor &color, double esp = 1.0) {
  if (texto.trimmed().isEmpty()) return y;
  const QRectF medida =
      QFontMetricsF(f).boundingRect(QRectF(0, 0, ancho, 1e7), Qt::TextWordWrap, texto);
  p.setFont(f);
  p.setPen(color);
  p.drawText(QRectF(x, y, ancho, medida.height() + 1 * kPt), Qt::TextWordWrap | Qt::AlignLeft,
             texto);
  return y + medida.height() + EntreBloques(esp);
}

// The footer of one copy: the issue line (the layout's footer, or the print
// date) on the left, "Página N de M" on the right.
void DibujarPieEjemplar(QPainter &p, const Plan &pl, int indice, const Contexto &c, double x,
                        double y, double ancho) {
  p.setPen(Pluma(kGris, 0.5));
  p.drawLine(QPointF(x, y + 1 * kPt), QPointF(x + ancho, y + 1 * kPt));
  QString izquierda;
  if (pl.entrada.definicion && pl.entrada.definicion->Pie) izquierda = pl.entrada.definicion->Pie(c);
  if (izquierda.trimmed().isEmpty())
    izquierda = QStringLiteral("Tarvine - impreso el ") +
                pl.entrada.impresion.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  const QRectF r(x, y + 2 * kPt, ancho, kAltoPieEjemplar - 3 * kPt);
  Texto(p, r, izquierda, Fuente(7), kGris, Qt::AlignLeft | Qt::AlignVCenter, false);
  Texto(p, r, QStringLiteral("Página %1 de %2").arg(indice + 1).arg(pl.paginas.size()), Fuente(7),
        kGris, Qt::AlignRight | Qt::AlignVCenter, false);
}

// The room of each copy on the page: top and bottom.
struct Tramo {
  double arriba, abajo;
};
Tramo TramoEjemplar(const Plan &pl, const Ficha &fi, int k) {
  const int copias = std::max<int>(1, fi.Ejemplares.size());
  const double arriba = kMargenSup;
  const double abajo = copias > 1 ? pl.hoja.height() - kMargenInf : FinCuerpo(pl);
  const double alto = (abajo - arriba) / copias;
  return {arriba + k * alto + (k > 0 ? 6 * kPt : 0), arriba + (k + 1) * alto - (k + 1 < copias ? 6 * kPt : 0)};
}

// Draws one copy from its top; returns where its content ends.
double DibujarEjemplar(QPainter &p, const Plan &pl, const Ficha &fi, int k, const Contexto &c,
                       double y, double esp) {
  const double x = Izquierda(), ancho = AnchoUtil(pl);
  if (!fi.Ejemplares.isEmpty())
    Texto(p, QRectF(x, y, ancho, kAltoEntidad), fi.Ejemplares[k], Fuente(7, false, true), kGris,
          Qt::AlignRight | Qt::AlignVCenter);
  y = DibujarEncabezado(p, x, y, ancho, TextosEncabezado(pl.entrada, c));
  if (c.fila < 0) {
    Texto(p, QRectF(x, y, ancho, kAltoFila * 2), QStringLiteral("No hay datos para mostrar."),
          Fuente(9, false, true), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
    return y + kAltoFila * 2;
  }
  for (const Bloque &b : fi.Bloques) {
    if (b.tipo == Bloque::Seccion && LineasVisibles(b, c).isEmpty()) continue;
    switch (b.tipo) {
      case Bloque::Seccion: y = DibujarSeccion(p, b, x, y, ancho, c, esp); break;
      case Bloque::CodigoBarras: y = DibujarCodigo(p, b, x, y, ancho, c, esp); break;
      case Bloque::Firmas: y = DibujarFirmas(p, b, x, y, ancho, esp); break;
      case Bloque::Nota:
        y = DibujarNota(p, b.Contenido ? b.Contenido(c) : QString(), x, y, ancho,
                        Fuente(7, false, true), kGris, esp);
        break;
    }
  }
  return y;
}

void DibujarFicha(QPainter &p, const Plan &pl, const Ficha &fi, int indice) {
  const int fila = pl.paginas[indice].fila;
  const Contexto c = Ctx(pl.entrada, fila);
  const double x = Izquierda(), ancho = AnchoUtil(pl);
  const int copias = std::max<int>(1, fi.Ejemplares.size());
  for (int k = 0; k < copias; ++k) {
    const Tramo t = TramoEjemplar(pl, fi, k);
    if (k > 0) {
      // The cut line between two copies.
      const double corte = t.arriba - 6 * kPt;
      p.setPen(Pluma(kGris, 0.5, Qt::DashLine));
      p.drawLine(QPointF(x - 8 * kMm, corte), QPointF(x + ancho + 8 * kMm, corte));
    }
    DibujarEjemplar(p, pl, fi, k, c, t.arriba, pl.paginas[indice].espaciado);
    // Copies are whole documents: each carries its own footer.
    if (copias > 1) DibujarPieEjemplar(p, pl, indice, c, x, t.abajo - kAltoPieEjemplar, ancho);
  }
}

// Cuts a form into pages (one a row) and checks that each prints: its bar
// codes decode and fit the paper's width at the narrowest module allowed,
// and its copies fit their part of the page, with the spacing tightened
// when needed.
void PlanificarFicha(Plan &pl, const Ficha &fi) {
  const Entrada &e = pl.entrada;
  const int n = CantidadFilas(e);
  QImage lienzo(1, 1, QImage::Format_RGB32);
  QPainter medir(&lienzo);
  const int copias = std::max<int>(1, fi.Ejemplares.size());
  for (int f = 0; f < std::max(1, n); ++f) {
    PaginaPlan pp;
    pp.fila = n > 0 ? f : -1;
    pl.paginas.append(pp);
  }
  if (n == 0) return;
  for (PaginaPlan &pp : pl.paginas) {
    const Contexto c = Ctx(e, pp.fila);
    for (const Bloque &b : fi.Bloques) {
      if (b.tipo != Bloque::CodigoBarras) continue;
      const QList<int> simbolos = code128::Simbolos(b.Contenido ? b.Contenido(c) : QString());
      if (!code128::Completo(simbolos)) {
        pl.impedimento = QStringLiteral(
            "La boleta no se puede imprimir ni guardar: su código de pago no forma un código de "
            "barras válido. Vuelva a generarla.");
        return;
      }
      const double necesario =
          (code128::Modulos(simbolos) + 2 * code128::kZonaSilenciosa) * kModuloMinimo * kMm;
      if (necesario > AnchoUtil(pl)) {
        pl.impedimento = QStringLiteral(
            "El código de barras de la boleta no cabe en el ancho del papel elegido. Elija un "
            "papel más ancho (A4 o Carta) en la configuración de la impresora.");
        return;
      }
    }
    if (copias < 2) continue;
    // The tallest copy at full spacing, then tighter, until it fits.
    bool cabe = false;
    for (double esp : {1.0, 0.7, 0.4, 0.0}) {
      bool todas = true;
      for (int k = 0; k < copias && todas; ++k) {
        const Tramo t = TramoEjemplar(pl, fi, k);
        todas = DibujarEjemplar(medir, pl, fi, k, c, t.arriba, esp) <= t.abajo - kAltoPieEjemplar;
      }
      if (todas) {
        pp.espaciado = esp;
        cabe = true;
        break;
      }
    }
    if (!cabe) {
      pl.impedimento = QStringLiteral(
          "Los ejemplares de la boleta no caben en el papel elegido. Elija un papel más alto (A4 "
          "o Carta) en la configuración de la impresora.");
      return;
    }
  }
}

}  // namespace

QString Titulo(const Entrada &e, int fila) {
  if (!e.definicion) return QString();
  const Definicion &d = *e.definicion;
  if (d.TituloVariable) {
    const QString t = d.TituloVariable(Ctx(e, fila));
    if (!t.isEmpty()) return t;
  }
  return d.Titulo;
}

Plan Planificar(const Entrada &entrada) {
  Plan pl;
  pl.entrada = entrada;
  const QRectF hoja = entrada.pagina.fullRect(QPageLayout::Point);
  pl.hoja = QSizeF(hoja.width() * kPt, hoja.height() * kPt);
  const Definicion *d = entrada.definicion.get();
  if (d && d->listado) {
    PlanificarListado(pl, *d->listado);
  } else if (d && d->ficha) {
    PlanificarFicha(pl, *d->ficha);
  } else {
    pl.paginas.append(PaginaPlan());
  }
  return pl;
}

void Dibujar(QPainter &p, const Plan &pl, int indice) {
  if (indice < 0 || indice >= pl.paginas.size()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setBrush(Qt::NoBrush);
  const Entrada &e = pl.entrada;
  const Definicion *d = e.definicion.get();
  if (d && d->listado) {
    DibujarListado(p, pl, *d->listado, indice);
  } else if (d && d->ficha) {
    DibujarFicha(p, pl, *d->ficha, indice);
  } else {
    const double y = DibujarEncabezado(p, Izquierda(), kMargenSup, AnchoUtil(pl),
                                       TextosEncabezado(e, Ctx(e, -1)));
    DibujarNota(p, e.error, Izquierda(), y + 6 * kPt, AnchoUtil(pl), Fuente(10), kTinta);
  }
  const int fila = (d && d->ficha) ? pl.paginas[indice].fila : (CantidadFilas(e) > 0 ? 0 : -1);
  // Forms printed as copies carry a footer in each copy instead.
  if (!(d && d->ficha && d->ficha->Ejemplares.size() > 1)) DibujarPie(p, pl, indice, Ctx(e, fila));
  p.restore();
}

}  // namespace rpt::motor
