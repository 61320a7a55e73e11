// The HTTP side of the web-service client and the version check.
#include "ServicioWeb.h"
#include "Entorno.h"
#include "Inicio.h"
#include "ServicioWebPedidos.h"
#include "XmlRecordset.h"
#include "platform/reloj/Reloj.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/valores/Numeros.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <pugixml.hpp>

#include <memory>
#include <optional>

namespace servicioweb {
namespace {

int gEsperaPost = 30000;
int gEsperaAlcance = 10000;

// What reads of an answer come in at a time.
constexpr qint64 kBloque = 64 * 1024;

// How one exchange ended: complete (not late, not too long, not cancelled),
// without a network error, its status and, when both, its body.
struct Respuesta {
  bool completa = false;
  bool sinError = false;
  int estado = 0;
  QByteArray cuerpo;
};
using Fin = std::function<void(const Respuesta &)>;

// One HTTP exchange under way: a HEAD, or a POST with its body. It ends once,
// through `fin`: when the answer is complete, when `plazo` milliseconds have
// passed on the program's clock (platform/reloj) since it started (however
// the answer trickles in), when the answer is announced or grows past
// kTopeRespuesta, or when it is cancelled; in all but the first the request
// is aborted and the answer counts as none.
class Intercambio : public QObject {
 public:
  Intercambio(const QNetworkRequest &pedido, const QByteArray *cuerpoPost, qint64 plazo, Fin fin)
      : fin_(std::move(fin)) {
    setParent(QCoreApplication::instance());  // what is under way when the program ends goes with it
    Todos().append(this);
    red_ = new QNetworkAccessManager(this);
    r_ = cuerpoPost ? red_->post(pedido, *cuerpoPost) : red_->head(pedido);
    // The reply passes its read buffer size on to the network thread only
    // once its request has started, which it does from the event loop: set
    // only now, it would be lost, and an answer would pile up in memory, as
    // fast as it comes, while this thread is busy.
    r_->setReadBufferSize(kBloque);
    QMetaObject::invokeMethod(r_, [r = r_] { r->setReadBufferSize(kBloque); }, Qt::QueuedConnection);
    // A HEAD's length is the page's, which it does not send.
    if (cuerpoPost) connect(r_, &QNetworkReply::metaDataChanged, this, [this] {
      if (r_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kTopeRespuesta) Cortar(&excedido_);
    });
    connect(r_, &QNetworkReply::readyRead, this, &Intercambio::Leer);
    connect(r_, &QNetworkReply::finished, this, &Intercambio::Terminar);
    tope_ = reloj::Actual().Programar(plazo, [this] { Cortar(&vencido_); });
  }
  ~Intercambio() override { Todos().removeAll(this); }

  static QList<Intercambio *> &Todos() {
    static QList<Intercambio *> todos;
    return todos;
  }
  void Cancelar() { Cortar(&cancelado_); }

 private:
  void Cortar(bool *motivo) {
    if (hecho_) return;
    *motivo = true;
    r_->abort();
    Terminar();  // when the abort has not already ended it
  }
  void Leer() {
    if (hecho_ || excedido_ || vencido_ || cancelado_) return;
    cuerpo_ += r_->read(kTopeRespuesta + 1 - cuerpo_.size());
    if (cuerpo_.size() > kTopeRespuesta) Cortar(&excedido_);
  }
  void Terminar() {
    Leer();
    if (hecho_) return;
    hecho_ = true;
    tope_.reset();
    Respuesta res;
    res.completa = !vencido_ && !excedido_ && !cancelado_;
    res.estado = r_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    res.sinError = res.completa && r_->error() == QNetworkReply::NoError;
    if (res.sinError) res.cuerpo = std::move(cuerpo_);
    cuerpo_.clear();
    Todos().removeAll(this);
    deleteLater();
    // The caller hears of the end from the event loop, never from inside
    // the reply's signals or the cancelling caller.
    QTimer::singleShot(0, QCoreApplication::instance(), [fin = std::move(fin_), res = std::move(res)] { fin(res); });
  }

