// A transaction on the data server's connection for a write of several
// steps: it begins on construction, Confirmar commits it, and leaving the
// scope without Confirmar (an exception included) rolls it back.
//
//   Transaccion t(gSvrDatos());
//   svr.Ejecutar(...); svr.Ejecutar(...);
//   t.Confirmar();
#pragma once

#include "SvrDatos.h"

class Transaccion {
 public:
  explicit Transaccion(SvrDatos &svr);
  ~Transaccion();
  Transaccion(const Transaccion &) = delete;
  Transaccion &operator=(const Transaccion &) = delete;

  void Confirmar();

 private:
  SvrDatos &svr_;
  bool abierta_ = false;
};
