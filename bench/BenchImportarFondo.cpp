// Fund payroll-file import benchmark: a generated DJKOLT.007 file of 50,000
// employee lines and 5,000 family lines imported over a 50,000-row roster
// (company "30-71234567-1", 2021/08-0) through the import, against a
// baseline in the same run: the same file read line by line, split by
// position in plain C++ and written with one DELETE and one prepared INSERT
// per line in one transaction. Prints both times, their ratio and the peak
// resident memory of the process.
//   bench_importar_fondo [DBTarvine.mdb]
#include "bench/DeclaracionSintetica.h"
#include "bench/Tamano.h"
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "payroll_files/ImportarNomina.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>

namespace {

const int kEmpleados = bench::Tamano(50000);
const int kFamiliares = kEmpleados / 10;
const char *const kPeriodo = "2021/08";

// Eleven digits with a right check digit, or "" when the prefix gives none.
std::string Cuil(const char *prefijo, int documento) {
  char diez[11];
  std::snprintf(diez, sizeof diez, "%s%08d", prefijo, documento);
  static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int suma = 0;
  for (int i = 0; i < 10; ++i) suma += (diez[i] - '0') * pesos[i];
  int digito = 11 - suma % 11;
  if (digito == 11) digito = 0;
  if (digito == 10) return std::string();
  return std::string(diez) + char('0' + digito);
}

void Poner(std::string &l, int inicio, const std::string &v) { l.replace(inicio - 1, v.size(), v); }

// The file: every tenth employee followed by one family line.
bool GenerarArchivo(const QString &ruta) {
  std::FILE *f = std::fopen(QFile::encodeName(ruta).constData(), "wb");
  if (!f) return false;
  int familiares = 0;
  for (int i = 0; i < kEmpleados; ++i) {
    const int documento = 10000000 + i;
    std::string cuil = Cuil("20", documento);
    if (cuil.empty()) cuil = Cuil("23", documento);
    if (cuil.empty()) cuil = Cuil("27", documento);
    std::string l(212, ' ');
    char n[64];
    Poner(l, 1, cuil);
    Poner(l, 12, "0DU");
    std::snprintf(n, sizeof n, "%08d", documento);
    Poner(l, 15, n);
    std::snprintf(n, sizeof n, "EMPLEADO %d", i);
    Poner(l, 23, n);
    Poner(l, 53, "M101021980012SAN MARTIN");
    Poner(l, 86, "123  1");
    Poner(l, 99, "ROSARIO");
    Poner(l, 119, "2000");
    Poner(l, 129, "0101202000000000 0201N008");
    Poner(l, 154, i % 3 ? "8S" : "4N");
    Poner(l, 156, "104356011149");
    std::snprintf(n, sizeof n, "%9.2f%9.2f%9.2f%9.2f%9.2f", 1000.0 + i % 500, 1000.0 + i % 500,
                  1000.0 + i % 500, 0.0, 0.0);
    Poner(l, 168, n);
    std::fputs(l.c_str(), f);
    std::fputs("\r\n", f);
    if (i % 10 == 0 && familiares < kFamiliares) {
      std::string m(212, ' ');
      Poner(m, 1, cuil);
      Poner(m, 12, "3DU");
      std::snprintf(n, sizeof n, "%08d", 50000000 + i);
      Poner(m, 15, n);
      Poner(m, 23, "HIJO");
      Poner(m, 53, "F005052010012");
      Poner(m, 129, "01012020");
      std::fputs(m.c_str(), f);
      std::fputs("\r\n", f);
      ++familiares;
    }
  }
  return std::fclose(f) == 0;
}

std::string Texto(const char *l, size_t largo, int inicio, int ancho) {
  if (size_t(inicio - 1) >= largo) return std::string();
  return std::string(l + inicio - 1, std::min<size_t>(ancho, largo - (inicio - 1)));
}

std::string Fecha(const std::string &f) {
  if (f.size() < 8) return "1901-01-01";
  return f.substr(4, 4) + '-' + f.substr(2, 2) + '-' + f.substr(0, 2);
}

void Bind(sqlite3_stmt *st, int i, const std::string &t) {
  sqlite3_bind_text(st, i, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
}

// Baseline: one DELETE and one prepared INSERT per line in one transaction.
double Base(const QString &base, const QString &archivo) {
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt *del, *emp, *fam;
  sqlite3_prepare_v2(db, "DELETE FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                     -1, &del, nullptr);
  sqlite3_bind_text(del, 1, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(del, 2, kPeriodo, -1, SQLITE_STATIC);
  sqlite3_bind_int(del, 3, 0);
  sqlite3_step(del);
  sqlite3_finalize(del);
  sqlite3_prepare_v2(
      db,
      "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, idTipoDocumento, NroDocumento, "
      "Nombre, Sexo, idEstadoCivil, FechaNacimiento, idNacionalidad, Calle, NroPuerta, Piso, "
      "Localidad, CodigoPostal, Telefono, FechaAlta, FechaBaja, CantidadHoras, Sindicato, "
      "Monotributo, Incapacitado, Conyuge, CantidaddeHijos, CodigodeSituacion, "
      "CodigodeCondicion, CodigodeActividad, CodigodeModalidad, CodigodeObraSocial, "
      "CantidaddeAdherentes, RemuneracionTotal, RemuneracionImponible4, AporteAdicionaldeOS, "
      "RemuneracionImponible5, RemuneracionZUR, idSituacionRevistaSSS) VALUES (?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?)",
      -1, &emp, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO Familiares (CUILTitular, idParentesco, idTipoDocumento, "
                     "NroDocumento, Nombre, Sexo, idEstadoCivil, FechaNacimiento, "
                     "idNacionalidad, FechaAlta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &fam, nullptr);
  std::FILE *f = std::fopen(QFile::encodeName(archivo).constData(), "rb");
  char linea[4200];
  while (std::fgets(linea, sizeof linea, f)) {
    size_t n = std::strlen(linea);
    while (n > 0 && (linea[n - 1] == '\n' || linea[n - 1] == '\r')) --n;
    if (n < 12) continue;
    auto c = [&](int i, int a) { return Texto(linea, n, i, a); };
    const std::string cuil = c(1, 2) + '-' + c(3, 8) + '-' + c(11, 1);
    if (linea[11] != '0') {
      Bind(fam, 1, cuil);
      sqlite3_bind_int(fam, 2, linea[11] - '0');
      Bind(fam, 3, c(13, 2));
      sqlite3_bind_int(fam, 4, std::atoi(c(15, 8).c_str()));
      Bind(fam, 5, c(23, 30));
      Bind(fam, 6, c(53, 1));
      sqlite3_bind_int(fam, 7, std::atoi(c(54, 1).c_str()));
      Bind(fam, 8, Fecha(c(55, 8)));
      sqlite3_bind_int(fam, 9, std::atoi(c(63, 3).c_str()));
      Bind(fam, 10, Fecha(c(129, 8)));
      sqlite3_step(fam);
      sqlite3_reset(fam);
      continue;
    }
    int k = 1;
    sqlite3_bind_text(emp, k++, kCuitSintetico, -1, SQLITE_STATIC);
    sqlite3_bind_text(emp, k++, kPeriodo, -1, SQLITE_STATIC);
    sqlite3_bind_int(emp, k++, 0);
    Bind(emp, k++, cuil);
    Bind(emp, k++, c(13, 2));
    sqlite3_bind_int(emp, k++, std::atoi(c(15, 8).c_str()));
    Bind(emp, k++, c(23, 30));
    Bind(emp, k++, c(53, 1));
    sqlite3_bind_int(emp, k++, std::atoi(c(54, 1).c_str()));
    Bind(emp, k++, Fecha(c(55, 8)));
    sqlite3_bind_int(emp, k++, std::atoi(c(63, 3).c_str()));
    Bind(emp, k++, c(66, 20));
    Bind(emp, k++, c(86, 5));
    Bind(emp, k++, c(91, 4));
    Bind(emp, k++, c(99, 20));
    Bind(emp, k++, c(119, 10));
    Bind(emp, k++, Fecha(c(129, 8)));
    Bind(emp, k++, Fecha(c(137, 8)));
    sqlite3_bind_int(emp, k++, std::atoi(c(154, 1).c_str()) > 4 ? 1 : 0);
    sqlite3_bind_int(emp, k++, c(155, 1) == "S" ? -1 : 0);
    sqlite3_bind_int(emp, k++, c(150, 1) == "S" ? -1 : 0);
    sqlite3_bind_int(emp, k++, std::atoi(c(146, 2).c_str()));
    const std::string act = c(164, 4);
    sqlite3_bind_int(emp, k++, std::atoi(act.substr(0, 1).c_str()));
    sqlite3_bind_int(emp, k++, std::atoi(act.substr(1, 1).c_str()));
    sqlite3_bind_int(emp, k++, std::atoi(act.substr(2, 2).c_str()));
    sqlite3_bind_int(emp, k++, std::atoi(c(151, 3).c_str()));
    Bind(emp, k++, c(156, 6));
    sqlite3_bind_int(emp, k++, std::atoi(c(148, 2).c_str()));
    sqlite3_bind_double(emp, k++, std::strtod(c(168, 9).c_str(), nullptr));
    sqlite3_bind_double(emp, k++, std::strtod(c(186, 9).c_str(), nullptr));
    sqlite3_bind_double(emp, k++, std::strtod(c(195, 9).c_str(), nullptr));
    sqlite3_bind_double(emp, k++, std::strtod(c(204, 9).c_str(), nullptr));
    sqlite3_bind_double(emp, k++, std::strtod(c(177, 9).c_str(), nullptr));
    sqlite3_bind_int(emp, k++, std::atoi(c(162, 2).c_str()));
    sqlite3_step(emp);
    sqlite3_reset(emp);
  }
  std::fclose(f);
  sqlite3_finalize(emp);
  sqlite3_finalize(fam);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return t.nsecsElapsed() / 1e6;
}

long Contar(const QString &base, const char *sql) {
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  long n = sqlite3_step(st) == SQLITE_ROW ? long(sqlite3_column_int64(st, 0)) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  QTemporaryDir dir;
  const QString baseA = dir.filePath("A.mdb"), baseB = dir.filePath("B.mdb");
  const QString archivo = dir.filePath("DJKOLT.007");
  if (!QFile::copy(origen, baseA) || !LlenarDeclaracionSintetica(baseA, kEmpleados) ||
      !QFile::copy(baseA, baseB) || !GenerarArchivo(archivo)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return 1;
  }
  QFile(baseB).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  {
    // The file in the cache for both.
    QFile f(archivo);
    if (f.open(QIODevice::ReadOnly))
      while (!f.read(1 << 16).isEmpty()) {
      }
  }

  const double base = Base(baseA, archivo);
  gSvrDatos().cConexion = "Data Source=" + baseB;
  CalcularAportes calc;
  QElapsedTimer t;
  t.start();
  fondo::ResultadoImportacion r;
  QString falla;
  try {
    r = fondo::ImportarNomina(gSvrDatos(), {kCuitSintetico, kPeriodo, 0}, fondo::FormatoDJKOLT::Archivo007,
                              archivo, calc);
  } catch (const fondo::FallaImportacion &e) {
    falla = e.Description;
  }
  gSvrDatos().Desconectar();
  const double importacion = t.nsecsElapsed() / 1e6;
  if (!falla.isEmpty() || r.empleados != kEmpleados) {
    std::fprintf(stderr, "la importación falló (%d filas): %s\n", r.empleados, qPrintable(falla));
    return 1;
  }
  const char *cuenta = "SELECT count(*) FROM Empleados WHERE Periodo = '2021/08'";
  if (Contar(baseA, cuenta) != kEmpleados || Contar(baseB, cuenta) != kEmpleados) {
    std::fprintf(stderr, "las nóminas no tienen %d filas\n", kEmpleados);
    return 1;
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  const double memoria = uso.ru_maxrss / 1024.0;
  const double razon = importacion / base;
  const bool cumple = razon <= 2 && memoria <= 512;
  std::printf("archivo .007: %d empleados y %d familiares sobre una nómina de %d filas\n",
              kEmpleados, r.familiares, kEmpleados);
  std::printf("SQLite directo (posiciones, DELETE e INSERT preparado): %10.1f ms\n", base);
  std::printf("importación de la nómina:                              %10.1f ms\n", importacion);
  std::printf("razón: %.2f\n", razon);
  std::printf("memoria residente máxima: %.1f MB (objetivo <= 512)\n", memoria);
  std::printf("resultado: bench_importar_fondo razón máxima %.2f (objetivo <= 2), memoria %.0f "
              "MB: %s\n",
              razon, memoria, cumple ? "cumple" : "no cumple");
  return cumple ? 0 : 1;
}
