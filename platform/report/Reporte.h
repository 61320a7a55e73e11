// The program's report layer: a report opened by its file name, given its
// rows and its formula texts, previewed, printed or saved as PDF.
//
// How a caller prints:
//
//   rpt::Reporte r = rpt::AbrirReporte(gEntorno().path + "\\RpNomiApo.rpt");
//   r.SetDataSource(copia);                                // first table
//   r.FormulaText(1, rpt::LiteralFormula(titulo));         // or SetFormula(1, titulo)
//   FrmViewer::Previsualizar(this, r);                     // shell/FrmViewer.h
//
// The layouts are the program's own, written by each subsystem and
// registered by file name (Diseno.h, RegistroDeInformes), found by the file
// name: no file is read, so the folder part of the path only has to
// be well formed. A name without a layout opens a report that is not valid:
// it renders one page that says so, and prints and exports nothing.
//
// `Reporte` is a handle: copies refer to the same report. Assigning an empty
// `Reporte()` releases it.
#pragma once

#include "Diseno.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/progreso/Progreso.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace rpt {

struct ReporteDatos;

class Reporte {
 public:
  Reporte();  // no report

  bool EsNulo() const { return !d_; }
  // Whether the report was opened with a known layout.
  bool Valido() const;
  // Whether it can be printed and saved: valid, and its pages can be
  // printed as they are (a voucher needs a bar code that can be drawn, and
  // its copies must fit the paper).
  bool Imprimible() const;
  // Why the report is not valid or cannot be printed, in the user's words;
  // empty when it can.
  QString Error() const;
  // The file name as opened (without folder) and the layout's title.
  QString Archivo() const;
  QString Titulo() const;

  // ---- formula fields, numbered from 1 -----------------------------------
  // Sets formula n from a literal of the formula syntax: the value between
  // single quotes with each quote inside doubled ("'O''Brien'"). The literal
  // is read, never evaluated: a value whose quotes were not doubled still
  // gives its text ("'O'Brien'" reads O'Brien), and a text without the outer
  // quotes is taken as it stands.
  void FormulaText(int n, const QString &literal);
  // Sets formula n to the plain text, printed exactly as given.
  void SetFormula(int n, const QString &texto);
  // The plain text of formula n ("" when not set).
  QString Formula(int n) const;

  // ---- data ---------------------------------------------------------------
  // The rows of the report's table (1 = the first and only one): the
  // recordset's visible rows (filter and sort as they stand) and fields,
  // taken now; the recordset's current row is left where it was. A closed
  // recordset gives no rows. The values are not copied: they are read from
  // the recordset's rows as the pages are laid out and drawn (rpt::Datos),
  // so the caller leaves them as they are while the report is in use.
  void SetDataSource(const db::Recordset &rs, int tabla = 1);
  int Filas() const;
  // The table's field names, in order, and the value of a field of row
  // `fila` (0-based) as taken; an invalid value when there is no such field
  // or row.
  QStringList Campos() const;
  QVariant Valor(int fila, const QString &campo) const;

  // ---- paper --------------------------------------------------------------
  // A4 in the layout's orientation until changed.
  QPageLayout Pagina() const;
  void SetPagina(const QPageLayout &pagina);
  // The printer set-up of the report: paper and orientation, asked through
  // the dialog seam. Returns whether the user accepted.
  bool ConfigurarImpresora(QWidget *owner);

  // ---- output -------------------------------------------------------------
  // The number of pages, every page laid out first.
  int Paginas() const;

  // ---- laying out a page at a time -----------------------------------------
  // A long report can be laid out a few rows at a time, so its first pages
  // show before its last are laid out. Everything else (Paginas, Imagen,
  // ExportarPdf, Imprimir, Imprimible, Error) lays out what is left first.
  //
  // Whether every page is laid out.
  bool Preparado() const;
  // Lays out about `filas` more rows; returns Preparado(). `avance`, when
  // given, is told the size of the whole layout (Total) on the call that
  // starts it, and how much of it is done (Valor) after each call.
  bool Preparar(long filas, progreso::Progreso *avance = nullptr) const;
  // The pages laid out so far, each final but for the number of pages in its
  // footer; all of them once Preparado().
  int PaginasPreparadas() const;
  // Page `pagina` (1-based, one of PaginasPreparadas()) as an image, like
  // Imagen; until the report is Preparado() its footer reads "Página N de …".
  QImage ImagenPreparada(int pagina, double dpi) const;

  // Paints page `pagina` (1-based) into `destino` (painter coordinates),
  // scaled to its width.
  void DibujarPagina(QPainter &p, int pagina, const QRectF &destino) const;
  // The page as an image at `dpi` dots per inch, white paper.
  QImage Imagen(int pagina, double dpi) const;
  // Writes every page to a PDF file (Qt's own PDF writer). Throws
  // db::DbError with the reason in the user's words when it cannot (nothing
  // is written when the report cannot be printed).
  void ExportarPdf(const QString &ruta) const;
  // Prints the pages the printer's range asks for, cut for the printer's
  // paper. Throws db::DbError with the reason when it cannot.
  void Imprimir(QPrinter &impresora) const;

  // A counter that changes whenever what the report prints may change.
  quint64 Revision() const;

  bool isSameAs(const Reporte &o) const { return d_ == o.d_; }

 private:
  std::shared_ptr<ReporteDatos> d_;
  friend Reporte AbrirReporte(const QString &ruta, int modo);
};

// ReportOpen: the report of a file path (program folder, separator, file
// name; either separator). `modo` is accepted for the callers' sake.
Reporte AbrirReporte(const QString &ruta, int modo = 1);

// The formula-syntax literal of a text: between single quotes, each single
// quote inside doubled; "''" for an empty text.
QString LiteralFormula(const QString &texto);
// The text of a literal (see Reporte::FormulaText).
QString TextoDeLiteral(const QString &literal);

}  // namespace rpt
