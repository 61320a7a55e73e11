/*
 * Fills a copy of the program's database with one synthetic declaration: the company row, its
 * declaration row, then `filas` roster rows, plus family rows for every tenth employee. Everything
 * runs inside one transaction, with the two row statements prepared once and re-bound for each
 * row. The result is true only when the final COMMIT succeeds.
 */
#include "bench/DeclaracionSintetica.h"

#include "platform/db/Intercalacion.h"

#include <sqlite3.h>

bool LlenarDeclaracionSintetica(const QString &ruta, int filas) {
  db::RegistrarIntercalacionGlobal();
  sqlite3 *db;
  if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK) return false;
  // One transaction around every insert, so the rows are written by a single commit at the end
  // rather than one each.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "INSERT INTO Empresa (idEmpresa, Nombre, Domicilio) VALUES ('30-71234567-1', 'ACME SA', 'Calle 1');"
               "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) "
               "VALUES ('30-71234567-1', '2021/08', 0, '001900000000');",
               nullptr, nullptr, nullptr);
  // `e` writes roster rows and `f` family rows; the roster SQL fixes CUIT, period and sequence to
  // those of the declaration row inserted just above, so every row belongs to it.
  sqlite3_stmt *e, *f;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, idTipoDocumento, "
                     "NroDocumento, Sexo, FechaNacimiento, Calle, Localidad, CantidadHoras, Sindicato, "
                     "Monotributo, CodigodeObraSocial, CodigodeActividad, RemuneracionTotal, "
                     "RemuneracionImponible4, RemuneracionImponible5, RemuneracionZUR, ImpArt57, "
                     "ImpArt58, ImpArt55, Imp1273, ImpApOS, ImpCOS, ImpAdicOS, AumentoSalario, "
                     "ControlImportacionAFIP) VALUES ('30-71234567-1', '2021/08', 0, ?, ?, '96', ?, 'F', "
                     "'1980-05-01 00:00:00', 'AV SIEMPRE VIVA', 'LA PLATA', ?, ?, 0, ?, 49, ?, ?, ?, ?, "
                     "?, ?, ?, ?, ?, ?, ?, ?, 0)",
                     -1, &e, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES (?, ?, 'HIJO')",
                     -1, &f, nullptr);
  for (int r = 0; r < filas; ++r) {
    // The CUIL comes from `r` zero-padded to eight digits: r = 42 gives "20-00000042-1", and r = 0
    // gives the "20-00000000-1" that sorts first by CUIL.
    const QByteArray cuil = QString("20-%1-1").arg(r, 8, 10, QChar('0')).toUtf8();
    const QByteArray nombre = QString("EMPLEADO %1").arg(r).toUtf8();
    // Each row earns 1.37 more than the one before: r = 100 gives 250137.
    const double remu = 250000 + r * 1.37;
    // `i` follows the order of the placeholders in the SQL, so a column added there needs its bind
    // in the same position. At r = 0 every modulo test is zero, giving 0 hours, no union, fund
    // "000208", Imponible5 500 and AumentoSalario 1000.
    int i = 1;
    sqlite3_bind_text(e, i++, cuil.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(e, i++, nombre.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(e, i++, 20000000 + r);
    sqlite3_bind_int(e, i++, r % 3 ? 1 : 0);
    sqlite3_bind_int(e, i++, r % 4 ? 1 : 0);
    sqlite3_bind_text(e, i++, r % 5 ? "104356" : "000208", -1, SQLITE_STATIC);
    sqlite3_bind_double(e, i++, remu);
    sqlite3_bind_double(e, i++, remu);
    sqlite3_bind_double(e, i++, r % 7 ? 0 : 500);
    sqlite3_bind_double(e, i++, remu);
    // The seven rates fill ImpArt57 through ImpAdicOS in column order; r = 0 gives ImpArt57 =
    // 250000 × 0.02 = 5000.
    for (double tasa : {0.02, 0.005, 0.001, 0.0015, 0.03, 0.06, 0.001})
      sqlite3_bind_double(e, i++, remu * tasa);
    sqlite3_bind_double(e, i++, r % 9 ? 0 : 1000);
    sqlite3_step(e);
    // The reset lets the same statement take the next row's bindings.
    sqlite3_reset(e);
    // Every tenth employee has family: two members and one in turn, so that
    // 200,000 employees have 30,000, within the declaration's short count.
    if (r % 10 == 0)
      for (int h = 1; h <= (r % 20 == 0 ? 2 : 1); ++h) {
        sqlite3_bind_text(f, 1, cuil.constData(), -1, SQLITE_TRANSIENT);
        // Document numbers are r*10+h, so r = 10 gets 101, and r = 20 gets 201 and 202.
        sqlite3_bind_int(f, 2, r * 10 + h);
        sqlite3_step(f);
        sqlite3_reset(f);
      }
  }
  sqlite3_finalize(e);
  sqlite3_finalize(f);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // The connection is closed whether or not the commit succeeded; only the commit decides the
  // result.
  sqlite3_close(db);
  return ok;
}
