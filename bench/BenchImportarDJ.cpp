// Declaration-file import and roster copy benchmark: at each size (by
// default 50,000 and 200,000 employees), an exchange file of that many
// employees and their family members (written by the program) imported
// into a fresh program database, and the imported roster copied into
// another period, each against a baseline in the same
// run, in one transaction each: raw SQLite attaching the file, its company,
// declaration and family members written with INSERT ... SELECT and its
// roster read row by row, recomputed by the same calculation and written
// with one prepared INSERT (bases::ImportarDJ); for the copy, DELETE, then
// the same row-by-row recomputation (BaseCopiar). Each figure is the best
// of 3 rounds, each round on a fresh copy of the database.
//   bench_importar_dj [size ...] [DBTarvine.mdb] [DBExport.MDB]
#include "bench/BasesCrudas.h"
#include "bench/DeclaracionSintetica.h"
#include "bench/Declaracion.h"
#include "bench/Tamano.h"
#include "calculator/CalcularAportes.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "imports/CopiaDJ.h"
#include "imports/ImportarDJS.h"
#include "imports/OrigenDJS.h"
#include "platform/db/Intercalacion.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sqlite3.h>

namespace {

const int kRondas = 3;
// The import at most 1.5 times its baseline at every size; the copy at
// most twice.
const double kObjetivoImportacion = 1.5;
const double kObjetivoCopia = 2;

long Contar(const QString &base, const char *sql) {
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  const long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// Baseline of the copy: in one transaction, DELETE of the target, then
// each source row read with sqlite3_step, recomputed (bases::Recalcular)
// and written with one prepared INSERT of every column, the source values
// bound as read with the new period and the results.
double BaseCopiar(const QString &base) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  bases::Sql(db, "BEGIN IMMEDIATE");
  bases::Sql(db, "DELETE FROM Empleados WHERE CUIT = '30-71234567-1' AND Periodo = '2021/09' AND Secuencia = 0");
  sqlite3_stmt *sel, *ins;
  sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE CUIT = '30-71234567-1' AND Periodo = '2021/08' AND Secuencia = 0",
                     -1, &sel, nullptr);
  const int n = sqlite3_column_count(sel);
  QByteArray marcas;
  for (int i = 0; i < n; ++i) marcas += i ? ", ?" : "?";
  const QByteArray insertar = "INSERT INTO Empleados VALUES (" + marcas + ")";
  sqlite3_prepare_v2(db, insertar.constData(), -1, &ins, nullptr);
  const bases::ColumnasCalculo columnas(sel);
  const char *const resultados[] = {"CodigodeObraSocial", "AporteAdicionaldeOS", "RemuneracionImponible5",
                                    "ImpArt57", "ImpArt58", "ImpArt55", "Imp1273", "ImpApOS", "ImpCOS", "ImpAdicOS"};
  int parametros[10];
  for (int i = 0; i < 10; ++i) parametros[i] = bases::Columna(sel, resultados[i]) + 1;
  const int periodo = bases::Columna(sel, "Periodo") + 1;
  CalcularAportes calc;
  QByteArray obraSocial;
  while (sqlite3_step(sel) == SQLITE_ROW) {
    for (int i = 0; i < n; ++i) sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sel, i));
    sqlite3_bind_text(ins, periodo, "2021/09", -1, SQLITE_STATIC);
    bases::Recalcular(sel, columnas, calc, kCuitSintetico, "2021/09");
    bases::VincularCalculo(ins, parametros, calc, &obraSocial);
    if (sqlite3_step(ins) != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_reset(ins);
  }
  sqlite3_finalize(sel);
  sqlite3_finalize(ins);
  bases::Sql(db, "COMMIT");
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

double Importar(const QString &base, const QString &djs, bool *ok) {
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = "Data Source=" + base;
  CalcularAportes calc;
  QElapsedTimer t;
  t.start();
  // A file that cannot be read is not imported.
  QString falla;
  try {
    const importaciones::OrigenDJS o = importaciones::LeerOrigenDJS(djs);
    importaciones::ImportarDesdeDJS(gSvrDatos(), o, calc, gEntorno().Version, QDate::currentDate());
  } catch (const db::DbError &e) {
    falla = e.Description;
  }
  const double ms = t.nsecsElapsed() / 1e6;
  if (!falla.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(falla));
  *ok = falla.isEmpty();
  gSvrDatos().Desconectar();
  return ms;
}

double Copiar(const QString &base, long *copiadas) {
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = "Data Source=" + base;
  CalcularAportes calc;
  QElapsedTimer t;
  t.start();
  const importaciones::ResultadoCopia r =
      importaciones::CopiarNomina(gSvrDatos(), calc, {kCuitSintetico, "2021/08", 0, "2021/09", 0});
  const double ms = t.nsecsElapsed() / 1e6;
  *copiadas = r.copiadas;
  gSvrDatos().Desconectar();
  return ms;
}

