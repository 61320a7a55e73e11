/*
 * Builds the SQL text of the sweep's fixtures and runs it on the program's database through
 * prueba::CrearBase. The fixtures are a company, declaration headers and roster rows keyed by a
 * running number. Single values are read back straight through SQLite, read-only. Two on-disk
 * states are prepared from these: a change committed after a backup, and a journal left by a
 * process killed inside its transaction. The builders only return text, so callers join them into
 * one script.
 */
#include "tests/fallas/Fixtures.h"

#include "maintenance/Mantenimiento.h"
#include "tests/support/Acotado.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace barrido {

void Sql(const Programa &p, const QString &sql) { prueba::CrearBase(p.base, sql); }

QString SqlEmpresa() {
  return QString("INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, ExportaAFIP, PagaAsignaciones) "
                 "VALUES ('%1', 'ACME SA', 'CALLE 1', 'CIUDAD', -1, 0);\n")
      .arg(kCuit);
}

QString SqlDeclaracion(const QString &periodo, int secuencia) {
  return QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '%2', %3, "
                 "'001900000000');\n")
      .arg(kCuit, periodo)
      .arg(secuencia);
}

// Row i's middle part is 10000000 + i, so i = 3 gives "20-10000003-1"; SqlNomina uses the same
// number as the row's document number.
QString Cuil(int i) { return QString("20-%1-1").arg(10000000 + i); }

// Odd rows get Sindicato -1 and even rows 0, and row i's three salary columns are 100000 + 10*i
// (row 2 gets 100020); n of 0 or less yields just BEGIN and COMMIT.
QString SqlNomina(const QString &periodo, int secuencia, int n) {
  QString sql = "BEGIN;\n";
  for (int i = 0; i < n; ++i)
    sql += QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, idTipoDocumento, NroDocumento, "
                   "Nombre, Sexo, FechaAlta, CantidadHoras, Sindicato, CodigodeSituacion, CodigodeCondicion, "
                   "CodigodeActividad, CodigodeModalidad, CodigodeObraSocial, RemuneracionTotal, "
                   "RemuneracionImponible4, RemuneracionImponible5) VALUES ('%1', '%2', %3, '%4', '96', %5, "
                   "'EMPLEADO %6', 'M', '2020-01-01', 1, %7, 1, 1, 49, 8, '104356', %8, %8, %8);\n")
               .arg(kCuit, periodo)
               .arg(secuencia)
               .arg(Cuil(i))
               .arg(10000000 + i)
               .arg(i)
               .arg(i % 2 ? -1 : 0)
               .arg(100000 + 10 * i);
  return sql + "COMMIT;\n";
}

QString Valor(const QString &base, const char *sql) {
  sqlite3 *db = nullptr;
  QString v;
  sqlite3_stmt *st = nullptr;
  // The three calls are chained with &&, so a failed open, a failed prepare or a query with no row
  // leaves v empty.
  if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
  // Both calls run on every path and accept a null handle, so an early failure needs no branch of
  // its own.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return v;
}

bool ConResguardo(const Programa &p) {
  // The backup holds the 20-row roster and the name "ACME SA"; the later changes let a restore be
  // told apart by name.
  Sql(p, SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 20));
  if (prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "copia.Zip"); }) != 0) return false;
  Sql(p, "UPDATE Empresa SET Nombre = 'CAMBIADA'; DELETE FROM Empleados; VACUUM;");
  return true;
}

bool EscrituraCortada(const Programa &p, const QString &periodo, int filas) {
  // SqlNomina's rows without its own transaction: they join this one.
  QString nomina = SqlNomina(periodo, 0, filas);
  // Strips SqlNomina's leading "BEGIN;" line and trailing "COMMIT;", so its rows run inside the
  // BEGIN opened below, which is never committed.
  nomina = nomina.mid(nomina.indexOf('\n') + 1);
  nomina.chop(QStringLiteral("COMMIT;\n").size());
  const QByteArray sql = ("PRAGMA cache_size = 4; BEGIN; " + SqlDeclaracion(periodo, 0) + nomina).toUtf8();
  const std::string r = prueba::EnHijoAcotado(
      [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(p.base).constData(), &db);
        // A script that fails stops here with "sin filas" and never reaches the kill, so the check
        // below fails.
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return std::string("sin filas");
        ::kill(::getpid(), SIGKILL);
        // Reached only if the process outlives its own SIGKILL.
        return std::string("vivo");
      },
      60);
  // Both parts are needed: the child's report of death by SIGKILL ("[señal 9]" on Linux) and a
  // non-empty journal file beside the database.
  return r == "[señal " + std::to_string(SIGKILL) + "]" && QFileInfo(p.base + "-journal").size() > 0;
}

}  // namespace barrido
