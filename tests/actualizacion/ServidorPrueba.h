// A fake HTTP server on 127.0.0.1 (port 0) running on a thread of its own:
// it answers each request with what the test's handler returns, records the
// requests, and stops with the object.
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
};

class ServidorPrueba {
 public:
  explicit ServidorPrueba(std::function<RespuestaHttp(const PedidoHttp &)> manejador);
  ~ServidorPrueba();
  // "http://127.0.0.1:<port>"
  QString Base() const;
  QList<PedidoHttp> Pedidos() const;

  // A local port with nothing listening.
  static quint16 PuertoCerrado();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace prueba
