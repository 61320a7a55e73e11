// A fake HTTP server on 127.0.0.1 (port 0) running on a thread of its own:
// it answers each request with what the test's handler returns, records the
// requests, counts the bytes it sent and the connections the client cut, and
// stops with the object. Besides whole answers it can keep silent, drip an
// answer that never ends (by itself, or a byte each time the test says),
// pour one as fast as the client takes it, or announce a length it never
// sends.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

namespace prueba {

struct PedidoHttp {
  QByteArray metodo, ruta, cuerpo;
  QList<QPair<QByteArray, QByteArray>> cabeceras;
  QByteArray Cabecera(const QByteArray &nombre) const;
};

struct RespuestaHttp {
  int estado = 200;
  QByteArray cuerpo;
  bool callar = false;  // never answer (the connection stays open)
  enum class Cuerpo {
    Entero,  // `cuerpo`, with its length
    Goteo,   // one byte every 50 ms, without end, under a length of 1 MB
    AlPedido,  // one byte at each Gotear(), under a length of 1 MB
    SinFin,  // without a length, as fast as the client reads, without end
    Anunciado  // a length of 1 GB, then nothing
  } forma = Cuerpo::Entero;
};

class ServidorPrueba {
 public:
  explicit ServidorPrueba(std::function<RespuestaHttp(const PedidoHttp &)> manejador);
  ~ServidorPrueba();
  // "http://127.0.0.1:<port>"
  QString Base() const;
  QList<PedidoHttp> Pedidos() const;
  // The bytes of all answers sent so far, headers included.
  qint64 BytesEnviados() const;
  // The connections the client closed before the server did.
  int Cortadas() const;
  // Sends one byte on every answer dripping at the test's word that the
  // client still reads; how many got it.
  int Gotear();

  // A local port with nothing listening.
  static quint16 PuertoCerrado();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace prueba
