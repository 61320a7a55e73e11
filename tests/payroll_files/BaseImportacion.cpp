/*
 * Seeds the program's database with two companies, a 2019/09 roster of two employees, another
 * period's row and a known family member, then points the data server at it. `Intentar` runs an
 * import and turns its result or its FallaImportacion into an `Importada`. Reads go through SQLite
 * directly and read-only, apart from the data server's connection.
 */
#include "BaseImportacion.h"

#include "platform/db/Conexion.h"

#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace prueba {

Importada Intentar(const std::function<fondo::ResultadoImportacion()> &importar) {
  Importada r;
  try {
    const fondo::ResultadoImportacion hecha = importar();
    r.empleados = hecha.empleados;
    r.familiares = hecha.familiares;
  } catch (const fondo::FallaImportacion &e) {
    // The Estado values follow tipo shifted by one, so tipo 0 becomes NoExiste and Finalizado
    // stays for success. Other exceptions pass through.
    r.estado = Importada::Estado(int(e.tipo) + 1);
    r.mensaje = e.Description;
  }
  return r;
}

void BaseImportacion::SetUp() {
  base = carpeta.archivo("DBTarvine.mdb");
  ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
  // The old roster of 2019/09: two employees; another period's row, and a
  // family member already known.
  CrearBase(base, QString(R"(
INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME SA');
INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%2', 'ZUR KORVEL');
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/09', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES ('%1', '2019/09', 0, '20-11111111-2', 'VIEJO UNO');
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES ('%1', '2019/09', 0, '20-33333333-4', 'VIEJO DOS');
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/08', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES ('%1', '2019/08', 0, '20-11111111-2', 'OTRO MES');
INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-22222222-3', 44444444, 'YA ESTABA');
)").arg(kEmpresa, kEspecial));
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(base);
}

void BaseImportacion::TearDown() { gSvrDatos().Desconectar(); }

QVariant BaseImportacion::EnBase(const QString &sql) {
  sqlite3 *db = nullptr;
  // Opens read-only, so a check can never change what the import left.
  if (sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database");
  sqlite3_stmt *st = nullptr;
  QVariant v;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    const std::string m = sqlite3_errmsg(db);
    // The database is closed before throwing, so a bad query leaves no handle open.
    sqlite3_close(db);
    throw std::runtime_error("bad query: " + m);
  }
  // Only the first column of the first row is read; no row or NULL gives an invalid QVariant.
  if (sqlite3_step(st) == SQLITE_ROW) {
    switch (sqlite3_column_type(st, 0)) {
      case SQLITE_NULL:
        break;
      case SQLITE_INTEGER:
        v = qlonglong(sqlite3_column_int64(st, 0));
        break;
      case SQLITE_FLOAT:
        v = sqlite3_column_double(st, 0);
        break;
      default:
        // Text and blob columns both come back as UTF-8 text.
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

QString BaseImportacion::Nomina(const QString &periodo, const QString &cuit) {
  // Covers only Secuencia 0. The inner ORDER BY sets the CUIL order, and an empty roster gives an
  // empty QString.
  return EnBase(QString("SELECT group_concat(CUIL, ' ') FROM (SELECT CUIL FROM Empleados WHERE "
                        "CUIT = '%1' AND Periodo = '%2' AND Secuencia = 0 ORDER BY CUIL)")
                    .arg(cuit, periodo))
      .toString();
}

void BaseImportacion::Sql(const QString &sql) { CrearBase(base, sql); }

}  // namespace prueba
