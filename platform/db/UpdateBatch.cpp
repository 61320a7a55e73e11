// Writing a recordset's pending rows back to its connection.
#include "Conexion.h"
#include "RecordsetInterno.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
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
  ~Sentencias() {
    for (auto *st : cache_) sqlite3_finalize(st);
  }
  sqlite3_stmt *Obtener(const QString &sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
      sqlite3_reset(*it);
      sqlite3_clear_bindings(*it);
      return *it;
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(cx_.handle(), u.constData(), u.size(), &st, nullptr);
    if (rc != SQLITE_OK) cx_.Fallar(rc);
    cache_.insert(sql, st);
    return st;
  }

 private:
  const Conexion &cx_;
  QHash<QString, sqlite3_stmt *> cache_;
};

struct TablaBase {
  QString nombre;
  QList<int> campos;     // recordset fields that come from this table
  QList<int> clave;      // recordset fields that form its primary key
  int autonumerico = -1; // recordset field of an INTEGER PRIMARY KEY, if present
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
      tablas.append(TablaBase{c.TablaBase, {}, {}, -1});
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
    while (sqlite3_step(st) == SQLITE_ROW) {
      const int orden = sqlite3_column_int(st, 5);
      if (orden > 0) {
        pk.append({orden, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
        tipoUnico = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
      }
    }
    sqlite3_finalize(st);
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
    if (!completa) t.clave.clear();  // without the whole key, rows are found by all their values
  }
  return tablas;
}

[[noreturn]] void Conflicto() {
  throw DbError("No se encuentra la fila para actualizar: puede haber cambiado o haberse "
                "borrado desde que se leyó. No se grabó ningún cambio.");
}

// The WHERE clause that finds the row as it was read (the same text for
// every row of a table), and the values it compares.
QString Donde(const RecordsetDatos &d, const TablaBase &t) {
  const QList<int> &campos = t.clave.isEmpty() ? t.campos : t.clave;
  QStringList partes;
  for (int i : campos) partes << Id(d.campos[i].ColumnaBase) + " IS ?";
  return partes.join(" AND ");
}

void ValoresDonde(const TablaBase &t, const Fila &f, QList<QVariant> *valores) {
  const QList<int> &campos = t.clave.isEmpty() ? t.campos : t.clave;
  const QVector<QVariant> &orig = f.estado == adRecModified ? f.orig : f.v;
  for (int i : campos) valores->append(orig[i]);
}

void Ejecutar(const Conexion &cx, sqlite3_stmt *st, const QList<QVariant> &valores, bool unaFila) {
  for (int i = 0; i < valores.size(); ++i) EnlazarValor(cx, st, i + 1, valores[i]);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) cx.Fallar(rc);
  if (unaFila && sqlite3_changes(cx.handle()) != 1) Conflicto();
}

// Marks every row as written: deleted rows go, the others become unmodified,
// and new rows of a table with a counter take the number the database gave.
void AceptarCambios(RecordsetDatos &d, const TablaBase *unica, const QHash<Fila *, qint64> &autonumeros) {
  auto &filas = d.filas;
  for (auto &u : filas) {
    Fila *f = u.get();
    if (f->borrada) continue;
    if (f->estado == adRecNew && unica && autonumeros.contains(f))
      f->v[unica->autonumerico] =
          ConvertirATipo(autonumeros.value(f), d.campos[unica->autonumerico].Type);
    f->estado = adRecUnmodified;
    f->orig.clear();
  }
  filas.erase(std::remove_if(filas.begin(), filas.end(), [](const auto &u) { return u->borrada; }),
              filas.end());
  ++d.generacion;
}

}  // namespace

