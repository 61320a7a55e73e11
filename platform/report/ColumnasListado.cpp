#include "ColumnasListado.h"

#include "Pagina.h"

#include "platform/valores/Numeros.h"

#include <QFontMetricsF>

namespace rpt::motor {

namespace {
// The narrowest a text column is made before its values wrap.
constexpr double kMinimoTexto = 14 * kMm;

// A little room for the rounding of glyph advances on each device.
double ConRelleno(double w) { return w * 1.02 + 2 * kRelleno + 1 * kPt; }

// What each column asks for: its natural width (its widest value on one
// line), the least it takes, its share of the line by the layout, the
// width of its widest sum.
struct Pedido {
  QVector<double> natural, minimo, objetivo, anchoSuma;
};

Pedido Pedidos(double util, const Listado &l, const Medidas &medidas,
               const QVector<QVector<double>> &sumas) {
  const int columnas = int(l.Columnas.size());
  const QFontMetricsF mt(FuenteTotal(1.0)), ms(FuenteSubtotal(1.0)), mh(FuenteCabecera(1.0));
  Pedido r{QVector<double>(columnas, 0.0), QVector<double>(columnas, 0.0),
           QVector<double>(columnas, 0.0), QVector<double>(columnas, 0.0)};
  double pesos = 0;
  for (const auto &c : l.Columnas) pesos += std::max(0.0, c.Ancho);
  for (int k = 0; k < columnas; ++k) {
    const Columna &col = l.Columnas[k];
    if (col.Total)
      for (const auto &linea : sumas) {
        const QString suma = TextoTotal(col, linea.value(k));
        r.anchoSuma[k] =
            std::max({r.anchoSuma[k], mt.horizontalAdvance(suma), ms.horizontalAdvance(suma)});
      }
    // The words of the heading, which wraps at blanks, and of texts, which
    // wrap inside a word only when nothing else serves.
    double palabra = 0;
    for (const QString &p : col.Titulo.split(' ', Qt::SkipEmptyParts))
      palabra = std::max(palabra, mh.horizontalAdvance(p));
    if (!EnUnaLinea(col)) palabra = std::max(palabra, medidas.palabra.value(k));
    r.natural[k] = ConRelleno(std::max(medidas.linea.value(k), palabra));
    r.minimo[k] = EnUnaLinea(col) ? r.natural[k]
                                  : std::min(r.natural[k], std::max(ConRelleno(palabra), kMinimoTexto));
    r.anchoSuma[k] = r.anchoSuma[k] > 0 ? ConRelleno(r.anchoSuma[k]) : 0;
    r.objetivo[k] = pesos > 0 ? util * std::max(0.0, col.Ancho) / pesos : 0;
  }
  return r;
}

// Gives every column its least width, and the room left first to the text
// columns, up to what their longest value needs, then to every column in
// the layout's proportions. When the least widths do not fit, everything is
// set smaller.
void Repartir(Columnas &c, double util, const Listado &l, const Pedido &pedido,
              const QVector<double> &minimos) {
  const int columnas = int(l.Columnas.size());
  double sumaMinimos = 0;
  for (double m : minimos) sumaMinimos += m;
  c.anchos = minimos;
  c.escala = 1.0;
  if (sumaMinimos > util) {
    c.escala = util / sumaMinimos;
    for (double &a : c.anchos) a *= c.escala;
    return;
  }
  double resto = util - sumaMinimos;
  for (int vuelta = 0; vuelta < columnas && resto > 0.01; ++vuelta) {
    double peso = 0;
    for (int k = 0; k < columnas; ++k)
      if (!EnUnaLinea(l.Columnas[k]) && c.anchos[k] < pedido.natural[k])
        peso += std::max(0.01, l.Columnas[k].Ancho);
    if (peso <= 0) break;
    double repartido = 0;
    for (int k = 0; k < columnas; ++k) {
      if (EnUnaLinea(l.Columnas[k]) || c.anchos[k] >= pedido.natural[k]) continue;
      const double parte = std::min(pedido.natural[k] - c.anchos[k],
                                    resto * std::max(0.01, l.Columnas[k].Ancho) / peso);
      c.anchos[k] += parte;
      repartido += parte;
    }
    resto -= repartido;
  }
  if (resto > 0.01) {
    double pesoTotal = 0;
    for (double o : pedido.objetivo) pesoTotal += o;
    for (int k = 0; k < columnas; ++k)
      c.anchos[k] += pesoTotal > 0 ? resto * pedido.objetivo[k] / pesoTotal : resto / columnas;
  }
}

bool SumasCaben(const Columnas &c, const Listado &l, const Pedido &pedido) {
  const QVector<LugarSuma> lugares = LugaresSumas(c, l);
  for (int k = 0; k < l.Columnas.size(); ++k)
    if (l.Columnas[k].Total &&
        pedido.anchoSuma[k] * c.escala > lugares[k].derecha - lugares[k].izquierda + 0.01)
      return false;
  return true;
}

}  // namespace

QFont FuenteFila(double escala) { return Fuente(7.5 * escala); }
QFont FuenteSubtotal(double escala) { return Fuente(7.5 * escala, true); }
QFont FuenteTotal(double escala) { return Fuente(8 * escala, true); }
QFont FuenteCabecera(double escala) { return Fuente(7 * escala, true); }

bool HayTotales(const Listado &l) {
  for (const auto &c : l.Columnas)
    if (c.Total) return true;
  return false;
}

bool EnUnaLinea(const Columna &c) { return c.formato != Formato::Texto; }

QString TextoCelda(const Columna &col, const Contexto &c) {
  return col.dato ? Formatear(col.dato(c), col.formato) : QString();
}

QString TextoTotal(const Columna &c, double valor) {
  return c.formato == Formato::Importe ? numeros::ImporteMiles(valor)
                                       : Formatear(QVariant(valor), c.formato == Formato::Texto
                                                                        ? Formato::Entero
                                                                        : c.formato);
}

void Medidas::Medir(const Listado &l, const QVector<QString> &celdas, const QFontMetricsF &mf) {
  for (int k = 0; k < celdas.size(); ++k) {
    linea[k] = std::max(linea[k], mf.horizontalAdvance(celdas[k]));
    if (EnUnaLinea(l.Columnas[k])) continue;
    for (const QString &p : celdas[k].split(' ', Qt::SkipEmptyParts))
      palabra[k] = std::max(palabra[k], mf.horizontalAdvance(p));
  }
}

Columnas Anchos(double util, const Listado &l, const Medidas &medidas,
                const QVector<QVector<double>> &sumas) {
  Pedido pedido = Pedidos(util, l, medidas, sumas);
  Columnas c;
  Repartir(c, util, l, pedido, pedido.minimo);
  c.sumasEnDosLineas = false;
  if (SumasCaben(c, l, pedido)) return c;
  c.sumasEnDosLineas = true;
  if (SumasCaben(c, l, pedido)) return c;
  // Every sum under its own column, on one line.
  c.sumasEnDosLineas = false;
  for (int k = 0; k < l.Columnas.size(); ++k)
    pedido.minimo[k] = std::max(pedido.minimo[k], pedido.anchoSuma[k]);
  Repartir(c, util, l, pedido, pedido.minimo);
  return c;
}

QVector<LugarSuma> LugaresSumas(const Columnas &c, const Listado &l) {
  QVector<LugarSuma> r(l.Columnas.size());
  double x = 0;
  double finAnterior[2] = {-1, -1};
  int orden = 0;
  double etiqueta = -1;  // the label takes the columns before the first sum
  for (int k = 0; k < l.Columnas.size(); ++k) {
    const double inicio = x;
    x += c.anchos.value(k);
    if (!l.Columnas[k].Total) continue;
    if (etiqueta < 0) etiqueta = inicio;
    const int linea = c.sumasEnDosLineas ? orden % 2 : 0;
    ++orden;
    r[k].linea = linea;
    r[k].derecha = x;
    r[k].izquierda = c.sumasEnDosLineas && finAnterior[linea] >= 0 ? finAnterior[linea]
                     : c.sumasEnDosLineas && linea == 1          ? std::max(etiqueta, 0.0)
                                                                 : inicio;
    finAnterior[linea] = x;
  }
  return r;
}

}  // namespace rpt::motor
