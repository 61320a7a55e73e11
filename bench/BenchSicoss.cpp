// The tax agency's roster file: a roster of 50,000 employees exported to
// "TASIJP.TXT", then a payroll file of 50,000 lines merged into it (40,000
// employees updated, 10,000 new, 10,000 of the roster deleted). Baselines in
// the same run, with the engine's own calls: the same join read and written
// as formatted lines; the file parsed, and the DELETE and one upsert per line
// in one transaction. Best of 3 runs each.
//   bench_sicoss [DBTarvine.mdb]
#include "bench/BasesCrudas.h"
#include "bench/DeclaracionSintetica.h"
#include "bench/Tamano.h"
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "payroll_files/ArchivoAFIP.h"
#include "payroll_files/ArchivoAFIPImportacion.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "platform/db/Ado.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Roster size, and also the line count both exports must reach and the row count both merges must
// leave.
const int kFilas = bench::Tamano(50000);
// With 50,000 rows this is 10,000. It is both the number of new employees in the payroll file and
// the number of roster rows left out of it, so a correct merge keeps the count at kFilas.
const int kNuevas = kFilas / 5;
// ImportarBase counts the rows left by its merge with this same period written as a literal.
const char *const kPeriodo = "2021/08";

// A DbError gives -1 lines instead of ending the run, and main rejects that because it is not
// kFilas. The time is returned either way.
double ExportarPrograma(const QString &ruta, long *lineas) {
  QElapsedTimer t;
  t.start();
  try {
    *lineas = archivo_afip::ExportarArchivoAFIP(gSvrDatos(), kCuitSintetico, kPeriodo, 0, ruta).filas;
  } catch (const db::DbError &) {
    *lineas = -1;
  }
  return t.nsecsElapsed() / 1e6;
}

// The payroll file: the roster's rows 10,000 to 49,999 (from the export)
// and 10,000 new employees.
QByteArray ArchivoSicoss(const QByteArray &exportado) {
  QByteArray r;
  // Needs at least kFilas lines. An export ending in '\n' also yields a trailing empty element,
  // which this function never reaches.
  const QList<QByteArray> lineas = exportado.split('\n');
  // These export lines are copied unchanged, so their employees are updated by the merge.
  for (int i = kNuevas; i < kFilas; ++i) r += lineas[i] + '\n';
  for (int i = 0; i < kNuevas; ++i) {
    QByteArray l = lineas[i];
    // The first 11 characters (the CUIL's digits) are overwritten with a new number, e.g. i = 3
    // gives 27000000034. The original first kNuevas CUILs are then missing from the file and get
    // deleted.
    l.replace(0, 11, QByteArray::number(27000000000LL + i * 10 + 4));
    r += l + '\n';
  }
  return r;
}

