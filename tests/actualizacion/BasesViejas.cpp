/*
 * Rolls a shipped database back to an older schema step, for tests. Pasos lists, newest first, the
 * statements that undo each step, and Columnas names the columns each step added. LlevarAVersion
 * walks Pasos from the top and stops at the first step not above the target. For each step it
 * passes, it drops that step's columns and runs its statements. It then edits the stored schema
 * text directly, resets user_version and writes Version. Each helper opens its own connection, so
 * every call works on the file as it stands on disk.
 */
#include "BasesViejas.h"

#include "platform/db/Conexion.h"
#include "tests/support/Prueba.h"

#include <sqlite3.h>
#include <stdexcept>

namespace prueba {
namespace {

struct Deshacer {
  const char *version;  // the step undone when the file is below it
  // These statements run in order, after the step's columns are dropped.
  std::vector<const char *> sentencias;
};

QStringList Columnas(const char *version) {
  static const QMap<QString, QStringList> columnas = {
      {"010003", {"Parametros.versionSistema", "Empleados.AumentoSalario", "DeclaracionesJuradas.AporteEspecial"}},
      {"010004", {"Empleados.AF_TipoOperacion", "Empleados.Remuneracionimponible6"}},
      {"010005",
       {"Empleados.AF_Adicionales", "Empleados.AF_Premios", "Empleados.AF_Rem788_05", "Empleados.AF_Remuneracion7",
        "Empleados.AF_CantidadHorasExtras"}},
      {"010007", {"DeclaracionesJuradas.vTDJ"}},
      {"010008", {"Empleados.RemuneracionZUR"}},
      {"010009",
       {"Empleados.AF_ConceptoNoRemunerativo", "Empleados.AF_Maternidad", "Empleados.AF_RetificaRemuneracion"}},
      {"010010",
       {"Empleados.AF_Remuneracion9", "Empleados.AF_RemumeracionTareaDiferencial", "Empleados.AF_HorasTrabajadas"}},
  };
  // A step with no entry, such as "010002", gives an empty list.
  return columnas.value(QString::fromLatin1(version));
}

const std::vector<Deshacer> &Pasos() {
  // The order matters: the loop stops at the first step not above the target. For "010005" it
  // undoes 010010, 010009, 010008 and 010007, then stops.
  static const std::vector<Deshacer> pasos = {
      {"010010",
       {"DELETE FROM AF_ModalidaddeContratacion WHERE idModalidaddeContratacion IN (204,205,206,211,212,213,222)",
        "UPDATE Parametros SET versionAFIP = '32'"}},
      {"010009",
       {"DELETE FROM AF_ModalidaddeContratacion WHERE idModalidaddeContratacion IN (201,202,203,221,223)",
        "UPDATE Parametros SET versionAFIP = '31'"}},
      {"010008",
       {"UPDATE SysConsultas SET Sql = replace(Sql, 'RemuneracionZUR', 'RemuneracionImponible4') "
        "WHERE Nombre = 'CalcularDJ'"}},
      {"010007", {}},
      {"010005", {}},
      {"010004", {"ALTER TABLE Pagos DROP COLUMN Fecha"}},
      {"010003", {"DROP TABLE Pagos", "DELETE FROM SysConsultas WHERE Nombre = 'CalcularDJ'"}},
      {"010002",
       {"DELETE FROM AF_Actividades WHERE rowid > 10",
        "UPDATE AF_Zonas_Geograficas SET Descripcion = 'vieja' WHERE rowid = 1",
        "DELETE FROM AF_LocalidadesGeograficas WHERE idLocalidadesGeograficas = 0"}},
  };
  return pasos;
}

void Sql(sqlite3 *db, const QString &sql) {
  char *error = nullptr;
  // sqlite3_exec runs every statement in the text. Any failure becomes an exception that carries
  // SQLite's message and the statement.
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    // A failure without a message from SQLite is reported as "?".
    const std::string texto = std::string(error ? error : "?") + " en: " + sql.toStdString();
    sqlite3_free(error);
    throw std::runtime_error(texto);
  }
}

}  // namespace

void Ejecutar(const QString &ruta, const QString &sql) {
  db::Conexion cx;
  cx.Open(CadenaPara(ruta));
  Sql(cx.handle(), sql);
}

