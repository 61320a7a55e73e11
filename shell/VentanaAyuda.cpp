#include "shell/VentanaAyuda.h"

#include "platform/ui/Ventanas.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The folder of the pages inside the help file, and its start page.
const char *const kCarpetaVirtual = "ayuda";
const char *const kPaginaInicial = "index.htm";
// The collection's note of which help file (path, date, size) it holds.
const char *const kSelloAyuda = "tarvine/archivoAyuda";

QString Sello(const QFileInfo &f) {
  return f.absoluteFilePath() + "|" + QString::number(f.lastModified().toMSecsSinceEpoch()) + "|" +
         QString::number(f.size());
}

}  // namespace

NavegadorAyuda::NavegadorAyuda(QWidget *parent) : QTextBrowser(parent) {}

int NavegadorAyuda::AnchoImagenes() const {
  // The room of the page inside the document's margins, the vertical scroll
  // bar's room kept whether it shows or not (a long page grows one), and a
  // few pixels for the picture's frame.
  const int barra = verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width();
  const int margen = int(2 * document()->documentMargin()) + 4;
  return std::max(64, viewport()->width() - barra - margen);
}

QVariant NavegadorAyuda::loadResource(int tipo, const QUrl &nombre) {
  if (motor && nombre.scheme() == "qthelp") {
    QUrl sinAncla = nombre;
    sinAncla.setFragment(QString());
    const QByteArray datos = motor->fileData(sinAncla);
    if (tipo == QTextDocument::ImageResource) {
      QImage imagen;
      if (imagen.loadFromData(datos)) {
        anchoCargado_ = AnchoImagenes();
        if (imagen.width() > anchoCargado_)
          imagen = imagen.scaledToWidth(anchoCargado_, Qt::SmoothTransformation);
        return imagen;
      }
    }
    return datos;
  }
  return QTextBrowser::loadResource(tipo, nombre);
}

void NavegadorAyuda::resizeEvent(QResizeEvent *e) {
  QTextBrowser::resizeEvent(e);
  // Once the resizing settles (a splitter drag sends many), the pictures are
  // loaded again for the new width.
  if (anchoCargado_ >= 0 && AnchoImagenes() != anchoCargado_)
    QTimer::singleShot(0, this, &NavegadorAyuda::Reescalar);
}

void NavegadorAyuda::Reescalar() {
  if (anchoCargado_ < 0 || AnchoImagenes() == anchoCargado_ || source().isEmpty()) return;
  const int vertical = verticalScrollBar()->value();
  // The document keeps the pictures it loaded: a fresh one loads them anew.
  const QUrl pagina = source();
  document()->clear();
  QTextBrowser::setSource(pagina);
  verticalScrollBar()->setValue(vertical);
}

VentanaAyuda *VentanaAyuda::Para(QWidget *owner, const QString &archivo) {
  if (!owner) return nullptr;
  VentanaAyuda *v = owner->findChild<VentanaAyuda *>("VentanaAyuda", Qt::FindDirectChildrenOnly);
  if (v && v->Archivo() == archivo) return v;
  delete v;
  return new VentanaAyuda(owner, archivo);
}

VentanaAyuda::VentanaAyuda(QWidget *owner, const QString &archivo)
    : QWidget(owner, Qt::Window), archivo_(archivo) {
  setObjectName("VentanaAyuda");
  setWindowTitle("Ayuda de Tarvine");
  Pestanas = new QTabWidget;
  Pestanas->setObjectName("Pestanas");
  Pagina = new NavegadorAyuda;
  Pagina->setObjectName("Pagina");
  auto *division = new QSplitter;
  division->addWidget(Pestanas);
  division->addWidget(Pagina);
  division->setStretchFactor(1, 1);
  const QScreen *pantalla = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  const QSize tamano = TamanoInicial(pantalla ? pantalla->availableSize() : QSize(1280, 1024));
  // The contents read whole at the window's first size; the page takes the rest.
  division->setSizes({310, tamano.width() - 310});
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->addWidget(division);
  resize(tamano);
  Cargar();
}

QSize VentanaAyuda::TamanoInicial(const QSize &pantallaDisponible) {
  // 1200x880: beside the contents, a page about 850 pixels wide, where most
  // of the forms' pictures show at their own size (wider ones are scaled to
  // the page). On a smaller screen the window frame's room is kept.
  const QSize deseado(1200, 880);
  return deseado.boundedTo(pantallaDisponible - QSize(40, 80)).expandedTo(QSize(640, 480));
}

