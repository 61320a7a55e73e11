// Declaration upgrade benchmark: a "2014/07" declaration of 20,000 roster
// rows stamped "000400000000" shown through the declarations form's model
// with the upgrade connected (two steps: eight routines, each a full read,
// the rows recomputed and one batch saved with its stamp in one
// transaction, and two totals), against a baseline of raw SQLite prepared
// statements doing the same eight full reads and row updates, each in one
// transaction, and the two aggregates, in the same run.
//   bench_actualizacion [DBTarvine.mdb]
#include "bench/DeclaracionSintetica.h"
#include "bench/Tamano.h"
#include "calculator/CalcularAportes.h"
#include "calculator/RemuneracionMinima.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"
#include "platform/ui/Mensajes.h"
#include "upgrade/ActualizacionDJ.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The number of synthetic roster rows, taken through bench::Tamano.
const int kFilas = bench::Tamano(20000);
const char *const kPeriodo = "2014/07";

// The eight routines of the two steps, as the baseline does them.
enum class Paso { Extraordinario, Ley, Aumento, ReglaA, ReglaB };
// Base runs index i with `sellos[i]`, so this order and the stamps' order must match; Aumento runs
// twice and ReglaB three times.
const Paso kPasos[] = {Paso::Extraordinario, Paso::Ley,    Paso::Aumento, Paso::Aumento,
                       Paso::ReglaA,         Paso::ReglaB, Paso::ReglaB,  Paso::ReglaB};

double Col(sqlite3_stmt *st, int i) { return sqlite3_column_double(st, i); }

// Column positions of the baseline's read (SELECT * with the row id first).
struct Posiciones {
  // Result positions in the baseline's read; a column the read lacks is -1.
  int horas, sindicato, mono, incap, cond, act, os, adh, r4, r5, adic, zur;
};

// First case-insensitive match by name, found on the prepared statement before any step.
Posiciones Ubicar(sqlite3_stmt *st) {
  auto pos = [st](const char *n) {
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      if (sqlite3_stricmp(sqlite3_column_name(st, i), n) == 0) return i;
    return -1;
  };
  return {pos("CantidadHoras"), pos("Sindicato"), pos("Monotributo"), pos("Incapacitado"),
          pos("CodigodeCondicion"), pos("CodigodeActividad"), pos("CodigodeObraSocial"),
          pos("CantidaddeAdherentes"), pos("RemuneracionImponible4"),
          pos("RemuneracionImponible5"), pos("AporteAdicionaldeOS"), pos("RemuneracionZUR")};
}

// `base4` is passed in rather than read here, because the Ley routine may raise it to the period's
// minimum before the calculation.
void Entradas(CalcularAportes &c, sqlite3_stmt *st, const Posiciones &p, double base4) {
  const unsigned char *os = sqlite3_column_text(st, p.os);
  c.I_Actividad = QString::number(sqlite3_column_int(st, p.act));
  c.I_Condicion = quint8(sqlite3_column_int(st, p.cond));
  c.I_Adherentes = qint16(sqlite3_column_int(st, p.adh));
  c.I_CodOS = os ? QString::fromUtf8(reinterpret_cast<const char *>(os)) : QString();
  c.I_incapacitado = sqlite3_column_int(st, p.incap) != 0;
  c.I_Monotributo = sqlite3_column_int(st, p.mono) != 0;
  c.I_Sindicato = sqlite3_column_int(st, p.sindicato) != 0;
  c.I_Periodo = kPeriodo;
  c.I_RemuImponible = base4;
  c.I_RemuImponibleZUR = Col(st, p.zur);
  c.IO_Decreto = Col(st, p.r5);
  c.IO_ImpAdicional = Col(st, p.adic);
}

// What each routine writes, by row id.
const char *Escritura(Paso paso) {
  switch (paso) {
    case Paso::Extraordinario:
      return "UPDATE Empleados SET AumentoSalario = ?, ImpArt55 = ? WHERE rowid = ?";
    case Paso::Ley:
      return "UPDATE Empleados SET RemuneracionZUR = ?, RemuneracionImponible4 = ?, ImpApOS = ?, "
             "ImpCOS = ? WHERE rowid = ?";
    case Paso::Aumento: return "UPDATE Empleados SET AumentoSalario = ? WHERE rowid = ?";
    default:
      return "UPDATE Empleados SET ImpArt57 = ?, ImpArt58 = ?, ImpArt55 = ?, Imp1273 = ?, "
             "ImpApOS = ?, ImpCOS = ?, ImpAdicOS = ?, RemuneracionImponible5 = ?, "
             "AumentoSalario = ?, AporteAdicionaldeOS = ?, CodigodeObraSocial = ? WHERE rowid = ?";
  }
}

// Binds the values and the row id, in order.
void Grabar(sqlite3_stmt *st, std::initializer_list<double> valores, const QString *os, sqlite3_int64 id) {
  int i = 1;
  for (double v : valores) sqlite3_bind_double(st, i++, v);
  QByteArray texto;
  if (os) {
    texto = os->toUtf8();
    sqlite3_bind_text(st, i++, texto.constData(), -1, SQLITE_TRANSIENT);
  }
  sqlite3_bind_int64(st, i, id);
  sqlite3_step(st);
  sqlite3_reset(st);
}

