// Internal state of a recordset, shared by the recordset, its clones and the
// reader that fills it. Not part of the layer's interface.
#pragma once

#include "Celda.h"
#include "Recordset.h"
#include "TablaClaves.h"

#include <QHash>
#include <QVector>
#include <deque>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A table or column name quoted for SQL (double quotes, inner ones doubled).
inline QString Id(const QString &nombre) { return '"' + QString(nombre).replace('"', "\"\"") + '"'; }

// A row: its cells, sized exactly to the recordset's fields, and the
// original value of each field changed since it was read or last written
// back, recorded on its first change (in the order of the changes).
struct Original {
  int campo;
  Celda valor;
};
struct Fila {
  Fila() = default;
  Fila(const Fila &) = delete;
  Fila &operator=(const Fila &) = delete;
  // The cells live in their recordset's block of rows (Bloques): only
  // their values go with the row.
  ~Fila() {
    for (int i = 0; i < n; ++i) v[i].~Celda();
  }
  Celda *v = nullptr;  // current values; an empty cell = never set
  int n = 0;
  std::unique_ptr<std::vector<Original>> orig;  // only while the row is changed
  int estado = adRecUnmodified;  // adRecNew, adRecModified or adRecUnmodified
  bool borrada = false;
  bool pendiente = false;  // listed in RecordsetDatos::pendientes
  qint64 id = 0;
  qint64 rowid = 0;  // the row's id in its table, when the recordset keeps them

  // The original of a field, or nullptr when it has not changed.
  const Celda *OriginalDe(int campo) const {
    if (!orig) return nullptr;
    for (const Original &o : *orig)
      if (o.campo == campo) return &o.valor;
    return nullptr;
  }
  // The value a field had when read or last written back.
  const Celda &ValorOriginal(int campo) const {
    const Celda *o = OriginalDe(campo);
    return o ? *o : v[campo];
  }
};

size_t ClavePlegada(QStringView s);

// The memory of a recordset's cells, taken in large blocks: a row's cells
// sit in one piece with no allocation of their own, and the blocks go when
// the recordset (and any roll-back that still keeps its rows) goes. A few
// freed large blocks are kept for the next recordsets (see
// SoltarMemoriaGuardada).
class Bloques {
 public:
  Bloques() = default;
  Bloques(const Bloques &) = delete;
  Bloques &operator=(const Bloques &) = delete;
  ~Bloques();
  Celda *Celdas(int n);

 private:
  std::vector<std::pair<void *, size_t>> bloques_;
  // The first block is a page: a list of a row or two, read and let go at
  // once, takes memory the heap has in hand (a larger one would be asked of
  // the system and given back each time); blocks double to kGrande, then stay.
  size_t siguiente_ = 4 * 1024;
  char *libre_ = nullptr;
  size_t quedan_ = 0;
};


// Where a recordset's rows are written back: the tables its fields come
// from, read once from the file's description of them.
struct TablaBase {
  QString nombre;
  QList<int> campos;     // recordset fields that come from this table
  QList<int> clave;      // recordset fields that form its primary key
  int autonumerico = -1; // recordset field of an INTEGER PRIMARY KEY, if present
  bool porFila = false;  // rows found by the row id they were read with
};
struct DescripcionTablas {
  ::sqlite3 *conexion = nullptr;  // the connection they were read on
  QString archivo;
  QList<TablaBase> tablas;
  std::vector<int> tablaDeCampo;  // field -> index in tablas, -1 for none
};

struct RecordsetDatos {
  QVector<CampoDef> campos;
  // Before the rows: the rows' cells are let go before their memory.
  std::shared_ptr<Bloques> bloques = std::make_shared<Bloques>();
  QHash<QString, int> porNombre;  // lower-case name -> first index
  QHash<QString, int> porNombreExacto;  // each field's name as defined -> the same index
  // A field's index by name in any letter case, -1 for none; a name spelt
  // as defined is found without folding it.
  int IndiceDe(const QString &nombre) const {
    const auto it = porNombreExacto.constFind(nombre);
    return it != porNombreExacto.constEnd() ? *it : porNombre.value(nombre.toLower(), -1);
  }
  std::deque<std::unique_ptr<Fila>> filas;
  qint64 siguienteId = 1;
  // Changes when rows go or the storage is reordered; rows added at the end
  // (AddNew, reading) do not change it: cursors take them in place.
  quint64 generacion = 0;
  bool abierto = false;
  Conexion *conexion = nullptr;
  // The table whose row ids the rows carry (a table read without its whole
  // primary key); empty when rows are found by their key.
  QString tablaFila;
  std::unique_ptr<DescripcionTablas> descripcion;

