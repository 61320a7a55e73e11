/*
 * Raw SQLite baselines for the benchmarks. Each public job (building the exchange file, importing
 * it, totalling a declaration, exporting the tax agency's line file) is done here with sqlite3
 * calls and stdio, timed from its first step and answered in milliseconds. Sql, Abrir and
 * VincularSintetica are the shared plumbing, the last binding the synthetic key ("2021/08",
 * sequence 0) to parameters 1 to 3. Columna, ColumnasCalculo, Recalcular and VincularCalculo
 * recompute a roster row: positions are found once, each row is loaded into a CalcularAportes, and
 * the results are bound to an INSERT. ImportarDJ chains NominaRecalculada and
 * DeclaracionConTotales inside one transaction, with the exchange file attached as "dj".
 */
#include "bench/BasesCrudas.h"

#include "bench/DeclaracionSintetica.h"
#include "calculator/CalcularAportes.h"
#include "platform/db/Ado.h"
#include "roster/CalculoFila.h"
#include "roster/ReglasEmpleados.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bases {

namespace {

// The 37 roster columns that EmpleadosDJ and Empleados share, in the order NominaRecalculada binds
// them as parameters 1 to 37. CodigodeObraSocial is 30th, AporteAdicionaldeOS 34th and
// RemuneracionImponible5 35th, which the `parametros` table there depends on.
const char *const kColumnas =
    "CUIL, idTipoDocumento, NroDocumento, Nombre, Sexo, idEstadoCivil, FechaNacimiento, idNacionalidad, "
    "Calle, NroPuerta, Piso, Depto, Localidad, CodigoPostal, Telefono, FechaAlta, FechaBaja, idMotivoBaja, "
    "CantidadHoras, Sindicato, idSituacionRevistaSSS, Monotributo, Incapacitado, Conyuge, CantidaddeHijos, "
    "CodigodeSituacion, CodigodeCondicion, CodigodeActividad, CodigodeModalidad, CodigodeObraSocial, "
    "CantidaddeAdherentes, RemuneracionTotal, RemuneracionImponible4, AporteAdicionaldeOS, "
    "RemuneracionImponible5, AumentoSalario, RemuneracionZUR";

// Family-member columns copied by name from dj.familiaresDJ into Familiares, so the same list
// serves both sides of the INSERT ... SELECT.
const char *const kFamilia =
    "CUILTitular, idTipoDocumento, NroDocumento, idParentesco, Nombre, Sexo, IdEstadoCivil, FechaNacimiento, "
    "idNacionalidad, FechaAlta";

// The export's read of each roster row of the key, with the locality's province and zone code. The
// LEFT JOIN keeps employees without a matching locality, whose two extra columns come back NULL.
const char *const kConsulta =
    "SELECT Empleados.*, AF_LocalidadesGeograficas.ProvinciaLocalidad, "
    "AF_LocalidadesGeograficas.CodigodeZona FROM Empleados LEFT JOIN AF_LocalidadesGeograficas "
    "ON Empleados.AF_ProvinciaLocalidad = AF_LocalidadesGeograficas.idLocalidadesGeograficas "
    "WHERE Empleados.CUIT = ? AND Empleados.Periodo = ? AND Empleados.Secuencia = ?";

// The fields of the line by column name: 'c' CUIL, 't' text, 'n' number,
// 'a' amount (9 or 12), 'k' constant, 'm' mark.
struct Campo {
  // Column looked up by name in the result; for a 'k' field it is instead the literal text written
  // as it stands.
  const char *columna;
  // Selects the formatting branch in ExportarSicoss.
  char tipo;
  // Field width in characters. It is ignored for 'k', which writes its literal whole, and for 'c',
  // which always writes 11 characters.
  int ancho;
};
// The order of this table is the order of the fields on each exported line.
const Campo kCampos[] = {
    {"CUIL", 'c', 11}, {"Nombre", 't', 30}, {"Conyuge", 'm', 1}, {"CantidaddeHijos", 'n', 2},
    {"CodigodeSituacion", 'n', 2}, {"CodigodeCondicion", 'n', 2}, {"CodigodeActividad", 'n', 3},
    {"CodigodeZona", 'n', 2}, {"AF_PorcentajedeAporteAdicionalSS", 'n', 5},
    {"CodigodeModalidad", 'n', 3}, {"CodigodeObraSocial", 't', 6}, {"CantidaddeAdherentes", 'n', 2},
    {"RemuneracionTotal", 'a', 12}, {"AF_RemuneracionImponibleAportes", 'a', 12},
    {"AF_AsignacionesFamiliaresPagadas", 'a', 9}, {"AF_ImporteAporteVoluntario", 'a', 9},
    {"AporteAdicionaldeOS", 'a', 9}, {"AF_ImporteExcedentesAportesSS", 'a', 9},
    {"AF_ImporteExcedentesAportesOS", 'a', 9}, {"ProvinciaLocalidad", 't', 50},
    {"AF_RemuneracionImponibleContribuciones", 'a', 12}, {"AF_Remuneracionimponible3", 'a', 12},
    {"RemuneracionImponible4", 'a', 12}, {"AF_CodigodeSiniestrado", 'n', 2}, {"F", 'k', 1},
    {"     0.00", 'k', 9}, {"AF_TipoEmpresa", 'n', 1}, {"AF_ImporteAdicionalOS", 'a', 9},
    {"AF_Regimen", 'n', 1}, {"AF_Situacion1", 'n', 2}, {"AF_Dia1", 'n', 2}, {"AF_Situacion2", 'n', 2},
    {"AF_Dia2", 'n', 2}, {"AF_Situacion3", 'n', 2}, {"AF_Dia3", 'n', 2}, {"AF_SueldoAdic", 'a', 12},
    {"AF_SAC", 'a', 12}, {"AF_HsExtra", 'a', 12}, {"AF_ZonaD", 'a', 12}, {"AF_Vacaciones", 'a', 12},
    {"AF_DiasTrabajados", 'a', 9}, {"RemuneracionImponible5", 'a', 12},
    {"AF_MarcaConvencionado", 'm', 1}, {"Remuneracionimponible6", 'a', 12},
    {"AF_TipoOperacion", 'm', 1}, {"AF_Adicionales", 'a', 12}, {"AF_Premios", 'a', 12},
    {"AF_Rem788_05", 'a', 12}, {"AF_Remuneracion7", 'a', 12}, {"AF_CantidadHorasExtras", 'n', 3},
    {"AF_ConceptoNoRemunerativo", 'a', 12}, {"AF_Maternidad", 'a', 12},
    {"AF_RetificaRemuneracion", 'a', 9}, {"AF_Remuneracion9", 'a', 12},
    {"AF_RemumeracionTareaDiferencial", 'a', 9}, {"AF_HorasTrabajadas", 'n', 3}, {"1", 'k', 1},
};

}  // namespace

