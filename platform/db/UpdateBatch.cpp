// Writing a recordset's pending rows back to its connection.
#include "Conexion.h"
#include "RecordsetInterno.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>
#include <sqlite3.h>

namespace db {

namespace {

// Prepared statements of one batch, reused across rows of the same shape.
class Sentencias {
 public:
  explicit Sentencias(const Conexion &cx) : cx_(cx) {}
  ~Sentencias() { Cerrar(); }
  // Every statement is let go before the batch's transaction ends: a
  // statement still running would keep the transaction from closing.
  void Cerrar() {
    for (auto *st : cache_) sqlite3_finalize(st);
    cache_.clear();
  }
  // Every use binds all the statement's parameters: a statement's shape
  // fixes them.
  template <typename Sql>
  sqlite3_stmt *Obtener(const QByteArray &forma, const Sql &sql) {
    auto it = cache_.find(forma);
    if (it != cache_.end()) {
      sqlite3_reset(*it);
      return *it;
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray u = sql().toUtf8();
    const int rc = sqlite3_prepare_v2(cx_.handle(), u.constData(), u.size(), &st, nullptr);
    if (rc != SQLITE_OK) cx_.Fallar(rc);
    cache_.insert(forma, st);
    return st;
  }

 private:
  const Conexion &cx_;
  QHash<QByteArray, sqlite3_stmt *> cache_;
};

// The primary key of table `t` among the recordset's fields, from the
// file's description of the table.
void LeerClave(const Conexion &cx, const RecordsetDatos &d, TablaBase &t) {
  QList<QPair<int, QString>> pk;
  QString tipoUnico;
  sqlite3_stmt *st = nullptr;
  const QByteArray sql = ("PRAGMA table_info(" + Id(t.nombre) + ")").toUtf8();
  if (sqlite3_prepare_v2(cx.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
    cx.Fallar(sqlite3_errcode(cx.handle()));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const int orden = sqlite3_column_int(st, 5);
    if (orden > 0) {
      pk.append({orden, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
      tipoUnico = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  std::sort(pk.begin(), pk.end());
  bool completa = !pk.isEmpty();
  for (const auto &[orden, col] : pk) {
    int encontrado = -1;
    for (int i : t.campos)
      if (d.campos[i].ColumnaBase.compare(col, Qt::CaseInsensitive) == 0) encontrado = i;
    if (encontrado < 0) completa = false;
    else t.clave.append(encontrado);
  }
  if (pk.size() == 1 && tipoUnico.compare("INTEGER", Qt::CaseInsensitive) == 0 && completa)
    t.autonumerico = t.clave.first();
  if (!completa) {
    t.clave.clear();
    // Without the whole key, rows are found by the row id read with them;
    // only when there is none, by all their original values.
    t.porFila = !d.tablaFila.isEmpty() && d.tablaFila.compare(t.nombre, Qt::CaseInsensitive) == 0;
  }
}

// The tables the recordset's fields come from, read once per recordset and
// connection.
const DescripcionTablas &Describir(const Conexion &cx, RecordsetDatos &d) {
  if (d.descripcion && d.descripcion->conexion == cx.handle() && d.descripcion->archivo == cx.Archivo())
    return *d.descripcion;
  auto r = std::make_unique<DescripcionTablas>();
  r->conexion = cx.handle();
  r->archivo = cx.Archivo();
  r->tablaDeCampo.assign(size_t(d.campos.size()), -1);
  QHash<QString, int> porNombre;
  for (int i = 0; i < d.campos.size(); ++i) {
    const CampoDef &c = d.campos[i];
    if (c.TablaBase.isEmpty()) continue;
    const QString k = c.TablaBase.toLower();
    if (!porNombre.contains(k)) {
      porNombre.insert(k, int(r->tablas.size()));
      r->tablas.append(TablaBase{c.TablaBase, {}, {}, -1, false});
    }
    r->tablaDeCampo[size_t(i)] = porNombre[k];
    r->tablas[porNombre[k]].campos.append(i);
  }
  for (TablaBase &t : r->tablas) LeerClave(cx, d, t);
  d.descripcion = std::move(r);
  return *d.descripcion;
}

[[noreturn]] void Conflicto(const QString &tabla) {
  throw DbError("Otro usuario o programa cambió o borró una fila de la tabla '" + tabla +
                "' desde que se leyó. No se grabó ningún cambio; vuelva a leer los datos y repita "
                "la operación.");
}

// `columna` equal to the value of parameter `n`, null equal to null, with
// the tolerance each type's reading needs: a flag is any non-zero value, a
// SINGLE is compared at its own precision, a date to the second.
QString Igual(const QString &columna, int tipo, int n) {
  const QString p = "?" + QString::number(n);
  switch (tipo) {
    case adBoolean:
      return "((" + columna + " <> 0) IS (" + p + " <> 0))";
    case adSingle:
      return "(" + columna + " IS " + p + " OR abs(" + columna + " - " + p + ") <= abs(" + p +
             ") * 1e-6)";
    case adDate:
      return "(" + columna + " IS " + p + " OR abs(julianday(" + columna + ") - julianday(" + p +
             ")) < 1.0 / 86400)";
    default:
      return columna + " IS " + p;
  }
}

// The values a statement binds, in order: cells of the row, and the row id
// it was read with.
struct Valores {
  std::vector<const Celda *> celdas;
  Celda fila;
};

// How a row is found as it was read: by its key (or row id, or when neither
// is known all its original values), plus the original values of the
// fields the batch changes, so that a change someone else made to the same
// field is a conflict, and one to another field is kept. Appends the
// values it compares.
// Appends the fields compared to `campos` (emptied first).
void Ubicar(const TablaBase &t, const Fila &f, std::span<const int> cambiados, Valores *valores,
            std::vector<int> *campos) {
  campos->clear();
  if (t.porFila) {
    valores->fila.PonerEntero(Celda::Largo, f.rowid);
    valores->celdas.push_back(&valores->fila);
  } else {
    const QList<int> &todos = t.clave.isEmpty() ? t.campos : t.clave;
    campos->assign(todos.begin(), todos.end());
  }
  for (int i : cambiados)
    if (std::find(campos->begin(), campos->end(), i) == campos->end()) campos->push_back(i);
  for (int i : *campos) valores->celdas.push_back(&f.ValorOriginal(i));
}

// The WHERE clause for Ubicar's fields, its parameters numbered from `desde`.
QString Donde(const RecordsetDatos &d, const TablaBase &t, std::span<const int> campos, int desde) {
  QStringList partes;
  int n = desde;
  if (t.porFila) partes << "_rowid_ = ?" + QString::number(n++);
  for (int i : campos) partes << Igual(Id(d.campos[i].ColumnaBase), d.campos[i].Type, n++);
  return partes.join(" AND ");
}

void Ejecutar(const Conexion &cx, sqlite3_stmt *st, const Valores &valores, const QString &tablaUnaFila) {
  for (size_t i = 0; i < valores.celdas.size(); ++i) EnlazarCelda(cx, st, int(i + 1), *valores.celdas[i]);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  if (!tablaUnaFila.isEmpty() && sqlite3_changes(cx.handle()) != 1) Conflicto(tablaUnaFila);
}

// The shape of a statement: its kind, its table and the set of fields it
// writes (one bit each), written into `forma` (its memory reused row after
// row).
const QByteArray &Forma(char clase, int tabla, std::span<const int> campos, QByteArray *forma) {
  int mayor = 0;
  for (int i : campos) mayor = std::max(mayor, i);
  forma->resize(2 + mayor / 8 + 1);
  char *b = forma->data();
  std::fill(b, b + forma->size(), '\0');
  b[0] = clase;
  b[1] = char(tabla);
  for (int i : campos) b[2 + i / 8] = char(b[2 + i / 8] | (1 << (i % 8)));
  return *forma;
}

// One batch being written: its statements and what the database gave the
// new rows.
class Lote {
 public:
  Lote(Conexion &cx, const RecordsetDatos &d, const DescripcionTablas &desc)
      : cx_(cx), d_(d), desc_(desc), sentencias_(cx) {}

  // Deletions first, so that a key freed by a deleted row can be taken by a
  // new one in the same batch; then changes, then new rows.
  void Escribir(const std::vector<Fila *> &pendientes) {
    for (Fila *f : pendientes)
      if (f->borrada) Borrar(*f);
    for (Fila *f : pendientes)
      if (!f->borrada && f->estado == adRecModified) Cambiar(*f);
    for (Fila *f : pendientes)
      if (!f->borrada && f->estado == adRecNew) Agregar(f);
  }
  void Cerrar() { sentencias_.Cerrar(); }
  QHash<Fila *, qint64> autonumeros, filasNuevas;

 private:
  const TablaBase &Unica(const char *accion) const {
    if (desc_.tablas.size() != 1)
      throw DbError(QString("No se pueden %1 filas de una consulta que combina varias tablas.").arg(accion));
    return desc_.tablas.first();
  }

  void Borrar(const Fila &f) {
    const TablaBase &t = Unica("borrar");
    Valores valores;
    std::vector<int> campos;
    Ubicar(t, f, {}, &valores, &campos);
    auto sql = [&]() -> QString { return "DELETE FROM " + Id(t.nombre) + " WHERE " + Donde(d_, t, campos, 1); };
    Ejecutar(cx_, sentencias_.Obtener(Forma('D', 0, {}, &forma_), sql), valores, t.nombre);
  }

  // A changed row's statement depends only on which fields changed: rows
  // that changed the same fields share one prepared statement.
  void Cambiar(const Fila &f) {
    for (int k = 0; k < desc_.tablas.size(); ++k) {
      const TablaBase &t = desc_.tablas[k];
      std::vector<int> &cambiados = campos_;
      cambiados.clear();
      if (f.orig)
        for (const Original &o : *f.orig)
          if (desc_.tablaDeCampo[size_t(o.campo)] == k && !Iguales(f.v[o.campo], o.valor))
            cambiados.push_back(o.campo);
      if (cambiados.empty()) continue;
      std::sort(cambiados.begin(), cambiados.end());
      Valores &valores = valores_;
      valores.celdas.clear();
      for (int i : cambiados) valores.celdas.push_back(&f.v[i]);
      std::vector<int> &campos = ubicados_;
      Ubicar(t, f, cambiados, &valores, &campos);
      auto sql = [&]() -> QString {
        QStringList sets;
        for (size_t n = 0; n < cambiados.size(); ++n)
          sets << Id(d_.campos[cambiados[n]].ColumnaBase) + " = ?" + QString::number(int(n) + 1);
        return "UPDATE " + Id(t.nombre) + " SET " + sets.join(", ") + " WHERE " +
               Donde(d_, t, campos, int(cambiados.size()) + 1);
      };
      Ejecutar(cx_, sentencias_.Obtener(Forma('U', k, cambiados, &forma_), sql), valores, t.nombre);
    }
  }

  // One prepared INSERT for each set of given fields.
  void Agregar(Fila *f) {
    const TablaBase &t = Unica("agregar");
    std::vector<int> &dados = campos_;
    Valores &valores = valores_;
    dados.clear();
    valores.celdas.clear();
    for (int i : t.campos) {
      if (f->v[i].tipo() == Celda::Vacia) continue;  // never set: the column's default applies
      dados.push_back(i);
      valores.celdas.push_back(&f->v[i]);
    }
    auto sql = [&]() -> QString {
      if (dados.empty()) return QString("INSERT INTO " + Id(t.nombre) + " DEFAULT VALUES");
      QStringList cols, marcas;
      for (size_t n = 0; n < dados.size(); ++n) {
        cols << Id(d_.campos[dados[n]].ColumnaBase);
        marcas << "?" + QString::number(int(n) + 1);
      }
      return "INSERT INTO " + Id(t.nombre) + " (" + cols.join(", ") + ") VALUES (" + marcas.join(", ") + ")";
    };
    Ejecutar(cx_, sentencias_.Obtener(Forma('I', 0, dados, &forma_), sql), valores, QString());
    const qint64 id = sqlite3_last_insert_rowid(cx_.handle());
    if (t.autonumerico >= 0 && f->v[t.autonumerico].SinValor()) autonumeros.insert(f, id);
    if (t.porFila) filasNuevas.insert(f, id);
  }

  Conexion &cx_;
  const RecordsetDatos &d_;
  const DescripcionTablas &desc_;
  Sentencias sentencias_;
  // Reused row after row: the fields a statement writes, its values, its shape.
  std::vector<int> campos_, ubicados_;
  Valores valores_;
  QByteArray forma_;
};

// A pending row as it stood before the batch wrote it, kept while a
// caller's transaction may still roll the batch back. Writing it changes
// none of its values but the counter a new row takes: only that value is
// kept, with the row's originals, state and row id.
struct FilaGuardada {
  Fila *fila;
  std::unique_ptr<Fila> borrada;  // a deleted row, taken out of the storage
  std::unique_ptr<std::vector<Original>> orig;
  int estado;
  qint64 rowid;
  size_t lugar = 0;      // where a deleted row stood in the storage
  int campoNumero = -1;  // the counter's field, when the batch gave the row one
  Celda numero;          // its value before
};

// Marks the written rows as such: deleted rows go, the others become
// unmodified, and new rows of a table with a counter take the number the
// database gave. Rows taken out are handed to `quitadas` when given. Only
// the written rows are visited; views are rebuilt only when rows went.
void AceptarCambios(RecordsetDatos &d, const std::vector<Fila *> &escritas, const TablaBase *unica,
                    const QHash<Fila *, qint64> &autonumeros, const QHash<Fila *, qint64> &filasNuevas,
                    std::vector<std::unique_ptr<Fila>> *quitadas = nullptr) {
  bool hayBorradas = false;
  for (Fila *f : escritas) {
    f->pendiente = false;
    if (f->borrada) {
      hayBorradas = true;
      continue;
    }
    if (f->estado == adRecNew && unica && autonumeros.contains(f)) {
      Celda numero;
      ConvertirEnCelda(numero, autonumeros.value(f), d.campos[unica->autonumerico].Type);
      d.Asignar(f, unica->autonumerico, std::move(numero));
    }
    if (f->estado == adRecNew && filasNuevas.contains(f)) f->rowid = filasNuevas.value(f);
    f->estado = adRecUnmodified;
    f->orig.reset();
  }
  d.pendientes.erase(std::remove_if(d.pendientes.begin(), d.pendientes.end(), [](Fila *f) { return !f->pendiente; }),
                     d.pendientes.end());
  ++d.versionEstados;
  if (!hayBorradas) return;
  auto &filas = d.filas;
  auto fin = std::stable_partition(filas.begin(), filas.end(), [](const auto &u) { return !u->borrada; });
  if (quitadas)
    for (auto it = fin; it != filas.end(); ++it) quitadas->push_back(std::move(*it));
  filas.erase(fin, filas.end());
  ++d.generacion;
}

// Inside a caller's transaction the written rows count as written only if
// it commits: its roll-back makes them pending again, as they were.
// The rows of a batch written inside a caller's transaction, as they stood
// before; the memory of their cells stays while they are kept.
struct Guardadas {
  std::shared_ptr<Bloques> bloques;  // first: let go last
  std::vector<FilaGuardada> filas;
};

void GuardarParaDeshacer(Conexion &cx, const std::shared_ptr<RecordsetDatos> &datos,
                         const std::vector<Fila *> &pendientes, const TablaBase *unica, const Lote &lote) {
  RecordsetDatos &d = *datos;
  auto guardadas = std::make_shared<Guardadas>();
  guardadas->bloques = d.bloques;
  guardadas->filas.reserve(pendientes.size());
  QHash<const Fila *, size_t> indice;  // a deleted row -> its entry
  for (Fila *f : pendientes) {
    if (f->borrada) indice.insert(f, guardadas->filas.size());
    FilaGuardada g{f, nullptr, std::move(f->orig), f->estado, f->rowid, 0, -1, Celda()};
    if (unica && lote.autonumeros.contains(f)) {
      g.campoNumero = unica->autonumerico;
      g.numero = f->v[g.campoNumero];
    }
    guardadas->filas.push_back(std::move(g));
  }
  // A deleted row goes back to its place: the row shown after a rolled-back
  // delete is the one that was shown, not its neighbour.
  if (!indice.isEmpty())
    for (size_t i = 0; i < d.filas.size(); ++i) {
      const auto it = indice.constFind(d.filas[i].get());
      if (it != indice.constEnd()) guardadas->filas[*it].lugar = i;
    }
  std::vector<std::unique_ptr<Fila>> quitadas;
  AceptarCambios(d, pendientes, unica, lote.autonumeros, lote.filasNuevas, &quitadas);
  for (auto &u : quitadas) {
    const auto it = indice.constFind(u.get());
    if (it != indice.constEnd()) guardadas->filas[*it].borrada = std::move(u);
  }
  // Put back in the order of their places, each lands where it stood.
  std::stable_sort(guardadas->filas.begin(), guardadas->filas.end(),
                   [](const FilaGuardada &a, const FilaGuardada &b) { return a.lugar < b.lugar; });
  std::weak_ptr<RecordsetDatos> debil = datos;
  cx.AlDeshacer([debil, guardadas] {
    auto dd = debil.lock();
    if (!dd) return;
    for (auto &g : guardadas->filas) {
      Fila *f = g.fila;
      // A field changed since the batch goes back to the value it wrote,
      // the one the row held before it.
      if (f->orig)
        for (Original &o : *f->orig) f->v[o.campo] = std::move(o.valor);
      if (g.campoNumero >= 0) f->v[g.campoNumero] = std::move(g.numero);
      f->orig = std::move(g.orig);
      f->estado = g.estado;
      f->rowid = g.rowid;
      if (g.borrada) {
        const size_t lugar = std::min(g.lugar, dd->filas.size());
        dd->filas.insert(dd->filas.begin() + std::ptrdiff_t(lugar), std::move(g.borrada));
      }
      dd->MarcarPendiente(f);
    }
    ++dd->generacion;
    dd->ValoresCambiados();
    ++dd->versionEstados;
  });
}

// Undoes the batch's level after a failure; when even that fails the error
// says so.
void DeshacerLote(Conexion &cx, const DbError &e) {
  try {
    cx.RollbackTrans();
  } catch (const DbError &) {
    throw DbError(e.Description + " Tampoco se pudo deshacer la grabación: " +
                      QString::fromUtf8(sqlite3_errmsg(cx.handle())),
                  e.Number);
  }
}

}  // namespace

void Recordset::UpdateBatch(int affect) {
  Q_UNUSED(affect);
  if (!c_->d->abierto) throw DbError("La operación no se permite si el objeto está cerrado.");
  if (c_->editMode != adEditNone) Update();
  Conexion *cx = c_->d->conexion;
  RecordsetDatos &d = *c_->d;
  const bool enMemoria = std::none_of(d.campos.begin(), d.campos.end(),
                                      [](const CampoDef &c) { return !c.TablaBase.isEmpty(); });
  if (!cx && enMemoria) {
    // A recordset built in memory has nowhere to write: its changes are
    // simply accepted.
    AceptarCambios(d, d.Pendientes(), nullptr, {}, {});
    return;
  }
  if (!cx || cx->State() != adStateOpen)
    throw DbError("La operación no se permite si el recordset no tiene una conexión activa.");
  const std::vector<Fila *> pendientes = d.Pendientes();
  if (pendientes.empty()) return;
  const DescripcionTablas &desc = Describir(*cx, d);
  if (desc.tablas.isEmpty())
    throw DbError("El recordset no proviene de una tabla de la base: no se puede grabar.");

  // The batch is one level of the connection's transactions: alone it takes
  // the write lock before its first row, inside a caller's transaction it
  // is a savepoint of it.
  cx->BeginTrans();
  Lote lote(*cx, d, desc);
  try {
    lote.Escribir(pendientes);
    lote.Cerrar();
    // A failed COMMIT (a reader holds the file) leaves the transaction
    // open: the handler below rolls it back.
    cx->CommitTrans();
  } catch (const DbError &e) {
    lote.Cerrar();
    DeshacerLote(*cx, e);
    throw;
  }

  // Written: the rows are now as the database holds them.
  const TablaBase *unica = desc.tablas.size() == 1 ? &desc.tablas.first() : nullptr;
  if (cx->Profundidad() == 0) AceptarCambios(d, pendientes, unica, lote.autonumeros, lote.filasNuevas);
  else GuardarParaDeshacer(*cx, c_->d, pendientes, unica, lote);
}

}  // namespace db
