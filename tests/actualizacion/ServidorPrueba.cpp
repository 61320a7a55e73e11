/*
 * Runs a local HTTP server whose sockets all live on a private thread. The constructor starts that
 * thread and, with a blocking call, creates the listener there. Each accepted socket feeds
 * Impl::Leer, which buffers bytes until a whole request has arrived, records it, asks the handler
 * and writes the answer. The test thread reads the records and counters through getters that take
 * the mutex. Gotear and the destructor run their work on the server thread through blocking
 * invocations, so sockets are touched only from that thread.
 */
#include "ServidorPrueba.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace prueba {

// Returns the value of the first header whose name matches case-insensitively; with no match it
// returns an empty array, so a missing header looks the same as an empty one.
QByteArray PedidoHttp::Cabecera(const QByteArray &nombre) const {
  for (const auto &c : cabeceras)
    if (c.first.compare(nombre, Qt::CaseInsensitive) == 0) return c.second;
  return {};
}

struct ServidorPrueba::Impl {
  std::function<RespuestaHttp(const PedidoHttp &)> manejador;
  QThread hilo;
  QObject contexto;  // lives on the server's thread
  QTcpServer *servidor = nullptr;
  quint16 puerto = 0;
  // Guards pedidos, enviados and cortadas, the fields the test thread reads while the server
  // thread writes them.
  mutable QMutex mutex;
  QList<PedidoHttp> pedidos;
  qint64 enviados = 0;
  int cortadas = 0;
  QList<QPointer<QTcpSocket>> aPedido;  // the answers that drip at Gotear()

  void Escribir(QTcpSocket *s, const QByteArray &datos) {
    // write returns -1 on failure, and qMax keeps that from lowering the count; the total counts
    // bytes queued, not bytes the client received.
    const qint64 n = s->write(datos);
    QMutexLocker l(&mutex);
    enviados += qMax<qint64>(0, n);
  }

  // The answers that do not end: the socket's own objects keep them going
  // until the client goes.
  void SinFin(QTcpSocket *s, RespuestaHttp::Cuerpo forma) {
    // Counted only for answers that never end: the server never closes those itself, so any
    // disconnect comes from the client.
    QObject::connect(s, &QTcpSocket::disconnected, s, [this] {
      QMutexLocker l(&mutex);
      ++cortadas;
    });
    if (forma == RespuestaHttp::Cuerpo::Goteo) {
      // The timer is a child of the socket, so it stops and is deleted with it.
      auto *reloj = new QTimer(s);
      QObject::connect(reloj, &QTimer::timeout, s, [this, s] { Escribir(s, "<"); });
      reloj->start(50);
    } else if (forma == RespuestaHttp::Cuerpo::AlPedido) {
      // Only remembered here; Gotear writes the bytes, and the QPointer becomes null if the socket
      // is deleted.
      aPedido.append(s);
    } else if (forma == RespuestaHttp::Cuerpo::SinFin) {
      const QByteArray bloque(64 * 1024, 'x');
      auto llenar = [this, s, bloque] {
        // Refills until about four blocks (4 × 65536 = 262144 bytes) wait to be written, so the
        // amount sent follows what the client reads instead of growing without bound.
        while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * bloque.size())
          Escribir(s, bloque);
      };
      QObject::connect(s, &QTcpSocket::bytesWritten, s, llenar);
      // The first fill is done by hand because bytesWritten fires only after something has been
      // written.
      llenar();
    }
  }

  void Leer(QTcpSocket *s) {
    // A partial request is kept in a dynamic property of the socket between readyRead calls.
    QByteArray datos = s->property("datos").toByteArray() + s->readAll();
    s->setProperty("datos", datos);
    const qsizetype fin = datos.indexOf("\r\n\r\n");
    if (fin < 0) return;
    PedidoHttp p;
    // Lines are split on '\n' only; trimmed() removes the trailing '\r'.
    const QList<QByteArray> lineas = datos.left(fin).split('\n');
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    p.metodo = primera.value(0);
    p.ruta = primera.value(1);
    qsizetype largo = 0;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
      const qsizetype dos = lineas[i].indexOf(':');
      if (dos < 0) continue;
      p.cabeceras.append({lineas[i].left(dos).trimmed(), lineas[i].mid(dos + 1).trimmed()});
      // toLongLong gives 0 for a value that is not a number, and a later Content-Length overrides
      // an earlier one.
      if (lineas[i].left(dos).trimmed().toLower() == "content-length") largo = lineas[i].mid(dos + 1).trimmed().toLongLong();
    }
    // Example: headers ending at 100 with a length of 10 need 114 bytes before the request is
    // handled.
    if (datos.size() < fin + 4 + largo) return;
    p.cuerpo = datos.mid(fin + 4, largo);
    // Bytes past the body are dropped, so one request is handled per connection.
    s->setProperty("datos", QByteArray());
    {
      QMutexLocker l(&mutex);
      pedidos.append(p);
    }
    const RespuestaHttp r = manejador(p);
    // Nothing is written and the socket stays open until the client or the destructor ends it.
    if (r.callar) return;
    using Cuerpo = RespuestaHttp::Cuerpo;
    // A HEAD request always takes the whole-answer path, even when the handler asked for an
    // endless form.
    if (r.forma != Cuerpo::Entero && p.metodo != "HEAD") {
      QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.estado) + " X\r\nContent-Type: text/xml; charset=utf-8\r\n";
      if (r.forma == Cuerpo::Goteo || r.forma == Cuerpo::AlPedido) cabecera += "Content-Length: 1048576\r\n";
      if (r.forma == Cuerpo::Anunciado) cabecera += "Content-Length: 1073741824\r\n";
      Escribir(s, cabecera + "Connection: close\r\n\r\n");
      SinFin(s, r.forma);
      return;
    }
    // For HEAD, Content-Length reports the size of the handler's body while no body is sent.
    const QByteArray cuerpo = p.metodo == "HEAD" ? QByteArray() : r.cuerpo;
    Escribir(s, "HTTP/1.1 " + QByteArray::number(r.estado) + " X\r\nContent-Type: text/xml; charset=utf-8\r\n" +
                    "Content-Length: " + QByteArray::number(p.metodo == "HEAD" ? r.cuerpo.size() : cuerpo.size()) +
                    "\r\nConnection: close\r\n\r\n" + cuerpo);
    s->disconnectFromHost();
  }
};