void Recordset::UpdateBatch(int affect) {
  if (!c_->d->abierto) throw DbError("La operación no se permite si el objeto está cerrado.");
  if (c_->editMode != adEditNone) Update();
  Conexion *cx = c_->d->conexion;
  RecordsetDatos &d = *c_->d;
  const bool enMemoria = std::none_of(d.campos.begin(), d.campos.end(),
                                      [](const CampoDef &c) { return !c.TablaBase.isEmpty(); });
  if (!cx && enMemoria) {
    // A recordset built in memory has nowhere to write: its changes are
    // simply accepted.
    AceptarCambios(d, nullptr, {});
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

  Sentencias sentencias(*cx);
  cx->Execute("SAVEPOINT grabar_lote");
  QHash<Fila *, qint64> autonumeros;
  try {
    // Deletions first, so that a key freed by a deleted row can be taken by
    // a new one in the same batch; then changes, then new rows.
    QVector<QString> donde;
    for (const TablaBase &t : tablas) donde.append(Donde(d, t));
    for (Fila *f : pendientes) {
      if (!f->borrada) continue;
      if (tablas.size() != 1)
        throw DbError("No se pueden borrar filas de una consulta que combina varias tablas.");
      QList<QVariant> valores;
      ValoresDonde(tablas.first(), *f, &valores);
      Ejecutar(*cx,
               sentencias.Obtener("DELETE FROM " + Id(tablas.first().nombre) + " WHERE " + donde[0]),
               valores, true);
    }
    // A changed row's statement depends only on which fields changed: rows
    // that changed the same fields share one prepared statement.
    QHash<QByteArray, QString> cambios;
    for (Fila *f : pendientes) {
      if (f->borrada || f->estado != adRecModified) continue;
      for (int k = 0; k < tablas.size(); ++k) {
        const TablaBase &t = tablas[k];
        QByteArray forma;
        QList<QVariant> valores;
        for (int i : t.campos) {
          if (Iguales(f->v[i], f->orig[i])) continue;
          forma.append(reinterpret_cast<const char *>(&i), sizeof i);
          valores.append(f->v[i]);
        }
        if (valores.isEmpty()) continue;
        forma.append(char(k));
        auto it = cambios.find(forma);
        if (it == cambios.end()) {
          QStringList sets;
          for (int i : t.campos)
            if (!Iguales(f->v[i], f->orig[i])) sets << Id(d.campos[i].ColumnaBase) + " = ?";
          it = cambios.insert(forma, "UPDATE " + Id(t.nombre) + " SET " + sets.join(", ") +
                                         " WHERE " + donde[k]);
        }
        ValoresDonde(t, *f, &valores);
        Ejecutar(*cx, sentencias.Obtener(*it), valores, true);
      }
    }
    for (Fila *f : pendientes) {
      if (f->borrada || f->estado != adRecNew) continue;
      if (tablas.size() != 1)
        throw DbError("No se pueden agregar filas a una consulta que combina varias tablas.");
      const TablaBase &t = tablas.first();
      QStringList cols, marcas;
      QList<QVariant> valores;
      for (int i : t.campos) {
        if (!f->v[i].isValid()) continue;  // never set: the column's default applies
        cols << Id(d.campos[i].ColumnaBase);
        marcas << "?";
        valores.append(f->v[i]);
      }
      const QString sql = cols.isEmpty()
                              ? QString("INSERT INTO " + Id(t.nombre) + " DEFAULT VALUES")
                              : QString("INSERT INTO " + Id(t.nombre) + " (" + cols.join(", ") +
                                            ") VALUES (" + marcas.join(", ") + ")");
      Ejecutar(*cx, sentencias.Obtener(sql), valores, false);
      if (t.autonumerico >= 0 && SinValor(f->v[t.autonumerico]))
        autonumeros.insert(f, sqlite3_last_insert_rowid(cx->handle()));
    }
    cx->Execute("RELEASE grabar_lote");
  } catch (...) {
    sqlite3_exec(cx->handle(), "ROLLBACK TO grabar_lote; RELEASE grabar_lote", nullptr, nullptr,
                 nullptr);
    throw;
  }

  // Written: the rows are now as the database holds them.
  AceptarCambios(d, tablas.size() == 1 ? &tablas.first() : nullptr, autonumeros);
}

}  // namespace db
