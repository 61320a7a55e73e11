// A connection to one database file, opened from a connection string, and
// the command object that runs statements and stored queries on it.
#pragma once

#include "Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3;

namespace db {

// Parses "Key=Value;Key2='a;b';..." into lower-cased keys and their values.
QHash<QString, QString> LeerCadenaConexion(const QString &cadena);

class Conexion {
 public:
  Conexion();
  ~Conexion();
  Conexion(const Conexion &) = delete;
  Conexion &operator=(const Conexion &) = delete;

  // Opens the file named by the connection string's "Data Source". A
  // missing file, or one that is not a database, fails with DbError and
  // creates nothing. "Mode=Read" opens the file read-only: nothing can
  // change it through this connection (for files that must stay as they
  // came, such as an exchange file being imported). "VFS=name" opens it
  // through the engine's VFS of that name instead of the default one (the
  // I/O-fault tests read what a faulted run left with "VFS=unix"; files
  // attached to the connection follow it). "Externo=Si" opens a file that
  // comes from outside the program (an exchange file, the update database):
  // see ArchivoExterno below. "Nombre=ruta" is the file the messages name
  // (the file the user chose, when the connection reads a work copy of
  // it). Other keys (provider, user, password) are accepted and kept; the
  // database file carries no password.
  void Open(const QString &connectionString);
  // Closes the connection. While a transaction is open the close waits: the
  // connection stays open until the outermost transaction commits or rolls
  // back, then closes. Nothing written inside it is lost by the close.
  void Close();
  int State() const { return db_ ? adStateOpen : adStateClosed; }
  bool SoloLectura() const { return soloLectura_; }
  bool Externo() const { return externo_; }
  QString ConnectionString() const { return cadena_; }
  QString Archivo() const { return archivo_; }
  int CursorLocation = adUseClient;

  // Runs one statement that returns no rows; returns the rows it changed.
  long Execute(const QString &sql);
  // The same for one statement with `valores` bound by position (?1, ?2…).
  long Execute(const QString &sql, const QVariantList &valores);
  // The first column of every row of one statement (with `valores` bound by
  // position), as text: a null is an empty text.
  QStringList Textos(const QString &sql, const QVariantList &valores = {});

  // The tables of the database: fields TABLE_NAME and TABLE_TYPE ("TABLE",
  // "VIEW", or "SYSTEM TABLE" for the engine's and the layer's own).
  Recordset OpenSchemaTables();
  // Whether the file has an ordinary table of that name (compared without
  // regard to letter case): not a view, not one of the engine's own.
  bool TablaReal(const QString &nombre);

  // Transactions nest: the outermost begins with the write lock taken
  // (BEGIN IMMEDIATE), inner ones are savepoints. CommitTrans ends the
  // innermost; only the outermost commit writes to the file.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool EnTransaccion() const;
  int Profundidad() const { return int(niveles_.size()); }

  // Work to undo in memory when the transaction level open now (or one
  // that encloses it) rolls back; dropped when the outermost commits. A
  // batch written inside a caller's transaction registers here the way to
  // make its rows pending again.
  void AlDeshacer(std::function<void()> deshacer);

  sqlite3 *handle() const { return db_; }
  // Throws DbError with a Spanish message for the engine's code, followed
  // by the engine's own text.
  [[noreturn]] void Fallar(int rc) const;

