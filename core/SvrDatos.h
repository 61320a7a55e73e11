// The data server: one object over one database connection.
//
// It reads into disconnected recordsets, runs statements and stored queries,
// binds command parameters, and attaches a recordset to its connection again
// when the caller writes its changes back. It handles no error itself: an
// engine error (db::DbError) reaches the caller unchanged.
#pragma once

#include "platform/db/Conexion.h"

#include <QString>
#include <QVariant>
#include <memory>

class SvrDatos {
 public:
  SvrDatos();
  ~SvrDatos();

  // The connection string with which Conectar opens the connection when it
  // is given none.
  QString cConexion;

  // Opens the connection unless it is already open.
  void Conectar(const QString &cConnectionString = QString());
  // Closes the connection when it is open.
  void Desconectar();
  // Runs a statement or stored query that returns no rows. `args` follows the
  // binding rules below. Returns the records affected, or for an Origen that
  // ends in "_A" or contains "_ACT_", the first parameter's value.
  qint32 Ejecutar(const QString &Origen, int SvrTipo, const QVariant &args = QVariant(),
                  bool Desconectarse = false);
  // Runs a query and returns its rows as a disconnected recordset.
  db::Recordset ObtenerRecordset(const QString &Origen, bool Desconectarse, int SvrTipo,
                                 const QVariant &args = QVariant());
  // Detaches the recordset from the connection.
  void DesconectarRs(db::Recordset &rs);
  // Opens the connection when closed and attaches the recordset to it.
  void ReconectarRs(db::Recordset &rs);

  int State() const { return conexion_->State(); }
  db::Conexion &Conexion() { return *conexion_; }

  // Binding rules for `args`:
  //  - QVariantList: for each element i, a quint8 creates "Param<i>" as
  //    adTinyInt, a QString "Param<i>" as adVarChar of its length, a qint16
  //    "Param<i>" as adInteger; then parameter i takes the element's value
  //    (a db::Campo gives its Value). So a list of such values creates the
  //    parameters, and a list of other values (int, double, dates, bools,
  //    fields) fills by position the parameters the stored query declares.
  //  - db::Campo: one parameter with the field's name, type and size.
  //  - QString: one parameter "id", adVarChar, of the text's length.
  //  - qint16: one parameter "Param0", adInteger.
  //  - db::Recordset: nothing.
  //  - anything else: the first declared parameter takes the value.
  static void ArmarParametros(db::Comando &cmd, const QVariant &args);

 private:
  std::unique_ptr<db::Conexion> conexion_;
};

Q_DECLARE_METATYPE(db::Campo)
Q_DECLARE_METATYPE(db::Recordset)

// The program-wide data server, created on first use.
SvrDatos &gSvrDatos();
