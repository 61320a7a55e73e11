/*
 * Backs Reporte with a shared ReporteDatos that holds the design, the rows, the formulas, the
 * paper and a cached layout engine. Every change to formulas, data or paper increments `revision`,
 * and Motor() rebuilds the engine whenever its recorded revision differs, so layout progress is
 * reused only while nothing changed. Preparar advances the cached engine a budget of rows at a
 * time for progress reporting, while Completo runs it to the end. Pages leave as scaled paintings,
 * images or a PDF, and printing lays out a separate engine for the printer's paper.
 */
#include "Reporte.h"

#include "Motor.h"

#include "platform/archivos/EscrituraSegura.h"
#include "platform/pdf/EscritorPdf.h"
#include "platform/ui/Mensajes.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <optional>

namespace rpt {

struct ReporteDatos {
  QString archivo;
  // Why the report could not be opened: thrown by whatever would print it.
  std::optional<db::DbError> falla;
  std::shared_ptr<const Definicion> definicion;
  Datos datos;
  QMap<int, QString> formulas;
  QDateTime impresion;
  QPageLayout pagina;
  // Starting `revision` at 1 with `revisionMotor` at 0 makes the first Motor() call build the
  // engine.
  quint64 revision = 1;
  // The pages as laid out so far, while nothing changed.
  mutable std::unique_ptr<motor::Motor> motor;
  mutable quint64 revisionMotor = 0;

