// Exchange-file benchmark: a declaration of 5,000 employees (a tenth of them
// with family members), zip off, from its totals to the delivered
// ".DJS", against a baseline in the same run: raw SQLite copying the
// template, attaching the program's database, five INSERT ... SELECT in one
// transaction, VACUUM INTO and a file copy. The zipped run is timed apart.
//   bench_archivo_dj [DBTarvine.mdb] [DBExport.MDB]
#include "bench/BasesCrudas.h"
#include "bench/DeclaracionSintetica.h"
#include "bench/Tamano.h"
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

namespace {

const int kFilas = bench::Tamano(5000);
const char *const kCuit = kCuitSintetico;

// The program: the totals saved, then the writer into the destination.
double Programa(declaraciones::ModeloDJ &m, declaraciones::PedidoArchivoDJ p, bool comprimir,
                qint64 *empleados) {
  QElapsedTimer t;
  t.start();
  m.GrabarTotales();
  gSvrDatos().Desconectar();
  p.comprimir = comprimir;
  try {
    *empleados = declaraciones::GenerarArchivoDJ(p).empleados;
  } catch (const db::DbError &e) {
    *empleados = -1;
    std::fprintf(stderr, "%s\n", qPrintable(e.Description));
  }
  return t.nsecsElapsed() / 1e6;
}

// The zip service alone on the delivered ".DJS".
double Zip(const QString &djs, const QString &djz) {
  QElapsedTimer t;
  t.start();
  gZip().ZipFileList = djs;
  gZip().ZipArchivePath = djz;
  try {
    gZip().ZipCompress();
  } catch (const db::DbError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    return -1;
  }
  return t.nsecsElapsed() / 1e6;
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
  bases::ArchivoDJ(ruta, plantilla, trabajo.path(), destino.path(), &baseFilas);  // warms the file cache
  double base = 1e30, programa = 1e30, conZip = 1e30, zip = 1e30;
  const QString djs = QDir(destino.path()).filePath("DJT3071234567120210800.DJS");
  const QString djz = QDir(dir.path()).filePath("solo.DJZ");
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    base = std::min(base, bases::ArchivoDJ(ruta, plantilla, trabajo.path(), destino.path(), &baseFilas));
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
  std::printf("empleados: %d (un décimo con familiares); mejor de 5 vueltas\n", kFilas);
  std::printf("SQLite directo (copia, ATTACH, 5 INSERT, VACUUM INTO, copia): %8.1f ms\n", base);
  std::printf("programa: totales y \".DJS\" entregado y releído:            %8.1f ms\n", programa);
  std::printf("compresión del \".DJS\" (servicio zip, aparte):            %8.1f ms\n", zip);
  std::printf("programa con zip (\".DJZ\", informativo):                    %8.1f ms\n", conZip);
  std::printf("razón: %.2f\n", razon);
  std::printf("resultado: bench_archivo_dj razón máxima %.2f (objetivo <= 1.5): %s\n", razon,
              razon <= 1.5 ? "cumple" : "no cumple");
  return razon <= 1.5 ? 0 : 1;
}
