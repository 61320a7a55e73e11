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
// Shared row storage

void RecordsetDatos::IndexarCampos() {
  porNombre.clear();
  for (int i = 0; i < campos.size(); ++i) {
    const QString k = campos[i].Name.toLower();
    if (!porNombre.contains(k)) porNombre.insert(k, i);
  }
}

Fila *RecordsetDatos::NuevaFila() {
  auto f = std::make_unique<Fila>();
  f->id = siguienteId++;
  f->v.resize(campos.size());
  Fila *p = f.get();
  filas.push_back(std::move(f));
  return p;
}

// A hash of a text with its letter case folded, made without copying it:
// texts equal ignoring case share it (the candidates are compared again).
size_t ClavePlegada(const QString &s) {
  size_t h = 1469598103934665603ull;
  for (QChar ch : s) h = (h ^ ch.toCaseFolded().unicode()) * 1099511628211ull;
  return h;
}

const RecordsetDatos::IndiceTexto &RecordsetDatos::Indice(int campo) {
  IndiceTexto &ix = indices[campo];
  if (ix.generacion != generacion || ix.filas != filas.size() || ix.cambios != cambiosValores ||
      ix.cambiosCampo != CambiosEn(campo)) {
    ix.porClave.clear();
    ix.porClave.reserve(filas.size());
    for (const auto &u : filas) {
      const QVariant &v = u->v[campo];
      if (v.metaType().id() == QMetaType::QString)
        ix.porClave.emplace_back(ClavePlegada(*static_cast<const QString *>(v.constData())), u.get());
    }
    std::sort(ix.porClave.begin(), ix.porClave.end());
    ix.generacion = generacion;
    ix.filas = filas.size();
    ix.cambios = cambiosValores;
    ix.cambiosCampo = CambiosEn(campo);
  }
  return ix;
}

void RecordsetDatos::Quitar(Fila *f) {
  auto it = std::find_if(filas.begin(), filas.end(), [f](const auto &u) { return u.get() == f; });
  if (it != filas.end()) filas.erase(it);
  ++generacion;
}

// ---------------------------------------------------------------------------
// Values

QString FechaATexto(const QVariant &v) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  const QDateTime dt = v.toDateTime();
  if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
  return dt.toString("yyyy-MM-dd HH:mm:ss");
}

static bool EsTexto(int tipo) {
  return tipo == adVarChar || tipo == adVarWChar || tipo == adLongVarChar ||
         tipo == adLongVarWChar;
}
static bool EsEntero(int tipo) {
  return tipo == adSmallInt || tipo == adInteger || tipo == adTinyInt ||
         tipo == adUnsignedTinyInt || tipo == adBigInt;
}
static bool EsReal(int tipo) { return tipo == adDouble || tipo == adSingle || tipo == adCurrency; }

static bool EsNumerico(const QVariant &v) {
  switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Char: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

static double ANumero(const QVariant &v, bool *ok) {
  *ok = true;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
  if (EsNumerico(v)) return v.toDouble();
  if (v.metaType().id() == QMetaType::QString) {
    QString s = v.toString().trimmed();
    double d = s.toDouble(ok);
    if (!*ok) {
      s.replace(',', '.');
      d = s.toDouble(ok);
    }
    return d;
  }
  *ok = false;
  return 0;
}

// Dates and times are plain calendar values with no time zone: they are
// held as UTC so that no local-time conversion is ever made.
static QDateTime ADateTime(const QVariant &v, bool *ok) {
  *ok = true;
  switch (v.metaType().id()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      // The stored forms first, read by hand: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
      auto num = [&s](int desde, int largo, int *r) {
        int x = 0;
        for (int i = desde; i < desde + largo; ++i) {
          const QChar c = s[i];
          if (c < '0' || c > '9') return false;
          x = x * 10 + (c.unicode() - '0');
        }
        *r = x;
        return true;
      };
      int a, m, d, hh = 0, mm = 0, ss = 0;
      if ((s.size() == 10 || (s.size() == 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' &&
                              s[16] == ':' && num(11, 2, &hh) && num(14, 2, &mm) && num(17, 2, &ss))) &&
          s[4] == '-' && s[7] == '-' && num(0, 4, &a) && num(5, 2, &m) && num(8, 2, &d)) {
        const QDate fecha(a, m, d);
        const QTime hora(hh, mm, ss);
        if (fecha.isValid() && hora.isValid()) return QDateTime(fecha, hora, Qt::UTC);
      }
      for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                            "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "d/M/yyyy"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
      }
      break;
    }
    default:
      break;
  }
  *ok = false;
  return {};
}