// Full time only when CantidadHoras is exactly 1, half time only when it is exactly 0; a NULL
// counts as neither.
bool Completa(sqlite3_stmt *st, const Posiciones &p) {
  return sqlite3_column_type(st, p.horas) != SQLITE_NULL && sqlite3_column_int(st, p.horas) == 1;
}
bool Media(sqlite3_stmt *st, const Posiciones &p) {
  return sqlite3_column_type(st, p.horas) != SQLITE_NULL && sqlite3_column_int(st, p.horas) == 0;
}

// One row of a routine.
void FilaBase(CalcularAportes &c, Paso paso, sqlite3_stmt *lee, sqlite3_stmt *graba, const Posiciones &p,
              double minima) {
  // Column 0 is the row id, because the read is "SELECT rowid, *".
  const sqlite3_int64 id = sqlite3_column_int64(lee, 0);
  const double extra = c.SacaImporteExtraordinario2008(kPeriodo, Completa(lee, p));
  double base4 = Col(lee, p.r4);
  // `zur` keeps the stored base before any raise. For example, a half-time row with base 3000 and
  // minimum 4000 writes 3000 to RemuneracionZUR, 4000 to RemuneracionImponible4, and calculates on
  // 4000.
  const double zur = base4;
  switch (paso) {
    case Paso::Aumento: Grabar(graba, {extra}, nullptr, id); return;
    case Paso::Extraordinario:
      Entradas(c, lee, p, base4);
      c.Calcular();
      Grabar(graba, {extra, c.O_Imp55}, nullptr, id);
      return;
    case Paso::Ley:
      if (Media(lee, p) && base4 < minima) base4 = minima;
      Entradas(c, lee, p, base4);
      c.Calcular();
      Grabar(graba, {zur, base4, c.O_ImpApOS, c.O_ImpCOS}, nullptr, id);
      return;
    default:
      Entradas(c, lee, p, base4);
      c.Calcular();
      Grabar(graba,
             {c.O_Imp57, c.O_Imp58, c.O_Imp55, c.O_Imp1273, c.O_ImpApOS, c.O_ImpCOS,
              c.O_ImpAdicOS.toDouble(), c.IO_Decreto, paso == Paso::ReglaB ? c.IO_Aumento : extra,
              c.IO_ImpAdicional},
             &c.I_CodOS, id);
  }
}

