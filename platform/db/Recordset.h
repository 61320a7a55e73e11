// A disconnected, client-side recordset.
//
// Rows are read once into memory; the cursor moves, finds, filters and sorts
// over them with no connection; changes stay in memory until UpdateBatch
// writes every pending row in one transaction (all or nothing).
//
// `Recordset` is a handle: copies refer to the same recordset (cursor and
// all), as object references do. Clone() gives a second cursor over the same
// rows; changes made through either are seen by both.
#pragma once

#include "Ado.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

class Celda;
class Conexion;
struct RecordsetDatos;
struct RecordsetCursor;
class Recordset;
class FilasTomadas;
// A handle over a given cursor (internal).
Recordset RecordsetSobre(std::shared_ptr<RecordsetCursor> c);

// Description of one field (column) of a recordset.
struct CampoDef {
  QString Name;
  int Type = adVarWChar;   // DataTypeEnum
  int DefinedSize = 0;     // characters for text fields, 0 when not given
  // Where the column comes from, for writing back; empty for expressions and
  // for recordsets built in memory.
  QString TablaBase;
  QString ColumnaBase;
  // Texts of a column the file compares ordinally (codes, periods, CUIT):
  // compared without regard to letter case but not by the Spanish rule,
  // which serves names, addresses and fields built in memory.
  bool Ordinal = false;
};

// A snapshot of one field of the current row: name, type, defined size and
// value. Passed as a command argument it binds a parameter of its own type.
struct Campo {
  QString Name;
  int Type = adEmpty;
  int DefinedSize = 0;
  QVariant Value;
};

// One condition of a filter or find: `campo op valor`. Operators: "=", "<>",
// "<", ">", "<=", ">=", "LIKE" ("*" or "%" match any run, "_" or "?" one
// character; text comparisons ignore letter case, as the engine's do).
// The value is data: whatever it holds is compared, never parsed.
struct Condicion {
  QString Campo;
  QString Operador = "=";
  QVariant Valor;
};

// A filter: conditions joined by AND inside a group, groups joined by OR.
struct Criterio {
  QList<QList<Condicion>> Grupos;
  static Criterio Una(const QString &campo, const QString &op, const QVariant &valor) {
    Criterio c;
    c.Grupos.append({Condicion{campo, op, valor}});
    return c;
  }
  // Reads the textual form: "Campo = 'x' AND Otro > 3 OR Campo LIKE 'AB*'",
  // with texts in single quotes (a quote doubled inside), dates between '#',
  // numbers, NULL, and parentheses around AND groups. Throws DbError when the
  // text is not a valid criterion.
  static Criterio Parse(const QString &texto);
};

class Recordset {
 public:
  Recordset();  // a closed recordset with no fields

  // --- building in memory -------------------------------------------------
  // Fields are appended while the recordset is closed; Open() then opens an
  // empty recordset to which rows are added with AddNew/Update.
  void AppendField(const QString &name, int type, int definedSize = 0);
  void Open();
  void Close();
  int State() const;  // adStateOpen or adStateClosed

  // --- fields ---------------------------------------------------------------
  int FieldCount() const;
  const CampoDef &FieldDef(int index) const;
  // Index of a field by name, ignoring letter case; -1 when there is none.
  int FieldIndex(const QString &name) const;
  Campo Field(int index) const;
  Campo Field(const QString &name) const;  // throws DbError for an unknown name
  // Value of a field of the current row. Null for database nulls and for
  // fields not yet set in a new row. Throws DbError at BOF/EOF.
  QVariant Value(int index) const;
  QVariant Value(const QString &name) const;
  QVariant operator[](const QString &name) const { return Value(name); }
  // Changes a field of the current row (starting an edit of it). The value
  // is converted to the field's type; Null and Empty store Null.
  void SetValue(int index, const QVariant &value);
  void SetValue(const QString &name, const QVariant &value);
  // Sets field `index` to the value of field `campo` of `origen`'s current
  // row, as SetValue(index, origen.Value(campo)) sets it, without making a
  // QVariant of the usual values. A text longer than the field's defined
  // size (in characters) is not set: false, the field left as it was.
  bool CopiarValor(int index, const Recordset &origen, int campo);
  // The value the row had when it was read or last written back.
  QVariant OriginalValue(const QString &name) const;

  // --- cursor -----------------------------------------------------------------
  bool Bof() const;
  bool Eof() const;
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Move(long n);
  long RecordCount() const;       // rows visible under the current filter
  long AbsolutePosition() const;  // 1-based; -1 at BOF, -3 at EOF, as ADO
  void SetAbsolutePosition(long position);
  // A bookmark identifies a row for the life of the recordset and its clones.
  qint64 Bookmark() const;
  void SetBookmark(qint64 bookmark);

  // --- find, filter, sort ---------------------------------------------------
  // Find moves to the first row from the start row (skipping `skip` rows)
  // that meets the condition; when none does it stops at EOF (forward) or
  // BOF (backward). Returns whether a row was found.
  bool Find(const Condicion &condicion, long skip = 0, int direction = adSearchForward,
            qint64 startBookmark = -1);
  bool Find(const QString &criterio, long skip = 0, int direction = adSearchForward,
            qint64 startBookmark = -1);
  void SetFilter(const Criterio &criterio);
  void SetFilter(const QString &criterio);  // "" removes the filter
  void SetFilter(int filterGroup);          // FilterGroupEnum
  void SetFilter(std::function<bool(const Recordset &)> predicado);
  void ClearFilter();
  // "Campo [ASC|DESC], ..."; "" restores the reading order.
  void SetSort(const QString &sort);
  QString Sort() const;

  Recordset Clone() const;
  // The values of every visible row, in the cursor's order (filter and sort
  // as they stand, a row being edited with its edited values), read without
  // moving the cursor or ending an edit. Null for a value never set.
  QVector<QVector<QVariant>> ValoresVisibles() const;
  // The same rows taken to be read later without copying their values
  // (FilasTomadas.h).
  FilasTomadas TomarVisibles() const;

  // --- editing ----------------------------------------------------------------
  void AddNew();
  void Update();        // ends the edit of the current row (in memory)
  void CancelUpdate();  // undoes the edit of the current row, or the new row
  void Delete();        // marks the current row deleted
  int EditMode() const;
  int Status() const;   // RecordStatusEnum of the current row
  // Undoes every change not yet written back: new rows go, deleted rows
  // return, changed rows take their original values.
  void CancelBatch();
  // Writes every pending row (new, changed, deleted) to the active
  // connection in one transaction. On any failure nothing is written, the
  // rows stay pending and DbError is thrown.
  void UpdateBatch(int affect = adAffectAll);
  // Number of rows with pending changes.
  long PendingCount() const;

  // --- connection ---------------------------------------------------------------
  Conexion *ActiveConnection() const;
  void SetActiveConnection(Conexion *conexion);  // nullptr disconnects

  // Whether two handles refer to the same recordset.
  bool isSameAs(const Recordset &other) const { return c_ == other.c_; }

  // Internal: used by the reader that fills a recordset from a statement.
  RecordsetDatos &datos_();

 private:
  explicit Recordset(std::shared_ptr<RecordsetCursor> c);
  void Poner(int index, Celda &&nuevo);  // the field's new value, kept for an undo
  std::shared_ptr<RecordsetCursor> c_;
  friend class Comando;
  friend Recordset RecordsetSobre(std::shared_ptr<RecordsetCursor> c);
};

// Gives back to the system the memory of rows kept for the next recordsets
// (64 MB at most), as malloc_trim does for the heap.
void SoltarMemoriaGuardada();

}  // namespace db