void VentanaAyuda::Cargar() {
  const QFileInfo info(archivo_);
  if (!info.isFile()) {
    Aviso("No se encontró el archivo de ayuda " + QDir::toNativeSeparators(archivo_) + ".");
    return;
  }
  espacio_ = QHelpEngineCore::namespaceName(info.absoluteFilePath());
  if (espacio_.isEmpty()) {
    Aviso("El archivo " + QDir::toNativeSeparators(archivo_) + " no es un archivo de ayuda válido.");
    return;
  }
  // The collection lives in the user's cache folder; it holds this file
  // alone, registered again whenever the file changes.
  const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  QDir().mkpath(carpeta);
  auto *motor = new QHelpEngine(QDir(carpeta).filePath("tahelp.qhc"), this);
  motor->setReadOnly(false);
  if (!motor->setupData()) {
    Aviso("No se pudo abrir la ayuda: " + motor->error());
    delete motor;
    return;
  }
  const QString sello = Sello(info);
  for (const QString &ns : motor->registeredDocumentations())
    if (ns != espacio_ || motor->customValue(kSelloAyuda).toString() != sello)
      motor->unregisterDocumentation(ns);
  if (!motor->registeredDocumentations().contains(espacio_)) {
    if (!motor->registerDocumentation(info.absoluteFilePath())) {
      Aviso("No se pudo abrir la ayuda: " + motor->error());
      delete motor;
      return;
    }
    motor->setCustomValue(kSelloAyuda, sello);
    motor->setupData();
  }
  motor_ = motor;
  Pagina->motor = motor_;

  QHelpContentWidget *contenido = motor_->contentWidget();
  contenido->setObjectName("Contenido");
  connect(contenido, &QHelpContentWidget::linkActivated, Pagina,
          [this](const QUrl &url) { Pagina->setSource(url); });
  connect(motor_->contentModel(), &QHelpContentModel::contentsCreated, contenido,
          &QTreeView::expandAll);
  Pestanas->addTab(contenido, "Contenido");

  QHelpSearchEngine *buscador = motor_->searchEngine();
  auto *busqueda = new QWidget;
  auto *b = new QVBoxLayout(busqueda);
  b->addWidget(buscador->queryWidget());
  b->addWidget(buscador->resultWidget(), 1);
  buscador->queryWidget()->setObjectName("ConsultaBusqueda");
  buscador->resultWidget()->setObjectName("ResultadosBusqueda");
  Pestanas->addTab(busqueda, "Búsqueda");
  connect(buscador->queryWidget(), &QHelpSearchQueryWidget::search, this, &VentanaAyuda::Buscar);
  connect(buscador->resultWidget(), &QHelpSearchResultWidget::requestShowLink, Pagina,
          [this](const QUrl &url) { Pagina->setSource(url); });
  connect(buscador, &QHelpSearchEngine::indexingStarted, this, [this] { indexando_ = true; });
  connect(buscador, &QHelpSearchEngine::indexingFinished, this, [this] {
    indexando_ = false;
    if (!busquedaPendiente_.isNull()) {
      const QString q = busquedaPendiente_;
      busquedaPendiente_.clear();
      motor_->searchEngine()->search(q);
    }
  });
  indexando_ = true;
  buscador->reindexDocumentation();
}

void VentanaAyuda::Buscar() {
  const QString consulta = motor_->searchEngine()->queryWidget()->searchInput();
  if (indexando_)
    busquedaPendiente_ = consulta;
  else
    motor_->searchEngine()->search(consulta);
}

QUrl VentanaAyuda::UrlTema(const QString &tema) const {
  const QString t = tema.trimmed().isEmpty() ? QString(kPaginaInicial) : tema.trimmed();
  return QUrl("qthelp://" + espacio_ + "/" + kCarpetaVirtual + "/" + t);
}

void VentanaAyuda::Aviso(const QString &texto) {
  Pagina->setHtml("<p>" + texto.toHtmlEscaped() + "</p>");
}

void VentanaAyuda::Presentar() {
  if (!colocada_) {
    // Over its owner the first time, as the program's windows open.
    colocada_ = true;
    CentrarSobreDueno(this);
  }
  show();
  raise();
  activateWindow();
}

void VentanaAyuda::MostrarContenido() {
  Pestanas->setCurrentIndex(0);
  if (motor_ && Pagina->source().isEmpty()) MostrarTema(QString());
  Presentar();
}

void VentanaAyuda::MostrarBusqueda() {
  if (motor_) {
    Pestanas->setCurrentIndex(1);
    motor_->searchEngine()->queryWidget()->setSearchInput(QString());
    if (Pagina->source().isEmpty()) MostrarTema(QString());
  }
  Presentar();
}

void VentanaAyuda::MostrarTema(const QString &tema) {
  if (motor_) {
    const QUrl url = UrlTema(tema);
    QUrl pagina = url;
    pagina.setFragment(QString());
    if (motor_->fileData(pagina).isEmpty())
      Aviso("No se encontró el tema " + tema + " en la ayuda.");
    else
      Pagina->setSource(url);
  }
  Presentar();
}
