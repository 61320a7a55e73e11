// Internal state of a recordset, shared by the recordset, its clones and the
// reader that fills it. Not part of the layer's interface.
#pragma once

#include "Recordset.h"

#include <QHash>
#include <QVector>
#include <deque>
#include <unordered_map>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db {

struct Fila {
  QVector<QVariant> v;     // current values; an invalid QVariant = never set
  QVector<QVariant> orig;  // values as read or last written back
  int estado = adRecUnmodified;  // adRecNew, adRecModified or adRecUnmodified
  bool borrada = false;
  qint64 id = 0;
  qint64 rowid = 0;  // the row's id in its table, when the recordset keeps them
  // Fields set since the row was read or written (one bit each); empty
  // means "any may have changed".
  std::vector<quint64> cambiados;
  void Marcar(int i) {
    if (cambiados.size() <= size_t(i / 64)) cambiados.resize(size_t(i / 64) + 1, 0);
    cambiados[size_t(i / 64)] |= quint64(1) << (i % 64);
  }
  bool Cambiado(int i) const {
    if (cambiados.empty()) return true;
    return size_t(i / 64) < cambiados.size() && (cambiados[size_t(i / 64)] >> (i % 64)) & 1;
  }
};

size_t ClavePlegada(const QString &s);

struct RecordsetDatos {
  QVector<CampoDef> campos;
  QHash<QString, int> porNombre;  // lower-case name -> first index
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

  // Indexes of text fields for finds by equality, built on first use and
  // rebuilt when rows or values changed since.
  quint64 cambiosValores = 0;  // counts changes of values of any field
  std::vector<quint64> cambiosCampo;  // counts edits of each field's values
  void CambioEn(int campo) {
    if (cambiosCampo.size() <= size_t(campo)) cambiosCampo.resize(size_t(campo) + 1, 0);
    ++cambiosCampo[size_t(campo)];
  }
  quint64 CambiosEn(int campo) const {
    return size_t(campo) < cambiosCampo.size() ? cambiosCampo[size_t(campo)] : 0;
  }
  quint64 versionEstados = 0;  // changes when rows stop or start being pending
  struct IndiceTexto {
    quint64 generacion = ~quint64(0);
    size_t filas = 0;
    quint64 cambios = 0;
    quint64 cambiosCampo = 0;
    std::vector<std::pair<size_t, Fila *>> porClave;  // sorted by key
  };
  QHash<int, IndiceTexto> indices;
  const IndiceTexto &Indice(int campo);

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

  enum TipoFiltro { SinFiltro, ConCriterio, PorGrupo, PorPredicado };
  TipoFiltro tipoFiltro = SinFiltro;
  Criterio criterio;
  QList<QList<CondicionResuelta>> resuelto;
  int grupo = adFilterNone;
  std::function<bool(const Recordset &)> predicado;
  QString ordenTexto;
  QList<QPair<int, bool>> orden;  // field index, descending

  int editMode = adEditNone;
  QVector<QVariant> copiaEdicion;
  int estadoAntesEdicion = adRecUnmodified;
  Fila *filaAntesDeAgregar = nullptr;
};

// Comparison of two values as the engine's filters and sorts compare them:
// texts by the Spanish rule (or, for an ordinal column, ignoring case only),
// numbers as numbers (True is -1), dates as dates, Null first.
int CompararValores(const QVariant &a, const QVariant &b, bool ordinal = false);
bool Cumple(const Condicion &c, const QVariant &valor, bool ordinal = false);
enum OperadorCriterio { kIgual, kDistinto, kMenor, kMayor, kMenorIgual, kMayorIgual, kComo };
int OperadorDe(const QString &texto);  // throws DbError for an unknown one
bool CumpleOp(int op, const Condicion &c, const QVariant &valor, bool ordinal);
// Converts a value to a field type (throws DbError on a type mismatch).
QVariant ConvertirATipo(const QVariant &valor, int tipo);
// Binds a value to a statement parameter (1-based), Null as NULL, dates as
// ISO text, flags as -1 and 0.
void EnlazarValor(const Conexion &cx, ::sqlite3_stmt *st, int idx, const QVariant &v);
// The text form used to store dates.
QString FechaATexto(const QVariant &v);

}  // namespace db