  // Rows with changes not yet written back (new, changed or deleted); an
  // entry whose row is no longer pending is skipped and dropped later.
  std::vector<Fila *> pendientes;
  void MarcarPendiente(Fila *f) {
    if (f->pendiente) return;
    f->pendiente = true;
    pendientes.push_back(f);
  }
  std::vector<Fila *> Pendientes();  // in storage order, stale entries dropped

  // Indexes of text fields for finds by equality: built on first use (or
  // while reading), kept up to date edit by edit, taking rows added at the
  // end in place; rebuilt only when rows go.
  quint64 cambiosValores = 0;  // counts changes of values of any field
  quint64 versionEstados = 0;  // changes when rows stop or start being pending
  struct IndiceTexto {
    quint64 generacion = ~quint64(0);
    size_t filas = 0;      // rows of the storage taken in
    qint64 idHasta = 0;    // rows with a smaller id are in the index
    TablaClaves porClave;
    void Agregar(Fila *f, const Celda &c);
    void Quitar(Fila *f, const Celda &c);
  };
  QHash<int, IndiceTexto> indices;
  std::vector<char> conIndice;  // field -> whether `indices` holds one for it
  IndiceTexto &Indice(int campo);
  // Sets a field of a row, keeping the field's index up to date.
  void Asignar(Fila *f, int campo, Celda &&valor);
  // Values of many rows changed at once: the indexes are rebuilt when used.
  void ValoresCambiados() {
    ++cambiosValores;
    indices.clear();
    conIndice.clear();
  }

  void IndexarCampos();
  Fila *NuevaFila();
  void Quitar(Fila *f);
};

// A filter condition with its field and operator resolved.
struct CondicionResuelta {
  int campo;
  int op;
  bool ordinal;
  Condicion cond;
};

struct RecordsetCursor {
  std::shared_ptr<RecordsetDatos> d;
  std::vector<Fila *> vista;  // the visible rows, in order
  long pos = -1;              // index in vista; -1 = BOF, size = EOF
  bool sobreBorrada = false;  // the current row was just deleted (it sat before vista[pos])
  quint64 generacionVista = 0;
  size_t filasVistas = 0;  // rows of the storage the view has taken in
  quint64 versionVista = 0;  // changes with every change of `vista`
  quint64 versionEstadosVista = 0;
  quint64 versionPosiciones = ~quint64(0);
  std::vector<long> posiciones;  // bookmark -> place in the view, -1 when not in it
  // The view's rows go by increasing bookmark (no order set, the storage
  // in the order rows came): a row's place is found by halving until so
  // many are asked for that the positions by bookmark pay for themselves.
  bool vistaPorMarcador = true;
  quint64 versionConsultas = ~quint64(0);
  size_t consultas = 0;  // places asked for since the view last changed

  enum TipoFiltro { SinFiltro, ConCriterio, PorGrupo, PorPredicado };
  TipoFiltro tipoFiltro = SinFiltro;
  Criterio criterio;
  QList<QList<CondicionResuelta>> resuelto;
  int grupo = adFilterNone;
  std::function<bool(const Recordset &)> predicado;
  QString ordenTexto;
  QList<QPair<int, bool>> orden;  // field index, descending

  int editMode = adEditNone;
  // The edit in progress: each field it changed with its value before it,
  // and how many originals the row had before it.
  std::vector<Original> copiaEdicion;
  size_t originalesAntesEdicion = 0;
  int estadoAntesEdicion = adRecUnmodified;
  Fila *filaAntesDeAgregar = nullptr;
};

