// Writing a recordset's pending rows back to its connection.
#include "Conexion.h"
#include "RecordsetInterno.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>
#include <sqlite3.h>

namespace db {

namespace {

// Values equal for the purpose of deciding whether a field changed.
bool Iguales(const QVariant &a, const QVariant &b) {
  const bool na = SinValor(a), nb = SinValor(b);
  if (na || nb) return na == nb;
  if (a.metaType() == b.metaType()) return a == b;
  return a.toString() == b.toString();
}

QString Id(const QString &nombre) {
  QString n = nombre;
  n.replace('"', "\"\"");
  return '"' + n + '"';
}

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
  sqlite3_stmt *Obtener(const QByteArray &forma, const std::function<QString()> &sql) {
    auto it = cache_.find(forma);
    if (it != cache_.end()) {
      sqlite3_reset(*it);
      sqlite3_clear_bindings(*it);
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

struct TablaBase {
  QString nombre;
  QList<int> campos;     // recordset fields that come from this table
  QList<int> clave;      // recordset fields that form its primary key
  int autonumerico = -1; // recordset field of an INTEGER PRIMARY KEY, if present
  bool porFila = false;  // rows found by the row id they were read with
};

QList<TablaBase> TablasBase(const Conexion &cx, const RecordsetDatos &d) {
  QList<TablaBase> tablas;
  QHash<QString, int> porNombre;
  for (int i = 0; i < d.campos.size(); ++i) {
    const CampoDef &c = d.campos[i];
    if (c.TablaBase.isEmpty()) continue;
    const QString k = c.TablaBase.toLower();
    if (!porNombre.contains(k)) {
      porNombre.insert(k, tablas.size());
      tablas.append(TablaBase{c.TablaBase, {}, {}, -1, false});
    }
    tablas[porNombre[k]].campos.append(i);
  }
  for (TablaBase &t : tablas) {
    // The primary key's columns, in key order.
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
  return tablas;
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

// The WHERE clause that finds a row as it was read: by its key (or row id,
// or when neither is known all its original values), plus the original
// values of the fields the batch changes, so that a change someone else made
// to the same field is a conflict, and one to another field is kept.
// Appends the values it compares.
QString Donde(const RecordsetDatos &d, const TablaBase &t, const Fila &f,
              const QList<int> &cambiados, QList<QVariant> *valores) {
  const QVector<QVariant> &orig = f.estado == adRecModified ? f.orig : f.v;
  QStringList partes;
  QList<int> campos;
  if (t.porFila) {
    valores->append(qlonglong(f.rowid));
    partes << "_rowid_ = ?" + QString::number(valores->size());
  } else {
    campos = t.clave.isEmpty() ? t.campos : t.clave;
  }
  for (int i : cambiados)
    if (!campos.contains(i)) campos.append(i);
  for (int i : campos) {
    valores->append(orig[i]);
    partes << Igual(Id(d.campos[i].ColumnaBase), d.campos[i].Type, int(valores->size()));
  }
  return partes.join(" AND ");
}

void Ejecutar(const Conexion &cx, sqlite3_stmt *st, const QList<QVariant> &valores,
              const QString &tablaUnaFila) {
  for (int i = 0; i < valores.size(); ++i) EnlazarValor(cx, st, i + 1, valores[i]);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  if (!tablaUnaFila.isEmpty() && sqlite3_changes(cx.handle()) != 1) Conflicto(tablaUnaFila);
}

// The shape of a statement: its kind, its table and the set of fields it
// writes (one bit each).
QByteArray Forma(char clase, int tabla, const QList<int> &campos) {
  int mayor = 0;
  for (int i : campos) mayor = std::max(mayor, i);
  QByteArray forma(2 + mayor / 8 + 1, '\0');
  forma[0] = clase;
  forma[1] = char(tabla);
  for (int i : campos) forma[2 + i / 8] = char(forma[2 + i / 8] | (1 << (i % 8)));
  return forma;
}

// A pending row as it stood before the batch wrote it, kept while a
// caller's transaction may still roll the batch back.
struct FilaGuardada {
  Fila *fila;
  std::unique_ptr<Fila> borrada;  // a deleted row, taken out of the storage
  QVector<QVariant> v, orig;
  int estado;
  qint64 rowid;
};

// Marks the written rows as such: deleted rows go, the others become
// unmodified, and new rows of a table with a counter take the number the
// database gave. Rows taken out are handed to `quitadas` when given. Only
// the written rows are visited; views are rebuilt only when rows went.
void AceptarCambios(RecordsetDatos &d, const QList<Fila *> &escritas, const TablaBase *unica,
                    const QHash<Fila *, qint64> &autonumeros, const QHash<Fila *, qint64> &filasNuevas,
                    std::vector<std::unique_ptr<Fila>> *quitadas = nullptr) {
  bool hayBorradas = false;
  for (Fila *f : escritas) {
    if (f->borrada) {
      hayBorradas = true;
      continue;
    }
    if (f->estado == adRecNew && unica && autonumeros.contains(f))
      f->v[unica->autonumerico] =
          ConvertirATipo(autonumeros.value(f), d.campos[unica->autonumerico].Type);
    if (f->estado == adRecNew && filasNuevas.contains(f)) f->rowid = filasNuevas.value(f);
    f->estado = adRecUnmodified;
    f->orig.clear();
    f->cambiados.clear();
  }
  if (!autonumeros.isEmpty()) ++d.cambiosValores;
  ++d.versionEstados;
  if (!hayBorradas) return;
  auto &filas = d.filas;
  auto fin = std::stable_partition(filas.begin(), filas.end(), [](const auto &u) { return !u->borrada; });
  if (quitadas)
    for (auto it = fin; it != filas.end(); ++it) quitadas->push_back(std::move(*it));
  filas.erase(fin, filas.end());
  ++d.generacion;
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
    QList<Fila *> todas;
    for (auto &u : d.filas) todas.append(u.get());
    AceptarCambios(d, todas, nullptr, {}, {});
    return;
  }
  if (!cx || cx->State() != adStateOpen)
    throw DbError("La operación no se permite si el recordset no tiene una conexión activa.");
  QList<Fila *> pendientes;
  for (auto &u : d.filas)
    if (u->borrada || u->estado != adRecUnmodified) pendientes.append(u.get());
  if (pendientes.isEmpty()) return;
  const QList<TablaBase> tablas = TablasBase(*cx, d);
  if (tablas.isEmpty())
    throw DbError("El recordset no proviene de una tabla de la base: no se puede grabar.");

  // The batch takes the write lock before its first row (BEGIN IMMEDIATE),
  // or, inside a transaction of the caller's, is a savepoint of it.
  const bool propia = !cx->EnTransaccion();
  cx->Execute(propia ? "BEGIN IMMEDIATE" : "SAVEPOINT grabar_lote");
  Sentencias sentencias(*cx);
  QHash<Fila *, qint64> autonumeros, filasNuevas;
  try {
    // Deletions first, so that a key freed by a deleted row can be taken by
    // a new one in the same batch; then changes, then new rows.
    for (Fila *f : pendientes) {
      if (!f->borrada) continue;
      if (tablas.size() != 1)
        throw DbError("No se pueden borrar filas de una consulta que combina varias tablas.");
      const TablaBase &t = tablas.first();
      QList<QVariant> valores;
      const QString donde = Donde(d, t, *f, {}, &valores);
      Ejecutar(*cx,
               sentencias.Obtener(Forma('D', 0, {}),
                                  [&]() -> QString { return "DELETE FROM " + Id(t.nombre) + " WHERE " + donde; }),
               valores, t.nombre);
    }
    // A changed row's statement depends only on which fields changed: rows
    // that changed the same fields share one prepared statement.
    for (Fila *f : pendientes) {
      if (f->borrada || f->estado != adRecModified) continue;
      for (int k = 0; k < tablas.size(); ++k) {
        const TablaBase &t = tablas[k];
        QList<int> cambiados;
        QList<QVariant> valores;
        for (int i : t.campos) {
          if (!f->Cambiado(i) || Iguales(f->v[i], f->orig[i])) continue;
          cambiados.append(i);
          valores.append(f->v[i]);
        }
        if (cambiados.isEmpty()) continue;
        const QString donde = Donde(d, t, *f, cambiados, &valores);
        auto sql = [&]() -> QString {
          QStringList sets;
          for (int n = 0; n < cambiados.size(); ++n)
            sets << Id(d.campos[cambiados[n]].ColumnaBase) + " = ?" + QString::number(n + 1);
          return "UPDATE " + Id(t.nombre) + " SET " + sets.join(", ") + " WHERE " + donde;
        };
        Ejecutar(*cx, sentencias.Obtener(Forma('U', k, cambiados), sql), valores, t.nombre);
      }
    }
    for (Fila *f : pendientes) {
      if (f->borrada || f->estado != adRecNew) continue;
      if (tablas.size() != 1)
        throw DbError("No se pueden agregar filas a una consulta que combina varias tablas.");
      const TablaBase &t = tablas.first();
      QList<int> dados;
      QList<QVariant> valores;
      for (int i : t.campos) {
        if (!f->v[i].isValid()) continue;  // never set: the column's default applies
        dados.append(i);
        valores.append(f->v[i]);
      }
      // One prepared INSERT for each set of given fields.
      auto sql = [&]() -> QString {
        if (dados.isEmpty()) return QString("INSERT INTO " + Id(t.nombre) + " DEFAULT VALUES");
        QStringList cols, marcas;
        for (int n = 0; n < dados.size(); ++n) {
          cols << Id(d.campos[dados[n]].ColumnaBase);
          marcas << "?" + QString::number(n + 1);
        }
        return "INSERT INTO " + Id(t.nombre) + " (" + cols.join(", ") + ") VALUES (" +
               marcas.join(", ") + ")";
      };
      Ejecutar(*cx, sentencias.Obtener(Forma('I', 0, dados), sql), valores, QString());
      const qint64 id = sqlite3_last_insert_rowid(cx->handle());
      if (t.autonumerico >= 0 && SinValor(f->v[t.autonumerico])) autonumeros.insert(f, id);
      if (t.porFila) filasNuevas.insert(f, id);
    }
    sentencias.Cerrar();
    // A failed COMMIT (a reader holds the file) leaves the transaction
    // open: the handler below rolls it back.
    cx->Execute(propia ? "COMMIT" : "RELEASE grabar_lote");
  } catch (const DbError &e) {
    sentencias.Cerrar();
    if (propia) {
      const int rc = sqlite3_exec(cx->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK && cx->EnTransaccion())
        throw DbError(e.Description + " Tampoco se pudo deshacer la grabación: " +
                          QString::fromUtf8(sqlite3_errmsg(cx->handle())),
                      e.Number);
    } else {
      const int rc = sqlite3_exec(cx->handle(), "ROLLBACK TO grabar_lote; RELEASE grabar_lote",
                                  nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK)
        throw DbError(e.Description + " Tampoco se pudo deshacer la grabación: " +
                          QString::fromUtf8(sqlite3_errmsg(cx->handle())),
                      e.Number);
    }
    throw;
  }

  // Written: the rows are now as the database holds them. Inside a caller's
  // transaction they are so only if it commits: its roll-back makes them
  // pending again.
  const TablaBase *unica = tablas.size() == 1 ? &tablas.first() : nullptr;
  if (propia || cx->Profundidad() == 0) {
    AceptarCambios(d, pendientes, unica, autonumeros, filasNuevas);
    return;
  }
  auto guardadas = std::make_shared<std::vector<FilaGuardada>>();
  for (Fila *f : pendientes)
    guardadas->push_back(FilaGuardada{f, nullptr, f->v, f->orig, f->estado, f->rowid});
  std::vector<std::unique_ptr<Fila>> quitadas;
  AceptarCambios(d, pendientes, unica, autonumeros, filasNuevas, &quitadas);
  for (auto &u : quitadas)
    for (auto &g : *guardadas)
      if (g.fila == u.get()) g.borrada = std::move(u);
  std::weak_ptr<RecordsetDatos> datos = c_->d;
  cx->AlDeshacer([datos, guardadas] {
    auto dd = datos.lock();
    if (!dd) return;
    for (auto &g : *guardadas) {
      g.fila->cambiados.clear();  // every field is compared again
      g.fila->v = g.v;
      g.fila->orig = g.orig;
      g.fila->estado = g.estado;
      g.fila->rowid = g.rowid;
      if (g.borrada) dd->filas.push_back(std::move(g.borrada));
    }
    ++dd->generacion;
    ++dd->cambiosValores;
    ++dd->versionEstados;
  });
}

}  // namespace db
