// The HTTP side of the web-service client and the version check.
#include "ServicioWeb.h"
#include "Entorno.h"
#include "Inicio.h"
#include "XmlRecordset.h"
#include "platform/ui/Mensajes.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <pugixml.hpp>

namespace servicioweb {
namespace {

int gEsperaPost = 30000;
QPointer<QNetworkReply> gEnCurso;

// Waits for the reply at most `ms` milliseconds of a monotonic clock while
// events are dispatched; false (the request aborted) when it did not finish.
bool Esperar(QNetworkReply *r, qint64 ms) {
  gEnCurso = r;
  QElapsedTimer reloj;
  reloj.start();
  QEventLoop bucle;
  QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
  QTimer tope;
  tope.setSingleShot(true);
  QObject::connect(&tope, &QTimer::timeout, &bucle, &QEventLoop::quit);
  while (!r->isFinished() && reloj.elapsed() < ms) {
    tope.start(int(qMax<qint64>(1, ms - reloj.elapsed())));
    bucle.exec();
  }
  gEnCurso = nullptr;
  if (!r->isFinished()) {
    r->abort();
    return false;
  }
  return true;
}

int Estado(QNetworkReply *r) { return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

// A 2xx answer's body, or nothing.
bool Publicar(const QString &servicio, const QString &accion, const QString &sobre, QByteArray *cuerpo) {
  const QUrl url(servicio);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  QNetworkAccessManager red;
  QNetworkRequest pedido(url);
  pedido.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
  pedido.setRawHeader("SOAPAction", accion.toUtf8());
  QNetworkReply *r = red.post(pedido, sobre.toUtf8());
  const bool listo = Esperar(r, gEsperaPost);
  const int estado = Estado(r);
  const bool ok = listo && r->error() == QNetworkReply::NoError && estado >= 200 && estado <= 299;
  if (ok) *cuerpo = r->readAll();
  delete r;
  return ok;
}

// The text of the first element whose local name ends in "Result".
struct Resultado : pugi::xml_tree_walker {
  pugi::xml_node nodo;
  bool for_each(pugi::xml_node &n) override {
    if (n.type() != pugi::node_element) return true;
    const QString nombre = QString::fromUtf8(n.name());
    if (!nombre.endsWith("Result")) return true;
    nodo = n;
    return false;
  }
};

// The menu item of the check, and the window that holds it.
QAction *ItemVersion(QWidget **ventana) {
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w->windowType() == Qt::Popup) continue;  // the menu, a window of its own
    if (QAction *a = w->findChild<QAction *>("mnuayudaVersion")) {
      *ventana = w;
      return a;
    }
  }
  return nullptr;
}

// Aborts the check when the window that holds its item closes.
class AlCerrar : public QObject {
 public:
  explicit AlCerrar(QWidget *ventana) : ventana_(ventana) {
    if (ventana_) ventana_->installEventFilter(this);
  }
  ~AlCerrar() override {
    if (ventana_) ventana_->removeEventFilter(this);
  }
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Close || e->type() == QEvent::Destroy) CancelarConsulta();
    return QObject::eventFilter(o, e);
  }

 private:
  QPointer<QWidget> ventana_;
};

QString Numero(const QString &cuatro) { return ' ' + QString::number(cuatro.toInt()); }

}  // namespace

Configuracion LeerConfiguracion() {
  return {LeerOpcion(kOpcionServicio), LeerOpcion(kOpcionEspacioServicio), LeerOpcion(kOpcionPaginaVersion),
          LeerOpcion(kOpcionSitioWeb)};
}

void FijarEsperaPost(int milisegundos) { gEsperaPost = milisegundos; }

void CancelarConsulta() {
  if (gEnCurso) gEnCurso->abort();
}

bool ExisteServicio(const QString &direccion, double segundos) {
  const QUrl url(direccion);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  QNetworkAccessManager red;
  QNetworkReply *r = red.head(QNetworkRequest(url));
  const bool listo = Esperar(r, qint64(segundos * 1000));
  const int estado = Estado(r);
  delete r;
  return listo && ((estado >= 200 && estado <= 299) || estado == 405);
}

QString LlamarServicioTexto(const QString &servicio, const QString &accion, const QString &sobre) {
  QByteArray cuerpo;
  if (!Publicar(servicio, accion, sobre, &cuerpo)) return QString();
  pugi::xml_document doc;
  if (!doc.load_buffer(cuerpo.constData(), size_t(cuerpo.size()))) return QString();
  Resultado res;
  doc.traverse(res);
  return res.nodo ? QString::fromUtf8(res.nodo.child_value()).trimmed() : QString();
}

db::Recordset LlamarServicioTabla(const QString &servicio, const QString &accion, const QString &sobre) {
  QByteArray cuerpo;
  if (!Publicar(servicio, accion, sobre, &cuerpo)) return XmlARecordset(QString());
  return XmlARecordset(QString::fromUtf8(cuerpo));
}

QString ConsultarVersionActual() {
  const Configuracion c = LeerConfiguracion();
  if (c.servicio.isEmpty()) return QString();
  if (!ExisteServicio(c.paginaVersion + "?op=VersionActual", 10)) return QString();
  const QString v = LlamarServicioTexto(c.servicio, c.espacio + "/VersionActual", SobreVersionActual(c.espacio));
  static const QRegularExpression sello("^[0-9]{12}$");
  return sello.match(v).hasMatch() ? v : QString();
}

QString TextoAviso(const QString &version, const QString &sitioWeb) {
  const QString linea = "Version: " + Numero(version.mid(0, 4)) + '.' + Numero(version.mid(4, 4)) + '.' +
                        Numero(version.mid(8, 4));
  return QStringList{"Existe disponible una actualización mas reciente del Sistema Tarvine.", linea, QString(),
                     "Es importante que antes de presentar o generar una DDJJ actualize el Sistema",
                     "Para mas Información visite nuestro Sitio: " + sitioWeb}
      .join("\r\n");
}

void VerificarActualizacion(bool silencioso) {
  static bool enCurso = false;
  if (enCurso) return;
  enCurso = true;
  QWidget *ventana = nullptr;
  QPointer<QAction> item = ItemVersion(&ventana);
  if (item) item->setEnabled(false);
  QString version;
  {
    AlCerrar filtro(ventana);
    version = ConsultarVersionActual();
  }
  if (item) item->setEnabled(true);
  enCurso = false;
  if (version.isEmpty()) return;
  if (version > gEntorno().Version)
    ui::MsgBox(TextoAviso(version, LeerConfiguracion().sitioWeb), ui::vbInformation, kTituloAviso);
  else if (!silencioso)
    ui::MsgBox(kMsgActualizado, ui::vbInformation, kTituloActualizado);
}

}  // namespace servicioweb
