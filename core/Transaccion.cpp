#include "Transaccion.h"

namespace {
db::Conexion &Conectada(SvrDatos &svr) {
  svr.Conectar();
  return svr.Conexion();
}
}  // namespace

Transaccion::Transaccion(SvrDatos &svr) : Transaccion(Conectada(svr)) {}

Transaccion::Transaccion(db::Conexion &cx) : cx_(cx) {
  cx_.BeginTrans();
  abierta_ = true;
}

Transaccion::~Transaccion() {
  if (!abierta_) return;
  try {
    cx_.RollbackTrans();
  } catch (...) {
    // A destructor never throws; the engine rolls back on close anyway.
  }
}

void Transaccion::Confirmar() {
  if (!abierta_) return;
  cx_.CommitTrans();
  abierta_ = false;
}

void EscribirLote(SvrDatos &svr, db::Recordset &rs, const std::function<void()> &antes) {
  svr.ReconectarRs(rs);
  try {
    // The caller's checks and the batch see the file as one: no other
    // program writes between them.
    Transaccion t(svr);
    if (antes) antes();
    rs.UpdateBatch(db::adAffectAll);
    t.Confirmar();
  } catch (...) {
    svr.DesconectarRs(rs);
    throw;
  }
  svr.DesconectarRs(rs);
}
