// Upkeep benchmark over a database with 50,000 roster rows: the backup
// (a consistent copy through the engine, checked, then zipped) against raw
// libzip compressing the same file, the restore against raw libzip
// extracting it, and the compaction against a bare VACUUM INTO, all
// measured in the same run (best of 3). Beside them, for reference, the
// restore against the same work done step by step in raw SQLite and libzip.
//   bench_mantenimiento [shipped DBTarvine.mdb]
#include "bench/Declaracion.h"
#include "bench/Tamano.h"
#include "maintenance/Mantenimiento.h"
#include "platform/db/Ado.h"
#include "platform/db/Intercalacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

static const int kFilas = bench::Tamano(50000);

static void Exec(sqlite3 *db, const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Row r's month, one of 60 from 2015 to 2024 (the pattern repeats every 60
// rows).
static QByteArray Periodo(int r) {
  return QString("20%1/%2").arg(15 + r % 10).arg(r % 12 + 1, 2, 10, QChar('0')).toUtf8();
}

// The shipped database with 50,000 roster rows, every column filled, over
// the declarations (sequence 0) of one company for those 60 months.
static bool Crear(const QString &origen, const QString &ruta) {
  if (!QFile::copy(origen, ruta)) return false;
  sqlite3 *db;
  sqlite3_open(QFile::encodeName(ruta).constData(), &db);
  QStringList columnas, tipos;
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, "PRAGMA table_info(Empleados)", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    columnas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    tipos << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))).toUpper();
  }
  sqlite3_finalize(st);
  QString ins = "INSERT INTO Empleados (" + columnas.join(", ") + ") VALUES (?" +
                QString(", ?").repeated(columnas.size() - 1) + ")";
  Exec(db, "BEGIN");
  bool ok = true;
  for (int r = 0; ok && r < 60; ++r)
    ok = bench::Declaracion(db, "30-71234567-1", Periodo(r).constData(), 0);
  sqlite3_prepare_v2(db, ins.toUtf8().constData(), -1, &st, nullptr);
  for (int r = 0; ok && r < kFilas; ++r) {
    for (int c = 0; c < columnas.size(); ++c) {
      const QString &n = columnas[c];
      if (n == "Secuencia") {
        sqlite3_bind_int(st, c + 1, 0);
        continue;
      }
      QByteArray t;
      if (n == "CUIT") t = "30-71234567-1";
      else if (n == "Periodo") t = Periodo(r);
      else if (n == "CUIL") t = QString("20-%1-1").arg(r, 8, 10, QChar('0')).toUtf8();
      else if (tipos[c].startsWith("TEXT")) t = QString("V%1").arg(r % 997).toUtf8();
      if (!t.isEmpty()) sqlite3_bind_text(st, c + 1, t.constData(), -1, SQLITE_TRANSIENT);
      else if (tipos[c] == "DATETIME") sqlite3_bind_text(st, c + 1, "2020-01-01", -1, SQLITE_STATIC);
      else sqlite3_bind_double(st, c + 1, (r % 1000) * 1.25 + c);
    }
    ok = bench::Fila(db, st);
  }
  sqlite3_finalize(st);
  Exec(db, ok ? "COMMIT" : "ROLLBACK");
  sqlite3_close(db);
  return ok;
}

static double Medir(const std::function<void()> &f) {
  double mejor = 1e30;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    mejor = std::min(mejor, t.nsecsElapsed() / 1e6);
  }
  return mejor;
}

static void ZipCrudo(const QString &archivo, const QString &zipPath) {
  QFile::remove(zipPath);
  int e;
  zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
  zip_file_add(za, "DBTarvine.mdb", zip_source_file(za, QFile::encodeName(archivo).constData(), 0, -1), 0);
  zip_close(za);
}

static void UnzipCrudo(const QString &zipPath, const QString &destino) {
  int e;
  zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &e);
  zip_file_t *zf = zip_fopen(za, "DBTarvine.mdb", 0);
  QFile salida(destino);
  salida.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QByteArray b(1 << 20, Qt::Uninitialized);
  zip_int64_t n;
  while ((n = zip_fread(zf, b.data(), zip_uint64_t(b.size()))) > 0) salida.write(b.constData(), n);
  zip_fclose(zf);
  zip_discard(za);
}

static void Sincronizar(const QString &ruta) {
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  ::fsync(fd);
  ::close(fd);
}

