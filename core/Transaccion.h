// A transaction on the data server's connection (or on any other connection
// of the data layer) for a write of several steps: it begins on
// construction, Confirmar commits it, and leaving the scope without
// Confirmar (an exception included) rolls it back.
//
//   Transaccion t(gSvrDatos());
//   svr.Ejecutar(...); svr.Ejecutar(...);
//   t.Confirmar();
//
// Rules:
//  - They nest: a Transaccion opened inside another is a savepoint of it;
//    its Confirmar keeps its work inside the outer one, its roll-back undoes
//    only its own work. Only the outermost Confirmar writes to the file.
//  - The outermost begins with the file's write lock taken, so it never
//    fails half-way because another program began writing.
//  - Closing the connection meanwhile (Desconectar, or Desconectarse = true)
//    does not roll anything back: the connection closes when the outermost
//    transaction ends.
//  - Rows a recordset's UpdateBatch writes inside it count as written only
//    when the outermost commits; if it (or the level that holds them) rolls
//    back, they are pending again in their recordset.
//  - A failed Confirmar (the file locked by a reader) throws and leaves the
//    transaction open; leaving the scope then rolls it back.
#pragma once

#include "SvrDatos.h"

#include <functional>

class Transaccion {
 public:
  explicit Transaccion(SvrDatos &svr);
  // The same on any connection of the data layer (a work file, a copy):
  // the same nesting and the same roll-back on leaving the scope.
  explicit Transaccion(db::Conexion &cx);
  ~Transaccion();
  Transaccion(const Transaccion &) = delete;
  Transaccion &operator=(const Transaccion &) = delete;

  void Confirmar();

 private:
  db::Conexion &cx_;
  bool abierta_ = false;
};

// Writes a recordset's pending rows back through `svr` in one transaction:
// the recordset is attached for the write and detached after it, also when
// it fails. `antes` runs inside the transaction, before the batch: it may
// throw to refuse the write, which then writes nothing. An error reaches the
// caller with every row still pending.
void EscribirLote(SvrDatos &svr, db::Recordset &rs, const std::function<void()> &antes = {});
