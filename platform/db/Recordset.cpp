/*
 * Implements the Recordset handle over a shared cursor. Each RecordsetCursor keeps a position, a
 * view (the visible rows in order), an edit mode and an undo copy, and points at a RecordsetDatos
 * that owns the fields, the rows and the list of pending rows. Field changes go through Poner,
 * which keeps each field's original value for the batch and a copy for CancelUpdate. Moves,
 * AddNew, Delete and CancelUpdate adjust the view and position and bump version and generation
 * counters. AgregarAlFinal compares those counters before extending its positions by bookmark.
 */
#include "RecordsetInterno.h"

#include "Conexion.h"
#include "Intercalacion.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------------------
// Recordset

namespace {
std::shared_ptr<RecordsetCursor> NuevoCursor() {
  auto c = std::make_shared<RecordsetCursor>();
  c->d = std::make_shared<RecordsetDatos>();
  return c;
}

}  // namespace

Recordset::Recordset() : c_(NuevoCursor()) {}
Recordset::Recordset(std::shared_ptr<RecordsetCursor> c) : c_(std::move(c)) {}
Recordset RecordsetSobre(std::shared_ptr<RecordsetCursor> c) { return Recordset(std::move(c)); }

RecordsetDatos &Recordset::datos_() { return *c_->d; }

void Recordset::AppendField(const QString &name, int type, int definedSize) {
  if (c_->d->abierto) throw DbError("No se pueden agregar campos a un recordset abierto.");
  CampoDef def;
  def.Name = name;
  def.Type = type;
  def.DefinedSize = definedSize;
  c_->d->campos.append(def);
  c_->d->IndexarCampos();
}

void Recordset::Open() {
  c_->d->abierto = true;
  c_->pos = -1;
  ReconstruirVista(*c_);
  // An opened recordset with rows starts on its first row; an empty one starts at BOF (-1).
  c_->pos = c_->vista.empty() ? -1 : 0;
}

void Recordset::Close() {
  c_->d->abierto = false;
  c_->vista.clear();
  // Bumping versionVista makes any positions kept by bookmark stale, since AgregarAlFinal trusts
  // them only while the two versions match.
  ++c_->versionVista;
  c_->pos = -1;
  c_->editMode = adEditNone;
}

int Recordset::State() const { return c_->d->abierto ? adStateOpen : adStateClosed; }

int Recordset::FieldCount() const { return c_->d->campos.size(); }

const CampoDef &Recordset::FieldDef(int index) const {
  const QVector<CampoDef> &campos = c_->d->campos;
  if (index < 0 || index >= campos.size()) throw DbError(QString("No existe el campo número %1.").arg(index));
  return campos[index];
}

int Recordset::FieldIndex(const QString &name) const {
  return c_->d->IndiceDe(name);
}

Campo Recordset::Field(int index) const {
  const CampoDef &def = FieldDef(index);
  Campo c;
  c.Name = def.Name;
  c.Type = def.Type;
  c.DefinedSize = def.DefinedSize;
  c.Value = Value(index);
  return c;
}

Campo Recordset::Field(const QString &name) const { return Field(IndiceExigido(*c_, name)); }

QVariant Recordset::Value(int index) const {
  // This call is made for its bounds check alone: an index out of range throws before the row is
  // read.
  FieldDef(index);
  const Celda &v = FilaActual(*c_)->v[index];
  // Vacia marks a field never set in a new row, and it reads as Null, like a database null.
  return v.tipo() == Celda::Vacia ? Null() : Valor(v);
}

QVariant Recordset::Value(const QString &name) const { return Value(IndiceExigido(*c_, name)); }

QVariant Recordset::OriginalValue(const QString &name) const {
  const int i = IndiceExigido(*c_, name);
  const Fila *f = FilaActual(*c_);
  // A new row was never read, so its original value is always Null.
  if (f->estado == adRecNew) return Null();
  const Celda &v = f->ValorOriginal(i);
  return v.tipo() == Celda::Vacia ? Null() : Valor(v);
}

