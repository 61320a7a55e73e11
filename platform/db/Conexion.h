// A connection to one database file, opened from a connection string, and
// the command object that runs statements and stored queries on it.
#pragma once

#include "Recordset.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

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
  // creates nothing. Other keys (provider, user, password, mode) are
  // accepted and kept; the database file carries no password.
  void Open(const QString &connectionString);
  void Close();
  int State() const { return db_ ? adStateOpen : adStateClosed; }
  QString ConnectionString() const { return cadena_; }
  QString Archivo() const { return archivo_; }
  int CursorLocation = adUseClient;

  // Runs one statement that returns no rows; returns the rows it changed.
  long Execute(const QString &sql);

  // The tables of the database: fields TABLE_NAME and TABLE_TYPE ("TABLE",
  // "VIEW", or "SYSTEM TABLE" for the engine's and the layer's own).
  Recordset OpenSchemaTables();

  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool EnTransaccion() const;

  sqlite3 *handle() const { return db_; }
  // Throws DbError with the engine's last message.
  [[noreturn]] void Fallar(int rc) const;

 private:
  sqlite3 *db_ = nullptr;
  QString cadena_;
  QString archivo_;
};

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
