// Helpers of the shipped-database tests: fresh copies of the built files in a
// temporary program folder, read through the program's data layer.
#pragma once

#include "core/SvrDatos.h"
#include "platform/db/Recordset.h"
#include "tests/support/Prueba.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

namespace pruebadb {

inline const char *kPrograma = "DBTarvine.mdb";
inline const char *kExportacion = "DBExport.MDB";
inline const char *kActualizacion = "ACT001.MDB";

// A temporary program folder with copies of the three built files and one
// data server over each.
class Bases {
 public:
  Bases();
  QString ruta(const char *archivo) const { return carpeta_->archivo(archivo); }
  bool existe(const char *archivo) const;
  SvrDatos &servidor(const char *archivo);

  // Every row of `sql` (command text), read disconnected.
  db::Recordset leer(const char *archivo, const QString &sql);
  // The stored query `nombre` run with `args`.
  db::Recordset consulta(const QString &nombre, const QVariant &args = QVariant());
  // The columns of a table, in the table's order (empty when the table is missing).
  QList<db::CampoDef> columnas(const char *archivo, const QString &tabla);
  QStringList tablas(const char *archivo);

 private:
  std::unique_ptr<prueba::CarpetaPrograma> carpeta_;
  std::map<QString, std::unique_ptr<SvrDatos>> servidores_;
};

QStringList Nombres(const QList<db::CampoDef> &campos);
// The rows of a recordset, each as its values joined by "|" ("<null>" for Null).
QStringList Filas(db::Recordset rs);
// Whether some row has `clave` (as text) in its first column; leaves the
// recordset on that row.
bool BuscarClave(db::Recordset &rs, const QString &clave);

}  // namespace pruebadb