// What the restore guarantees, done one step after the other in raw
// SQLite and libzip: the entry extracted and put on disk, its quick check,
// a copy of the live file through the engine put on disk, both renamed in
// place and the folder put on disk. Not the benchmark's baseline (a bare
// extraction): shown beside it, for what the restore's guarantees cost. The
// program copies the live file this way only when a journal lies beside it;
// else it links the live file, and the copy is not done.
static void RestauracionCruda(const QString &zipPath, const QString &base, const QDir &crudo) {
  const QString restaurada = crudo.filePath("restaurada.mdb"), tomada = crudo.filePath("tomada.mdb");
  UnzipCrudo(zipPath, restaurada);
  Sincronizar(restaurada);
  sqlite3 *db;
  sqlite3_open_v2(QFile::encodeName(restaurada).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  Exec(db, "PRAGMA mmap_size = 1073741824; PRAGMA quick_check");
  sqlite3_close(db);
  QFile::remove(tomada);
  sqlite3 *origen, *destino;
  sqlite3_open_v2(QFile::encodeName(base).constData(), &origen, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_open(QFile::encodeName(tomada).constData(), &destino);
  Exec(destino, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE");
  sqlite3_backup *b = sqlite3_backup_init(destino, "main", origen, "main");
  sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  sqlite3_close(destino);
  sqlite3_close(origen);
  Sincronizar(tomada);
  ::rename(QFile::encodeName(tomada).constData(), QFile::encodeName(crudo.filePath("copia.Bak")).constData());
  ::rename(QFile::encodeName(restaurada).constData(), QFile::encodeName(crudo.filePath("viva.mdb")).constData());
  Sincronizar(crudo.path());
}

static void VacuumInto(const QString &archivo, const QString &destino) {
  QFile::remove(destino);
  sqlite3 *db;
  sqlite3_open(QFile::encodeName(archivo).constData(), &db);
  Exec(db, ("VACUUM INTO '" + destino + "'").toUtf8().constData());
  sqlite3_close(db);
}

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // Every connection, the baseline's too, knows the program's collation.
  db::RegistrarIntercalacionGlobal();
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(DDJJ_BASE_ENTREGADA);
  QTemporaryDir dir;
  const QDir d(dir.path());
  const QString base = d.filePath("DBTarvine.mdb");
  if (!Crear(origen, base)) {
    std::fprintf(stderr, "no se encontró la base entregada %s\n", qPrintable(origen));
    return 1;
  }
  QDir().mkpath(d.filePath("Resguardo"));
  QDir().mkpath(d.filePath("crudo"));
  const QString archivo = d.filePath("Resguardo/DT.Zip");

  double zipBase = 0, zipPrograma = 0, unzipBase = 0, unzipPrograma = 0, restauracionCruda = 0, vacuumBase = 0,
         vacuumPrograma = 0;
  try {
  zipBase = Medir([&] { ZipCrudo(base, d.filePath("crudo/DT.Zip")); });
  zipPrograma = Medir([&] {
    QFile::remove(archivo);
    mantenimiento::GenerarResguardo(dir.path(), d.filePath("Resguardo"), "DT.Zip");
  });
  unzipBase = Medir([&] { UnzipCrudo(archivo, d.filePath("crudo/DBTarvine.mdb")); });
  unzipPrograma = Medir([&] { mantenimiento::RecuperarResguardo(archivo, dir.path()); });
  restauracionCruda = Medir([&] { RestauracionCruda(archivo, base, QDir(d.filePath("crudo"))); });
  vacuumBase = Medir([&] { VacuumInto(base, d.filePath("crudo/vacio.mdb")); });
  vacuumPrograma = Medir([&] { mantenimiento::Compactar(dir.path()); });
  } catch (const db::DbError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    return 1;
  }

  std::printf("filas: %d; base de %.1f MB; mejor de 3 vueltas\n", kFilas,
              QFile(base).size() / 1048576.0);
  std::printf("archivo zip: %.1f MB (libzip sin ajustes: %.1f MB)\n", QFile(archivo).size() / 1048576.0,
              QFile(d.filePath("crudo/DT.Zip")).size() / 1048576.0);
  std::printf("%-14s %12s %14s %8s\n", "", "base (ms)", "programa (ms)", "razón");
  const double razones[] = {zipPrograma / zipBase, unzipPrograma / unzipBase, vacuumPrograma / vacuumBase};
  std::printf("%-14s %12.1f %14.1f %8.2f\n", "resguardo", zipBase, zipPrograma, razones[0]);
  std::printf("%-14s %12.1f %14.1f %8.2f\n", "restauración", unzipBase, unzipPrograma, razones[1]);
  std::printf("%-14s %12.1f %14.1f %8.2f\n", "compactación", vacuumBase, vacuumPrograma, razones[2]);
  std::printf("la restauración contra el mismo trabajo en crudo, paso tras paso (extraer y llevar al disco,\n"
              "quick_check, copia de la base por el motor y al disco, cambios de nombre; el programa enlaza la base\n"
              "en lugar de copiarla cuando no hay un diario junto a ella): %.1f ms, razón %.2f\n",
              restauracionCruda, unzipPrograma / restauracionCruda);
  const bool cumple = razones[0] <= 3 && razones[1] <= 2 && razones[2] <= 2;
  std::printf("resultado: mantenimiento resguardo %.2f (objetivo <= 3), restauración %.2f contra una "
              "extracción de libzip sola (objetivo <= 2), compactación %.2f (objetivo <= 2): %s\n",
              razones[0], razones[1], razones[2], cumple ? "cumple" : "no cumple");
  return 0;
}
