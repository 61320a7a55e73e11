// The numbered schema steps after the reload. Each statement runs by itself;
// one that fails (a column already there, a query to drop that is missing)
// is skipped (a failure of the disk is not: it ends the step) so that a step run again completes what an earlier run left
// half done. The caller holds the step's transaction. Also the change of a
// column's declaration, which the reload and the own steps need.
#include "Actualizacion.h"
#include "BaseDelPrograma.h"
#include "SvrDatos.h"
#include "core/generado/ConsultaCalcularDJ.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"

#include <QRegularExpression>
#include <QVariantList>

namespace actualizacion {
namespace {

// Whether a statement of a step that failed is one already done by an
// earlier run (a column already there, a query to drop that is missing), so
// the step goes on. A failing or full disk, a lock or a damaged file end the
// step instead: the engine may have rolled its transaction back already, and
// the statements after it would each be written on their own.
void Saltear(const db::DbError &e) {
  if (db::EsFallaDelArchivo(e) || !gSvrDatos().Conexion().EnTransaccion()) throw;
}

void Intentar(const QString &sql) {
  try {
    gSvrDatos().Ejecutar(sql, db::adCmdText);
  } catch (const db::DbError &e) {
    Saltear(e);
  }
}

void AgregarColumnas(const char *version) {
  for (const basedatos::ColumnaPaso &c : basedatos::ColumnasDePasos())
    if (QLatin1String(c.version) == QLatin1String(version))
      Intentar(QString("ALTER TABLE %1 ADD COLUMN %2").arg(QLatin1String(c.tabla), QLatin1String(c.definicion)));
}

void CrearCalcularDJ(const QString &version) {
  Intentar("DROP PROCEDURE CalcularDJ");
  Intentar("CREATE PROCEDURE CalcularDJ (" + ParametrosCalcularDJ() + ") AS " + SqlCalcularDJ(version));
}

// The first twelve columns of Pagos; the final layout adds Fecha.
constexpr const char *kColumnasPagos =
    "idPago INTEGER PRIMARY KEY, idTipoPago TEXT(1) COLLATE NOCASE, Cuit TEXT(13) COLLATE NOCASE, "
    "Periodo TEXT(7) COLLATE NOCASE, Secuencia LONG, FechapagoAnterior DATETIME, Dias LONG, "
    "NroActa1 LONG, FechaACTA DATETIME, Deuda DOUBLE, Capital DOUBLE, Interes DOUBLE";

bool TieneColumna(const QString &tabla, const QString &columna) {
  db::Recordset rs = gSvrDatos().ObtenerRecordset(
      QString("SELECT 1 FROM pragma_table_info('%1') WHERE name = '%2' COLLATE NOCASE").arg(tabla, columna),
      false, db::adCmdText);
  return rs.RecordCount() > 0;
}

// Appends contract-type rows by position (code, from, to, description) in one
// batch. A batch the engine refuses is skipped like any other statement
// (not one the disk refuses).
struct FilaContrato {
  int codigo;
  const char *desde;
  const char *descripcion;
};
void AgregarContratos(std::initializer_list<FilaContrato> filas) {
  SvrDatos &svr = gSvrDatos();
  try {
    db::Recordset rs = svr.ObtenerRecordset("SELECT * FROM AF_ModalidaddeContratacion", false, db::adCmdText);
    for (const FilaContrato &f : filas) {
      rs.AddNew();
      rs.SetValue(0, f.codigo);
      rs.SetValue(1, QString::fromLatin1(f.desde));
      rs.SetValue(2, QStringLiteral("999999"));
      rs.SetValue(3, QString::fromUtf8(f.descripcion));
      rs.Update();
    }
    svr.ReconectarRs(rs);
    rs.UpdateBatch();
    svr.DesconectarRs(rs);
  } catch (const db::DbError &e) {
    Saltear(e);
  }
}

QString Texto(SvrDatos &svr, const QString &sql, const QVariant &args) {
  db::Recordset rs = svr.ObtenerRecordset(sql, false, db::adCmdText, args);
  if (rs.RecordCount() == 0) return QString();
  rs.MoveFirst();
  return rs.Value(0).toString();
}

}  // namespace

bool RedeclararColumna(SvrDatos &svr, const QString &tabla, const QString &columna,
                       const std::function<QString(const QString &)> &nueva) {
  QString sql = Texto(svr, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", tabla);
  // The column's name, its type with a size and its collation.
  const QRegularExpression definicion("(?<![\\w\"\\[])" + QRegularExpression::escape(columna) +
                                          "\\s+\\w+(?:\\s*\\(\\s*\\d+\\s*\\))?(?:\\s+COLLATE\\s+\\w+)?",
                                      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = definicion.match(sql);
  if (!m.hasMatch()) return false;
  const QString declaracion = nueva(m.captured().simplified());
  if (declaracion.compare(m.captured().simplified(), Qt::CaseInsensitive) == 0) return false;
  sql.replace(m.capturedStart(), m.capturedLength(), declaracion);
  // The engine cannot change a column's declaration in place: a copy with
  // the new one takes the rows in their order, replaces the table and gets
  // its indexes back.
  const QString copia = tabla + "_declarada";
  static const QRegularExpression cabeza("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]*\"|\\[[^\\]]*\\]|\\w+)",
                                         QRegularExpression::CaseInsensitiveOption);
  sql.replace(cabeza, "CREATE TABLE " + copia);
  db::Recordset indices = svr.ObtenerRecordset(
      "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = ? COLLATE NOCASE "
      "ORDER BY rowid",
      false, db::adCmdText, tabla);
  QStringList sentencias = {sql, "INSERT INTO " + copia + " SELECT * FROM " + tabla, "DROP TABLE " + tabla,
                            "ALTER TABLE " + copia + " RENAME TO " + tabla};
  if (indices.RecordCount() > 0) indices.MoveFirst();
  for (; !indices.Eof(); indices.MoveNext()) sentencias << indices.Value(0).toString();
  for (const QString &s : sentencias) svr.Ejecutar(s, db::adCmdText);
  return true;
}

QString ParametrosCalcularDJ() { return QString::fromUtf8(kParametrosCalcularDJ); }

QString SqlCalcularDJ(const QString &version) {
  QString sql = QString::fromUtf8(kSqlCalcularDJ);
  // The earlier form takes the union base (rows 17 and 19) from
  // RemuneracionImponible4, the only place RemuneracionZUR appears.
  if (version == "010003") sql.replace("RemuneracionZUR", "RemuneracionImponible4");
  return sql;
}

bool ActualizarVersion010003() {
  AgregarColumnas("010003");
  Intentar(QString("CREATE TABLE Pagos (%1)").arg(QLatin1String(kColumnasPagos)));
  CrearCalcularDJ("010003");
  return true;
}

bool ActualizarVersion010004() {
  AgregarColumnas("010004");
  // Pagos takes its final layout by gaining Fecha: vouchers issued while the
  // database stood at "010003" stay, with Fecha empty.
  if (!TieneColumna("Pagos", "idPago"))
    Intentar(QString("CREATE TABLE Pagos (%1, Fecha DATETIME)").arg(QLatin1String(kColumnasPagos)));
  else if (!TieneColumna("Pagos", "Fecha"))
    Intentar("ALTER TABLE Pagos ADD COLUMN Fecha DATETIME");
  return true;
}

bool ActualizarVersion010005() {
  AgregarColumnas("010005");
  return true;
}

bool ActualizarVersion010007() {
  AgregarColumnas("010007");
  return true;
}

bool ActualizarVersion010008() {
  AgregarColumnas("010008");
  CrearCalcularDJ("010008");
  Intentar("UPDATE Empleados SET RemuneracionZUR = RemuneracionImponible4 WHERE Periodo < '2009/02'");
  return true;
}

bool ActualizarVersion010009() {
  AgregarColumnas("010009");
  AgregarContratos({
      {201, "200812", "Puesto nuevo art 16 ley 26476 primer año"},
      {202, "200812", "Puesto nuevo art 16 ley 26476 Discapacitado art 34"},
      {203, "200812", "Puesto nuevo art 16 ley 26476 Discapacitado art 38"},
      {221, "200812", "Art 12 ley 26476 Regularizacion"},
      {223, "200812", "Art 12 ley 26476 Regularizacion discapacitado"},
  });
  return true;
}

bool ActualizarVersion010010() {
  AgregarColumnas("010010");
  AgregarContratos({
      {204, "200912", "Puesto nuevo art 16 ley 26476. meses 13 a 23"},
      {205, "200912", "Puesto nuevo art 16 ley 26476."},
      {206, "200912", "Puesto nuevo art 16 ley 26476 "},
      {211, "200912", "Art 11 inc b. ley 26476 Regularizacion personal"},
      {212, "200912", "Art 12 ley 26476 Regularizacion discapacitado"},
      {213, "200812", "Art 11 inc b. ley 26476 Regularizacion personal"},
      {222, "200912", "Art 12 inc b. ley 26476 Regularizacion personal"},
  });
  return true;
}

}  // namespace actualizacion
