// Roster form benchmark: a declaration of 50,000 employees opened in the
// roster form (offscreen) to its first row, then the last row modified and
// saved; against a baseline, in the same run, of one prepared SELECT of
// those rows plus one UPDATE in a transaction. The save is also compared
// with the save of a declaration of 500 rows: a save must not grow with the
// roster.
//
// Usage: bench_empleados [DBTarvine.mdb]  (by default the build's copy)
#include "bench/Declaracion.h"
#include "bench/Tamano.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/FrmEmpleados.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char *const kCuit = "30-10000001-2";
const int kGrande = bench::Tamano(50000);
const int kChica = bench::Tamano(500);
constexpr double kObjetivo = 3;
constexpr int kGrabaciones = 10;

// The declaration (kCuit, periodo, 0) and its `filas` employees; false when
// the database refuses any of them.
bool Llenar(const QString &ruta, const char *periodo, int filas) {
  sqlite3 *db = nullptr;
  sqlite3_open(ruta.toUtf8().constData(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  bool ok = bench::Declaracion(db, kCuit, periodo, 0);
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, idTipoDocumento, NroDocumento,"
      " Sexo, idEstadoCivil, FechaNacimiento, idNacionalidad, Calle, Localidad, CodigoPostal,"
      " FechaAlta, CantidadHoras, Sindicato, CodigodeSituacion, CodigodeCondicion,"
      " CodigodeActividad, CodigodeModalidad, CodigodeObraSocial, RemuneracionTotal,"
      " RemuneracionImponible4, ImpArt57, ImpArt58, ImpArt55, ImpApOS, ImpCOS, AF_SueldoAdic)"
      " VALUES (?, ?, 0, ?, ?, 'DU', ?, 'M', 1, '1980-01-01', 1, 'CALLE', 'MORON', '1708',"
      " '2020-01-01', 1, 1, 1, 1, 49, 8, '104356', ?, ?, 30, 35, 20, 30, 60, ?)",
      -1, &st, nullptr);
  for (int r = 0; ok && r < filas; ++r) {
    const QByteArray cuil = QString("20-%1-1").arg(r, 8, 10, QChar('0')).toUtf8();
    const QByteArray nombre = QString("EMPLEADO %1").arg(r).toUtf8();
    sqlite3_bind_text(st, 1, kCuit, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, periodo, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, cuil.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, nombre.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 5, 10000000 + r);
    for (int i = 6; i <= 8; ++i) sqlite3_bind_double(st, i, 1000 + r * 0.01);
    ok = bench::Fila(db, st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

// Baseline: every row of the declaration read with one prepared SELECT,
// then one UPDATE of the last row in a transaction.
double Base(const QString &ruta, const char *periodo) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db = nullptr;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt *sel = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?"
                     " ORDER BY CUIL",
                     -1, &sel, nullptr);
  sqlite3_bind_text(sel, 1, kCuit, -1, SQLITE_STATIC);
  sqlite3_bind_text(sel, 2, periodo, -1, SQLITE_STATIC);
  sqlite3_bind_int(sel, 3, 0);
  QByteArray ultimo;
  double suma = 0;
  while (sqlite3_step(sel) == SQLITE_ROW) {
    const int n = sqlite3_column_count(sel);
    // Every value is fetched, as a reader of the rows does.
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_column_type(sel, i)) {
        case SQLITE_INTEGER: suma += double(sqlite3_column_int64(sel, i)); break;
        case SQLITE_FLOAT: suma += sqlite3_column_double(sel, i); break;
        case SQLITE_TEXT:
          suma += sqlite3_column_bytes(sel, i) > 0 ? *sqlite3_column_text(sel, i) : 0;
          break;
        default: break;
      }
    }
    ultimo = reinterpret_cast<const char *>(sqlite3_column_text(sel, 3));
  }
  sqlite3_finalize(sel);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *upd = nullptr;
  sqlite3_prepare_v2(db,
                     "UPDATE Empleados SET Nombre = ? WHERE CUIT = ? AND Periodo = ? AND"
                     " Secuencia = 0 AND CUIL = ?",
                     -1, &upd, nullptr);
  sqlite3_bind_text(upd, 1, suma > 0 ? "BASE" : "BASE0", -1, SQLITE_STATIC);
  sqlite3_bind_text(upd, 2, kCuit, -1, SQLITE_STATIC);
  sqlite3_bind_text(upd, 3, periodo, -1, SQLITE_STATIC);
  sqlite3_bind_text(upd, 4, ultimo.constData(), -1, SQLITE_STATIC);
  sqlite3_step(upd);
  sqlite3_finalize(upd);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

struct Tiempos {
  double apertura = 0;  // ms from building the form to its first row shown
  double grabacion = 0; // ms of the save of the last row
};

Tiempos Formulario(const char *periodo, int vuelta) {
  Tiempos r;
  QElapsedTimer t;
  t.start();
  // The company exports to the tax agency: the form reads its lists too.
  FrmEmpleados f(gSvrDatos(), ContextoDJ{kCuit, "EMPRESA EJEMPLO", periodo, 0, true, false, {}});
  f.Cargar();
  f.show();
  QApplication::processEvents();
  r.apertura = t.nsecsElapsed() / 1e6;
  f.Ultimo_Click();
  // The save is short: the best of several saves of the last row.
  r.grabacion = 1e18;
  for (int k = 0; k < kGrabaciones; ++k) {
    f.Modificar_Click();
    f.findChild<DrakmorText *>("txtCampos(2)")->setText(QString("CAMBIO %1 %2").arg(vuelta).arg(k));
    t.restart();
    f.Grabar_Click();
    r.grabacion = std::min(r.grabacion, t.nsecsElapsed() / 1e6);
  }
  gSvrDatos().Desconectar();
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::prueba::Activar(true);  // no message box ever waits
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir(QCoreApplication::applicationDirPath())
                                        .filePath("../bin/DBTarvine.mdb");
  QTemporaryDir dir;
  const QString ruta = dir.filePath("DBTarvine.mdb");
  if (!QFile::copy(origen, ruta)) {
    std::printf("no se encontró la base: %s\n", qPrintable(origen));
    return 1;
  }
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
  if (!Llenar(ruta, "2024/05", kGrande) || !Llenar(ruta, "2024/06", kChica)) return 1;
  gSvrDatos().cConexion =
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta + ";Jet OLEDB:Database Password=";

  Base(ruta, "2024/05");  // warms the file cache
  double base = 1e18;
  Tiempos grande{1e18, 1e18}, chica{1e18, 1e18};
  for (int i = 0; i < 3; ++i) {
    base = std::min(base, Base(ruta, "2024/05"));
    const Tiempos g = Formulario("2024/05", i), c = Formulario("2024/06", i);
    grande.apertura = std::min(grande.apertura, g.apertura);
    grande.grabacion = std::min(grande.grabacion, g.grabacion);
    chica.grabacion = std::min(chica.grabacion, c.grabacion);
  }
  if (!ui::prueba::Mensajes().isEmpty()) {
    std::printf("mensaje inesperado: %s\n", qPrintable(ui::prueba::UltimoMensaje()));
    return 1;
  }
  const double rApertura = grande.apertura / base;
  const double rGrabacion = grande.grabacion / chica.grabacion;
  std::printf("filas: %d y %d; mejor de 3 vueltas (grabación: mejor de %d por vuelta)\n", kGrande,
              kChica, kGrabaciones);
  std::printf("base (SELECT preparado + UPDATE): %10.1f ms\n", base);
  std::printf("apertura del formulario:          %10.1f ms  razón %.2f\n", grande.apertura, rApertura);
  std::printf("grabación con %5d filas:         %10.2f ms\n", kGrande, grande.grabacion);
  std::printf("grabación con %5d filas:         %10.2f ms  razón %.2f\n", kChica, chica.grabacion,
              rGrabacion);
  const double maxima = std::max(rApertura, rGrabacion);
  std::printf("resultado: bench_empleados razón máxima %.2f (objetivo <= %.0f): %s\n", maxima,
              kObjetivo, maxima <= kObjetivo ? "cumple" : "no cumple");
  return 0;
}