static QVariant FechaComoVariant(const QDateTime &dt) {
  if (dt.time() == QTime(0, 0)) return QVariant(dt.date());
  return QVariant(dt);
}

[[noreturn]] static void NoCoincide(const QVariant &valor, int tipo) {
  throw DbError(QString("No coinciden los tipos de datos: el valor '%1' no se puede guardar en "
                        "un campo de tipo %2.")
                    .arg(valor.toString())
                    .arg(tipo));
}

QVariant ConvertirATipo(const QVariant &valor, int tipo) {
  if (SinValor(valor)) return Null();
  if (EsTexto(tipo)) {
    if (valor.metaType().id() == QMetaType::QString) return valor;
    if (valor.metaType().id() == QMetaType::QDate || valor.metaType().id() == QMetaType::QDateTime)
      return FechaATexto(valor);
    if (valor.metaType().id() == QMetaType::Double) return QString::number(valor.toDouble(), 'g', 15);
    return valor.toString();
  }
  if (EsEntero(tipo)) {
    bool ok;
    double d = ANumero(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    // Whole-number conversion rounds halves to even, as the original run time did.
    const double r = std::nearbyint(d);
    switch (tipo) {
      case adSmallInt:
        if (r < -32768 || r > 32767) NoCoincide(valor, tipo);
        return QVariant::fromValue<qint16>(qint16(r));
      case adUnsignedTinyInt:
      case adTinyInt:
        if (r < 0 || r > 255) NoCoincide(valor, tipo);
        // Held as an int: an 8-bit value would read back as a character.
        return QVariant::fromValue<int>(int(r));
      case adBigInt:
        return QVariant::fromValue<qlonglong>(qlonglong(r));
      default:
        if (r < -2147483648.0 || r > 2147483647.0) NoCoincide(valor, tipo);
        return QVariant::fromValue<int>(int(r));
    }
  }
  if (EsReal(tipo)) {
    bool ok;
    double d = ANumero(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    if (tipo == adCurrency) d = std::round(d * 10000.0) / 10000.0;
    if (tipo == adSingle) d = double(float(d));
    return d;
  }
  if (tipo == adBoolean) {
    if (valor.metaType().id() == QMetaType::Bool) return valor;
    if (valor.metaType().id() == QMetaType::QString) {
      const QString s = valor.toString().trimmed().toLower();
      if (s == "true" || s == "verdadero" || s == "sí" || s == "si") return true;
      if (s == "false" || s == "falso" || s == "no") return false;
    }
    bool ok;
    double d = ANumero(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    return d != 0.0;
  }
  if (tipo == adDate) {
    bool ok;
    QDateTime dt = ADateTime(valor, &ok);
    if (!ok) NoCoincide(valor, tipo);
    return FechaComoVariant(dt);
  }
  return valor;
}

static int CompararTextos(const QString &a, const QString &b, bool ordinal) {
  return ordinal ? QString::compare(a, b, Qt::CaseInsensitive) : CompararEspaniol(a, b);
}

// A number as the engine stores it: True is -1.
static double Numero(const QVariant &v) {
  if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
  return v.toDouble();
}

int CompararValores(const QVariant &a, const QVariant &b, bool ordinal) {
  const bool na = SinValor(a), nb = SinValor(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  const int ta = a.metaType().id(), tb = b.metaType().id();
  if (ta == QMetaType::QString && tb == QMetaType::QString)
    return CompararTextos(a.toString(), b.toString(), ordinal);
  if (EsNumerico(a) && EsNumerico(b)) {
    const double x = Numero(a), y = Numero(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const bool fa = ta == QMetaType::QDate || ta == QMetaType::QDateTime;
  const bool fb = tb == QMetaType::QDate || tb == QMetaType::QDateTime;
  if (fa || fb) {
    bool oka, okb;
    const QDateTime x = ADateTime(a, &oka), y = ADateTime(b, &okb);
    if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (EsNumerico(a) || EsNumerico(b)) {
    bool oka, okb;
    const double x = ANumero(a, &oka), y = ANumero(b, &okb);
    if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
  }
  return CompararTextos(a.toString(), b.toString(), ordinal);
}

// LIKE with the engine's wildcards: * or % any run, ? or _ one character.
// Matched in place (no pattern is compiled per row): a filter over a long
// list runs this once for every row.
static bool Como(QStringView texto, QStringView patron) {
  qsizetype t = 0, p = 0, estrella = -1, desde = 0;
  while (t < texto.size()) {
    if (p < patron.size() && (patron[p] == '*' || patron[p] == '%')) {
      estrella = p++;
      desde = t;
    } else if (p < patron.size() &&
               (patron[p] == '?' || patron[p] == '_' ||
                patron.mid(p, 1).compare(texto.mid(t, 1), Qt::CaseInsensitive) == 0)) {
      ++p;
      ++t;
    } else if (estrella >= 0) {
      p = estrella + 1;
      t = ++desde;
    } else {
      return false;
    }
  }
  while (p < patron.size() && (patron[p] == '*' || patron[p] == '%')) ++p;
  return p == patron.size();
}

int OperadorDe(const QString &texto) {
  const QString op = texto.trimmed().toUpper();
  if (op == "=") return kIgual;
  if (op == "<>") return kDistinto;
  if (op == "<") return kMenor;
  if (op == ">") return kMayor;
  if (op == "<=") return kMenorIgual;
  if (op == ">=") return kMayorIgual;
  if (op == "LIKE") return kComo;
  throw DbError("Operador de criterio no válido: " + texto);
}

bool CumpleOp(int op, const Condicion &c, const QVariant &valor, bool ordinal) {
  if (op == kComo) {
    if (SinValor(valor) || SinValor(c.Valor)) return false;
    return Como(valor.toString(), c.Valor.toString());
  }
  if (SinValor(c.Valor)) {
    // "Campo = NULL" asks for nulls, "Campo <> NULL" for values.
    if (op == kIgual) return SinValor(valor);
    if (op == kDistinto) return !SinValor(valor);
    return false;
  }
  if (SinValor(valor)) return false;
  const int r = CompararValores(valor, c.Valor, ordinal);
  switch (op) {
    case kIgual: return r == 0;
    case kDistinto: return r != 0;
    case kMenor: return r < 0;
    case kMayor: return r > 0;
    case kMenorIgual: return r <= 0;
    default: return r >= 0;
  }
}

bool Cumple(const Condicion &c, const QVariant &valor, bool ordinal) {
  return CumpleOp(OperadorDe(c.Operador), c, valor, ordinal);
}

// ---------------------------------------------------------------------------
// Recordset

namespace {
std::shared_ptr<RecordsetCursor> NuevoCursor() {
  auto c = std::make_shared<RecordsetCursor>();
  c->d = std::make_shared<RecordsetDatos>();
  return c;
}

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
          if (!CumpleOp(r.op, r.cond, f->v[r.campo], r.ordinal)) {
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

Recordset::Recordset() : c_(NuevoCursor()) {}
Recordset::Recordset(std::shared_ptr<RecordsetCursor> c) : c_(std::move(c)) {}
Recordset RecordsetSobre(std::shared_ptr<RecordsetCursor> c) { return Recordset(std::move(c)); }

RecordsetDatos &Recordset::datos_() { return *c_->d; }

// Rebuilds the visible rows from the storage, keeping the current row where
// it is still visible.
static void ReconstruirVista(RecordsetCursor &c) {
  Fila *actual = (c.pos >= 0 && c.pos < long(c.vista.size()) && !c.sobreBorrada) ? c.vista[c.pos]
                                                                                  : nullptr;
  c.vista.clear();
  c.vista.reserve(c.d->filas.size());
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
      if (c.predicado(fila)) c.vista.push_back(u.get());
    }
  } else {
    for (const auto &u : c.d->filas)
      if (FilaVisible(c, u.get())) c.vista.push_back(u.get());
  }
  if (!c.orden.isEmpty()) {
    const auto orden = c.orden;
    const auto &campos = c.d->campos;
    std::stable_sort(c.vista.begin(), c.vista.end(), [&orden, &campos](const Fila *a, const Fila *b) {
      for (const auto &[i, desc] : orden) {
        const int r = CompararValores(a->v[i], b->v[i], campos[i].Ordinal);
        if (r != 0) return desc ? r > 0 : r < 0;
      }
      return false;
    });
  }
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
    const int r = CompararValores(a->v[i], b->v[i], c.d->campos[i].Ordinal);
    if (r != 0) return desc ? r > 0 : r < 0;
  }
  return false;
}

// Brings the cursor's view up to date with rows added or removed elsewhere
// (through a clone). Rows added at the end are placed into the view where
// its filter and order put them, without rebuilding it.
static void AlDia(RecordsetCursor &c) {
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
    c.vista.insert(c.vista.begin() + long(idx), f);
    ++c.versionVista;
    if (c.pos >= 0 && long(idx) <= c.pos) ++c.pos;
  }
  c.filasVistas = total;
}

static void ExigirAbierto(const RecordsetCursor &c) {
  if (!c.d->abierto) throw DbError("La operación no se permite si el objeto está cerrado.");
}

static Fila *FilaActual(RecordsetCursor &c) {
  ExigirAbierto(c);
  AlDia(c);
  if (c.sobreBorrada) throw DbError("La fila actual fue eliminada.");
  if (c.pos < 0 || c.pos >= long(c.vista.size()))
    throw DbError("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada "
                  "requiere un registro actual.");
  return c.vista[c.pos];
}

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
  c_->pos = c_->vista.empty() ? -1 : 0;
}

void Recordset::Close() {
  c_->d->abierto = false;
  c_->vista.clear();
  ++c_->versionVista;
  c_->pos = -1;
  c_->editMode = adEditNone;
}

int Recordset::State() const { return c_->d->abierto ? adStateOpen : adStateClosed; }

int Recordset::FieldCount() const { return c_->d->campos.size(); }

const CampoDef &Recordset::FieldDef(int index) const {
  if (index < 0 || index >= c_->d->campos.size())
    throw DbError(QString("No existe el campo número %1.").arg(index));
  return c_->d->campos[index];
}

int Recordset::FieldIndex(const QString &name) const {
  return c_->d->porNombre.value(name.toLower(), -1);
}

static int IndiceExigido(const RecordsetCursor &c, const QString &name) {
  const int i = c.d->porNombre.value(name.toLower(), -1);
  if (i < 0)
    throw DbError("No se encontró el elemento en la colección correspondiente al nombre o "
                  "número solicitado: '" + name + "'.");
  return i;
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
  FieldDef(index);
  const Fila *f = FilaActual(*c_);
  const QVariant &v = f->v[index];
  return v.isValid() ? v : Null();
}

QVariant Recordset::Value(const QString &name) const { return Value(IndiceExigido(*c_, name)); }

QVariant Recordset::OriginalValue(const QString &name) const {
  const int i = IndiceExigido(*c_, name);
  const Fila *f = FilaActual(*c_);
  if (f->estado == adRecNew) return Null();
  const QVariant &v = f->estado == adRecModified ? f->orig[i] : f->v[i];
  return v.isValid() ? v : Null();
}

void Recordset::SetValue(int index, const QVariant &value) {
  const CampoDef &def = FieldDef(index);
  Fila *f = FilaActual(*c_);
  const QVariant nuevo = ConvertirATipo(value, def.Type);
  if (c_->editMode == adEditNone) {
    c_->copiaEdicion = f->v;
    c_->estadoAntesEdicion = f->estado;
    c_->editMode = adEditInProgress;
  }
  if (f->estado == adRecUnmodified) {
    f->orig = f->v;
    f->estado = adRecModified;
    f->cambiados.clear();
    ++c_->d->versionEstados;
  }
  f->v[index] = nuevo;
  if (f->estado == adRecModified) f->Marcar(index);
  ++c_->d->cambiosValores;
}

void Recordset::SetValue(const QString &name, const QVariant &value) {
  SetValue(IndiceExigido(*c_, name), value);
}

// --- cursor -------------------------------------------------------------------

bool Recordset::Bof() const {
  ExigirAbierto(*c_);
  AlDia(*c_);
  if (c_->sobreBorrada) return false;
  return c_->pos < 0 || c_->vista.empty();
}

bool Recordset::Eof() const {
  ExigirAbierto(*c_);
  AlDia(*c_);
  if (c_->sobreBorrada) return false;
  return c_->pos >= long(c_->vista.size()) || c_->vista.empty();
}

// Moving off a row ends its edit, as the engine's recordsets do.
static void AntesDeMover(Recordset &rs, RecordsetCursor &c) {
  ExigirAbierto(c);
  if (c.editMode != adEditNone) rs.Update();
  AlDia(c);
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
  if (c_->pos >= long(c_->vista.size()))
    throw DbError("EOF es True: no hay un registro siguiente.");
  ++c_->pos;
}

void Recordset::MovePrevious() {
  AntesDeMover(*this, *c_);
  if (c_->sobreBorrada) {
    c_->sobreBorrada = false;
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
    p = n > 0 ? c_->pos + n - 1 : c_->pos + n;
  } else {
    p = c_->pos + n;
  }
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
  if (position < 1 || position > long(c_->vista.size()))
    throw DbError("La posición pedida no existe en el recordset.");
  c_->sobreBorrada = false;
  c_->pos = position - 1;
}

qint64 Recordset::Bookmark() const { return FilaActual(*c_)->id; }

void Recordset::SetBookmark(qint64 bookmark) {
  AntesDeMover(*this, *c_);
  // Positions by bookmark (bookmarks are small numbers given in order),
  // kept until the view changes.
  RecordsetCursor &c = *c_;
  if (c.versionPosiciones != c.versionVista) {
    c.posiciones.assign(size_t(c.d->siguienteId), -1);
    for (size_t i = 0; i < c.vista.size(); ++i) c.posiciones[size_t(c.vista[i]->id)] = long(i);
    c.versionPosiciones = c.versionVista;
  }
  const long p = bookmark > 0 && bookmark < qint64(c.posiciones.size()) ? c.posiciones[size_t(bookmark)] : -1;
  if (p < 0) throw DbError("El marcador no es válido.");
  c.sobreBorrada = false;
  c.pos = p;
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
    const size_t clave = ClavePlegada(condicion.Valor.toString());
    const auto desde = std::lower_bound(ix.porClave.begin(), ix.porClave.end(),
                                        std::pair<size_t, Fila *>(clave, nullptr));
    for (auto k = desde; k != ix.porClave.end() && k->first == clave; ++k) {
      Fila *f = k->second;
      if (p >= mejor || !CumpleOp(op, condicion, f->v[campo], ordinal)) continue;
      const auto fin = c_->vista.begin() + mejor;
      const auto it = std::find(c_->vista.begin() + p, fin, f);
      if (it != fin) mejor = long(it - c_->vista.begin());
    }
    c_->pos = mejor;
    return mejor < n;
  }
  for (; p >= 0 && p < n; p += direction == adSearchBackward ? -1 : 1) {
    if (CumpleOp(op, condicion, c_->vista[p]->v[campo], ordinal)) {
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

static void TrasFiltrar(RecordsetCursor &c) {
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
    QVector<QVariant> valores = f->v;
    for (QVariant &v : valores)
      if (!v.isValid()) v = Null();
    r.append(valores);
  }
  return r;
}

// --- editing ------------------------------------------------------------------

void Recordset::AddNew() {
  ExigirAbierto(*c_);
  if (c_->editMode != adEditNone) Update();
  AlDia(*c_);
  Fila *anterior = (!c_->sobreBorrada && c_->pos >= 0 && c_->pos < long(c_->vista.size()))
                       ? c_->vista[c_->pos]
                       : nullptr;
  Fila *f = c_->d->NuevaFila();
  f->estado = adRecNew;
  c_->vista.push_back(f);
  ++c_->versionVista;
  c_->filasVistas = c_->d->filas.size();
  c_->sobreBorrada = false;
  c_->pos = long(c_->vista.size()) - 1;
  c_->editMode = adEditAdd;
  c_->filaAntesDeAgregar = anterior;
}

void Recordset::Update() {
  ExigirAbierto(*c_);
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
    c_->vista.erase(c_->vista.begin() + c_->pos);
    ++c_->versionVista;
    c_->d->Quitar(f);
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
    Fila *f = c_->vista[c_->pos];
    f->v = c_->copiaEdicion;
    ++c_->d->cambiosValores;
    f->estado = c_->estadoAntesEdicion;
    ++c_->d->versionEstados;
    if (f->estado == adRecUnmodified) f->orig.clear();
  }
  c_->editMode = adEditNone;
  c_->copiaEdicion.clear();
}

void Recordset::Delete() {
  Fila *f = FilaActual(*c_);
  if (c_->editMode == adEditAdd) {
    CancelUpdate();
    return;
  }
  if (c_->editMode == adEditInProgress) CancelUpdate();
  c_->editMode = adEditNone;
  c_->vista.erase(c_->vista.begin() + c_->pos);
  ++c_->versionVista;
  if (f->estado == adRecNew) {
    c_->d->Quitar(f);  // never written: nothing to delete in the database
  } else {
    f->borrada = true;
    ++c_->d->generacion;
  }
  c_->generacionVista = c_->d->generacion;
  c_->filasVistas = c_->d->filas.size();
  c_->sobreBorrada = true;
}

int Recordset::EditMode() const { return c_->editMode; }

int Recordset::Status() const {
  if (c_->sobreBorrada) return adRecDeleted;
  const Fila *f = FilaActual(*c_);
  return f->estado;
}

void Recordset::CancelBatch() {
  ExigirAbierto(*c_);
  c_->editMode = adEditNone;
  c_->copiaEdicion.clear();
  auto &filas = c_->d->filas;
  filas.erase(std::remove_if(filas.begin(), filas.end(),
                             [](const auto &u) { return u->estado == adRecNew; }),
              filas.end());
  for (auto &u : filas) {
    u->borrada = false;
    if (u->estado == adRecModified) {
      u->v = u->orig;
      u->orig.clear();
      u->cambiados.clear();
      u->estado = adRecUnmodified;
    }
  }
  ++c_->d->generacion;
  TrasFiltrar(*c_);
}

long Recordset::PendingCount() const {
  long n = 0;
  for (const auto &u : c_->d->filas)
    if (u->borrada || u->estado != adRecUnmodified) ++n;
  return n;
}

Conexion *Recordset::ActiveConnection() const { return c_->d->conexion; }
void Recordset::SetActiveConnection(Conexion *conexion) { c_->d->conexion = conexion; }

}  // namespace db