  motor::Entrada Entrada(const QPageLayout &hoja) const {
    motor::Entrada e;
    e.definicion = definicion;
    // The engine receives pointers into this struct, so it reads the current data, formulas and
    // failure.
    e.falla = falla ? &*falla : nullptr;
    e.datos = &datos;
    e.formulas = &formulas;
    e.impresion = impresion;
    e.pagina = hoja;
    return e;
  }
  // The engine of what the report prints now, as far as it got.
  motor::Motor &Motor() const {
    if (!motor || revisionMotor != revision) {
      motor = motor::Crear(Entrada(pagina));
      revisionMotor = revision;
    }
    return *motor;
  }
  // Every page laid out.
  const motor::Motor &Completo() const {
    motor::Motor &m = Motor();
    // Completar lays out everything still pending, which can take as long as the whole listing.
    m.Completar();
    return m;
  }
};

namespace {

// The paper used whole: the layer keeps its own margins.
QPageLayout Hoja(const QPageSize &papel, QPageLayout::Orientation orientacion) {
  // With zero margins the layout's origin is the paper's corner.
  return QPageLayout(papel, orientacion, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
QPageLayout Hoja(QPageLayout::Orientation orientacion) {
  return Hoja(QPageSize(QPageSize::A4), orientacion);
}

[[noreturn]] void Fallar(const QString &mensaje) { throw db::DbError(mensaje); }

// Paints a planned page onto a rectangle of the painter, scaled to its width.
void PintarEn(QPainter &p, const motor::Motor &m, int indice, const QRectF &destino) {
  // A sheet with no size draws nothing.
  if (m.Hoja().isEmpty()) return;
  p.save();
  p.translate(destino.topLeft());
  // The scale comes from the width alone, and the height follows the page's proportions.
  const double escala = destino.width() / m.Hoja().width();
  p.scale(escala, escala);
  m.Dibujar(p, indice);
  p.restore();
}

// The page as an image at `dpi` dots per inch, white paper.
QImage ImagenDe(const motor::Motor &m, int indice, double dpi) {
  const QRectF hoja = m.entrada().pagina.fullRect(QPageLayout::Point);
  // Points become pixels at dpi / 72. A4, 595.28 × 841.89 points, at 150 dpi gives 1240 × 1754.
  const QSize tam(int(std::lround(hoja.width() * dpi / 72.0)),
                  int(std::lround(hoja.height() * dpi / 72.0)));
  QImage img(tam, QImage::Format_RGB32);
  img.fill(Qt::white);
  // Dots per metre are dpi / 0.0254. For example, 150 dpi gives 5906.
  img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  QPainter p(&img);
  PintarEn(p, m, indice, QRectF(0, 0, tam.width(), tam.height()));
  return img;
}

}  // namespace

// ---- opening --------------------------------------------------------------------

Reporte::Reporte() = default;

Reporte AbrirReporte(const QString &ruta, int modo) {
  Q_UNUSED(modo);
  Reporte r;
  r.d_ = std::make_shared<ReporteDatos>();
  QString nombre = ruta;
  // The folder is cut at the last slash or backslash.
  const int corte = std::max(nombre.lastIndexOf('/'), nombre.lastIndexOf('\\'));
  if (corte >= 0) nombre = nombre.mid(corte + 1);
  r.d_->archivo = nombre;
  r.d_->impresion = QDateTime::currentDateTime();
  r.d_->definicion = BuscarDefinicion(nombre);
  // An unknown design still returns a Reporte. It keeps the failure, Valido is false and Error
  // returns the message.
  if (!r.d_->definicion)
    r.d_->falla.emplace(QStringLiteral("No se pudo abrir el informe \"%1\": el programa no tiene un "
                                 "diseño con ese nombre.")
                            .arg(nombre.isEmpty() ? ruta : nombre));
  r.d_->pagina =
      Hoja(r.d_->definicion ? r.d_->definicion->Orientacion : QPageLayout::Portrait);
  return r;
}

bool Reporte::Valido() const { return d_ && d_->definicion; }
QString Reporte::Error() const {
  if (!d_) return QStringLiteral("No hay un informe.");
  if (!d_->definicion) return d_->falla ? d_->falla->Description : QString();
  // With a design, the error is the engine's Impedimento, which forces the full layout.
  return d_->Completo().Impedimento();
}
bool Reporte::Imprimible() const { return Valido() && d_->Completo().Impedimento().isEmpty(); }
QString Reporte::Archivo() const { return d_ ? d_->archivo : QString(); }
QString Reporte::Titulo() const {
  if (!d_) return QString();
  // The title uses row 0, or -1 when there are no rows.
  return motor::Titulo(d_->Entrada(d_->pagina), d_->datos.Filas() == 0 ? -1 : 0);
}

// ---- formulas ----------------------------------------------------------------

QString LiteralFormula(const QString &texto) {
  QString s = texto;
  // Quotes are doubled and the text wrapped in single quotes. For example, it's becomes 'it''s'.
  s.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString TextoDeLiteral(const QString &literal) {
  const int n = literal.size();
  // A literal in double quotes is read the same way, with "" for one quote.
  for (QChar q : {QLatin1Char('\''), QLatin1Char('"')}) {
    // At least two characters are needed, so a lone quote is returned as it stands.
    if (n >= 2 && literal.front() == q && literal.back() == q) {
      QString dentro = literal.mid(1, n - 2);
      // Inside the quotes, each doubled quote becomes one.
      dentro.replace(QString(2, q), QString(q));
      return dentro;
    }
  }
  return literal;
}

void Reporte::FormulaText(int n, const QString &literal) { SetFormula(n, TextoDeLiteral(literal)); }

void Reporte::SetFormula(int n, const QString &texto) {
  // Numbers start at 1. Bumping the revision makes the next Motor() call lay out again.
  if (!d_ || n < 1) return;
  d_->formulas.insert(n, texto);
  ++d_->revision;
}

QString Reporte::Formula(int n) const { return d_ ? d_->formulas.value(n) : QString(); }

// ---- data ----------------------------------------------------------------------

void Reporte::SetDataSource(const db::Recordset &rs, int tabla) {
  // Only table 1 is accepted.
  if (!d_ || tabla != 1) return;
  d_->motor.reset();  // it reads the rows it was given
  d_->datos = Datos(rs);
  ++d_->revision;
}

int Reporte::Filas() const { return d_ ? d_->datos.Filas() : 0; }

QStringList Reporte::Campos() const { return d_ ? d_->datos.Nombres() : QStringList(); }

QVariant Reporte::Valor(int fila, const QString &campo) const {
  if (!d_) return {};
  return d_->datos.Valor(fila, d_->datos.Columna(campo));
}

// ---- paper ----------------------------------------------------------------------

QPageLayout Reporte::Pagina() const { return d_ ? d_->pagina : Hoja(QPageLayout::Portrait); }

void Reporte::SetPagina(const QPageLayout &pagina) {
  if (!d_ || !pagina.isValid()) return;
  // Only the paper size and orientation are kept, and the margins return to zero.
  d_->pagina = Hoja(pagina.pageSize(), pagina.orientation());
  ++d_->revision;
}

bool Reporte::ConfigurarImpresora(QWidget *owner) {
  if (!d_) return false;
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setPageLayout(d_->pagina);
  QPageSetupDialog dialogo(&impresora, owner);
  dialogo.setWindowTitle(QStringLiteral("Configurar impresión"));
  // Cancelling leaves the paper unchanged.
  if (ui::EjecutarModal(&dialogo) != QDialog::Accepted) return false;
  SetPagina(impresora.pageLayout());
  return true;
}

// ---- output ----------------------------------------------------------------------

int Reporte::Paginas() const { return d_ ? d_->Completo().Paginas() : 0; }

// This only asks the cached engine; it forces no layout.
bool Reporte::Preparado() const { return d_ && d_->Motor().Completo(); }

bool Reporte::Preparar(long filas, progreso::Progreso *avance) const {
  if (!d_) return true;
  motor::Motor &m = d_->Motor();
  progreso::Progreso &p = progreso::O(avance);
  // The progress total is set only before any work is done.
  if (m.Hecho() == 0) p.Total(m.Trabajo());
  const bool listo = m.Avanzar(filas);
  p.Valor(m.Hecho());
  return listo;
}

// These are the pages finished so far, without completing the layout.
int Reporte::PaginasPreparadas() const { return d_ ? d_->Motor().Paginas() : 0; }


quint64 Reporte::Revision() const { return d_ ? d_->revision : 0; }

void Reporte::DibujarPagina(QPainter &p, int pagina, const QRectF &destino) const {
  if (!d_) return;
  // `pagina` counts from 1.
  PintarEn(p, d_->Completo(), pagina - 1, destino);
}

QImage Reporte::Imagen(int pagina, double dpi) const {
  // The page range is checked against the complete count, which forces the full layout.
  if (!d_ || pagina < 1 || pagina > Paginas() || dpi <= 0) return QImage();
  return ImagenDe(d_->Completo(), pagina - 1, dpi);
}

QImage Reporte::ImagenPreparada(int pagina, double dpi) const {
  // Only pages already finished can be asked for, and no further layout is forced.
  if (!d_ || pagina < 1 || pagina > PaginasPreparadas() || dpi <= 0) return QImage();
  return ImagenDe(d_->Motor(), pagina - 1, dpi);
}

void Reporte::ExportarPdf(const QString &ruta) const {
  if (!d_) Fallar(QStringLiteral("No hay un informe."));
  // Imprimible lays out the whole report first.
  if (!Imprimible()) Fallar(Error());
  if (ruta.isEmpty()) Fallar(QStringLiteral("No se indicó el archivo."));
  const motor::Motor &m = d_->Completo();
  // Each page goes to the file as it ends: the memory does not grow with
  // the pages.
  pdf::EscritorPdf pdf(ruta, d_->pagina, 1200);
  pdf.SetCreador(QStringLiteral("Tarvine"));
  pdf.SetTitulo(Titulo());
  // A file that could not be written is said with its cause.
  auto noEscrito = [&] {
    const QString causa = pdf.Error();
    Fallar(causa.isEmpty() ? archivos::EscrituraSegura::MensajeDe(ruta, QStringLiteral("no se generó el archivo"))
                           : causa);
  };
  QPainter p;
  if (!p.begin(&pdf)) noEscrito();
  const QRectF destino(0, 0, pdf.width(), pdf.height());
  for (int i = 0; i < m.Paginas(); ++i) {
    if (i > 0) pdf.NuevaPagina();
    PintarEn(p, m, i, destino);
  }
  // A failed end, or no file at the path afterwards, is reported as a write failure.
  if (!p.end() || !QFileInfo(ruta).isFile()) noEscrito();
}

void Reporte::Imprimir(QPrinter &impresora) const {
  if (!Imprimible()) Fallar(Error());
  // Full-page mode puts the painter's origin at the paper's corner, matching the zero-margin
  // layout.
  impresora.setFullPage(true);
  // The pages are cut for the printer's paper.
  const QPageLayout papel = impresora.pageLayout();
  // A fresh engine is laid out on the printer's paper, and the cached one is left untouched.
  const std::unique_ptr<motor::Motor> m =
      motor::Crear(d_->Entrada(Hoja(papel.pageSize(), papel.orientation())));
  m->Completar();
  if (!m->Impedimento().isEmpty()) Fallar(m->Impedimento());
  int desde = 1, hasta = m->Paginas();
  // For example, with 10 pages, a request for 8 to 15 prints 8 to 10, while 12 to 15 leaves
  // `desde` 12 above `hasta` 10 and fails below.
  if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
    desde = std::max(1, impresora.fromPage());
    hasta = std::min(hasta, std::max(desde, impresora.toPage()));
  }
  if (desde > hasta) Fallar(QStringLiteral("No hay páginas para imprimir en el rango pedido."));
  QPainter p;
  if (!p.begin(&impresora)) Fallar(QStringLiteral("No se pudo abrir la impresora."));
  // Only the paper's size is used; each page is drawn from the origin.
  const QRectF destino = impresora.paperRect(QPrinter::DevicePixel);
  for (int i = desde; i <= hasta; ++i) {
    if (i > desde) impresora.newPage();
    PintarEn(p, *m, i - 1, QRectF(0, 0, destino.width(), destino.height()));
  }
  if (!p.end()) Fallar(QStringLiteral("No se pudo imprimir el informe."));
}

}  // namespace rpt