// One routine on a raw connection: a full read, the rows recomputed and
// updated by row id, and the stamp, in one transaction.
void RutinaBase(sqlite3 *db, Paso paso, const char *sello) {
  // Every row update and the stamp commit together, or none of them do.
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt *lee, *graba, *sellar;
  sqlite3_prepare_v2(db, "SELECT rowid, * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                     -1, &lee, nullptr);
  sqlite3_prepare_v2(db, Escritura(paso), -1, &graba, nullptr);
  sqlite3_prepare_v2(db, "UPDATE DeclaracionesJuradas SET vTDJ = ? WHERE CUIT = ? AND Periodo = ? AND Secuencia = 0",
                     -1, &sellar, nullptr);
  sqlite3_bind_text(lee, 1, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(lee, 2, kPeriodo, -1, SQLITE_STATIC);
  sqlite3_bind_int(lee, 3, 0);
  CalcularAportes c;
  const Posiciones p = Ubicar(lee);
  // The period's minimum is fetched once per routine rather than per row.
  const double minima = SacaRemuneracionMinima(kPeriodo);
  while (sqlite3_step(lee) == SQLITE_ROW) FilaBase(c, paso, lee, graba, p, minima);
  // The routine's stamp replaces vTDJ on the declaration's row.
  sqlite3_bind_text(sellar, 1, sello, -1, SQLITE_STATIC);
  sqlite3_bind_text(sellar, 2, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(sellar, 3, kPeriodo, -1, SQLITE_STATIC);
  sqlite3_step(sellar);
  sqlite3_finalize(lee);
  sqlite3_finalize(graba);
  sqlite3_finalize(sellar);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The totals' aggregate, prepared and stepped.
double Agregado(sqlite3 *db) {
  sqlite3_stmt *st;
  sqlite3_prepare_v2(
      db,
      "SELECT SUM(CASE WHEN CantidadHoras <> 0 THEN 1 ELSE 0 END), SUM(ImpArt57), SUM(ImpArt58), "
      "SUM(ImpArt55), SUM(ImpApOS), SUM(ImpCOS), SUM(Imp1273), SUM(ImpAdicOS), "
      "SUM(CASE WHEN Sindicato <> 0 THEN RemuneracionZUR ELSE 0 END), SUM(AumentoSalario) "
      "FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
      -1, &st, nullptr);
  sqlite3_bind_text(st, 1, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, kPeriodo, -1, SQLITE_STATIC);
  sqlite3_bind_int(st, 3, 0);
  double suma = 0;
  if (sqlite3_step(st) == SQLITE_ROW) suma = Col(st, 1) + Col(st, 9);
  sqlite3_finalize(st);
  return suma;
}

// Runs the eight routines in order. `control` is written after the seventh and again after the
// eighth, so it ends with the totals of the last routine. The time includes opening and closing.
double Base(const QString &ruta, double *control) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const char *sellos[] = {"000500000000", "000600000000", "000700000000", "000800000000",
                          "001000000000", "001100000000", "001200000000", "001300000000"};
  for (int i = 0; i < 8; ++i) {
    RutinaBase(db, kPasos[i], sellos[i]);
    if (i == 6 || i == 7) *control = Agregado(db);
  }
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

// The program's path. The shared server is disconnected first so its next connection uses the new
// `cConexion`. Companies are loaded, one is selected and its declarations are loaded. The final
// disconnect releases the file before Control reads it.
double Capa(const QString &ruta) {
  QElapsedTimer t;
  t.start();
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = "Data Source=" + ruta;
  declaraciones::ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(2);  // by CUIT: the sample company, then ACME
  m.CargarDeclaraciones(QString(), 0);
  gSvrDatos().Desconectar();
  return t.nsecsElapsed() / 1e6;
}

// The upgraded copy's aggregate, read the same way as the baseline's, plus the first vTDJ stored
// for the synthetic company.
double Control(const QString &ruta, QString *sello) {
  sqlite3 *db;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const double c = Agregado(db);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT vTDJ FROM DeclaracionesJuradas WHERE CUIT = ?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, kCuitSintetico, -1, SQLITE_STATIC);
  if (sqlite3_step(st) == SQLITE_ROW)
    *sello = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return c;
}

// `ruta` must not exist yet, since QFile::copy does not overwrite. The copy is filled with the
// synthetic declaration of kFilas rows and made writable before its move to 2014/07.
bool Preparar(const QString &origen, const QString &ruta) {
  if (!QFile::copy(origen, ruta) || !LlenarDeclaracionSintetica(ruta, kFilas)) return false;
  QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  sqlite3 *db;
  if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK) return false;
  // The declaration moves to 2014/07 with its roster: the new declaration
  // row first, then its rows, then the old row goes.
  const bool ok = sqlite3_exec(db,
                               "BEGIN;"
                               "CREATE TEMP TABLE Movida AS SELECT * FROM DeclaracionesJuradas;"
                               "UPDATE Movida SET Periodo = '2014/07', vTDJ = '000400000000';"
                               "INSERT INTO DeclaracionesJuradas SELECT * FROM Movida;"
                               "UPDATE Empleados SET Periodo = '2014/07';"
                               "DELETE FROM DeclaracionesJuradas WHERE Periodo <> '2014/07';"
                               "DROP TABLE Movida;"
                               "COMMIT;",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  // Set before QApplication is built, so the offscreen platform is the one it loads and no display
  // is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  QTemporaryDir dir;
  const QString preparada = dir.filePath("preparada.mdb");
  if (!Preparar(origen, preparada)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return 1;
  }
  // The target version: a fully upgraded declaration must carry this stamp, as the check below
  // expects.
  gEntorno().Version = "001900000000";
  declaraciones::GanchosDJ().ActualizarVersionDJ = versiondj::ActualizarVersionDJ;
  ui::prueba::Activar(true);  // the upgrade's messages are answered by themselves

  // Both start very high so the first round's times replace them through std::min.
  double base = 1e30, capa = 1e30;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    const QString a = dir.filePath(QString("capa%1.mdb").arg(vuelta));
    const QString b = dir.filePath(QString("base%1.mdb").arg(vuelta));
    // Fresh copies each round, so every run starts from the prepared "000400000000" declaration.
    QFile::copy(preparada, a);
    QFile::copy(preparada, b);
    double control = 0;
    const double tb = Base(b, &control);
    const double tc = Capa(a);
    QString sello;
    const double hecho = Control(a, &sello);
    // The stamp must match exactly, and the totals within a millionth of the baseline's; for
    // example, a control of 1,000,000 allows a difference of 1.0.
    if (sello != "001900000000" || std::abs(hecho - control) > 1e-6 * std::abs(control)) {
      std::fprintf(stderr, "la actualización no coincide: sello %s, %.2f y %.2f\n",
                   qPrintable(sello), hecho, control);
      return 1;
    }
    std::printf("vuelta %d: SQLite directo %8.1f ms, actualización %8.1f ms (razón %.2f)\n", vuelta + 1,
                tb, tc, tc / tb);
    base = std::min(base, tb);
    capa = std::min(capa, tc);
  }
  // Best time against best time; the exit code is 0 only when the ratio is at most 2.
  const double razon = capa / base;
  std::printf("empleados: %d (período %s, sello 000400000000: ocho rutinas y dos totales); mejor de 3\n",
              kFilas, kPeriodo);
  std::printf("SQLite directo:   %10.1f ms\n", base);
  std::printf("actualización:    %10.1f ms\n", capa);
  std::printf("razón: %.2f\n", razon);
  std::printf("resultado: bench_actualizacion razón máxima %.2f (objetivo <= 2): %s\n", razon,
              razon <= 2 ? "cumple" : "no cumple");
  return razon <= 2 ? 0 : 1;
}
