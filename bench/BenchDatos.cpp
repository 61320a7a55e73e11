// Data layer benchmark: 50,000 roster rows read into a disconnected
// recordset, every row changed, written back with one batch update; against
// a baseline of the same reads and updates with one prepared statement in
// one transaction, measured in the same run.
#include "bench/Tamano.h"
#include "core/SvrDatos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace db;

static const int kFilas = bench::Tamano(50000);

// One table of 7 key and text columns plus 40 amounts, the 47 columns the report names.
static void Crear(const QString &ruta) {
  sqlite3 *db;
  sqlite3_open(ruta.toUtf8().constData(), &db);
  QString sql = "CREATE TABLE Empleados (CUIT TEXT(13) COLLATE NOCASE, Periodo TEXT(7) COLLATE NOCASE, "
                "Secuencia SHORT, CUIL TEXT(13) COLLATE NOCASE, Nombre TEXT(40) COLLATE NOCASE, "
                "Sindicato BIT, FechaIngreso DATETIME";
  for (int i = 0; i < 40; ++i) sql += QString(", Importe%1 DOUBLE").arg(i);
  sql += ", PRIMARY KEY (CUIT, Periodo, Secuencia, CUIL))";
  sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  // CUIT, period, sequence, union flag and start date are the same in every row, so only the CUIL
  // keeps the primary keys apart.
  QString ins = "INSERT INTO Empleados VALUES ('30-10000001-2', '2024/05', 0, ?, ?, 1, '2020-01-01'";
  for (int i = 0; i < 40; ++i) ins += ", ?";
  ins += ")";
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, ins.toUtf8().constData(), -1, &st, nullptr);
  for (int r = 0; r < kFilas; ++r) {
    // Row 42 gets "20-00000042-1".
    const QByteArray cuil = QString("20-%1-1").arg(r, 8, 10, QChar('0')).toUtf8();
    const QByteArray nombre = QString("Empleado %1").arg(r).toUtf8();
    sqlite3_bind_text(st, 1, cuil.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, nombre.constData(), -1, SQLITE_TRANSIENT);
    // Parameters 3 to 42 fill Importe0 to Importe39 with r * 0.01 + i: row 100, amount 5 gives
    // 6.0.
    for (int i = 0; i < 40; ++i) sqlite3_bind_double(st, 3 + i, r * 0.01 + i);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // Every insert in one transaction.
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct Tiempos {
  double lectura = 0;   // ms reading every row
  double escritura = 0; // ms changing every row and writing them back
};

// Baseline: read every row's key and amounts, then update them with one
// prepared statement in one transaction.
static Tiempos Base(const QString &ruta) {
  Tiempos r;
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt *sel;
  sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE CUIT = '30-10000001-2'", -1, &sel, nullptr);
  // Every column of every row into plain C++ values.
  struct F {
    QByteArray cuit, periodo, cuil, nombre, ingreso;
    int secuencia = 0;
    bool sindicato = false;
    double importes[40] = {};
  };
  std::vector<F> filas;
  filas.reserve(kFilas);
  // The text is copied because the pointer sqlite3_column_text returns holds only until the next
  // step.
  auto texto = [sel](int i) {
    return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(sel, i)),
                      sqlite3_column_bytes(sel, i));
  };
  while (sqlite3_step(sel) == SQLITE_ROW) {
    F f;
    f.cuit = texto(0);
    f.periodo = texto(1);
    f.secuencia = sqlite3_column_int(sel, 2);
    f.cuil = texto(3);
    f.nombre = texto(4);
    f.sindicato = sqlite3_column_int(sel, 5) != 0;
    f.ingreso = texto(6);
    // Result columns 7 to 46 are Importe0 to Importe39.
    for (int i = 0; i < 40; ++i) f.importes[i] = sqlite3_column_double(sel, 7 + i);
    filas.push_back(std::move(f));
  }
  sqlite3_finalize(sel);
  // The read time covers opening the file and preparing the query as well.
  r.lectura = t.nsecsElapsed() / 1e6;
  t.restart();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *up;
  sqlite3_prepare_v2(db, "UPDATE Empleados SET Importe0 = ? WHERE CUIT = '30-10000001-2' AND "
                         "Periodo = '2024/05' AND Secuencia = 0 AND CUIL = ?", -1, &up, nullptr);
  for (const F &f : filas) {
    double suma = 0;
    for (double x : f.importes) suma += x;
    // Importe0 becomes the sum of the 40 amounts plus 1, and that sum includes the old Importe0,
    // so each round writes new values.
    sqlite3_bind_double(up, 1, suma + 1);
    // SQLITE_STATIC is enough here: f.cuil outlives the step that uses it.
    sqlite3_bind_text(up, 2, f.cuil.constData(), f.cuil.size(), SQLITE_STATIC);
    sqlite3_step(up);
    sqlite3_reset(up);
  }
  sqlite3_finalize(up);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  r.escritura = t.nsecsElapsed() / 1e6;
  return r;
}