 private:
  void CerrarAhora();
  void Deshacer(size_t desdeNivel);
  sqlite3 *db_ = nullptr;
  QString cadena_;
  QString archivo_;
  QString nombre_;  // the file the messages name
  bool soloLectura_ = false;
  bool externo_ = false;
  qint64 limitePasos_ = 0;  // of the statements on an outside file
  qint64 pasos_ = 0;        // run so far, counted by the progress handler
  static int Progreso(void *conexion);
  bool cierrePendiente_ = false;
  struct Nivel {
    std::vector<std::function<void()>> deshacer;
  };
  std::vector<Nivel> niveles_;
};

// A file from outside the program ("Externo=Si") may have been written by
// anyone. Its connection:
//  - is read-only and never writes beside the file: the file is opened as
//    unchangeable (no journal, no "-wal" or "-shm" file is made or read);
//  - is refused when a journal of another program lies beside the file (a
//    write in progress or left half-done: the file alone is not whole);
//  - is refused when the file holds virtual tables or computed columns,
//    whose reading runs code the file brings;
//  - interrupts its statements once they have run more engine steps than
//    the file's size can justify (LimitePasos): a view or query made never
//    to end fails with a message naming the file.
namespace externo {
// The engine steps the statements of a connection on an outside file of
// `bytes` may run together: a fixed allowance plus many steps for each
// byte, far more than reading every table of the file a few times takes.
qint64 LimitePasos(qint64 bytes);
// The journal ("-journal" with content, or "-wal" with content) that lies
// beside `archivo`; empty when none.
QString DiarioAlLado(const QString &archivo);
// The refusal of a file `nombre` with a journal `diario` beside it.
QString MensajeDiario(const QString &nombre, const QString &diario);
}  // namespace externo

// The time a statement waits for a file another program has locked before
// it fails as locked (5 seconds). Tests shorten it.
void FijarEsperaBloqueo(int milisegundos);
int EsperaBloqueo();

// Whether a failure is the file locked by another program.
bool EsBloqueo(const DbError &e);
// Whether a failure is the file not opened at all (no descriptor or memory
// to be had, no permission to read it): nothing is known of its contents.
bool NoSeAbrio(const DbError &e);
// Whether a failure comes from the file rather than from the statement: a
// failing or full disk, a lock, a damaged or unreadable file, a lack of
// memory or of permission.
bool EsFallaDelArchivo(const DbError &e);
// The system error an engine's failure to write a file stands for: ENOSPC
// for a full disk, EIO for a failed write, EACCES for a permission refused;
// 0 for any other failure.
int ErrorDelSistema(const DbError &e);

// The Spanish message for an engine failure on a file: what happened and
// what to do, then the engine's text for support.
QString MensajeMotor(int rc, const QString &archivo, const QString &textoMotor);

// A command parameter.
struct Parametro {
  QString Name;
  int Type = adVariant;
  int Direction = adParamInput;
  int Size = 0;
  QVariant Value;
};

// The table, inside every database file, that keeps the stored queries:
// name, declared parameters ("nombre tipo, ..."), and the SQL text, which
// refers to the parameters as :nombre.
inline constexpr const char *kTablaConsultas = "SysConsultas";

// A declared parameter of a stored query.
struct ParametroDeclarado {
  QString Nombre;
  int Tipo = adVariant;
  int Tamanio = 0;
};
// Reads a parameter declaration "pCuit TEXT(13), pSec SHORT".
QList<ParametroDeclarado> LeerParametrosDeclarados(const QString &texto);
// The layer's type for a declared column or parameter type name.
int TipoPorNombre(const QString &decltype_, int *tamanio = nullptr);

class Comando {
 public:
  Conexion *ActiveConnection = nullptr;
  QString CommandText;
  int CommandType = adCmdText;

  // The command's parameters. For a stored query that declares parameters,
  // reading Parameter(i) before any was appended fills the list from the
  // declaration (as the engine supplies them).
  QList<Parametro> &Parameters();
  Parametro &Parameter(int index);
  void AppendParameter(const Parametro &p) { parametros_.append(p); }

  // Runs a statement or stored query that returns no rows; returns the rows
  // it changed. "CREATE PROCEDURE name (params) AS sql" and "DROP PROCEDURE
  // name" keep the stored queries of the file.
  long Execute();
  // Runs a query and reads all its rows into a new disconnected recordset.
  Recordset Open();

 private:
  void PrepararSql(QString *sql, QList<ParametroDeclarado> *declarados);
  void CargarDeclarados();
  QList<Parametro> parametros_;
  bool declaradosCargados_ = false;
};

}  // namespace db
