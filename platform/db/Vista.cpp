// A recordset's cursors and their views: which rows are visible, in what
// order, and finding rows in them.
#include "RecordsetInterno.h"

#include <algorithm>

namespace db {

namespace {
bool FilaVisible(const RecordsetCursor &c, const Fila *f) {
  if (f->borrada) return false;
  switch (c.tipoFiltro) {
    case RecordsetCursor::SinFiltro:
      return true;
    case RecordsetCursor::PorGrupo:
      if (c.grupo == adFilterPendingRecords || c.grupo == adFilterAffectedRecords)
        return f->estado != adRecUnmodified;
      return true;
    case RecordsetCursor::ConCriterio: {
      // Fields and operators were resolved once, when the filter was set.
      for (const auto &grupo : c.resuelto) {
        bool todas = true;
        for (const auto &r : grupo) {
          if (!CumpleOpCelda(r.op, r.cond, f->v[r.campo], r.ordinal)) {
            todas = false;
            break;
          }
        }
        if (todas) return true;
      }
      return c.resuelto.isEmpty();
    }
    case RecordsetCursor::PorPredicado:
      return true;  // evaluated by the caller with the row made current
  }
  return true;
}
}  // namespace

// Rebuilds the visible rows from the storage, keeping the current row where
// it is still visible.
void ReconstruirVista(RecordsetCursor &c) {
  Fila *actual = (c.pos >= 0 && c.pos < long(c.vista.size()) && !c.sobreBorrada) ? c.vista[c.pos]
                                                                                  : nullptr;
  c.vista.clear();
  c.vista.reserve(c.d->filas.size());
  qint64 ultimo = 0;
  bool porMarcador = true;
  const auto agregar = [&](Fila *f) {
    porMarcador = porMarcador && f->id > ultimo;
    ultimo = f->id;
    c.vista.push_back(f);
  };
  if (c.tipoFiltro == RecordsetCursor::PorPredicado) {
    // The predicate reads each row through a cursor of its own.
    auto tmp = std::make_shared<RecordsetCursor>();
    tmp->d = c.d;
    const Recordset fila = RecordsetSobre(tmp);
    for (const auto &u : c.d->filas) {
      if (u->borrada) continue;
      tmp->vista.assign(1, u.get());
      tmp->pos = 0;
      tmp->generacionVista = c.d->generacion;
      tmp->filasVistas = c.d->filas.size();
      if (c.predicado(fila)) agregar(u.get());
    }
  } else {
    for (const auto &u : c.d->filas)
      if (FilaVisible(c, u.get())) agregar(u.get());
  }
  if (!c.orden.isEmpty()) Ordenar(c.vista, c.orden, c.d->campos);
  c.vistaPorMarcador = porMarcador && c.orden.isEmpty();
  c.generacionVista = c.d->generacion;
  c.filasVistas = c.d->filas.size();
  c.versionEstadosVista = c.d->versionEstados;
  ++c.versionVista;
  c.sobreBorrada = false;
  if (actual) {
    auto it = std::find(c.vista.begin(), c.vista.end(), actual);
    c.pos = it == c.vista.end() ? (c.vista.empty() ? -1 : 0) : long(it - c.vista.begin());
  } else if (c.pos >= long(c.vista.size())) {
    c.pos = long(c.vista.size());
  }
}

// Whether row a goes before row b in the cursor's order.
static bool Antes(const RecordsetCursor &c, const Fila *a, const Fila *b) {
  for (const auto &[i, desc] : c.orden) {
    const int r = CompararCeldas(a->v[i], b->v[i], c.d->campos[i].Ordinal);
    if (r != 0) return desc ? r > 0 : r < 0;
  }
  return false;
}

// Brings the cursor's view up to date with rows added or removed elsewhere
// (through a clone). Rows added at the end are placed into the view where
// its filter and order put them, without rebuilding it.
void PonerAlDia(RecordsetCursor &c) {
  // A view of the pending rows depends on the rows' states.
  if (c.tipoFiltro == RecordsetCursor::PorGrupo && c.versionEstadosVista != c.d->versionEstados) {
    ReconstruirVista(c);
    return;
  }
  if (c.generacionVista != c.d->generacion || c.tipoFiltro == RecordsetCursor::PorPredicado) {
    if (c.generacionVista != c.d->generacion || c.filasVistas != c.d->filas.size())
      ReconstruirVista(c);
    return;
  }
  const size_t total = c.d->filas.size();
  for (size_t k = c.filasVistas; k < total; ++k) {
    Fila *f = c.d->filas[k].get();
    if (!FilaVisible(c, f)) continue;
    size_t idx = c.vista.size();
    if (!c.orden.isEmpty())
      idx = size_t(std::upper_bound(c.vista.begin(), c.vista.end(), f,
                                    [&c](const Fila *a, const Fila *b) { return Antes(c, a, b); }) -
                   c.vista.begin());
    if (c.vistaPorMarcador && !c.vista.empty() && (idx != c.vista.size() || c.vista.back()->id > f->id))
      c.vistaPorMarcador = false;
    c.vista.insert(c.vista.begin() + long(idx), f);
    ++c.versionVista;
    if (c.pos >= 0 && long(idx) <= c.pos) ++c.pos;
  }
  c.filasVistas = total;
}

void ExigirAbierto(const RecordsetCursor &c) {
  if (!c.d->abierto) throw DbError("La operación no se permite si el objeto está cerrado.");
}

void SinFilaActual(const RecordsetCursor &c) {
  ExigirAbierto(c);
  if (c.sobreBorrada) throw DbError("La fila actual fue eliminada.");
  throw DbError("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada "
                "requiere un registro actual.");
}

int IndiceExigido(const RecordsetCursor &c, const QString &name) {
  const int i = c.d->IndiceDe(name);
  if (i < 0)
    throw DbError("No se encontró el elemento en la colección correspondiente al nombre o "
                  "número solicitado: '" + name + "'.");
  return i;
}

// Moving off a row ends its edit, as the engine's recordsets do.
void AntesDeMover(Recordset &rs, RecordsetCursor &c) {
  ExigirAbierto(c);
  if (c.editMode != adEditNone) rs.Update();
  AlDia(c);
}

// The place of a row in the view by its bookmark, -1 when it is not in it.
// In a view by increasing bookmark, a few places asked for after a filter
// or sort do not visit every row: a row sits at most as far from the
// first as its bookmark from the first's, exactly there when no row
// between them is missing (every row in storage order), so that place is
// tried first, then the row is found by halving up to it. Past that, and in
// other views, positions by bookmark (bookmarks are small numbers given in
// order) are kept until the view changes; a row added at its end extends
// them.
long PosicionEnVista(RecordsetCursor &c, qint64 bookmark) {
  if (c.versionConsultas != c.versionVista) {
    c.versionConsultas = c.versionVista;
    c.consultas = 0;
  }
  if (c.vistaPorMarcador && c.versionPosiciones != c.versionVista && ++c.consultas <= c.vista.size() / 64) {
    const qint64 lugar = bookmark - c.vista.front()->id;
    if (lugar < 0) return -1;
    if (lugar < qint64(c.vista.size()) && c.vista[size_t(lugar)]->id == bookmark) return long(lugar);
    const auto hasta = c.vista.begin() + std::min(lugar, qint64(c.vista.size()));
    const auto it = std::lower_bound(c.vista.begin(), hasta, bookmark,
                                     [](const Fila *f, qint64 m) { return f->id < m; });
    return it != hasta && (*it)->id == bookmark ? long(it - c.vista.begin()) : -1;
  }
  if (c.versionPosiciones != c.versionVista) {
    c.posiciones.assign(size_t(c.d->siguienteId), -1);
    for (size_t i = 0; i < c.vista.size(); ++i) c.posiciones[size_t(c.vista[i]->id)] = long(i);
    c.versionPosiciones = c.versionVista;
  }
  return bookmark > 0 && bookmark < qint64(c.posiciones.size()) ? c.posiciones[size_t(bookmark)] : -1;
}

// --- find, filter, sort -----------------------------------------------------

bool Recordset::Find(const Condicion &condicion, long skip, int direction, qint64 startBookmark) {
  AntesDeMover(*this, *c_);
  const int campo = IndiceExigido(*c_, condicion.Campo);
  long p = c_->pos;
  if (startBookmark >= 0) {
    SetBookmark(startBookmark);
    p = c_->pos;
  }
  if (c_->sobreBorrada) {
    c_->sobreBorrada = false;
    if (direction == adSearchBackward) --p;
    else if (skip > 0) --skip;
  }
  const long n = long(c_->vista.size());
  const bool ordinal = c_->d->campos[campo].Ordinal;
  const int op = OperadorDe(condicion.Operador);
  if (p < 0) p = direction == adSearchBackward ? -1 : 0;
  p += direction == adSearchBackward ? -skip : skip;
  // A find by equality on a code or key text goes through the field's index:
  // its few candidate rows are looked up in the view, not every row compared.
  if (op == kIgual && ordinal && direction != adSearchBackward && p >= 0 &&
      condicion.Valor.metaType().id() == QMetaType::QString) {
    const auto &ix = c_->d->Indice(campo);
    long mejor = n;
    ix.porClave.ParaCada(ClavePlegada(condicion.Valor.toString()), [&](const Fila *f) {
      const long donde = PosicionEnVista(*c_, f->id);
      if (donde >= p && donde < mejor && CumpleOpCelda(op, condicion, f->v[campo], ordinal)) mejor = donde;
    });
    c_->pos = mejor;
    return mejor < n;
  }
  for (; p >= 0 && p < n; p += direction == adSearchBackward ? -1 : 1) {
    if (CumpleOpCelda(op, condicion, c_->vista[p]->v[campo], ordinal)) {
      c_->pos = p;
      return true;
    }
  }
  c_->pos = direction == adSearchBackward ? -1 : n;
  return false;
}

bool Recordset::Find(const QString &criterio, long skip, int direction, qint64 startBookmark) {
  const Criterio c = Criterio::Parse(criterio);
  if (c.Grupos.size() != 1 || c.Grupos.first().size() != 1)
    throw DbError("Find admite un solo criterio: " + criterio);
  return Find(c.Grupos.first().first(), skip, direction, startBookmark);
}

void TrasFiltrar(RecordsetCursor &c) {
  c.pos = -1;
  ReconstruirVista(c);
  c.pos = c.vista.empty() ? -1 : 0;
}

void Recordset::SetFilter(const Criterio &criterio) {
  AntesDeMover(*this, *c_);
  QList<QList<CondicionResuelta>> resuelto;
  for (const auto &g : criterio.Grupos) {
    QList<CondicionResuelta> grupo;
    for (const auto &cond : g) {
      const int i = IndiceExigido(*c_, cond.Campo);
      grupo.append({i, OperadorDe(cond.Operador), c_->d->campos[i].Ordinal, cond});
    }
    resuelto.append(grupo);
  }
  c_->resuelto = resuelto;
  c_->tipoFiltro = criterio.Grupos.isEmpty() ? RecordsetCursor::SinFiltro
                                             : RecordsetCursor::ConCriterio;
  c_->criterio = criterio;
  TrasFiltrar(*c_);
}

void Recordset::SetFilter(const QString &criterio) {
  if (criterio.trimmed().isEmpty()) ClearFilter();
  else SetFilter(Criterio::Parse(criterio));
}

void Recordset::SetFilter(int filterGroup) {
  AntesDeMover(*this, *c_);
  c_->tipoFiltro = filterGroup == adFilterNone ? RecordsetCursor::SinFiltro
                                               : RecordsetCursor::PorGrupo;
  c_->grupo = filterGroup;
  TrasFiltrar(*c_);
}

void Recordset::SetFilter(std::function<bool(const Recordset &)> predicado) {
  AntesDeMover(*this, *c_);
  c_->tipoFiltro = RecordsetCursor::PorPredicado;
  c_->predicado = std::move(predicado);
  TrasFiltrar(*c_);
}

void Recordset::ClearFilter() {
  AntesDeMover(*this, *c_);
  c_->tipoFiltro = RecordsetCursor::SinFiltro;
  c_->criterio = Criterio();
  c_->resuelto.clear();
  c_->predicado = nullptr;
  TrasFiltrar(*c_);
}

void Recordset::SetSort(const QString &sort) {
  AntesDeMover(*this, *c_);
  QList<QPair<int, bool>> orden;
  for (const QString &parte : sort.split(',', Qt::SkipEmptyParts)) {
    QStringList w = parte.simplified().split(' ');
    if (w.isEmpty() || w.first().isEmpty()) continue;
    bool desc = false;
    if (w.size() > 1) {
      const QString dir = w.last().toUpper();
      if (dir == "DESC") desc = true;
      else if (dir != "ASC") throw DbError("Orden no válido: " + sort);
      w.removeLast();
    }
    QString nombre = w.join(' ');
    if (nombre.startsWith('[') && nombre.endsWith(']')) nombre = nombre.mid(1, nombre.size() - 2);
    orden.append({IndiceExigido(*c_, nombre), desc});
  }
  c_->orden = orden;
  c_->ordenTexto = sort;
  TrasFiltrar(*c_);
}

QString Recordset::Sort() const { return c_->ordenTexto; }

Recordset Recordset::Clone() const {
  auto c = std::make_shared<RecordsetCursor>();
  c->d = c_->d;
  if (c->d->abierto) {
    ReconstruirVista(*c);
    c->pos = c->vista.empty() ? -1 : 0;
  }
  return Recordset(c);
}

QVector<QVector<QVariant>> Recordset::ValoresVisibles() const {
  QVector<QVector<QVariant>> r;
  if (!c_->d->abierto) return r;
  AlDia(*c_);
  r.reserve(qsizetype(c_->vista.size()));
  for (const Fila *f : c_->vista) {
    if (f->borrada) continue;
    QVector<QVariant> valores(c_->d->campos.size());
    for (qsizetype i = 0; i < valores.size(); ++i)
      valores[i] = f->v[i].tipo() == Celda::Vacia ? Null() : Valor(f->v[i]);
    r.append(valores);
  }
  return r;
}

}  // namespace db