// Runs every statement in `sql` with no row callback. The engine's message is printed and then
// released with sqlite3_free, and the result is true only for SQLITE_OK.
bool Sql(sqlite3 *db, const QByteArray &sql) {
  char *error = nullptr;
  if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s\n", error);
  sqlite3_free(error);
  return false;
}

// Opens without SQLITE_OPEN_CREATE, so the file must already exist.
sqlite3 *Abrir(const QString &ruta) {
  sqlite3 *db = nullptr;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  return db;
}

// SQLITE_STATIC is enough because both texts have static storage; the statement's parameters 1 to
// 3 must be CUIT, Periodo and Secuencia in that order.
void VincularSintetica(sqlite3_stmt *st) {
  sqlite3_bind_text(st, 1, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "2021/08", -1, SQLITE_STATIC);
  sqlite3_bind_int(st, 3, 0);
}

// Baseline: the same file made with the engine's own calls.
double ArchivoDJ(const QString &base, const QString &plantilla, const QString &trabajo,
                 const QString &destino, long *empleados) {
  QElapsedTimer t;
  t.start();
  const QString copia = QDir(trabajo).filePath("TDJTEMP.MDB");
  const QString compacta = QDir(trabajo).filePath("TempManteDJ.mdb");
  const QString final = QDir(destino).filePath("base.DJS");
  // The earlier outputs go first because QFile::copy does not overwrite, and VACUUM INTO needs its
  // target absent or empty.
  QFile::remove(copia);
  QFile::remove(compacta);
  QFile::remove(final);
  QFile::copy(plantilla, copia);
  // The copy is made readable and writable by its owner whatever the template's permissions were.
  QFile(copia).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  sqlite3 *db;
  sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // Attaching the program's database as "prog" lets each INSERT ... SELECT read across both files
  // in one statement.
  const QByteArray attach = "ATTACH '" + base.toUtf8() + "' AS prog";
  sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // The synthetic declaration's key, appended to each roster and declaration SELECT below.
  const char *const clave = " WHERE CUIT = '30-71234567-1' AND Periodo = '2021/08' AND Secuencia = 0";
  // Five INSERTs that sqlite3_exec runs one after another. Family members are picked by
  // CUILTitular among the key's roster CUILs. EmpleadosDJ names its columns, while the other
  // tables rely on SELECT * matching column order.
  const QByteArray sql =
      QByteArray("INSERT INTO Declaracionesjuradas SELECT * FROM prog.DeclaracionesJuradas") + clave +
      ";INSERT INTO Empresa SELECT * FROM prog.Empresa WHERE idEmpresa = '30-71234567-1'"
      ";INSERT INTO EmpleadosDJ SELECT CUIL, idTipoDocumento, NroDocumento, Nombre, Sexo, idEstadoCivil, "
      "FechaNacimiento, idNacionalidad, Calle, NroPuerta, Piso, Depto, Localidad, CodigoPostal, Telefono, "
      "FechaAlta, FechaBaja, idMotivoBaja, CantidadHoras, Sindicato, idSituacionRevistaSSS, Monotributo, "
      "Incapacitado, Conyuge, CantidaddeHijos, CodigodeSituacion, CodigodeCondicion, CodigodeActividad, "
      "CodigodeModalidad, CodigodeObraSocial, CantidaddeAdherentes, RemuneracionTotal, "
      "RemuneracionImponible4, AporteAdicionaldeOS, RemuneracionImponible5, AumentoSalario, "
      "RemuneracionZUR FROM prog.Empleados" + clave +
      ";INSERT INTO familiaresDJ SELECT * FROM prog.Familiares WHERE CUILTitular IN (SELECT CUIL FROM "
      "prog.Empleados" + clave + ")"
      ";INSERT INTO Parametros SELECT * FROM prog.Parametros";
  sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // The detach waits until after COMMIT, since SQLite refuses to detach a database inside an open
  // transaction.
  sqlite3_exec(db, "DETACH prog", nullptr, nullptr, nullptr);
  const QByteArray vacuum = "VACUUM INTO '" + compacta.toUtf8() + "'";
  // VACUUM cannot run inside a transaction, which is why it comes after the commit and detach. It
  // writes a compacted copy of the file to `compacta`.
  sqlite3_exec(db, vacuum.constData(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  QFile::copy(compacta, final);
  // The clock stops here, so the count check below is not timed.
  const double ms = t.nsecsElapsed() / 1e6;
  // The finished file is reopened read-only just to count its roster; `empleados` gets -1 when the
  // count yields no row.
  sqlite3_open_v2(final.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM EmpleadosDJ", -1, &st, nullptr);
  *empleados = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ms;
}

namespace {

// The length comes from sqlite3_column_bytes, so the text is taken by byte count rather than
// stopping at a NUL.
QString TextoDe(sqlite3_stmt *st, int i) {
  return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

}  // namespace

// Returns the first result column whose name matches case-insensitively, or -1. Names are known
// once the statement is prepared, so no step is needed.
int Columna(sqlite3_stmt *st, const char *nombre) {
  for (int i = 0; i < sqlite3_column_count(st); ++i)
    if (sqlite3_stricmp(sqlite3_column_name(st, i), nombre) == 0) return i;
  return -1;
}

// Each position is found once per statement so the per-row reads avoid the name search; any column
// the statement lacks is left as -1.
ColumnasCalculo::ColumnasCalculo(sqlite3_stmt *st)
    : actividad(Columna(st, "CodigodeActividad")), condicion(Columna(st, "CodigodeCondicion")),
      adherentes(Columna(st, "CantidaddeAdherentes")), obraSocial(Columna(st, "CodigodeObraSocial")),
      incapacitado(Columna(st, "Incapacitado")), monotributo(Columna(st, "Monotributo")),
      sindicato(Columna(st, "Sindicato")), situacion(Columna(st, "idSituacionRevistaSSS")),
      baseOS(Columna(st, "RemuneracionImponible4")), baseZUR(Columna(st, "RemuneracionZUR")),
      decreto(Columna(st, "RemuneracionImponible5")), adicional(Columna(st, "AporteAdicionaldeOS")) {}

// The statement must stand on a row. Its values fill EntradasAportes, CargarEntradas loads them
// into the calculator for the period, and Calcular runs last so it sees the I_Korvel flag set just
// before it.
void Recalcular(sqlite3_stmt *st, const ColumnasCalculo &c, CalcularAportes &calc, const QString &cuit,
                const QString &periodo) {
  empleados::EntradasAportes e;
  e.actividad = TextoDe(st, c.actividad);
  // Narrowed to the calculator's field types: condition to quint8, adherents to qint16.
  e.condicion = quint8(sqlite3_column_int(st, c.condicion));
  e.adherentes = qint16(sqlite3_column_int(st, c.adherentes));
  e.obraSocial = TextoDe(st, c.obraSocial);
  e.incapacitado = sqlite3_column_int(st, c.incapacitado) != 0;
  // A NULL Monotributo stays an empty QVariant, kept apart from a stored 0.
  e.monotributo = sqlite3_column_type(st, c.monotributo) == SQLITE_NULL ? QVariant()
                                                                         : QVariant(sqlite3_column_int(st, c.monotributo));
  e.sindicato = sqlite3_column_int(st, c.sindicato) != 0;
  e.baseOS = sqlite3_column_double(st, c.baseOS);
  e.baseZUR = sqlite3_column_double(st, c.baseZUR);
  e.decreto = sqlite3_column_double(st, c.decreto);
  e.adicional = sqlite3_column_double(st, c.adicional);
  empleados::CargarEntradas(calc, e, periodo);
  // True only when AcuerdoEspecial holds for this company and period and the row's
  // idSituacionRevistaSSS equals kMarcaEmpleadorEspecial.
  calc.I_Korvel = empleados::AcuerdoEspecial(cuit, periodo) &&
                  sqlite3_column_int(st, c.situacion) == empleados::kMarcaEmpleadorEspecial;
  calc.Calcular();
}

// The code text is bound with SQLITE_STATIC, so its bytes live in the caller's `obraSocial`. That
// buffer must outlive the INSERT's step, and it is reassigned before the rebind on the next call.
void VincularCalculo(sqlite3_stmt *ins, const int *parametros, const CalcularAportes &calc, QByteArray *obraSocial) {
  *obraSocial = calc.I_CodOS.toUtf8();
  sqlite3_bind_text(ins, parametros[0], obraSocial->constData(), int(obraSocial->size()), SQLITE_STATIC);
  sqlite3_bind_double(ins, parametros[1], calc.IO_ImpAdicional);
  sqlite3_bind_double(ins, parametros[2], calc.IO_Decreto);
  // Same order as `parametros[3]` to `parametros[8]`: ImpArt57, ImpArt58, ImpArt55, Imp1273,
  // ImpApOS, ImpCOS.
  const double aportes[] = {calc.O_Imp57, calc.O_Imp58, calc.O_Imp55, calc.O_Imp1273, calc.O_ImpApOS, calc.O_ImpCOS};
  for (int i = 0; i < 6; ++i) sqlite3_bind_double(ins, parametros[3 + i], aportes[i]);
  // An ImpAdicOS with no value (db::SinValor) is stored as NULL rather than as 0.
  if (db::SinValor(calc.O_ImpAdicOS)) sqlite3_bind_null(ins, parametros[9]);
  else sqlite3_bind_double(ins, parametros[9], calc.O_ImpAdicOS.toDouble());
}

namespace {

// The roster of the attached file, each row read with sqlite3_step,
// recomputed by the same calculation the program uses and written with one
// prepared INSERT: the source values bound as they are read.
void NominaRecalculada(sqlite3 *db) {
  sqlite3_stmt *sel, *ins, *clave;
  // Scalar subqueries give the first row's company and period of the attached file, or NULL when a
  // table is empty.
  sqlite3_prepare_v2(db, "SELECT (SELECT idEmpresa FROM dj.Empresa), (SELECT Periodo FROM dj.Declaracionesjuradas)",
                     -1, &clave, nullptr);
  sqlite3_step(clave);
  const QString cuit = TextoDe(clave, 0), periodo = TextoDe(clave, 1);
  sqlite3_prepare_v2(db, QByteArray("SELECT ") .append(kColumnas).append(" FROM dj.EmpleadosDJ").constData(), -1, &sel,
                     nullptr);
  QByteArray marcas;
  // 47 placeholders: 37 roster columns, CUIT, Periodo, Secuencia, then seven results. For example,
  // i = 0 writes "?" and every later i appends ", ?".
  for (int i = 0; i < 37 + 3 + 7; ++i) marcas += i ? ", ?" : "?";
  const QByteArray insertar = QByteArray("INSERT INTO Empleados (") + kColumnas +
                              ", CUIT, Periodo, Secuencia, ImpArt57, ImpArt58, ImpArt55, Imp1273, ImpApOS, ImpCOS, "
                              "ImpAdicOS) VALUES (" + marcas + ")";
  sqlite3_prepare_v2(db, insertar.constData(), -1, &ins, nullptr);
  // The key is bound once with SQLITE_STATIC pointing into `clave`'s current row. That holds
  // because `clave` is neither stepped nor finalized until after the loop, and sqlite3_reset keeps
  // bindings.
  sqlite3_bind_text(ins, 38, reinterpret_cast<const char *>(sqlite3_column_text(clave, 0)), -1, SQLITE_STATIC);
  sqlite3_bind_text(ins, 39, reinterpret_cast<const char *>(sqlite3_column_text(clave, 1)), -1, SQLITE_STATIC);
  sqlite3_bind_int(ins, 40, 0);
  // One calculator is reused for every row.
  CalcularAportes calc;
  const ColumnasCalculo columnas(sel);
  // CodigodeObraSocial, AporteAdicionaldeOS, RemuneracionImponible5, then
  // ImpArt57 to ImpAdicOS.
  const int parametros[] = {30, 34, 35, 41, 42, 43, 44, 45, 46, 47};
  QByteArray obraSocial;
  while (sqlite3_step(sel) == SQLITE_ROW) {
    // All 37 source values are copied first, so VincularCalculo can then overwrite parameters 30,
    // 34 and 35 with the recomputed ones; reversing the order would store the source values.
    for (int i = 0; i < 37; ++i) sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sel, i));
    Recalcular(sel, columnas, calc, cuit, periodo);
    VincularCalculo(ins, parametros, calc, &obraSocial);
    // A failed row is reported and the loop goes on with the next one.
    if (sqlite3_step(ins) != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_reset(ins);
  }
  sqlite3_finalize(sel);
  sqlite3_finalize(ins);
  sqlite3_finalize(clave);
}

}  // namespace

namespace {

// A stored query of the file (SysConsultas) prepared as it is, with the
// declaration's key bound to its parameters by name.
sqlite3_stmt *ConsultaGuardada(sqlite3 *db, const char *nombre, const QString &cuit, const QString &periodo) {
  // `st` stays null when no stored query has that name.
  sqlite3_stmt *q, *st = nullptr;
  sqlite3_prepare_v2(db, "SELECT Sql FROM SysConsultas WHERE Nombre = ?", -1, &q, nullptr);
  sqlite3_bind_text(q, 1, nombre, -1, SQLITE_STATIC);
  if (sqlite3_step(q) == SQLITE_ROW)
    sqlite3_prepare_v2(db, reinterpret_cast<const char *>(sqlite3_column_text(q, 0)), -1, &st, nullptr);
  sqlite3_finalize(q);
  const QByteArray c = cuit.toUtf8(), p = periodo.toUtf8();
  // Parameters are bound by name. A query without one of them gets index 0, which the bind rejects
  // without effect. SQLITE_TRANSIENT copies the texts because `c` and `p` die on return.
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":pCuit"), c.constData(), int(c.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":pPeriodo"), p.constData(), int(p.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, ":pSec"), 0);
  return st;
}

// The declaration's row with its totals: the program's two stored queries
// of the roster and its family members, stepped, and one INSERT that fills
// the row already written with the key.
void DeclaracionConTotales(sqlite3 *db) {
  sqlite3_stmt *clave;
  sqlite3_prepare_v2(db, "SELECT CUIT, Periodo, FechaPresentacion, vTDJ FROM dj.Declaracionesjuradas", -1, &clave,
                     nullptr);
  // The file's declaration row supplies the key used by both stored queries and the first four
  // INSERT values.
  sqlite3_step(clave);
  const QString cuit = TextoDe(clave, 0), periodo = TextoDe(clave, 1);
  // The stored queries run against the main database, so they total the roster and family rows
  // that ImportarDJ has already inserted there.
  sqlite3_stmt *fam = ConsultaGuardada(db, "CalcularFamiliares", cuit, periodo);
  sqlite3_stmt *dj = ConsultaGuardada(db, "CalcularDJ", cuit, periodo);
  // Each query is stepped once, and its first row holds the totals read below.
  sqlite3_step(fam);
  sqlite3_step(dj);
  // Thirteen totals copied under the same column name from CalcularDJ's row.
  const char *const copiadas[] = {"PersonalMJ", "PersonalJC", "PersonalOS", "PersonalZUR", "PersonalMonotributo",
                                  "AporteArt57", "AporteArt58", "AporteArt55", "Aporte1273", "RemuImponible",
                                  "RemuImponibleOS", "RemuImponible1273", "RemuImponibleZUR"};
  QByteArray sql = "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, FechaPresentacion, vTDJ, "
                   "CantidaddeFamiliares, AporteOS_Personales, AporteOS_Contribuciones";
  for (const char *c : copiadas) sql.append(", ").append(c);
  // Seven placeholders here plus thirteen below, with Secuencia fixed at 0. Parameters 1 to 7 are
  // CUIT, Periodo, FechaPresentacion, vTDJ, family count and the two health-fund totals; 8 to 20
  // are the copied columns.
  sql += ") VALUES (?, ?, 0, ?, ?, ?, ?, ?";
  for (size_t i = 0; i < std::size(copiadas); ++i) sql += ", ?";
  sqlite3_stmt *ins;
  // ImportarDJ has already written the key row, so the upsert updates it, with `excluded` naming
  // the values offered. The conflict target must match a unique index on those three columns for
  // the statement to prepare.
  sql += ") ON CONFLICT (CUIT, Periodo, Secuencia) DO UPDATE SET FechaPresentacion = excluded.FechaPresentacion, "
         "vTDJ = excluded.vTDJ, CantidaddeFamiliares = excluded.CantidaddeFamiliares, "
         "AporteOS_Personales = excluded.AporteOS_Personales, "
         "AporteOS_Contribuciones = excluded.AporteOS_Contribuciones";
  for (const char *c : copiadas) sql.append(", ").append(c).append(" = excluded.").append(c);
  sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr);
  // Copies CUIT, Periodo, FechaPresentacion and vTDJ in the order `clave` selects them.
  for (int i = 0; i < 4; ++i) sqlite3_bind_value(ins, i + 1, sqlite3_column_value(clave, i));
  sqlite3_bind_value(ins, 5, sqlite3_column_value(fam, 0));
  sqlite3_bind_value(ins, 6, sqlite3_column_value(dj, Columna(dj, "AportesOS_Personales")));
  // Contributions include the additional amount; for example, 1200.50 plus 99.50 stores 1300.00.
  sqlite3_bind_double(ins, 7, sqlite3_column_double(dj, Columna(dj, "AportesOS_Contribuciones")) +
                                  sqlite3_column_double(dj, Columna(dj, "AporteAdicional")));
  // Each copied column is found by name in CalcularDJ's result; parameters run from 8 to 20.
  for (size_t i = 0; i < std::size(copiadas); ++i)
    sqlite3_bind_value(ins, int(8 + i), sqlite3_column_value(dj, Columna(dj, copiadas[i])));
  if (sqlite3_step(ins) != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
  for (sqlite3_stmt *st : {clave, fam, dj, ins}) sqlite3_finalize(st);
}

}  // namespace

// Baseline of the totals: the program's two stored queries of the roster
// and its family members and the union base's own sum (the synthetic
// period adds it up apart), stepped, and the declaration's row updated with
// them in one transaction.
double Totales(const QString &ruta, double *control) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db = Abrir(ruta);
  // The synthetic declaration's key as the stored queries' parameters.
  const QString cuit = QString::fromLatin1(kCuitSintetico), periodo = QStringLiteral("2021/08");
  sqlite3_stmt *fam = ConsultaGuardada(db, "CalcularFamiliares", cuit, periodo);
  sqlite3_stmt *dj = ConsultaGuardada(db, "CalcularDJ", cuit, periodo);
  // Per union member (Sindicato <> 0) the sum takes RemuneracionImponible5, or RemuneracionZUR
  // when that is 0. For example, rows (0, 500) and (800, 300) add 500 + 800 = 1300, and rows with
  // Sindicato 0 add nothing.
  sqlite3_stmt *zur;
  sqlite3_prepare_v2(db,
                     "SELECT SUM(CASE WHEN RemuneracionImponible5 = 0 THEN RemuneracionZUR "
                     "ELSE RemuneracionImponible5 END) FROM Empleados "
                     "WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? AND Sindicato <> 0",
                     -1, &zur, nullptr);
  VincularSintetica(zur);
  // IMMEDIATE takes the write lock before the reads, so the totals and the update see the same
  // data.
  Sql(db, "BEGIN IMMEDIATE");
  sqlite3_step(fam);
  sqlite3_step(dj);
  sqlite3_step(zur);
  // RemuImponibleZUR is not in this list, because it gets the union sum bound at parameter 7
  // instead.
  const char *const copiadas[] = {"PersonalMJ", "PersonalJC", "PersonalOS", "PersonalZUR", "PersonalMonotributo",
                                  "AporteArt57", "AporteArt58", "AporteArt55", "Aporte1273", "RemuImponible",
                                  "RemuImponibleOS", "RemuImponible1273"};
  // Parameters 1 to 7 are named here, 8 to 19 come from the copied list, and the key follows.
  QByteArray sql = "UPDATE DeclaracionesJuradas SET FechaPresentacion = ?, CantidaddeFamiliares = ?, "
                   "AporteOS_Personales = ?, AporteOS_Contribuciones = ?, ControlImportacionAFIP = ?, "
                   "AporteEspecial = ?, RemuImponibleZUR = ?";
  for (const char *c : copiadas) sql.append(", ").append(c).append(" = ?");
  sql += " WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?";
  sqlite3_stmt *upd;
  sqlite3_prepare_v2(db, sql.constData(), -1, &upd, nullptr);
  // Today's date as ISO text (yyyy-MM-dd). `hoy` lives until the step, which makes SQLITE_STATIC
  // enough.
  const QByteArray hoy = QDate::currentDate().toString(Qt::ISODate).toLatin1();
  sqlite3_bind_text(upd, 1, hoy.constData(), int(hoy.size()), SQLITE_STATIC);
  sqlite3_bind_value(upd, 2, sqlite3_column_value(fam, 0));
  sqlite3_bind_value(upd, 3, sqlite3_column_value(dj, Columna(dj, "AportesOS_Personales")));
  sqlite3_bind_double(upd, 4, sqlite3_column_double(dj, Columna(dj, "AportesOS_Contribuciones")) +
                                  sqlite3_column_double(dj, Columna(dj, "AporteAdicional")));
  // CalcularDJ's Control and aumento go to ControlImportacionAFIP and AporteEspecial.
  sqlite3_bind_value(upd, 5, sqlite3_column_value(dj, Columna(dj, "Control")));
  sqlite3_bind_value(upd, 6, sqlite3_column_value(dj, Columna(dj, "aumento")));
  sqlite3_bind_value(upd, 7, sqlite3_column_value(zur, 0));
  // Twelve copied columns take 8 to 19, leaving `i` at 20, so the key lands on 20, 21 and 22.
  int i = 8;
  for (const char *c : copiadas) sqlite3_bind_value(upd, i++, sqlite3_column_value(dj, Columna(dj, c)));
  sqlite3_bind_text(upd, i, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(upd, i + 1, "2021/08", -1, SQLITE_STATIC);
  sqlite3_bind_int(upd, i + 2, 0);
  if (sqlite3_step(upd) != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
  *control = sqlite3_column_double(dj, Columna(dj, "AporteArt57"));
  Sql(db, "COMMIT");
  for (sqlite3_stmt *st : {fam, dj, zur, upd}) sqlite3_finalize(st);
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

// Baseline of the import: the file attached, the company, the
// declaration's key and the family members with INSERT ... SELECT, the
// roster recomputed row by row (NominaRecalculada), the declaration's row
// then given its totals (DeclaracionConTotales), in one transaction.
double ImportarDJ(const QString &base, const QString &djs) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // The file's path is spliced into a quoted literal; from here the attached tables are reached as
  // "dj".
  Sql(db, "ATTACH '" + djs.toUtf8() + "' AS dj");
  Sql(db, "BEGIN IMMEDIATE");
  // Results of Sql are not checked, so every later step runs even after one prints an error.
  Sql(db, "INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, CodPostal, Telefonos, idART, NroKOLT, "
          "NroZUR, NroVortan, ExportaAFIP, PagaAsignaciones) SELECT idEmpresa, Nombre, Domicilio, Localidad, "
          "CodPostal, Telefonos, idART, NroKOLT, NroZUR, NroVortan, ExportaAFIP, PagaAsignaciones FROM dj.Empresa");
  // Only the key row is written, with the sequence forced to 0, so DeclaracionConTotales' upsert
  // finds it and fills it.
  Sql(db, "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) SELECT CUIT, Periodo, 0 "
          "FROM dj.Declaracionesjuradas");
  // The roster and family members go in before DeclaracionConTotales, because its stored queries
  // total what the main tables hold.
  NominaRecalculada(db);
  Sql(db, QByteArray("INSERT INTO Familiares (") + kFamilia + ") SELECT " + kFamilia + " FROM dj.familiaresDJ");
  DeclaracionConTotales(db);
  Sql(db, "COMMIT");
  // Detached after COMMIT, because a database cannot be detached inside a transaction.
  Sql(db, "DETACH dj");
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

// Baseline of the export: the join read with the engine's calls, each line
// formatted with snprintf and written with stdio.
double ExportarSicoss(const QString &base, const QString &ruta, long *lineas) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db = Abrir(base);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
  VincularSintetica(st);
  std::vector<int> col;
  // Each field's column is resolved once, before any row. Unlike Columna, the loop keeps the last
  // match, and a 'k' literal usually resolves to -1, which its branch never uses.
  for (const Campo &c : kCampos) {
    int k = -1;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      if (sqlite3_stricmp(sqlite3_column_name(st, i), c.columna) == 0) k = i;
    col.push_back(k);
  }
  // The whole file is built in memory and written at the end in one call.
  std::string contenido;
  *lineas = 0;
  // Large enough for the widest field, 50 characters, plus its terminating NUL.
  char buf[64];
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (size_t k = 0; k < std::size(kCampos); ++k) {
      const Campo &c = kCampos[k];
      const int i = col[k];
      switch (c.tipo) {
        // The literal is appended as it stands; for example, "     0.00" adds nine characters.
        case 'k': contenido += c.columna; break;
        case 'c': {
          const char *s = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
          // The CUIL is expected as 13 characters with dashes at positions 2 and 11, which are
          // skipped. For example, "12-34567890-1" becomes "12345678901".
          contenido.append(s, 2).append(s + 3, 8).append(s + 12, 1);
          break;
        }
        case 't': {
          const char *s = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
          // Left-justified, padded with spaces and cut to the width. A NULL gives all spaces; for
          // example, "ACME" at width 6 gives "ACME  ".
          std::snprintf(buf, sizeof buf, "%-*.*s", c.ancho, c.ancho, s ? s : "");
          contenido += buf;
          break;
        }
        // Nonzero writes '1'; zero or NULL writes '0'.
        case 'm': contenido += sqlite3_column_int(st, i) ? '1' : '0'; break;
        case 'n':
          // A zero-padded integer, for example 7 at width 2 gives "07". The width is a minimum, so
          // a wider value is not cut.
          std::snprintf(buf, sizeof buf, "%0*lld", c.ancho, sqlite3_column_int64(st, i));
          contenido += buf;
          break;
        case 'a':
          // Zero-padded with two decimals, for example 1234.5 at width 12 gives "000001234.50".
          // The decimal separator follows the C library's numeric locale.
          std::snprintf(buf, sizeof buf, "%0*.2f", c.ancho, sqlite3_column_double(st, i));
          contenido += buf;
          break;
      }
    }
    // Lines end in CR LF.
    contenido += "\r\n";
    ++*lineas;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  // Opened in binary mode, so the CR LF pairs are written unchanged.
  FILE *f = std::fopen(ruta.toLocal8Bit().constData(), "wb");
  std::fwrite(contenido.data(), 1, contenido.size(), f);
  std::fclose(f);
  // The time includes the file's write.
  return t.nsecsElapsed() / 1e6;
}

// Copies `ancho` characters from 1-based `inicio` into a zeroed buffer, so `ancho` must be at most
// 15 to keep a terminating NUL. Commas become points before strtod, so "000001234,50" from
// `inicio` 3 reads l[2] to l[13] and gives 1234.5.
double ImporteSicoss(const char *l, int inicio, int ancho) {
  char buf[16] = {};
  std::memcpy(buf, l + inicio - 1, size_t(ancho));
  for (char &c : buf)
    if (c == ',') c = '.';
  return std::strtod(buf, nullptr);
}

}  // namespace bases
