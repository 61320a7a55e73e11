// Declaration totals benchmark: a declaration of 50,000 employees (period
// 2021/08, a tenth of them with two family members) totalled by the
// declarations form's model (family count, roster totals, the union base of
// the period and the save; the display of the row is printed apart), against a baseline of
// one prepared raw SQLite aggregate over the same rows, in the same run.
//   bench_totales [DBTarvine.mdb]
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const int kFilas = 50000;
const char *const kCuit = "30-71234567-1";

bool Llenar(const QString &ruta) {
  sqlite3 *db;
  if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME SA');"
               "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) "
               "VALUES ('30-71234567-1', '2021/08', 0, '001900000000');",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *e, *f;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, "
                     "Sindicato, Monotributo, CodigodeObraSocial, CodigodeActividad, "
                     "RemuneracionImponible4, RemuneracionImponible5, RemuneracionZUR, ImpArt57, "
                     "ImpArt58, ImpArt55, Imp1273, ImpApOS, ImpCOS, ImpAdicOS, AumentoSalario, "
                     "ControlImportacionAFIP) VALUES ('30-71234567-1', '2021/08', 0, ?, ?, ?, ?, 0, "
                     "?, 49, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                     -1, &e, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES (?, ?, 'HIJO')",
                     -1, &f, nullptr);
  for (int r = 0; r < kFilas; ++r) {
    const QByteArray cuil = QString("20-%1-1").arg(r, 8, 10, QChar('0')).toUtf8();
    const QByteArray nombre = QString("EMPLEADO %1").arg(r).toUtf8();
    const double remu = 250000 + r * 1.37;
    int i = 1;
    sqlite3_bind_text(e, i++, cuil.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(e, i++, nombre.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(e, i++, r % 3 ? 1 : 0);
    sqlite3_bind_int(e, i++, r % 4 ? 1 : 0);
    sqlite3_bind_text(e, i++, r % 5 ? "104356" : "000208", -1, SQLITE_STATIC);
    sqlite3_bind_double(e, i++, remu);
    sqlite3_bind_double(e, i++, r % 7 ? 0 : 500);
    sqlite3_bind_double(e, i++, remu);
    for (double tasa : {0.02, 0.005, 0.001, 0.0015, 0.03, 0.06, 0.001, 0.0})
      sqlite3_bind_double(e, i++, remu * tasa);
    sqlite3_step(e);
    sqlite3_reset(e);
    if (r % 10 == 0)
      for (int h = 1; h <= 2; ++h) {
        sqlite3_bind_text(f, 1, cuil.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(f, 2, r * 10 + h);
        sqlite3_step(f);
        sqlite3_reset(f);
      }
  }
  sqlite3_finalize(e);
  sqlite3_finalize(f);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Baseline: the roster totals' aggregate, prepared and stepped on a raw
// connection.
double Base(const QString &ruta, double *control) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(
      db,
      "SELECT SUM(CASE WHEN CantidadHoras <> 0 THEN 1 ELSE 0 END), "
      "SUM(CASE WHEN CantidadHoras <> 0 THEN 0 ELSE 1 END), SUM(CASE WHEN Sindicato <> 0 THEN 1 ELSE 0 END), "
      "SUM(CASE WHEN Monotributo <> 0 THEN 1 ELSE 0 END), "
      "SUM(CASE WHEN CodigodeObraSocial = '104356' THEN 1 ELSE 0 END), SUM(ImpArt57), SUM(ImpArt58), "
      "SUM(ImpArt55), SUM(ImpApOS), SUM(ImpCOS), SUM(Imp1273), SUM(ImpAdicOS), "
      "SUM(CASE WHEN CodigodeObraSocial = '104356' THEN RemuneracionImponible5 ELSE 0 END), "
      "SUM(CASE WHEN Sindicato <> 0 THEN RemuneracionZUR ELSE 0 END), "
      "SUM(CASE WHEN CodigodeObraSocial = '104356' THEN RemuneracionImponible4 ELSE 0 END), "
      "SUM(CASE WHEN CodigodeActividad = 49 THEN RemuneracionZUR ELSE 0 END), "
      "SUM(CASE WHEN ControlImportacionAFIP <> 0 THEN 1 ELSE 0 END), SUM(AumentoSalario) "
      "FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
      -1, &st, nullptr);
  sqlite3_bind_text(st, 1, kCuit, -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "2021/08", -1, SQLITE_STATIC);
  sqlite3_bind_int(st, 3, 0);
  if (sqlite3_step(st) == SQLITE_ROW) *control = sqlite3_column_double(st, 5);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

// The totals' reads and save; `conMuestra` adds the display of the row (its
// period's extra lines read their own sums).
double Modelo(declaraciones::ModeloDJ &m, bool conMuestra) {
  QElapsedTimer t;
  t.start();
  if (conMuestra)
    m.CalcularTotalesDJ();
  else
    m.GrabarTotales();
  gSvrDatos().Desconectar();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  QTemporaryDir dir;
  const QString ruta = dir.filePath("DBTarvine.mdb");
  if (!QFile::copy(origen, ruta) || !Llenar(ruta)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return 1;
  }
  QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  gEntorno().Version = "001900000000";
  gSvrDatos().cConexion = "Data Source=" + ruta;
  declaraciones::ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(2);  // by CUIT: the sample company, then ACME
  m.CargarDeclaraciones(QString(), 0);

  double control = 0;
  Base(ruta, &control);  // warms the file cache for both
  double base = 1e30, capa = 1e30, conMuestra = 1e30;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    base = std::min(base, Base(ruta, &control));
    capa = std::min(capa, Modelo(m, false));
    conMuestra = std::min(conMuestra, Modelo(m, true));
  }
  const double art57 = m.rsDeclaraciones().Value("AporteArt57").toDouble();
  if (std::abs(art57 - control) > 1e-6 * std::abs(control)) {
    std::fprintf(stderr, "los totales no coinciden: %.2f y %.2f\n", art57, control);
    return 1;
  }
  const double razon = capa / base;
  std::printf("empleados: %d (período 2021/08, un décimo con dos familiares); mejor de 5 vueltas\n", kFilas);
  std::printf("agregado SQLite directo:            %10.1f ms\n", base);
  std::printf("totales: lecturas y grabación:      %10.1f ms\n", capa);
  std::printf("totales y muestra de la fila:       %10.1f ms (razón %.2f, informativa)\n", conMuestra,
              conMuestra / base);
  std::printf("razón: %.2f\n", razon);
  std::printf("resultado: bench_totales razón máxima %.2f (objetivo <= 2): %s\n", razon,
              razon <= 2 ? "cumple" : "no cumple");
  return razon <= 2 ? 0 : 1;
}
