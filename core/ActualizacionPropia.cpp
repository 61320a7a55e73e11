// This program's own schema steps after the numbered ones (counted in the
// file's PRAGMA user_version). The shipped database is built at the last one.
#include "Actualizacion.h"
#include "NominaDeDeclaracion.h"
#include "SvrDatos.h"
#include "platform/db/Ado.h"

#include <QRegularExpression>

namespace actualizacion {
namespace {

QString Texto(SvrDatos &svr, const QString &sql) {
  db::Recordset rs = svr.ObtenerRecordset(sql, false, db::adCmdText);
  if (rs.RecordCount() == 0) return QString();
  rs.MoveFirst();
  return rs.Value(0).toString();
}

// Rebuilds `tabla` with `columna` declared COLLATE ES (the engine cannot
// change a column's collation in place): a copy with the new declaration
// takes the rows in their order, replaces the table and gets its indexes
// back. A table without that column is left alone.
void IntercalacionCastellana(SvrDatos &svr, const QString &tabla, const QString &columna) {
  QString sql = Texto(svr, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + tabla +
                               "' COLLATE NOCASE");
  const QRegularExpression definicion(
      "(\\b" + columna + "\\s+\\w+(?:\\s*\\(\\s*\\d+\\s*\\))?)(?:\\s+COLLATE\\s+\\w+)?",
      QRegularExpression::CaseInsensitiveOption);
  if (!sql.contains(definicion)) return;
  sql.replace(definicion, "\\1 COLLATE ES");
  const QString nueva = tabla + "_intercalacion";
  static const QRegularExpression cabeza("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]*\"|\\[[^\\]]*\\]|\\w+)",
                                         QRegularExpression::CaseInsensitiveOption);
  sql.replace(cabeza, "CREATE TABLE " + nueva);
  db::Recordset indices = svr.ObtenerRecordset(
      "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = '" + tabla +
          "' COLLATE NOCASE ORDER BY rowid",
      false, db::adCmdText);
  svr.Ejecutar(sql, db::adCmdText);
  svr.Ejecutar("INSERT INTO " + nueva + " SELECT * FROM " + tabla, db::adCmdText);
  svr.Ejecutar("DROP TABLE " + tabla, db::adCmdText);
  svr.Ejecutar("ALTER TABLE " + nueva + " RENAME TO " + tabla, db::adCmdText);
  if (indices.RecordCount() > 0) indices.MoveFirst();
  for (; !indices.Eof(); indices.MoveNext()) svr.Ejecutar(indices.Value(0).toString(), db::adCmdText);
}

// The names and descriptions users see in sorted lookup lists compare by the
// Spanish rule, as names and addresses do.
void NombresEnCastellano(SvrDatos &svr) {
  for (const char *t : {"AF_Actividades", "AF_ModalidaddeContratacion", "AF_Zonas_Geograficas",
                        "AF_Condicion", "AF_ObrasSociales", "AF_SituaciondeRevista", "AF_Regimen",
                        "AF_Siniestrados", "AF_TiposEmpleador"})
    IntercalacionCastellana(svr, QString::fromLatin1(t), "Descripcion");
  for (const char *t : {"PM_TipoDocumento", "PM_EstadoCivil", "PM_Nacionalidad", "PM_Parentesco",
                        "PM_MotivoBaja", "PM_ART"})
    IntercalacionCastellana(svr, QString::fromLatin1(t), "Nombre");
}

// A roster row only under a stored declaration: rows already in the file are
// left as they are; from now on the database refuses a new one, or one moved
// to another key, whose declaration is missing.
void NominaBajoDeclaracion(SvrDatos &svr) {
  for (const QString &sql : nominadj::DisparadoresNomina()) svr.Ejecutar(sql, db::adCmdText);
}

}  // namespace

std::vector<PasoPropio> &PasosPropios() {
  static std::vector<PasoPropio> pasos = {
      {"Nombres y descripciones de las tablas de códigos en orden castellano", NombresEnCastellano},
      {"La nómina sólo bajo una declaración jurada guardada", NominaBajoDeclaracion},
  };
  return pasos;
}

}  // namespace actualizacion
