#include "shell/VentanaAyuda.h"

#include "platform/ui/Ventanas.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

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

QVariant NavegadorAyuda::loadResource(int tipo, const QUrl &nombre) {
  if (motor && nombre.scheme() == "qthelp") {
    QUrl sinAncla = nombre;
    sinAncla.setFragment(QString());
    return motor->fileData(sinAncla);
  }
  return QTextBrowser::loadResource(tipo, nombre);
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
  division->setSizes({310, 590});  // the contents read whole at the window's first size
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->addWidget(division);
  resize(900, 600);
  Cargar();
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