// The same through the data server: a disconnected recordset, every row
// changed in memory, one batch update.
static Tiempos Capa(const QString &ruta) {
  Tiempos r;
  QElapsedTimer t;
  t.start();
  SvrDatos s;
  s.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta;
  Recordset rs = s.ObtenerRecordset("SELECT * FROM Empleados WHERE CUIT = '30-10000001-2'", true, adCmdText);
  r.lectura = t.nsecsElapsed() / 1e6;
  t.restart();
  const int n = rs.FieldCount();
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    double suma = 0;
    // Columns 7 onward are the amounts; the sum plus 2 goes into column 7, Importe0, so this side
    // writes values of its own.
    for (int i = 7; i < n; ++i) suma += rs.Value(i).toDouble();
    rs.SetValue(7, suma + 2);
  }
  // The recordset is reconnected before UpdateBatch writes the rows changed in memory, then
  // disconnected again.
  s.ReconectarRs(rs);
  rs.UpdateBatch(adAffectAll);
  s.DesconectarRs(rs);
  s.Desconectar();
  // The write time covers both the edits in memory and the batch update.
  r.escritura = t.nsecsElapsed() / 1e6;
  return r;
}

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString ruta = dir.filePath("bench.mdb");
  Crear(ruta);
  // An untimed run first, so the file cache is warm before either side is measured.
  Base(ruta);  // warm the file cache
  // Large starting values, so the first round's times become the minimum.
  Tiempos base{1e18, 1e18}, capa{1e18, 1e18};
  for (int i = 0; i < 3; ++i) {
    // Both sides run each round on the same file, one after the other, each keeping its best time.
    const Tiempos b = Base(ruta), c = Capa(ruta);
    base.lectura = std::min(base.lectura, b.lectura);
    base.escritura = std::min(base.escritura, b.escritura);
    capa.lectura = std::min(capa.lectura, c.lectura);
    capa.escritura = std::min(capa.escritura, c.escritura);
  }
  std::printf("filas: %d (47 columnas); mejor de 3 vueltas\n", kFilas);
  std::printf("%-10s %12s %14s %8s\n", "", "base (ms)", "recordset (ms)", "razón");
  std::printf("%-10s %12.1f %14.1f %8.2f\n", "lectura", base.lectura, capa.lectura,
              capa.lectura / base.lectura);
  std::printf("%-10s %12.1f %14.1f %8.2f\n", "escritura", base.escritura, capa.escritura,
              capa.escritura / base.escritura);
  std::printf("objetivo: cada razón a lo sumo 3\n");
  // The worse of the two ratios decides: reading at 2.1 and writing at 2.8 give 2.8, within 3.
  const double peor = std::max(capa.lectura / base.lectura, capa.escritura / base.escritura);
  std::printf("resultado: bench_datos razón máxima %.2f (objetivo <= 3): %s\n", peor,
              peor <= 3 ? "cumple" : "no cumple");
  // The exit status is 0 whatever the ratio; the verdict is only printed.
  return 0;
}