// Whether two cells hold the same value in the same form: the same kind and
// the same bytes (a real to the bit, so that 0 and -0 differ).
static bool MismoValor(const Celda &a, const Celda &b) {
  if (a.tipo() != b.tipo()) return false;
  switch (a.tipo()) {
    case Celda::Vacia: case Celda::Nula: return true;
    case Celda::Logico: case Celda::Corto: case Celda::Entero: case Celda::Largo:
    case Celda::Fecha: case Celda::FechaHora: return a.entero() == b.entero();
    case Celda::Real: {
      const double x = a.real(), y = b.real();
      // Comparing the bits also makes a NaN equal to a NaN with the same bits, which == never
      // does.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Celda::TextoCorto: case Celda::Texto:
      return a.largo() == b.largo() && std::memcmp(a.datos(), b.datos(), size_t(a.largo())) == 0;
    // Any other kind counts as different, so the value is always assigned.
    default: return false;
  }
}

void Recordset::SetValue(int index, const QVariant &value) {
  const CampoDef &def = FieldDef(index);
  Celda nuevo;
  // The value is converted to the field's type before Poner compares it, so setting 5 into a field
  // that already holds that 5 keeps no copy and no original.
  ConvertirEnCelda(nuevo, value, def.Type);
  Poner(index, std::move(nuevo));
}

bool Recordset::CopiarValor(int index, const Recordset &origen, int campo) {
  const CampoDef &def = FieldDef(index);
  origen.FieldDef(campo);
  const Celda &v = FilaActual(*origen.c_)->v[campo];
  // The check comes before any change. With DefinedSize 10, an 11-character text returns false and
  // leaves the field, the row's state and the edit untouched.
  if (def.DefinedSize > 0 && v.EsTexto() && LargoUtf16(v) > def.DefinedSize) return false;
  Celda nuevo;
  ConvertirCelda(nuevo, v, def.Type);
  Poner(index, std::move(nuevo));
  return true;
}

void Recordset::Poner(int index, Celda &&nuevo) {
  Fila *f = FilaActual(*c_);
  RecordsetCursor &c = *c_;
  RecordsetDatos &d = *c.d;
  // The first change of an edit records what CancelUpdate restores: how many originals the row had
  // and its state.
  if (c.editMode == adEditNone) {
    c.copiaEdicion.clear();
    c.originalesAntesEdicion = f->orig ? f->orig->size() : 0;
    c.estadoAntesEdicion = f->estado;
    c.editMode = adEditInProgress;
  }
  // This runs before the equality check, so even a value equal to the one held makes an unmodified
  // row modified and pending.
  if (f->estado == adRecUnmodified) {
    f->estado = adRecModified;
    d.MarcarPendiente(f);
    ++d.versionEstados;
  }
  // A field given the value it holds stays as it is: nothing to keep for an
  // undo or for the batch, which writes only what changed.
  if (MismoValor(f->v[index], nuevo)) return;
  // Only the first change of each field in an edit is kept, so CancelUpdate restores the value
  // from before the edit. During adEditAdd nothing is kept, because cancelling removes the whole
  // row.
  if (c.editMode == adEditInProgress &&
      std::none_of(c.copiaEdicion.begin(), c.copiaEdicion.end(),
                   [index](const Original &o) { return o.campo == index; }))
    c.copiaEdicion.push_back({index, f->v[index]});
  // Originals are kept only for rows already modified, once per field, which preserves the value
  // as read; CancelBatch restores it.
  if (f->estado == adRecModified && !f->OriginalDe(index)) {
    // A row edited by a rule changes many fields: after the first few, room
    // for all of them is taken at once.
    if (!f->orig) {
      f->orig = std::make_unique<std::vector<Original>>();
      f->orig->reserve(8);
    } else if (f->orig->size() == f->orig->capacity()) {
      // The list gets 8 slots at first; once they are full, it reserves room for all n fields in
      // one step.
      f->orig->reserve(size_t(f->n));
    }
    f->orig->push_back({index, f->v[index]});
  }
  d.Asignar(f, index, std::move(nuevo));
}

void Recordset::SetValue(const QString &name, const QVariant &value) {
  SetValue(IndiceExigido(*c_, name), value);
}

// --- cursor -------------------------------------------------------------------

bool Recordset::Bof() const {
  ExigirAbierto(*c_);
  AlDia(*c_);
  // Right after Delete the cursor sits on the deleted row's gap, which is neither BOF nor EOF.
  if (c_->sobreBorrada) return false;
  return c_->pos < 0 || c_->vista.empty();
}

bool Recordset::Eof() const {
  ExigirAbierto(*c_);
  AlDia(*c_);
  if (c_->sobreBorrada) return false;
  return c_->pos >= long(c_->vista.size()) || c_->vista.empty();
}

void Recordset::MoveFirst() {
  AntesDeMover(*this, *c_);
  c_->sobreBorrada = false;
  c_->pos = c_->vista.empty() ? -1 : 0;
}

void Recordset::MoveLast() {
  AntesDeMover(*this, *c_);
  c_->sobreBorrada = false;
  c_->pos = c_->vista.empty() ? -1 : long(c_->vista.size()) - 1;
}

void Recordset::MoveNext() {
  AntesDeMover(*this, *c_);
  if (c_->sobreBorrada) {
    c_->sobreBorrada = false;  // pos already names the row after the deleted one
    return;
  }
  // From the last row MoveNext goes to EOF (pos equal to the view's size); from EOF it throws.
  if (c_->pos >= long(c_->vista.size()))
    throw DbError("EOF es True: no hay un registro siguiente.");
  ++c_->pos;
}

void Recordset::MovePrevious() {
  AntesDeMover(*this, *c_);
  if (c_->sobreBorrada) {
    c_->sobreBorrada = false;
    // From the gap, the previous row is the one before pos. If the first row was deleted, pos goes
    // from 0 to -1, which is BOF.
    --c_->pos;
    if (c_->pos < -1) c_->pos = -1;
    return;
  }
  if (c_->pos < 0) throw DbError("BOF es True: no hay un registro anterior.");
  --c_->pos;
}

void Recordset::Move(long n) {
  AntesDeMover(*this, *c_);
  long p;
  if (c_->sobreBorrada) {
    // The deleted row sat between vista[pos - 1] and vista[pos].
    c_->sobreBorrada = false;
    // For example, deleting vista[2] leaves pos at 2, on the former vista[3]. Move(1) then gives
    // 2, that row, and Move(-1) gives 1, the row before the gap.
    p = n > 0 ? c_->pos + n - 1 : c_->pos + n;
  } else {
    p = c_->pos + n;
  }
  // Targets out of range stop at BOF (-1) or EOF (the view's size) instead of throwing, unlike
  // MoveNext and MovePrevious.
  if (p < -1) p = -1;
  if (p > long(c_->vista.size())) p = long(c_->vista.size());
  c_->pos = p;
}

long Recordset::RecordCount() const {
  ExigirAbierto(*c_);
  AlDia(*c_);
  return long(c_->vista.size());
}

long Recordset::AbsolutePosition() const {
  ExigirAbierto(*c_);
  AlDia(*c_);
  if (c_->pos < 0) return -2;  // adPosBOF
  if (c_->pos >= long(c_->vista.size())) return -3;  // adPosEOF
  return c_->pos + 1;
}

void Recordset::SetAbsolutePosition(long position) {
  AntesDeMover(*this, *c_);
  // Positions are 1-based: position 1 is vista[0], and 0 or anything past RecordCount throws.
  if (position < 1 || position > long(c_->vista.size()))
    throw DbError("La posición pedida no existe en el recordset.");
  c_->sobreBorrada = false;
  c_->pos = position - 1;
}

// The bookmark is the row's id, not its place, so it still names the row after a sort or filter;
// SetBookmark maps it back through PosicionEnVista.
qint64 Recordset::Bookmark() const { return FilaActual(*c_)->id; }

void Recordset::SetBookmark(qint64 bookmark) {
  AntesDeMover(*this, *c_);
  RecordsetCursor &c = *c_;
  const long p = PosicionEnVista(c, bookmark);
  if (p < 0) throw DbError("El marcador no es válido.");
  c.sobreBorrada = false;
  c.pos = p;
}

// --- editing ------------------------------------------------------------------

// Appends a row to the view, extending the positions by bookmark when they
// were up to date.
static void AgregarAlFinal(RecordsetCursor &c, Fila *f) {
  const bool posicionesAlDia = c.versionPosiciones == c.versionVista;
  // When the new row's id is not above the last row's id, the view is flagged as no longer in
  // bookmark order.
  if (!c.vista.empty() && c.vista.back()->id > f->id) c.vistaPorMarcador = false;
  c.vista.push_back(f);
  ++c.versionVista;
  // Stale positions are left stale rather than half updated.
  if (!posicionesAlDia) return;
  // Positions are indexed by id, with -1 for rows not in the view. For example, a new row with id
  // 7 in a five-row view grows the table to 8 entries and sets entry 7 to 4.
  if (c.posiciones.size() <= size_t(f->id)) c.posiciones.resize(size_t(f->id) + 1, -1);
  c.posiciones[size_t(f->id)] = long(c.vista.size()) - 1;
  c.versionPosiciones = c.versionVista;
}

void Recordset::AddNew() {
  ExigirAbierto(*c_);
  // An edit in progress is ended first, keeping its changes.
  if (c_->editMode != adEditNone) Update();
  AlDia(*c_);
  // This is the row to return to if the addition is cancelled. It is null when the cursor is at
  // BOF, at EOF or on a deleted row's gap.
  Fila *anterior = (!c_->sobreBorrada && c_->pos >= 0 && c_->pos < long(c_->vista.size()))
                       ? c_->vista[c_->pos]
                       : nullptr;
  Fila *f = c_->d->NuevaFila();
  f->estado = adRecNew;
  c_->d->MarcarPendiente(f);
  AgregarAlFinal(*c_, f);
  c_->filasVistas = c_->d->filas.size();
  c_->sobreBorrada = false;
  c_->pos = long(c_->vista.size()) - 1;
  c_->editMode = adEditAdd;
  c_->filaAntesDeAgregar = anterior;
}

void Recordset::Update() {
  ExigirAbierto(*c_);
  // Changes stay in memory and pending; Update only ends the edit and drops its undo copy.
  c_->editMode = adEditNone;
  c_->copiaEdicion.clear();
  c_->filaAntesDeAgregar = nullptr;
}

void Recordset::CancelUpdate() {
  ExigirAbierto(*c_);
  AlDia(*c_);
  if (c_->editMode == adEditAdd) {
    Fila *f = c_->vista[c_->pos];
    Fila *anterior = c_->filaAntesDeAgregar;
    // The new row leaves both the view and the data. The cursor goes back to the row it was on
    // before AddNew, or to EOF (BOF when the view is empty) if that row is no longer in the view.
    c_->vista.erase(c_->vista.begin() + c_->pos);
    ++c_->versionVista;
    c_->d->Quitar(f);
    // The cursor records the data's generation and row count as they stand after its own change.
    c_->generacionVista = c_->d->generacion;
    c_->filasVistas = c_->d->filas.size();
    c_->editMode = adEditNone;
    c_->filaAntesDeAgregar = nullptr;
    auto it = std::find(c_->vista.begin(), c_->vista.end(), anterior);
    c_->pos = it == c_->vista.end() ? (c_->vista.empty() ? -1 : long(c_->vista.size()))
                                    : long(it - c_->vista.begin());
    return;
  }
  if (c_->editMode == adEditInProgress) {
    // Only the fields the edit changed go back, with the originals it added.
    Fila *f = c_->vista[c_->pos];
    for (Original &o : c_->copiaEdicion) c_->d->Asignar(f, o.campo, std::move(o.valor));
    // Truncating to the count recorded when the edit began drops only the originals this edit
    // added.
    if (f->orig) f->orig->resize(c_->originalesAntesEdicion);
    f->estado = c_->estadoAntesEdicion;
    ++c_->d->versionEstados;
    // A row that was unmodified before the edit keeps no originals at all.
    if (f->estado == adRecUnmodified) f->orig.reset();
  }
  c_->editMode = adEditNone;
  c_->copiaEdicion.clear();
}

void Recordset::Delete() {
  Fila *f = FilaActual(*c_);
  // Deleting a row still being added is the same as cancelling it.
  if (c_->editMode == adEditAdd) {
    CancelUpdate();
    return;
  }
  // An edit in progress is undone first, so the row is deleted with its values from before the
  // edit.
  if (c_->editMode == adEditInProgress) CancelUpdate();
  c_->editMode = adEditNone;
  c_->vista.erase(c_->vista.begin() + c_->pos);
  ++c_->versionVista;
  // A new row is removed from the data. A row that was read stays in the data, flagged deleted and
  // pending.
  if (f->estado == adRecNew) {
    c_->d->Quitar(f);  // never written: nothing to delete in the database
  } else {
    f->borrada = true;
    c_->d->MarcarPendiente(f);
    ++c_->d->generacion;
  }
  c_->generacionVista = c_->d->generacion;
  c_->filasVistas = c_->d->filas.size();
  // pos now names the row after the deleted one; sobreBorrada tells the next move to count the
  // gap.
  c_->sobreBorrada = true;
}

int Recordset::EditMode() const { return c_->editMode; }

int Recordset::Status() const {
  // On the gap left by Delete, the status is deleted without any row being read.
  if (c_->sobreBorrada) return adRecDeleted;
  const Fila *f = FilaActual(*c_);
  return f->estado;
}

void Recordset::CancelBatch() {
  ExigirAbierto(*c_);
  c_->editMode = adEditNone;
  c_->copiaEdicion.clear();
  RecordsetDatos &d = *c_->d;
  // The pending flags are cleared along with the list, so no row keeps a flag without being
  // listed.
  for (Fila *f : d.pendientes) f->pendiente = false;
  d.pendientes.clear();
  auto &filas = d.filas;
  // New rows are erased from filas, which owns them, so any pointer to them elsewhere no longer
  // holds.
  filas.erase(std::remove_if(filas.begin(), filas.end(),
                             [](const auto &u) { return u->estado == adRecNew; }),
              filas.end());
  for (auto &u : filas) {
    u->borrada = false;
    if (u->estado == adRecModified) {
      if (u->orig)
        for (Original &o : *u->orig) u->v[o.campo] = std::move(o.valor);
      u->orig.reset();
      u->estado = adRecUnmodified;
    }
  }
  // The generation changes because rows were removed and deleted rows returned.
  ++d.generacion;
  d.ValoresCambiados();
  TrasFiltrar(*c_);
}

long Recordset::PendingCount() const {
  return long(c_->d->Pendientes().size());
}

Conexion *Recordset::ActiveConnection() const { return c_->d->conexion; }
void Recordset::SetActiveConnection(Conexion *conexion) { c_->d->conexion = conexion; }

}  // namespace db