bool Copia(const QString &de, const QString &a) {
  QFile::remove(a);
  return QFile::copy(de, a) && QFile(a).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

struct Medidas {
  double bImp = 1e30, pImp = 1e30, bCop = 1e30, pCop = 1e30;
  long familiares = 0;
};

// One size: the file written from a roster of `filas` employees, then
// imported and copied in rounds. False when a step fails.
bool Medir(const QString &entregada, const QString &plantilla, int filas, Medidas *m) {
  QTemporaryDir dir, trabajo;
  const QString fuente = dir.filePath("fuente.mdb");
  if (!Copia(entregada, fuente) || !LlenarDeclaracionSintetica(fuente, filas)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(entregada));
    return false;
  }
  qputenv("temp", trabajo.path().toUtf8());
  gEntorno().Version = "001900000000";
  declaraciones::PedidoArchivoDJ p{fuente, plantilla, kCuitSintetico, "2021/08", 0, dir.path(), false};
  declaraciones::ResultadoArchivoDJ archivo;
  try {
    archivo = declaraciones::GenerarArchivoDJ(p);
  } catch (const db::DbError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    return false;
  }
  m->familiares = Contar(archivo.archivo, "SELECT COUNT(*) FROM familiaresDJ");

  const QString base = dir.filePath("base.mdb"), otra = dir.filePath("otra.mdb");
  for (int ronda = 0; ronda < kRondas; ++ronda) {
    Copia(entregada, base);
    Copia(entregada, otra);
    m->bImp = std::min(m->bImp, bases::ImportarDJ(otra, archivo.archivo));
    bool ok = false;
    m->pImp = std::min(m->pImp, Importar(base, archivo.archivo, &ok));
    const long empleados = Contar(base, "SELECT COUNT(*) FROM Empleados WHERE Secuencia = 0");
    const long familia = Contar(base, "SELECT COUNT(*) FROM Familiares");
    if (!ok || empleados != filas || familia < m->familiares) {
      std::fprintf(stderr, "importación: %ld empleados, %ld familiares\n", empleados, familia);
      return false;
    }
    // The synthetic rows carry no situation code, and a row without one is
    // not copied: both sides get situation 1 first, and the declaration the
    // roster is copied into (not timed).
    for (const QString &b : {base, otra}) {
      sqlite3 *db;
      sqlite3_open(b.toUtf8().constData(), &db);
      bases::Sql(db, "UPDATE Empleados SET CodigodeSituacion = 1");
      const bool declarada = bench::Declaracion(db, kCuitSintetico, "2021/09", 0);
      sqlite3_close(db);
      if (!declarada) return false;
    }
    m->bCop = std::min(m->bCop, BaseCopiar(otra));
    long copiadas = 0;
    m->pCop = std::min(m->pCop, Copiar(base, &copiadas));
    if (copiadas != filas) {
      std::fprintf(stderr, "copia: %ld filas\n", copiadas);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // A number is a size; the first other argument the delivered database,
  // the second the file template.
  std::vector<int> tamanos;
  QStringList archivos;
  for (int i = 1; i < argc; ++i) {
    bool numero = false;
    const int n = QByteArray(argv[i]).toInt(&numero);
    if (numero && n > 0)
      tamanos.push_back(n);
    else
      archivos << QString::fromLocal8Bit(argv[i]);
  }
  if (tamanos.empty()) tamanos = {bench::Tamano(50000), bench::Tamano(200000)};
  const QString entregada = archivos.size() > 0 ? archivos[0] : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  const QString plantilla = archivos.size() > 1 ? archivos[1] : QStringLiteral(DDJJ_ENTREGA_DIR "/DBExport.MDB");
  db::RegistrarIntercalacionGlobal();

  double peorImp = 0, peorCop = 0;
  for (int filas : tamanos) {
    Medidas m;
    if (!Medir(entregada, plantilla, filas, &m)) return 1;
    const double rImp = m.pImp / m.bImp, rCop = m.pCop / m.bCop;
    peorImp = std::max(peorImp, rImp);
    peorCop = std::max(peorCop, rCop);
    std::printf("empleados: %d, familiares: %ld; mejor de %d rondas\n", filas, m.familiares, kRondas);
    std::printf("importación, SQLite directo (ATTACH, fila a fila, cálculo): %9.1f ms\n", m.bImp);
    std::printf("importación, programa (fila a fila, cálculo, transacción):  %9.1f ms  razón %.2f\n", m.pImp, rImp);
    std::printf("copia, SQLite directo (DELETE, fila a fila, cálculo):      %9.1f ms\n", m.bCop);
    std::printf("copia, programa (reglas, cálculo, fila a fila):            %9.1f ms  razón %.2f\n\n", m.pCop, rCop);
  }
  const bool cumple = peorImp <= kObjetivoImportacion && peorCop <= kObjetivoCopia;
  std::printf("resultado: bench_importar_dj importación razón máxima %.2f (objetivo <= %.1f), copia %.2f "
              "(objetivo <= %.0f): %s\n",
              peorImp, kObjetivoImportacion, peorCop, kObjetivoCopia, cumple ? "cumple" : "no cumple");
  return cumple ? 0 : 1;
}
