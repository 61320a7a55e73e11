#include "Reporte.h"

#include "Motor.h"

#include "platform/ui/Mensajes.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <optional>

namespace rpt {

struct ReporteDatos {
  QString archivo;
  QString error;
  std::shared_ptr<const Definicion> definicion;
  Datos datos;
  QMap<int, QString> formulas;
  QDateTime impresion;
  QPageLayout pagina;
  quint64 revision = 1;
  // The pages as last cut, while nothing changed.
  mutable std::optional<motor::Plan> plan;
  mutable quint64 revisionPlan = 0;

  motor::Entrada Entrada(const QPageLayout &hoja) const {
    motor::Entrada e;
    e.definicion = definicion;
    e.error = error;
    e.datos = &datos;
    e.formulas = &formulas;
    e.impresion = impresion;
    e.pagina = hoja;
    return e;
  }
  const motor::Plan &Plan() const {
    if (!plan || revisionPlan != revision) {
      plan = motor::Planificar(Entrada(pagina));
      revisionPlan = revision;
    }
    return *plan;
  }
};

namespace {

// The paper used whole: the layer keeps its own margins.
QPageLayout Hoja(const QPageSize &papel, QPageLayout::Orientation orientacion) {
  return QPageLayout(papel, orientacion, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
QPageLayout Hoja(QPageLayout::Orientation orientacion) {
  return Hoja(QPageSize(QPageSize::A4), orientacion);
}

// Paints a planned page onto a rectangle of the painter, scaled to its width.
void PintarEn(QPainter &p, const motor::Plan &plan, int indice, const QRectF &destino) {
  if (plan.hoja.isEmpty()) return;
  p.save();
  p.translate(destino.topLeft());
  const double escala = destino.width() / plan.hoja.width();
  p.scale(escala, escala);
  motor::Dibujar(p, plan, indice);
  p.restore();
}

}  // namespace

// ---- opening --------------------------------------------------------------------

Reporte::Reporte() = default;

Reporte AbrirReporte(const QString &ruta, int modo) {
  Q_UNUSED(modo);
  Reporte r;
  r.d_ = std::make_shared<ReporteDatos>();
  QString nombre = ruta;
  const int corte = std::max(nombre.lastIndexOf('/'), nombre.lastIndexOf('\\'));
  if (corte >= 0) nombre = nombre.mid(corte + 1);
  r.d_->archivo = nombre;
  r.d_->impresion = QDateTime::currentDateTime();
  r.d_->definicion = BuscarDefinicion(nombre);
  if (!r.d_->definicion)
    r.d_->error = QStringLiteral("No se pudo abrir el informe \"%1\": el programa no tiene un "
                                 "diseño con ese nombre.")
                      .arg(nombre.isEmpty() ? ruta : nombre);
  r.d_->pagina =
      Hoja(r.d_->definicion ? r.d_->definicion->Orientacion : QPageLayout::Portrait);
  return r;
}

bool Reporte::Valido() const { return d_ && d_->definicion; }
QString Reporte::Error() const {
  if (!d_) return QStringLiteral("No hay un informe.");
  if (!d_->definicion) return d_->error;
  return d_->Plan().impedimento;
}
bool Reporte::Imprimible() const { return Valido() && d_->Plan().impedimento.isEmpty(); }
QString Reporte::Archivo() const { return d_ ? d_->archivo : QString(); }
QString Reporte::Titulo() const {
  if (!d_) return QString();
  return motor::Titulo(d_->Entrada(d_->pagina), d_->datos.filas.isEmpty() ? -1 : 0);
}

// ---- formulas ----------------------------------------------------------------

QString LiteralFormula(const QString &texto) {
  QString s = texto;
  s.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString TextoDeLiteral(const QString &literal) {
  const int n = literal.size();
  // A literal in double quotes is read the same way, with "" for one quote.
  for (QChar q : {QLatin1Char('\''), QLatin1Char('"')}) {
    if (n >= 2 && literal.front() == q && literal.back() == q) {
      QString dentro = literal.mid(1, n - 2);
      dentro.replace(QString(2, q), QString(q));
      return dentro;
    }
  }
  return literal;
}

void Reporte::FormulaText(int n, const QString &literal) { SetFormula(n, TextoDeLiteral(literal)); }

void Reporte::SetFormula(int n, const QString &texto) {
  if (!d_ || n < 1) return;
  d_->formulas.insert(n, texto);
  ++d_->revision;
}

QString Reporte::Formula(int n) const { return d_ ? d_->formulas.value(n) : QString(); }

// ---- data ----------------------------------------------------------------------

void Reporte::SetDataSource(const db::Recordset &rs, int tabla) {
  if (!d_ || tabla != 1) return;
  Datos nuevos;
  if (rs.State() == db::adStateOpen) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const QString nombre = rs.FieldDef(i).Name;
      nuevos.nombres << nombre;
      if (!nuevos.indice.contains(nombre.toLower())) nuevos.indice.insert(nombre.toLower(), i);
    }
    // The rows the caller sees, in its order, read without touching its
    // cursor: a row being edited stays in its edit.
    nuevos.filas = rs.ValoresVisibles();
  }
  d_->datos = std::move(nuevos);
  ++d_->revision;
}

int Reporte::Filas() const { return d_ ? int(d_->datos.filas.size()) : 0; }

QStringList Reporte::Campos() const { return d_ ? d_->datos.nombres : QStringList(); }

QVariant Reporte::Valor(int fila, const QString &campo) const {
  if (!d_ || fila < 0 || fila >= d_->datos.filas.size()) return {};
  const int c = d_->datos.Columna(campo);
  return c < 0 ? QVariant() : d_->datos.filas[fila].value(c);
}

// ---- paper ----------------------------------------------------------------------

QPageLayout Reporte::Pagina() const { return d_ ? d_->pagina : Hoja(QPageLayout::Portrait); }

void Reporte::SetPagina(const QPageLayout &pagina) {
  if (!d_ || !pagina.isValid()) return;
  d_->pagina = Hoja(pagina.pageSize(), pagina.orientation());
  ++d_->revision;
}

bool Reporte::ConfigurarImpresora(QWidget *owner) {
  if (!d_) return false;
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setPageLayout(d_->pagina);
  QPageSetupDialog dialogo(&impresora, owner);
  dialogo.setWindowTitle(QStringLiteral("Configurar impresión"));
  if (ui::EjecutarModal(&dialogo) != QDialog::Accepted) return false;
  SetPagina(impresora.pageLayout());
  return true;
}

// ---- output ----------------------------------------------------------------------

int Reporte::Paginas() const { return d_ ? int(d_->Plan().paginas.size()) : 0; }

quint64 Reporte::Revision() const { return d_ ? d_->revision : 0; }

void Reporte::DibujarPagina(QPainter &p, int pagina, const QRectF &destino) const {
  if (!d_) return;
  PintarEn(p, d_->Plan(), pagina - 1, destino);
}

QImage Reporte::Imagen(int pagina, double dpi) const {
  if (!d_ || pagina < 1 || pagina > Paginas() || dpi <= 0) return QImage();
  const QRectF hoja = d_->pagina.fullRect(QPageLayout::Point);
  const QSize tam(int(std::lround(hoja.width() * dpi / 72.0)),
                  int(std::lround(hoja.height() * dpi / 72.0)));
  QImage img(tam, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  QPainter p(&img);
  DibujarPagina(p, pagina, QRectF(0, 0, tam.width(), tam.height()));
  return img;
}

bool Reporte::ExportarPdf(const QString &ruta, QString *error) const {
  auto fallar = [&](const QString &motivo) {
    if (error) *error = motivo;
    return false;
  };
  if (!d_) return fallar(QStringLiteral("No hay un informe."));
  if (!Imprimible()) return fallar(Error());
  if (ruta.isEmpty()) return fallar(QStringLiteral("No se indicó el archivo."));
  const motor::Plan &plan = d_->Plan();
  QPdfWriter pdf(ruta);
  pdf.setResolution(1200);
  pdf.setCreator(QStringLiteral("Tarvine"));
  pdf.setTitle(Titulo());
  pdf.setPageLayout(d_->pagina);
  QPainter p;
  if (!p.begin(&pdf))
    return fallar(QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(ruta));
  const QRectF destino(0, 0, pdf.width(), pdf.height());
  for (int i = 0; i < plan.paginas.size(); ++i) {
    if (i > 0) pdf.newPage();
    PintarEn(p, plan, i, destino);
  }
  if (!p.end() || !QFileInfo(ruta).isFile())
    return fallar(QStringLiteral("No se pudo escribir el archivo \"%1\".").arg(ruta));
  return true;
}

bool Reporte::Imprimir(QPrinter &impresora, QString *error) const {
  auto fallar = [&](const QString &motivo) {
    if (error) *error = motivo;
    return false;
  };
  if (!Imprimible()) return fallar(Error());
  impresora.setFullPage(true);
  // The pages are cut for the printer's paper.
  const QPageLayout papel = impresora.pageLayout();
  const motor::Plan plan =
      motor::Planificar(d_->Entrada(Hoja(papel.pageSize(), papel.orientation())));
  if (!plan.impedimento.isEmpty()) return fallar(plan.impedimento);
  int desde = 1, hasta = int(plan.paginas.size());
  if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
    desde = std::max(1, impresora.fromPage());
    hasta = std::min(hasta, std::max(desde, impresora.toPage()));
  }
  if (desde > hasta) return fallar(QStringLiteral("No hay páginas para imprimir en el rango pedido."));
  QPainter p;
  if (!p.begin(&impresora)) return fallar(QStringLiteral("No se pudo abrir la impresora."));
  const QRectF destino = impresora.paperRect(QPrinter::DevicePixel);
  for (int i = desde; i <= hasta; ++i) {
    if (i > desde) impresora.newPage();
    PintarEn(p, plan, i - 1, QRectF(0, 0, destino.width(), destino.height()));
  }
  if (!p.end()) return fallar(QStringLiteral("No se pudo imprimir el informe."));
  return true;
}

}  // namespace rpt