// Baseline of the merge: the lines parsed, then in one transaction the
// roster rows not in the file deleted with one DELETE and one upsert per
// line.
double ImportarBase(const QString &base, const QByteArray &archivo, long *filas) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db = bases::Abrir(base);
  // BEGIN IMMEDIATE takes the write lock at once. The temporary table's primary key, together with
  // INSERT OR IGNORE, keeps a repeated CUIL to one row.
  sqlite3_exec(db, "BEGIN IMMEDIATE; CREATE TEMP TABLE enArchivo (CUIL TEXT PRIMARY KEY)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt *cuil, *upsert, *borrar;
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO enArchivo VALUES (?)", -1, &cuil, nullptr);
  // ?1 to ?3 form the declaration's key, and the loop below binds from ?4. New rows get fixed
  // values for the remaining columns, and a conflict updates only the file's fields.
  sqlite3_prepare_v2(
      db,
      "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, Conyuge, CantidaddeHijos, "
      "CodigodeSituacion, CodigodeCondicion, CodigodeActividad, CodigodeModalidad, "
      "CodigodeObraSocial, CantidaddeAdherentes, RemuneracionTotal, AporteAdicionaldeOS, "
      "RemuneracionZUR, RemuneracionImponible4, Incapacitado, RemuneracionImponible5, "
      "CantidadHoras, ControlImportacionAFIP, Monotributo, Sindicato) VALUES (?1, ?2, ?3, ?4, ?5, "
      "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, 0, 1, -1, 0, -1) "
      "ON CONFLICT (CUIT, Periodo, Secuencia, CUIL) DO UPDATE SET Nombre = ?5, Conyuge = ?6, "
      "CantidaddeHijos = ?7, CodigodeSituacion = ?8, CodigodeCondicion = ?9, "
      "CodigodeActividad = ?10, CodigodeModalidad = ?11, CodigodeObraSocial = ?12, "
      "CantidaddeAdherentes = ?13, RemuneracionTotal = ?14, AporteAdicionaldeOS = ?15, "
      "RemuneracionZUR = ?16, RemuneracionImponible4 = ?17, Incapacitado = ?18, "
      "RemuneracionImponible5 = 0",
      -1, &upsert, nullptr);
  // Must step only after every CUIL of the file is in enArchivo. Otherwise rows present in the
  // file would also be deleted.
  sqlite3_prepare_v2(db,
                     "DELETE FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? AND "
                     "CUIL NOT IN (SELECT CUIL FROM enArchivo)",
                     -1, &borrar, nullptr);
  struct Linea {
    std::string cuil, nombre, os;
    int conyuge, hijos, situacion, condicion, actividad, modalidad, adherentes, incapacitado;
    double total, adicional, zur, os4;
  };
  std::vector<Linea> lineas;
  for (const QByteArray &l : archivo.split('\n')) {
    // Short lines are skipped, including the empty element after the final newline.
    if (l.size() < 463) continue;
    const char *s = l.constData();
    const std::string a(s + 49, 2);
    // Only lines carrying one of these four two-character codes at offset 49 are merged; the rest
    // are dropped.
    if (a != "49" && a != "47" && a != "27" && a != "26") continue;
    Linea x;
    // The 11 digits are rebuilt into dashed form, e.g. "20123456783" becomes "20-12345678-3".
    x.cuil = std::string(s, 2) + "-" + std::string(s + 2, 8) + "-" + std::string(s + 10, 1);
    x.nombre.assign(s + 11, 30);
    // Any character other than 'F' counts as 1.
    x.conyuge = s[41] != 'F';
    x.hijos = std::atoi(std::string(s + 42, 2).c_str());
    x.situacion = std::atoi(std::string(s + 44, 2).c_str());
    x.condicion = std::atoi(std::string(s + 46, 2).c_str());
    x.actividad = std::atoi(std::string(s + 48, 3).c_str());
    x.modalidad = std::atoi(std::string(s + 58, 3).c_str());
    x.os.assign(s + 61, 6);
    x.adherentes = std::atoi(std::string(s + 67, 2).c_str());
    x.total = bases::ImporteSicoss(s, 70, 12);
    x.adicional = bases::ImporteSicoss(s, 112, 9);
    // The second amount at offset 488 is added only for lines of at least 499 bytes.
    x.zur = bases::ImporteSicoss(s, 189, 12) + (l.size() >= 499 ? bases::ImporteSicoss(s, 488, 12) : 0);
    x.os4 = bases::ImporteSicoss(s, 213, 12);
    // A blank or "00" field means 0; anything else means 1.
    x.incapacitado = !(std::string(s + 224, 2) == "  " || std::string(s + 224, 2) == "00");
    lineas.push_back(x);
  }
  // SQLITE_STATIC is used without copying, which relies on `lineas` not changing while its strings
  // are bound.
  for (const Linea &x : lineas) {
    sqlite3_bind_text(cuil, 1, x.cuil.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(cuil);
    sqlite3_reset(cuil);
  }
  // The DELETE's three parameters and the upsert's ?1 to ?3 are left to bases::VincularSintetica.
  bases::VincularSintetica(borrar);
  sqlite3_step(borrar);
  for (const Linea &x : lineas) {
    bases::VincularSintetica(upsert);
    // The bind order must follow ?4 to ?18: CUIL, name, six integers, obra social code (?12),
    // adherents (?13), four amounts (?14 to ?17) and incapacitado (?18).
    int i = 4;
    sqlite3_bind_text(upsert, i++, x.cuil.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, i++, x.nombre.c_str(), -1, SQLITE_STATIC);
    for (int v : {x.conyuge, x.hijos, x.situacion, x.condicion, x.actividad, x.modalidad})
      sqlite3_bind_int(upsert, i++, v);
    sqlite3_bind_text(upsert, i++, x.os.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, i++, x.adherentes);
    for (double v : {x.total, x.adicional, x.zur, x.os4}) sqlite3_bind_double(upsert, i++, v);
    sqlite3_bind_int(upsert, i++, x.incapacitado);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(cuil);
  sqlite3_finalize(upsert);
  sqlite3_finalize(borrar);
  sqlite3_exec(db, "DROP TABLE enArchivo; COMMIT", nullptr, nullptr, nullptr);
  // The clock stops before the row count below, so the check is not timed.
  const double ms = t.nsecsElapsed() / 1e6;
  sqlite3_stmt *n;
  // The expected count is 50,000 − 10,000 deleted + 10,000 added = 50,000.
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Empleados WHERE Periodo = '2021/08'", -1, &n, nullptr);
  *filas = sqlite3_step(n) == SQLITE_ROW ? sqlite3_column_int(n, 0) : -1;
  sqlite3_finalize(n);
  sqlite3_close(db);
  return ms;
}

double ImportarPrograma(const QString &ruta, long *filas) {
  QElapsedTimer t;
  t.start();
  CalcularAportes calc;
  // Timing covers reading the file as well as the merge, matching the baseline, which parses
  // inside its timing.
  const archivo_afip::NominaSicoss nomina = archivo_afip::LeerArchivoSicoss(ruta);
  const archivo_afip::ResultadoImportacion r =
      archivo_afip::ImportarSicoss(gSvrDatos(), kCuitSintetico, kPeriodo, 0, nomina, calc);
  const double ms = t.nsecsElapsed() / 1e6;
  *filas = r.actualizadas + r.agregadas;
  // Wrong deleted or added counts turn the result into -1, which main rejects.
  if (r.borradas != kNuevas || r.agregadas != kNuevas) *filas = -1;
  return ms;
}

// A fresh copy of the prepared roster for each merge.
bool Restaurar(const QString &preparada, const QString &base) {
  gSvrDatos().Desconectar();
  // QFile::copy does not overwrite an existing file, so the old copy is removed first.
  QFile::remove(base);
  return QFile::copy(preparada, base);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  QTemporaryDir dir;
  const QString preparada = dir.filePath("preparada.mdb"), base = dir.filePath("DBTarvine.mdb");
  // Short-circuit order: the synthetic declaration is filled once into `preparada`, and the
  // working base is always copied from it.
  if (!QFile::copy(origen, preparada) || !LlenarDeclaracionSintetica(preparada, kFilas) ||
      !Restaurar(preparada, base)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return 1;
  }
  gSvrDatos().cConexion = "Data Source=" + base;
  const QString tasijp = dir.filePath("TASIJP.TXT"), txtBase = dir.filePath("base.txt");
  const QString sicoss = dir.filePath("SICOSS.TXT");

  long lineas = 0, lineasBase = 0;
  double expBase = 1e30, expProg = 1e30;
  // This untimed run only warms the cache; its figures are overwritten below.
  bases::ExportarSicoss(base, txtBase, &lineasBase);  // warms the file cache
  // The two exports alternate, and each keeps its best of three.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    expBase = std::min(expBase, bases::ExportarSicoss(base, txtBase, &lineasBase));
    expProg = std::min(expProg, ExportarPrograma(tasijp, &lineas));
  }
  QFile f(tasijp);
  // The export must be readable here, because its lines build the payroll file.
  if (lineas != kFilas || lineasBase != kFilas || !f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "líneas exportadas: programa %ld, base %ld (esperadas %d)\n", lineas,
                 lineasBase, kFilas);
    return 1;
  }
  QFile s(sicoss);
  s.open(QIODevice::WriteOnly);
  s.write(ArchivoSicoss(f.readAll()));
  s.close();

  QFile a(sicoss);
  a.open(QIODevice::ReadOnly);
  // The baseline gets the file's bytes already in memory, while the program reads SICOSS.TXT
  // itself.
  const QByteArray contenido = a.readAll();
  long filas = 0, filasBase = 0;
  double impBase = 1e30, impProg = 1e30;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    // Every merge starts from a fresh roster. A second merge on the same base would find nothing
    // to delete or add.
    Restaurar(preparada, base);
    impBase = std::min(impBase, ImportarBase(base, contenido, &filasBase));
    Restaurar(preparada, base);
    impProg = std::min(impProg, ImportarPrograma(sicoss, &filas));
  }
  // Both sides must leave exactly kFilas rows for the period.
  if (filas != kFilas || filasBase != kFilas) {
    std::fprintf(stderr, "filas tras la importación: programa %ld, base %ld (esperadas %d)\n",
                 filas, filasBase, kFilas);
    return 1;
  }
  // The worse of the two ratios decides the verdict and the exit code against the goal of 2.
  const double razonExp = expProg / expBase, razonImp = impProg / impBase;
  const double peor = std::max(razonExp, razonImp);
  std::printf("nómina: %d empleados; archivo: %d líneas (%d nuevas, %d borradas); mejor de 3\n",
              kFilas, kFilas, kNuevas, kNuevas);
  std::printf("exportación, SQLite directo (consulta y líneas con snprintf): %8.1f ms\n", expBase);
  std::printf("exportación, programa (\"TASIJP.TXT\"):                       %8.1f ms  razón %.2f\n",
              expProg, razonExp);
  std::printf("importación, SQLite directo (lectura, DELETE y upserts):     %8.1f ms\n", impBase);
  std::printf("importación, programa (lectura, fusión, cálculo, lote):      %8.1f ms  razón %.2f\n",
              impProg, razonImp);
  std::printf("resultado: bench_sicoss razón máxima %.2f (objetivo <= 2): %s\n", peor,
              peor <= 2 ? "cumple" : "no cumple");
  return peor <= 2 ? 0 : 1;
}
