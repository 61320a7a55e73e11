// How a report looks: the small declarative layout that each report file
// name stands for.
//
// A layout is either a listing (a title block, column headings, one line per
// row, optional groups with subtotals, totals) or a form (one page per row:
// the title block and blocks of labelled values, optionally repeated as
// copies on the page, with bar codes and signature lines). Every page ends
// with "Página N de M". Values on the page are small functions of the row,
// of the formula texts and of the print; the helpers in namespace `v` build
// the usual ones.
#pragma once

#include "platform/db/FilasTomadas.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace rpt {

// The rows handed to a report: the field names and the recordset's visible
// rows as they stood when handed over (which rows, in which order). The
// rows are not copied: a value is read from the recordset's own row when a
// page is laid out or drawn (db::FilasTomadas), so a long listing takes no
// more memory than a short one. The caller leaves the rows as they are while
// the report is in use; they stay readable after the recordset is closed,
// and a row deleted since prints empty.
class Datos {
 public:
  Datos() = default;
  // The visible rows and the fields of an open recordset, read without
  // touching its cursor (a row being edited with its edited values); none
  // for a closed one.
  explicit Datos(const db::Recordset &rs);

  const QStringList &Nombres() const { return nombres_; }
  int Columna(const QString &nombre) const { return indice_.value(nombre.toLower(), -1); }
  int Filas() const { return filas_.Filas(); }
  // The value of column `columna` of row `fila` (0-based); an invalid
  // QVariant when there is no such row or column.
  QVariant Valor(int fila, int columna) const { return filas_.Valor(fila, columna); }

 private:
  QStringList nombres_;
  QHash<QString, int> indice_;  // lower-case name -> column
  db::FilasTomadas filas_;
};

// What a value on the page can look at.
struct Contexto {
  const Datos *datos = nullptr;
  int fila = -1;                              // -1 outside a row
  const QMap<int, QString> *formulas = nullptr;
  QDateTime impresion;                        // when the report was opened
  // The field of the current row; an invalid QVariant when the report has
  // no such field or there is no row.
  QVariant Campo(const QString &nombre) const;
  // The text of formula n, empty when it was not set.
  QString Formula(int n) const;
};

using Valor = std::function<QString(const Contexto &)>;
using Dato = std::function<QVariant(const Contexto &)>;

// How a value is written.
enum class Formato {
  Texto,    // as stored
  Entero,   // whole number, no grouping
  Importe,  // amount: thousands points and two decimals ("1.234,50")
  Fecha,    // dd/MM/yyyy; the empty date 01/01/1901 prints blank
  SiNo,     // "Sí" / "No"
};
// A value as text in a format; Null and Empty give an empty text.
QString Formatear(const QVariant &valor, Formato formato);

namespace v {
Valor Fijo(const QString &texto);
Valor Formula(int n);
// Formula n holding an amount: a plain number ("1920,3", "1.500,2", "-12.5")
// prints with grouping and two decimals ("1.920,30"); any other text as it
// stands.
Valor FormulaImporte(int n);
Valor Campo(const QString &campo, Formato formato = Formato::Texto);
// The parts joined together.
Valor Unir(const QList<Valor> &partes);
}  // namespace v

// ---- listings ------------------------------------------------------------------

struct Columna {
  QString Titulo;
  double Ancho = 20;  // relative width (millimetres on A4); scaled to fill the line
  Formato formato = Formato::Texto;
  Qt::Alignment Alineacion = Qt::AlignLeft;
  Dato dato;           // the value of the row
  bool Total = false;  // summed in group and report totals
};
// A column showing a field.
Columna Col(const QString &titulo, const QString &campo, double ancho,
            Formato formato = Formato::Texto, bool total = false);
// A column showing a computed value (aligned left unless told).
Columna ColCalc(const QString &titulo, Dato dato, double ancho, Formato formato = Formato::Texto,
                bool total = false);

struct Listado {
  QList<Columna> Columnas;
  // Groups: consecutive rows with the same key form a group, with a heading
  // line (TituloGrupo) and a subtotal line. No key, no groups.
  Valor Grupo;
  Valor TituloGrupo;
  // The closing line: the totals of the summed columns (when any) and the
  // number of rows.
  // Whether a row counts in the subtotals and totals; unset: every row.
  std::function<bool(const Contexto &)> Suma;
  QString EtiquetaTotal = "Totales";
  QString EtiquetaCantidad = "Cantidad de registros: ";
};