// The cursor's view (Vista.cpp).
// Rebuilds the visible rows from the storage, keeping the current row where
// it is still visible.
void ReconstruirVista(RecordsetCursor &c);
// Brings the view up to date with rows added or removed elsewhere: at once
// when nothing changed (every read and write of a field asks).
void PonerAlDia(RecordsetCursor &c);
inline void AlDia(RecordsetCursor &c) {
  if (c.generacionVista == c.d->generacion && c.filasVistas == c.d->filas.size() &&
      (c.tipoFiltro != RecordsetCursor::PorGrupo || c.versionEstadosVista == c.d->versionEstados))
    return;
  PonerAlDia(c);
}
void ExigirAbierto(const RecordsetCursor &c);
// Throws the error for a cursor with no current row (closed, at BOF or EOF,
// or on a deleted row).
[[noreturn]] void SinFilaActual(const RecordsetCursor &c);
// The current row; throws DbError at BOF, EOF or on a deleted row.
inline Fila *FilaActual(RecordsetCursor &c) {
  if (!c.d->abierto) SinFilaActual(c);
  AlDia(c);
  if (c.sobreBorrada || c.pos < 0 || c.pos >= long(c.vista.size())) SinFilaActual(c);
  return c.vista[size_t(c.pos)];
}
// A field's index by name; throws DbError for an unknown name.
int IndiceExigido(const RecordsetCursor &c, const QString &name);
// Before the cursor moves: ends the edit and brings the view up to date.
void AntesDeMover(Recordset &rs, RecordsetCursor &c);
// Rebuilds the view after its filter or order changed, at its first row.
void TrasFiltrar(RecordsetCursor &c);
// The place of a row in the view by its bookmark, -1 when it is not in it.
long PosicionEnVista(RecordsetCursor &c, qint64 bookmark);

// Sorts rows by fields (index, descending), stable: each row's keys are
// made once, then the keys are sorted.
void Ordenar(std::vector<Fila *> &filas, const QList<QPair<int, bool>> &orden,
             const QVector<CampoDef> &campos);

// Comparison of two values as the engine's filters and sorts compare them:
// texts by the Spanish rule (or, for an ordinal column, ignoring case only),
// numbers as numbers (True is -1), dates as dates, Null first.
int CompararValores(const QVariant &a, const QVariant &b, bool ordinal = false);
bool Cumple(const Condicion &c, const QVariant &valor, bool ordinal = false);
enum OperadorCriterio { kIgual, kDistinto, kMenor, kMayor, kMenorIgual, kMayorIgual, kComo };
int OperadorDe(const QString &texto);  // throws DbError for an unknown one
bool CumpleOp(int op, const Condicion &c, const QVariant &valor, bool ordinal);
// Whether an operator other than LIKE holds for a value: `sinValor` tells
// whether the value is Null or Empty, `comparar` compares it with the
// condition's value.
template <typename Comparar>
bool CumpleSegun(int op, const Condicion &c, bool sinValor, Comparar comparar) {
  if (SinValor(c.Valor)) {
    // "Campo = NULL" asks for nulls, "Campo <> NULL" for values.
    if (op == kIgual) return sinValor;
    if (op == kDistinto) return !sinValor;
    return false;
  }
  if (sinValor) return false;
  const int r = comparar();
  switch (op) {
    case kIgual: return r == 0;
    case kDistinto: return r != 0;
    case kMenor: return r < 0;
    case kMayor: return r > 0;
    case kMenorIgual: return r <= 0;
    default: return r >= 0;
  }
}
bool EsNumerico(const QVariant &v);
double Numero(const QVariant &v);  // True is -1
int CompararTextos(QStringView a, QStringView b, bool ordinal);
// Converts a value to a field type (throws DbError on a type mismatch).
QVariant ConvertirATipo(const QVariant &valor, int tipo);
// A real number as a field of a real type holds it: a currency to four
// decimals, a single at its own precision.
double AjustarReal(double d, int tipo);
// Binds a value to a statement parameter (1-based), Null as NULL, dates as
// ISO text, flags as -1 and 0.
void EnlazarValor(const Conexion &cx, ::sqlite3_stmt *st, int idx, const QVariant &v);
// The text form used to store dates.
QString FechaATexto(const QVariant &v);

}  // namespace db
