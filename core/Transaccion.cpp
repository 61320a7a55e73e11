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