  QNetworkAccessManager *red_ = nullptr;
  QNetworkReply *r_ = nullptr;
  std::unique_ptr<reloj::Alarma> tope_;
  QByteArray cuerpo_;
  bool vencido_ = false, excedido_ = false, cancelado_ = false, hecho_ = false;
  Fin fin_;
};

// Starts an exchange; an address that is not an http or https one ends it at
// once, without an answer and with nothing opened (a file's or a pipe's open
// would hold the thread), through the event loop as every other end.
void Iniciar(const QString &direccion, const QByteArray *cuerpoPost, const QByteArray &accion, qint64 plazo,
             Fin fin) {
  const QUrl url = DireccionWeb(direccion);
  if (url.isEmpty()) {
    QTimer::singleShot(0, QCoreApplication::instance(), [fin = std::move(fin)] { fin(Respuesta{}); });
    return;
  }
  QNetworkRequest pedido(url);
  if (cuerpoPost) {
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
    pedido.setRawHeader("SOAPAction", accion);
  }
  new Intercambio(pedido, cuerpoPost, plazo, std::move(fin));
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

QString TextoResultado(const QByteArray &cuerpo) {
  pugi::xml_document doc;
  if (!doc.load_buffer(cuerpo.constData(), size_t(cuerpo.size()))) return QString();
  Resultado res;
  doc.traverse(res);
  return res.nodo ? QString::fromUtf8(res.nodo.child_value()).trimmed() : QString();
}

// What the window side does while a check from the menu waits.
EsperaDelMenu gEsperaDelMenu;

// The update check under way: whether it speaks when current, and, once the
// menu asked for it, what the window side holds while it waits (released
// when the check ends).
struct Verificacion {
  bool silencioso = true;
  std::shared_ptr<void> espera;

  void DelMenu() {
    silencioso = false;
    if (espera || !gEsperaDelMenu) return;
    espera = gEsperaDelMenu(CancelarConsulta);
  }
};
std::unique_ptr<Verificacion> gVerificacion;

QString Numero(const QString &cuatro) { return ' ' + QString::number(numeros::EnteroOCero(cuatro)); }

}  // namespace

// ---- the asynchronous requests ------------------------------------------------------

void Comprobar(const QString &direccion, qint64 plazo, std::function<void(bool)> fin) {
  Iniciar(direccion, nullptr, {}, plazo, [fin = std::move(fin)](const Respuesta &r) {
    fin(r.completa && ((r.estado >= 200 && r.estado <= 299) || r.estado == 405));
  });
}

void Publicar(const QString &servicio, const QString &accion, const QString &sobre,
              std::function<void(std::optional<QByteArray>)> fin) {
  const QByteArray cuerpo = sobre.toUtf8();
  Iniciar(servicio, &cuerpo, accion.toUtf8(), gEsperaPost, [fin = std::move(fin)](const Respuesta &r) {
    if (r.sinError && r.estado >= 200 && r.estado <= 299) fin(r.cuerpo);
    else fin(std::nullopt);
  });
}

void PedirVersion(std::function<void(QString)> fin) {
  const Configuracion c = LeerConfiguracion();
  if (c.servicio.isEmpty()) {
    QTimer::singleShot(0, QCoreApplication::instance(), [fin = std::move(fin)] { fin(QString()); });
    return;
  }
  Comprobar(c.paginaVersion + "?op=VersionActual", gEsperaAlcance, [c, fin = std::move(fin)](bool alcanzable) {
    if (!alcanzable) return fin(QString());
    Publicar(c.servicio, c.espacio + "/VersionActual", SobreVersionActual(c.espacio),
             [fin](std::optional<QByteArray> cuerpo) {
               static const QRegularExpression sello("^[0-9]{12}$");
               const QString v = cuerpo ? TextoResultado(*cuerpo) : QString();
               fin(sello.match(v).hasMatch() ? v : QString());
             });
  });
}

int EsperaAlcance() { return gEsperaAlcance; }

// ---- the interfaces -----------------------------------------------------------------

Configuracion LeerConfiguracion() {
  // An endpoint that is not a web address is no service, as a missing one.
  const QString servicio = LeerOpcion(kOpcionServicio);
  return {DireccionWeb(servicio).isEmpty() ? QString() : servicio.trimmed(), LeerOpcion(kOpcionEspacioServicio),
          LeerOpcion(kOpcionPaginaVersion), LeerOpcion(kOpcionSitioWeb)};
}

void FijarEsperaDelMenu(EsperaDelMenu espera) { gEsperaDelMenu = std::move(espera); }

void FijarEsperaPost(int milisegundos) { gEsperaPost = milisegundos; }
void FijarEsperaAlcance(int milisegundos) { gEsperaAlcance = milisegundos; }

void CancelarConsulta() {
  const QList<Intercambio *> todos = Intercambio::Todos();
  for (Intercambio *i : todos)
    if (Intercambio::Todos().contains(i)) i->Cancelar();
}

bool ExisteServicio(const QString &direccion, double segundos) {
  return EsperarFin<bool>([&](auto fin) { Comprobar(direccion, qint64(segundos * 1000), fin); });
}

QString LlamarServicioTexto(const QString &servicio, const QString &accion, const QString &sobre) {
  const auto cuerpo = EsperarFin<std::optional<QByteArray>>([&](auto fin) { Publicar(servicio, accion, sobre, fin); });
  return cuerpo ? TextoResultado(*cuerpo) : QString();
}

db::Recordset LlamarServicioTabla(const QString &servicio, const QString &accion, const QString &sobre) {
  const auto cuerpo = EsperarFin<std::optional<QByteArray>>([&](auto fin) { Publicar(servicio, accion, sobre, fin); });
  return XmlARecordset(cuerpo ? QString::fromUtf8(*cuerpo) : QString());
}

QString ConsultarVersionActual() {
  return EsperarFin<QString>([](auto fin) { PedirVersion(fin); });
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
  if (gVerificacion) {
    if (!silencioso) gVerificacion->DelMenu();
    return;
  }
  if (LeerConfiguracion().servicio.isEmpty()) return;
  gVerificacion = std::make_unique<Verificacion>();
  if (!silencioso) gVerificacion->DelMenu();
  PedirVersion([](const QString &version) {
    const bool callar = gVerificacion->silencioso;
    gVerificacion.reset();  // what the window side held
    if (version.isEmpty()) return;
    if (version > gEntorno().Version)
      ui::MsgBox(TextoAviso(version, LeerConfiguracion().sitioWeb), ui::vbInformation, kTituloAviso);
    else if (!callar)
      ui::MsgBox(kMsgActualizado, ui::vbInformation, kTituloActualizado);
  });
}

bool ConsultasEnCurso() { return gVerificacion != nullptr || RefrescoEnCurso(); }

}  // namespace servicioweb
