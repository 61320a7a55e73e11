// Exchange-file benchmark: a declaration of 5,000 employees (a tenth of them
// with two family members), zip off, from its totals to the delivered
// ".DJS", against a baseline in the same run: raw SQLite copying the
// template, attaching the program's database, five INSERT ... SELECT in one
// transaction, VACUUM INTO and a file copy. The zipped run is timed apart.
//   bench_archivo_dj [DBTarvine.mdb] [DBExport.MDB]
#include "bench/DeclaracionSintetica.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "declarations/ModeloDJ.h"
#include "platform/zip/Zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const int kFilas = 5000;
const char *const kCuit = kCuitSintetico;

// Baseline: the same file made with the engine's own calls.
double Base(const QString &base, const QString &plantilla, const QString &trabajo,
            const QString &destino, long *empleados) {
  QElapsedTimer t;
  t.start();
  const QString copia = QDir(trabajo).filePath("TDJTEMP.MDB");
  const QString compacta = QDir(trabajo).filePath("TempManteDJ.mdb");
  const QString final = QDir(destino).filePath("base.DJS");
  QFile::remove(copia);
  QFile::remove(compacta);
  QFile::remove(final);
  QFile::copy(plantilla, copia);
  QFile(copia).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  sqlite3 *db;
  sqlite3_open_v2(copia.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const QByteArray attach = "ATTACH '" + base.toUtf8() + "' AS prog";
  sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const char *const clave = " WHERE CUIT = '30-71234567-1' AND Periodo = '2021/08' AND Secuencia = 0";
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
  sqlite3_exec(db, "DETACH prog", nullptr, nullptr, nullptr);
  const QByteArray vacuum = "VACUUM INTO '" + compacta.toUtf8() + "'";
  sqlite3_exec(db, vacuum.constData(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  QFile::copy(compacta, final);
  const double ms = t.nsecsElapsed() / 1e6;
  sqlite3_open_v2(final.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM EmpleadosDJ", -1, &st, nullptr);
  *empleados = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ms;
}

// The program: the totals saved, then the writer into the destination.
double Programa(declaraciones::ModeloDJ &m, declaraciones::PedidoArchivoDJ p, bool comprimir,
                qint64 *empleados) {
  QElapsedTimer t;
  t.start();
  m.GrabarTotales();
  gSvrDatos().Desconectar();
  p.comprimir = comprimir;
  const declaraciones::ResultadoArchivoDJ r = declaraciones::GenerarArchivoDJ(p);
  const double ms = t.nsecsElapsed() / 1e6;
  *empleados = r.entregado ? r.empleados : -1;
  if (!r.entregado) std::fprintf(stderr, "%s\n", qPrintable(r.mensaje));
  return ms;
}

// The zip service alone on the delivered ".DJS".
double Zip(const QString &djs, const QString &djz) {
  QElapsedTimer t;
  t.start();
  gZip().ZipFileList = djs;
  gZip().ZipArchivePath = djz;
  const qint32 rc = gZip().ZipCompress();
  const double ms = t.nsecsElapsed() / 1e6;
  return rc == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  const QString plantilla = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                     : QStringLiteral(DDJJ_ENTREGA_DIR "/DBExport.MDB");
  QTemporaryDir dir, trabajo, destino;
  const QString ruta = dir.filePath("DBTarvine.mdb");
  if (!QFile::copy(origen, ruta) || !LlenarDeclaracionSintetica(ruta, kFilas)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return 1;
  }
  QFile(ruta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  qputenv("temp", trabajo.path().toUtf8());
  gEntorno().Version = "001900000000";
  gSvrDatos().cConexion = "Data Source=" + ruta;
  declaraciones::ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(2);  // by CUIT: the sample company, then ACME
  m.CargarDeclaraciones(QString(), 0);

  declaraciones::PedidoArchivoDJ p;
  p.baseDatos = ruta;
  p.plantilla = plantilla;
  p.cuit = kCuit;
  p.periodo = "2021/08";
  p.secuencia = 0;
  p.destino = destino.path();

  long baseFilas = 0;
  qint64 filas = 0, filasZip = 0;
  Base(ruta, plantilla, trabajo.path(), destino.path(), &baseFilas);  // warms the file cache
  double base = 1e30, programa = 1e30, conZip = 1e30, zip = 1e30;
  const QString djs = QDir(destino.path()).filePath("DJT3071234567120210800.DJS");
  const QString djz = QDir(dir.path()).filePath("solo.DJZ");
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    base = std::min(base, Base(ruta, plantilla, trabajo.path(), destino.path(), &baseFilas));
    programa = std::min(programa, Programa(m, p, false, &filas));
    zip = std::min(zip, Zip(djs, djz));
    conZip = std::min(conZip, Programa(m, p, true, &filasZip));
  }
  if (zip < 0) {
    std::fprintf(stderr, "el servicio zip no comprimió %s\n", qPrintable(djs));
    return 1;
  }
  if (baseFilas != kFilas || filas != kFilas || filasZip != kFilas) {
    std::fprintf(stderr, "filas escritas: base %ld, programa %lld, con zip %lld (esperadas %d)\n", baseFilas,
                 qlonglong(filas), qlonglong(filasZip), kFilas);
    return 1;
  }
  const double razon = programa / base;
  std::printf("empleados: %d (un décimo con dos familiares); mejor de 5 vueltas\n", kFilas);
  std::printf("SQLite directo (copia, ATTACH, 5 INSERT, VACUUM INTO, copia): %8.1f ms\n", base);
  std::printf("programa: totales y \".DJS\" entregado y releído:            %8.1f ms\n", programa);
  std::printf("compresión del \".DJS\" (servicio zip, aparte):            %8.1f ms\n", zip);
  std::printf("programa con zip (\".DJZ\", informativo):                    %8.1f ms\n", conZip);
  std::printf("razón: %.2f\n", razon);
  std::printf("resultado: bench_archivo_dj razón máxima %.2f (objetivo <= 3): %s\n", razon,
              razon <= 3 ? "cumple" : "no cumple");
  return razon <= 3 ? 0 : 1;
}