db::Recordset Leer(const QString &ruta, const QString &sql) {
  db::Conexion cx;
  cx.Open(CadenaPara(ruta));
  db::Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = sql;
  return c.Open();
}

QVariant Valor(const QString &ruta, const QString &sql) {
  db::Recordset rs = Leer(ruta, sql);
  // No row gives an invalid QVariant. Otherwise only the first column of the first row is
  // returned.
  if (rs.RecordCount() == 0) return QVariant();
  rs.MoveFirst();
  return rs.Value(0);
}

void LlevarAVersion(const QString &ruta, const QString &version, const QVariant &guardada,
                    bool columnas010009) {
  db::Conexion cx;
  cx.Open(CadenaPara(ruta));
  sqlite3 *db = cx.handle();
  // Before the program's own steps: no triggers on the roster.
  Sql(db, "DROP TRIGGER Empleados_Declaracion");
  Sql(db, "DROP TRIGGER Empleados_DeclaracionClave");
  for (const Deshacer &d : Pasos()) {
    // Versions are six-digit strings, so comparing them as text orders them: "010003" < "010010".
    if (version >= QLatin1String(d.version)) break;
    // With columnas010009, the "010009" step keeps its columns but still runs its statements.
    const bool conservar = columnas010009 && QLatin1String(d.version) == QLatin1String("010009");
    if (!conservar)
      for (const QString &c : Columnas(d.version)) {
        const QStringList tc = c.split('.');
        // "Empleados.AF_Maternidad" becomes "ALTER TABLE Empleados DROP COLUMN AF_Maternidad".
        Sql(db, "ALTER TABLE " + tc[0] + " DROP COLUMN " + tc[1]);
      }
    for (const char *s : d.sentencias) Sql(db, QString::fromLatin1(s));
  }
  // Before the program's own steps: the lookup names compared as NOCASE.
  Sql(db, "PRAGMA writable_schema = ON");
  // writable_schema, turned on just before, lets the CREATE text in sqlite_master be edited. The
  // ESCAPE makes "_" literal, so only AF_ and PM_ tables are matched.
  Sql(db,
      "UPDATE sqlite_master SET sql = replace(sql, 'COLLATE ES', 'COLLATE NOCASE') "
      "WHERE type = 'table' AND (name LIKE 'AF\\_%' ESCAPE '\\' OR name LIKE 'PM\\_%' ESCAPE '\\')");
  // Before the first reload: the keys of zones and localities were SHORT.
  if (version < QLatin1String("010002"))
    Sql(db,
        "UPDATE sqlite_master SET sql = replace(replace(sql, 'idZonasGeograficas TEXT(2) COLLATE NOCASE', "
        "'idZonasGeograficas SHORT'), 'idLocalidadesGeograficas LONG', 'idLocalidadesGeograficas SHORT') "
        "WHERE type = 'table' AND name IN ('AF_Zonas_Geograficas', 'AF_LocalidadesGeograficas')");
  Sql(db, "PRAGMA writable_schema = OFF");
  // A user_version of 0 means none of the program's own steps have run.
  Sql(db, "PRAGMA user_version = 0");
  // An invalid guardada stores `version`. A QVariant holding nullptr is valid but null, so it
  // stores NULL.
  const QVariant v = guardada.isValid() ? guardada : QVariant(version);
  if (v.isNull())
    Sql(db, "UPDATE Parametros SET Version = NULL");
  else
    Sql(db, "UPDATE Parametros SET Version = '" + v.toString() + "'");
  if (version < QLatin1String("010002")) {
    // The zone codes were numbers then, stored as such (a new connection
    // reads the SHORT declaration).
    db::Conexion zonas;
    zonas.Open(CadenaPara(ruta));
    // Codes holding any non-digit are deleted, and the rest become integers.
    Sql(zonas.handle(), "DELETE FROM AF_Zonas_Geograficas WHERE idZonasGeograficas GLOB '*[^0-9]*'");
    Sql(zonas.handle(), "UPDATE AF_Zonas_Geograficas SET idZonasGeograficas = CAST(idZonasGeograficas AS INTEGER)");
  }
}

}  // namespace prueba
