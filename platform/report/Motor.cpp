#include "Motor.h"

#include "Code128.h"

#include "core/Numeros.h"

#include <QFontMetricsF>
#include <QPainter>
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
  return f;
}

QPen Pluma(const QColor &c, double puntos, Qt::PenStyle estilo = Qt::SolidLine) {
  QPen p(c, puntos * kPt, estilo);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

// One line of text in a rectangle. Numbers (`numero`) that do not fit are set
// smaller rather than cut, down to two thirds of the size; other texts that
// do not fit end in an ellipsis.
void Texto(QPainter &p, const QRectF &r, const QString &t, const QFont &f, const QColor &c,
           Qt::Alignment a, bool recortar = true, bool numero = false) {
  QFont fuente = f;
  if (numero) {
    const double ancho = QFontMetricsF(f).horizontalAdvance(t);
    if (ancho > r.width() && ancho > 0) {
      const int tam = std::max(int(f.pixelSize() * 2 / 3),
                               int(std::floor(f.pixelSize() * r.width() / ancho)));
      fuente.setPixelSize(std::max(1, tam));
    }
  }
  p.setFont(fuente);
  p.setPen(c);
  const QString s = recortar ? QFontMetricsF(fuente).elidedText(t, Qt::ElideRight, r.width()) : t;
  p.drawText(r, int(a) | Qt::TextSingleLine, s);
}

bool EsNumero(Formato f) { return f == Formato::Importe || f == Formato::Entero; }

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
        Qt::AlignLeft | Qt::AlignVCenter);
  y += kAltoTitulo;
  for (const QString &s : h.subtitulos) {
    Texto(p, QRectF(x, y, ancho, kAltoSubtitulo), s, Fuente(9), kTinta,
          Qt::AlignLeft | Qt::AlignVCenter);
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

bool HayTotales(const Listado &l) {
  for (const auto &c : l.Columnas)
    if (c.Total) return true;
  return false;
}

void PlanificarListado(Plan &pl, const Listado &l) {
  const Entrada &e = pl.entrada;
  const int n = CantidadFilas(e);
  const int columnas = int(l.Columnas.size());

  // Column widths: the relative widths scaled to fill the line.
  double suma = 0;
  for (const auto &c : l.Columnas) suma += std::max(0.0, c.Ancho);
  for (const auto &c : l.Columnas)
    pl.anchos.append(suma > 0 ? AnchoUtil(pl) * std::max(0.0, c.Ancho) / suma : 0);

  // The lines, with group headings and subtotals, and the sums.
  QList<Elemento> lineas;
  pl.totales = QVector<double>(columnas, 0.0);
  QString claveAnterior;
  for (int f = 0; f < n; ++f) {
    const Contexto c = Ctx(e, f);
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

QString TextoTotal(const Columna &c, double valor) {
  return c.formato == Formato::Importe ? numeros::ImporteMiles(valor)
                                       : Formatear(QVariant(valor), c.formato == Formato::Texto
                                                                        ? Formato::Entero
                                                                        : c.formato);
}

// Draws the sums of a line (subtotal or total): the label over the columns
// before the first summed one, the sums under their columns.
void DibujarSumas(QPainter &p, const Plan &pl, const Listado &l, double y, double alto,
                  const QString &etiqueta, const QVector<double> &sumas, const QFont &f) {
  double x = Izquierda();
  int primera = -1;
  for (int k = 0; k < l.Columnas.size(); ++k)
    if (l.Columnas[k].Total) {
      primera = k;
      break;
    }
  double anchoEtiqueta = 0;
  for (int k = 0; k < (primera < 0 ? l.Columnas.size() : primera); ++k) anchoEtiqueta += pl.anchos[k];
  Texto(p, QRectF(x + kRelleno, y, anchoEtiqueta - 2 * kRelleno, alto), etiqueta, f, kTinta,
        Qt::AlignLeft | Qt::AlignVCenter);
  for (int k = 0; k < l.Columnas.size(); ++k) {
    if (l.Columnas[k].Total)
      Texto(p, QRectF(x + kRelleno, y, pl.anchos[k] - 2 * kRelleno, alto),
            TextoTotal(l.Columnas[k], sumas.value(k)), f, kTinta,
            l.Columnas[k].Alineacion | Qt::AlignVCenter, true, true);
    x += pl.anchos[k];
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
      QFont f = Fuente(7, true);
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

  const QFont fFila = Fuente(7.5);
  const QFont fNegrita = Fuente(7.5, true);
  for (const Elemento &el : pl.paginas[indice].elementos) {
    switch (el.tipo) {
      case Elemento::Fila: {
        if (el.fila % 2 == 1) p.fillRect(QRectF(x0, y, ancho, el.alto), kSuave);
        const Contexto c = Ctx(e, el.fila);
        double x = x0;
        for (int k = 0; k < l.Columnas.size(); ++k) {
          const Columna &col = l.Columnas[k];
          const QString t = col.dato ? Formatear(col.dato(c), col.formato) : QString();
          Texto(p, QRectF(x + kRelleno, y, pl.anchos[k] - 2 * kRelleno, el.alto), t, fFila, kTinta,
                col.Alineacion | Qt::AlignVCenter, true, EsNumero(col.formato));
          x += pl.anchos[k];
        }
        break;
      }
      case Elemento::EncabezadoGrupo:
        p.fillRect(QRectF(x0, y + 1.5 * kPt, ancho, el.alto - 2 * kPt), kGrupo);
        Texto(p, QRectF(x0 + kRelleno, y + 1.5 * kPt, ancho - 2 * kRelleno, el.alto - 2 * kPt),
              pl.titulosGrupo.value(el.grupo), Fuente(8.5, true), kAcento,
              Qt::AlignLeft | Qt::AlignVCenter);
        break;
      case Elemento::Subtotal:
        p.setPen(Pluma(kGris, 0.5));
        p.drawLine(QPointF(x0, y + 1 * kPt), QPointF(x0 + ancho, y + 1 * kPt));
        DibujarSumas(p, pl, l, y + 1 * kPt, el.alto - 1 * kPt,
                     QStringLiteral("Subtotal ") + pl.titulosGrupo.value(el.grupo),
                     pl.subtotales.value(el.grupo), fNegrita);
        break;
      case Elemento::Total:
        p.fillRect(QRectF(x0, y + 2 * kPt, ancho, el.alto - 2 * kPt), kBanda);
        p.setPen(Pluma(kAcento, 1.0));
        p.drawLine(QPointF(x0, y + 2 * kPt), QPointF(x0 + ancho, y + 2 * kPt));
        DibujarSumas(p, pl, l, y + 2 * kPt, el.alto - 2 * kPt, l.EtiquetaTotal, pl.totales,
                     Fuente(8, true));
        break;
      case Elemento::Cantidad:
        Texto(p, QRectF(x0 + kRelleno, y, ancho - 2 * kRelleno, el.alto),
              l.EtiquetaCantidad + QString::number(n), Fuente(7.5, false, true), kGris,
              Qt::AlignLeft | Qt::AlignVCenter);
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
constexpr double kAltoDestacada = 19 * kPt;
constexpr double kAltoTituloSeccion = 14 * kPt;
constexpr double kEntreBloques = 5 * kPt;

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
    Texto(p, dentro, texto, f, kTinta, Qt::AlignRight | Qt::AlignVCenter);
    return;
  }
  const QRectF dentro = r.adjusted(kRelleno * 2, 0, -kRelleno * 2, 0);
  const QFont fe = Fuente(8), fv = Fuente(8.5, true);
  const double anchoTexto =
      std::min(dentro.width() * 0.6, QFontMetricsF(fv).horizontalAdvance(texto) + kRelleno);
  Texto(p, QRectF(dentro.left(), dentro.top(), dentro.width() - anchoTexto, dentro.height()),
        etiqueta, fe, kGris, Qt::AlignLeft | Qt::AlignVCenter);
  Texto(p, QRectF(dentro.right() - anchoTexto, dentro.top(), anchoTexto, dentro.height()), texto,
        fv, kTinta, Qt::AlignRight | Qt::AlignVCenter);
  p.setPen(Pluma(kBanda, 0.4));
  p.drawLine(QPointF(dentro.left(), r.bottom()), QPointF(dentro.right(), r.bottom()));
}

double DibujarSeccion(QPainter &p, const Bloque &b, double x, double y, double ancho,
                      const Contexto &c) {
  const QList<const Linea *> lineas = LineasVisibles(b, c);
  const int columnas = std::max(1, std::min(2, b.Columnas));
  const int filas = int((lineas.size() + columnas - 1) / columnas);
  // Lines go down the first column, then down the second.
  QVector<double> altos(filas, 0.0);
  for (int i = 0; i < lineas.size(); ++i) {
    const int f = i % std::max(1, filas);
    altos[f] = std::max(altos[f], lineas[i]->Destacada ? kAltoDestacada : kAltoLinea);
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
  return y + alto + kEntreBloques;
}

double DibujarCodigo(QPainter &p, const Bloque &b, double x, double y, double ancho,
                     const Contexto &c) {
  const double altoBarras = 13 * kMm;
  const QString texto = b.Contenido ? b.Contenido(c) : QString();
  const QRectF area(x, y, ancho, altoBarras);
  if (!code128::Dibujar(p, area, texto, 0.33 * kMm)) {
    p.setPen(Pluma(kBanda, 0.6, Qt::DashLine));
    p.drawRect(area.adjusted(ancho * 0.2, 0, -ancho * 0.2, 0));
    Texto(p, area, QStringLiteral("Código de barras no disponible"), Fuente(8, false, true), kGris,
          Qt::AlignCenter);
  }
  double yy = y + altoBarras + 1 * kPt;
  const QString leyenda = b.Leyenda ? b.Leyenda(c) : QString();
  if (!leyenda.isEmpty()) {
    Texto(p, QRectF(x, yy, ancho, 11 * kPt), leyenda, Fuente(8, false, false, true), kTinta,
          Qt::AlignHCenter | Qt::AlignVCenter, false);
    yy += 11 * kPt;
  }
  return yy + kEntreBloques;
}

double DibujarFirmas(QPainter &p, const Bloque &b, double x, double y, double ancho) {
  const int n = std::max<int>(1, b.Rotulos.size());
  const double tramo = ancho / n;
  const double largo = std::min(tramo * 0.8, 65 * kMm);
  const double yLinea = y + 26 * kPt;
  for (int i = 0; i < b.Rotulos.size(); ++i) {
    const double cx = x + tramo * (i + 0.5);
    p.setPen(Pluma(kTinta, 0.6, Qt::DotLine));
    p.drawLine(QPointF(cx - largo / 2, yLinea), QPointF(cx + largo / 2, yLinea));
    Texto(p, QRectF(cx - largo / 2, yLinea + 1 * kPt, largo, 10 * kPt), b.Rotulos[i],
          Fuente(7), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
  }
  return yLinea + 12 * kPt + kEntreBloques;
}

double DibujarNota(QPainter &p, const QString &texto, double x, double y, double ancho,
                   const QFont &f, const QColor &color) {
  if (texto.trimmed().isEmpty()) return y;
  const QRectF medida =
      QFontMetricsF(f).boundingRect(QRectF(0, 0, ancho, 1e7), Qt::TextWordWrap, texto);
  p.setFont(f);
  p.setPen(color);
  p.drawText(QRectF(x, y, ancho, medida.height() + 1 * kPt), Qt::TextWordWrap | Qt::AlignLeft,
             texto);
  return y + medida.height() + kEntreBloques;
}

void DibujarFicha(QPainter &p, const Plan &pl, const Ficha &fi, int indice) {
  const Entrada &e = pl.entrada;
  const int fila = pl.paginas[indice].fila;
  const Contexto c = Ctx(e, fila);
  const double x = Izquierda(), ancho = AnchoUtil(pl);
  const int copias = std::max<int>(1, fi.Ejemplares.size());
  const double arriba = kMargenSup, abajo = FinCuerpo(pl);
  const double alto = (abajo - arriba) / copias;
  const Encabezado h = TextosEncabezado(e, c);
  for (int k = 0; k < copias; ++k) {
    double y = arriba + k * alto;
    if (k > 0) {
      // The cut line between two copies.
      const double corte = y - 4 * kPt;
      p.setPen(Pluma(kGris, 0.5, Qt::DashLine));
      p.drawLine(QPointF(x - 8 * kMm, corte), QPointF(x + ancho + 8 * kMm, corte));
      y += 2 * kPt;
    }
    if (!fi.Ejemplares.isEmpty())
      Texto(p, QRectF(x, y, ancho, kAltoEntidad), fi.Ejemplares[k], Fuente(7, false, true), kGris,
            Qt::AlignRight | Qt::AlignVCenter);
    y = DibujarEncabezado(p, x, y, ancho, h);
    if (fila < 0) {
      Texto(p, QRectF(x, y, ancho, kAltoFila * 2), QStringLiteral("No hay datos para mostrar."),
            Fuente(9, false, true), kGris, Qt::AlignHCenter | Qt::AlignVCenter);
      continue;
    }
    for (const Bloque &b : fi.Bloques) {
      if (b.tipo == Bloque::Seccion && LineasVisibles(b, c).isEmpty()) continue;
      switch (b.tipo) {
        case Bloque::Seccion: y = DibujarSeccion(p, b, x, y, ancho, c); break;
        case Bloque::CodigoBarras: y = DibujarCodigo(p, b, x, y, ancho, c); break;
        case Bloque::Firmas: y = DibujarFirmas(p, b, x, y, ancho); break;
        case Bloque::Nota:
          y = DibujarNota(p, b.Contenido ? b.Contenido(c) : QString(), x, y, ancho,
                          Fuente(7, false, true), kGris);
          break;
      }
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
    const int n = CantidadFilas(entrada);
    for (int f = 0; f < std::max(1, n); ++f) {
      PaginaPlan pp;
      pp.fila = n > 0 ? f : -1;
      pl.paginas.append(pp);
    }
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
  DibujarPie(p, pl, indice, Ctx(e, fila));
  p.restore();
}

}  // namespace rpt::motor