// The blocking invocation returns only after the listener exists and puerto is set, so Base() is
// usable as soon as the constructor ends.
ServidorPrueba::ServidorPrueba(std::function<RespuestaHttp(const PedidoHttp &)> manejador)
    : d_(std::make_unique<Impl>()) {
  d_->manejador = std::move(manejador);
  d_->contexto.moveToThread(&d_->hilo);
  d_->hilo.start();
  QMetaObject::invokeMethod(
      &d_->contexto,
      [this] {
        // Created inside the call, so the server belongs to the server thread.
        d_->servidor = new QTcpServer;
        // Port 0 lets the system pick a free port.
        d_->servidor->listen(QHostAddress::LocalHost, 0);
        d_->puerto = d_->servidor->serverPort();
        QObject::connect(d_->servidor, &QTcpServer::newConnection, d_->servidor, [this] {
          while (QTcpSocket *s = d_->servidor->nextPendingConnection()) {
            // Parenting each socket to the server lets deleting the server take every socket and
            // its timers with it.
            s->setParent(d_->servidor);
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { d_->Leer(s); });
          }
        });
      },
      Qt::BlockingQueuedConnection);
}

// The server is deleted on its own thread before that thread stops; then the thread is joined.
ServidorPrueba::~ServidorPrueba() {
  QMetaObject::invokeMethod(
      &d_->contexto, [this] { delete d_->servidor; }, Qt::BlockingQueuedConnection);
  d_->hilo.quit();
  d_->hilo.wait();
}

QString ServidorPrueba::Base() const { return QString("http://127.0.0.1:%1").arg(d_->puerto); }

QList<PedidoHttp> ServidorPrueba::Pedidos() const {
  QMutexLocker l(&d_->mutex);
  return d_->pedidos;
}

qint64 ServidorPrueba::BytesEnviados() const {
  QMutexLocker l(&d_->mutex);
  return d_->enviados;
}

int ServidorPrueba::Cortadas() const {
  QMutexLocker l(&d_->mutex);
  return d_->cortadas;
}

// n is filled by the blocking call before it returns; sockets that were deleted or are no longer
// connected are skipped, and flush() pushes the byte out at once.
int ServidorPrueba::Gotear() {
  int n = 0;
  QMetaObject::invokeMethod(
      &d_->contexto,
      [this, &n] {
        for (const QPointer<QTcpSocket> &s : std::as_const(d_->aPedido)) {
          if (!s || s->state() != QAbstractSocket::ConnectedState) continue;
          d_->Escribir(s, "<");
          s->flush();
          ++n;
        }
      },
      Qt::BlockingQueuedConnection);
  return n;
}

// Asks the system for a free port, then closes it, so nothing of this process listens there
// afterwards.
quint16 ServidorPrueba::PuertoCerrado() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  const quint16 p = s.serverPort();
  s.close();
  return p;
}

}  // namespace prueba
