#include "Transaccion.h"

Transaccion::Transaccion(SvrDatos &svr) : svr_(svr) {
  svr_.Conectar();
  svr_.Conexion().BeginTrans();
  abierta_ = true;
}

Transaccion::~Transaccion() {
  if (!abierta_) return;
  try {
    svr_.Conexion().RollbackTrans();
  } catch (...) {
    // A destructor never throws; the engine rolls back on close anyway.
  }
}

void Transaccion::Confirmar() {
  if (!abierta_) return;
  svr_.Conexion().CommitTrans();
  abierta_ = false;
}