// ---- forms ----------------------------------------------------------------------

struct Linea {
  Valor Etiqueta;
  Valor Texto;
  bool Destacada = false;  // bold, boxed: the amount to pay
  // When set, the line prints only while this value is not empty.
  Valor SiNoVacio;
};
Linea Lin(const QString &etiqueta, Valor texto, bool destacada = false);

struct Bloque {
  enum Tipo { Seccion, CodigoBarras, Firmas, Nota } tipo = Seccion;
  QString Titulo;          // Seccion: heading bar; Firmas: caption under each line
  QList<Linea> Lineas;     // Seccion
  int Columnas = 1;        // Seccion: lines laid out in 1 or 2 columns
  // CodigoBarras: the Code 128 font text, whose data is also printed under
  // the bars; Nota: the text.
  Valor Contenido;
  QStringList Rotulos;     // Firmas: one signature line per caption
};

struct Ficha {
  QList<Bloque> Bloques;
  // Copies of the form on each page, each headed by its caption ("Ejemplar
  // para el Banco"); empty = one copy without caption.
  QStringList Ejemplares;
  // Why a page cannot be printed or saved, in the layout's own words: its
  // bar code does not form a complete code, the code is wider than the
  // paper, its copies do not fit their part of the page.
  QString AvisoCodigoInvalido = QStringLiteral(
      "El informe no se puede imprimir ni guardar: su código de barras no es válido.");
  QString AvisoCodigoAncho = QStringLiteral(
      "El código de barras del informe no cabe en el ancho del papel elegido. Elija un papel más "
      "ancho en la configuración de la impresora.");
  QString AvisoEjemplares = QStringLiteral(
      "Los ejemplares del informe no caben en el papel elegido. Elija un papel más alto en la "
      "configuración de la impresora.");
};

// ---- pieces the layouts are built from ---------------------------------------------

// The text of formula n after a prefix; empty when the formula is empty.
Valor ConPrefijo(const QString &prefijo, int n);
// The sum of some fields of the row; Null when any of them is Null.
Dato SumaONulo(const QStringList &campos);
// A value written in a format.
Valor Formateado(Dato dato, Formato f);
// A `Listado::Suma` for listings where a later row replaces earlier ones: a
// row counts only when no other row with the same `claves` (as texts) has a
// greater number in `orden`.
std::function<bool(const Contexto &)> SoloElMayor(const QStringList &claves, const QString &orden);
// When the report was opened, "dd/MM/yyyy HH:mm".
Valor FechaImpresion();
// A line whose label is a value too.
Linea LinF(Valor etiqueta, Valor texto, bool destacada = false);
// An amount line whose label ends in the rate text of formula n: "Art. 57 (2,5 %)".
Linea ConTasa(const QString &etiqueta, int n, const QString &campo);
Bloque Seccion(const QString &titulo, int columnas, const QList<Linea> &lineas);
// The bar code of a Code 128 font text, with the data it encodes under it.
Bloque Codigo(Valor texto);
Bloque Nota(const QString &texto);
Bloque Firmas(const QStringList &rotulos);

// ---- the report ------------------------------------------------------------------

struct Definicion {
  QString Archivo;      // the report file name the callers open, e.g. "RpNomiApo.rpt"
  QString Entidad;      // small line above the title
  QString Titulo;       // the report's title
  Valor TituloVariable; // when set and not empty, replaces Titulo
  QList<Valor> Subtitulos;  // lines under the title (empty ones are skipped)
  Valor Pie;            // left of the footer; default: the print date
  QPageLayout::Orientation Orientacion = QPageLayout::Portrait;
  std::optional<Listado> listado;
  std::optional<Ficha> ficha;
};

// Each subsystem writes the layouts of its own reports and registers them
// from its library with one of these at namespace scope: the registry asks
// every one for its layouts on first use. Such a library is linked whole
// (ddjj_informes, shell/visor.cmake), or the linker would leave it out.
class RegistroDeInformes {
 public:
  explicit RegistroDeInformes(QList<Definicion> (*disenos)());
};

// The layout registered for a report file name (the name without folder;
// letter case ignored), or nullptr.
std::shared_ptr<const Definicion> BuscarDefinicion(const QString &archivo);
// The file names of every registered layout.
QStringList DefinicionesRegistradas();

}  // namespace rpt
