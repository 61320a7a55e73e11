// Fund payroll-file import benchmark: a generated DJKOLT.007 file of N
// employee lines and N/10 family lines imported over an N-row roster
// (company "30-71234567-1", 2021/08-0) through the import, against a
// baseline in the same run, the two in turns: the same file read line by
// line, split by position in plain C++ and written with one DELETE and one
// prepared INSERT per line in one transaction. Each side's time is its best
// of the rounds, its memory the largest peak of anonymous resident memory it
// added while it ran, measured as bench_mes measures it
// (bench/MedicionMes.h; under 8 MiB counts as 8 MiB). The verdict holds when
// at every size the import takes at most 1.5 times the baseline's time and
// 1.3 times its memory.
//   bench_importar_fondo [--base DBTarvine.mdb] [empleados ...]   (by default 50000 200000)
#include "bench/DeclaracionSintetica.h"
#include "bench/MedicionMes.h"
#include "bench/Tamano.h"
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "payroll_files/ImportarNomina.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr double kObjetivoTiempo = 1.5;
constexpr double kObjetivoMemoria = 1.3;
// Both sides are raised to this floor before dividing, so small peaks read as equal: a 2 MiB
// baseline against a 6 MiB import gives 8192/8192 = 1.0, not 3.0.
constexpr long kPisoMemoria = 8 * 1024;  // KiB
const int kRondasFondo = bench::Tamano(3, 1);
const char *const kPeriodo = "2021/08";

// Eleven digits with a right check digit, or "" when the prefix gives none.
std::string Cuil(const char *prefijo, int documento) {
  // Ten characters plus the terminator: a two-character prefix and eight zero-padded digits fill
  // it exactly.
  char diez[11];
  std::snprintf(diez, sizeof diez, "%s%08d", prefijo, documento);
  static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int suma = 0;
  // Weighted sum of the ten digits; for prefix "20" and 10000000 the digits 2,0,1,0,... give 2*5 +
  // 1*3 = 13.
  for (int i = 0; i < 10; ++i) suma += (diez[i] - '0') * pesos[i];
  // 13 % 11 = 2, so the digit is 9 and the result is "20100000009"; a remainder of 0 gives 11,
  // stored as 0, and a remainder of 1 gives 10, which has no digit, so the caller must try another
  // prefix.
  int digito = 11 - suma % 11;
  if (digito == 11) digito = 0;
  if (digito == 10) return std::string();
  return std::string(diez) + char('0' + digito);
}

// Columns are 1-based as in the file layout; replacing exactly v.size() characters keeps the line
// at 212 as long as the field fits.
void Poner(std::string &l, int inicio, const std::string &v) { l.replace(inicio - 1, v.size(), v); }

// The file: every tenth employee followed by one family line.
bool GenerarArchivo(const QString &ruta, int kEmpleados) {
  // Every tenth index is a candidate, which for N not a multiple of ten is one more than N/10 (N =
  // 25 has 0, 10 and 20); the familiares counter below caps the count at N/10.
  const int kFamiliares = kEmpleados / 10;
  std::FILE *f = std::fopen(QFile::encodeName(ruta).constData(), "wb");
  if (!f) return false;
  int familiares = 0;
  for (int i = 0; i < kEmpleados; ++i) {
    const int documento = 10000000 + i;
    std::string cuil = Cuil("20", documento);
    // Falls back to the next prefix when the previous one yields no check digit.
    if (cuil.empty()) cuil = Cuil("23", documento);
    if (cuil.empty()) cuil = Cuil("27", documento);
    // A fixed-width line of blanks; fields not set stay blank.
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
    // Columns 154 and 155; the baseline reads "8S" as 1 (8 > 4) and -1, and "4N" as 0 and 0.
    Poner(l, 154, i % 3 ? "8S" : "4N");
    Poner(l, 156, "104356011149");
    // Five 9-wide amounts fill columns 168 to 212; i = 7 gives "  1007.00", and 1499.00, the
    // largest, still fits in nine.
    std::snprintf(n, sizeof n, "%9.2f%9.2f%9.2f%9.2f%9.2f", 1000.0 + i % 500, 1000.0 + i % 500,
                  1000.0 + i % 500, 0.0, 0.0);
    Poner(l, 168, n);
    std::fputs(l.c_str(), f);
    std::fputs("\r\n", f);
    // A family line follows its employee and repeats the employee's CUIL; its digit 3 at column 12
    // marks it as family.
    if (i % 10 == 0 && familiares < kFamiliares) {
      std::string m(212, ' ');
      Poner(m, 1, cuil);
      Poner(m, 12, "3DU");
      // Kept in a range of its own, apart from the employees' documents.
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
  // A failed flush on close fails the preparation.
  return std::fclose(f) == 0;
}

std::string Texto(const char *l, size_t largo, int inicio, int ancho) {
  // The cast makes a start of 0 wrap to a huge value, so it also yields an empty string, as does a
  // start past the line's end.
  if (size_t(inicio - 1) >= largo) return std::string();
  // The width is clipped to what is left: start 204 and width 9 on a 208-character line give 5
  // characters.
  return std::string(l + inicio - 1, std::min<size_t>(ancho, largo - (inicio - 1)));
}

std::string Fecha(const std::string &f) {
  // Turns ddmmyyyy into yyyy-mm-dd: "01012020" gives "2020-01-01".
  if (f.size() < 8) return "1901-01-01";
  return f.substr(4, 4) + '-' + f.substr(2, 2) + '-' + f.substr(0, 2);
}

void Bind(sqlite3_stmt *st, int i, const std::string &t) {
  // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the callers pass
  // temporaries that die when the call returns.
  sqlite3_bind_text(st, i, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
}

// Baseline: one DELETE and one prepared INSERT per line in one transaction.
double Base(const QString &base, const QString &archivo) {
  // The timer covers opening, preparing, committing and closing, so the baseline pays its whole
  // cost.
  QElapsedTimer t;
  t.start();
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // IMMEDIATE takes the write lock at once; every insert rides in this one transaction, committed
  // at the end.
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt *del, *emp, *fam;
  // Removes the template's roster for this declaration in one statement, so afterwards the table
  // holds only the file's employees, which Medir checks by count.
  sqlite3_prepare_v2(db, "DELETE FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                     -1, &del, nullptr);
  sqlite3_bind_text(del, 1, kCuitSintetico, -1, SQLITE_STATIC);
  sqlite3_bind_text(del, 2, kPeriodo, -1, SQLITE_STATIC);
  sqlite3_bind_int(del, 3, 0);
  sqlite3_step(del);
  sqlite3_finalize(del);
  // Telefono, Monotributo and Incapacitado get constants in the SQL, so 34 placeholders remain,
  // bound in column order below.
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
  // Far longer than a 212-character line, so each fgets returns one whole line.
  char linea[4200];
  while (std::fgets(linea, sizeof linea, f)) {
    size_t n = std::strlen(linea);
    while (n > 0 && (linea[n - 1] == '\n' || linea[n - 1] == '\r')) --n;
    // Lines too short to hold the kind digit at column 12 are skipped.
    if (n < 12) continue;
    auto c = [&](int i, int a) { return Texto(linea, n, i, a); };
    // "20100000009" becomes "20-10000000-9".
    const std::string cuil = c(1, 2) + '-' + c(3, 8) + '-' + c(11, 1);
    // Any kind digit but 0 makes a family line; the digit itself is stored as the relationship, 3
    // for the generated lines.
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
      // Skips the employee insert for this line.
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
    // Columns 154, 155 and 150 fill CantidadHoras, Sindicato and Conyuge, with true stored as -1;
    // the generated 'N' at 150 gives 0.
    sqlite3_bind_int(emp, k++, std::atoi(c(154, 1).c_str()) > 4 ? 1 : 0);
    sqlite3_bind_int(emp, k++, c(155, 1) == "S" ? -1 : 0);
    sqlite3_bind_int(emp, k++, c(150, 1) == "S" ? -1 : 0);
    sqlite3_bind_int(emp, k++, std::atoi(c(146, 2).c_str()));
    // Columns 164 to 167 hold three codes of widths 1, 1 and 2: the generated "1149" gives 1, 1
    // and 49.
    const std::string act = c(164, 4);
    sqlite3_bind_int(emp, k++, std::atoi(act.substr(0, 1).c_str()));
    sqlite3_bind_int(emp, k++, std::atoi(act.substr(1, 1).c_str()));
    sqlite3_bind_int(emp, k++, std::atoi(act.substr(2, 2).c_str()));
    sqlite3_bind_int(emp, k++, std::atoi(c(151, 3).c_str()));
    Bind(emp, k++, c(156, 6));
    sqlite3_bind_int(emp, k++, std::atoi(c(148, 2).c_str()));
    // Amounts are read in the INSERT's column order, not the file's, so column 177 comes last;
    // strtod skips the leading blanks of "  1007.00".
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
  // Nanoseconds to milliseconds.
  return t.nsecsElapsed() / 1e6;
}

long Contar(const QString &base, const char *sql) {
  sqlite3 *db;
  sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  // -1 when the query yields no row, which never equals a positive size.
  long n = sqlite3_step(st) == SQLITE_ROW ? long(sqlite3_column_int64(st, 0)) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

struct Medidas {
  Medida base, programa;
  // Above 1 the import is slower; 560 ms against 400 ms gives 1.4, within kObjetivoTiempo.
  double Tiempo() const { return programa.ms / base.ms; }
  double Memoria() const {
    return double(std::max(programa.kb, kPisoMemoria)) / double(std::max(base.kb, kPisoMemoria));
  }
};

// The rounds at one size: each side imports into a fresh copy of the same
// roster. False when a side did not do its work.
bool Medir(const QString &origen, const QString &dir, int empleados, Medidas *m) {
  const QString plantilla = dir + "/plantilla.mdb", baseA = dir + "/A.mdb", baseB = dir + "/B.mdb";
  const QString archivo = dir + "/DJKOLT.007";
  // QFile::copy refuses an existing destination, so the old template is removed first; the same
  // holds for each round's copies below.
  QFile::remove(plantilla);
  if (!QFile::copy(origen, plantilla) || !LlenarDeclaracionSintetica(plantilla, empleados) ||
      !GenerarArchivo(archivo, empleados)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(origen));
    return false;
  }
  {
    // The file in the cache for both.
    QFile f(archivo);
    // Reads the whole file once in 64 KiB pieces and drops them, so no timed run pays the first
    // disk read.
    if (f.open(QIODevice::ReadOnly))
      while (!f.read(1 << 16).isEmpty()) {
      }
  }
  const char *cuenta = "SELECT count(*) FROM Empleados WHERE Periodo = '2021/08'";
  fondo::ResultadoImportacion r;
  for (int ronda = 0; ronda < kRondasFondo; ++ronda) {
    for (const QString &b : {baseA, baseB}) {
      QFile::remove(b);
      if (!QFile::copy(plantilla, b)) return false;
      // Each copy is made owner-readable and writable before either side opens it read-write.
      QFile(b).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    Medida mb, mp;
    // The qualifier picks the measuring Medir of bench/MedicionMes.h, not this function; within a
    // round the baseline always runs first, on A.
    if (!::Medir([&] { return Base(baseA, archivo) > 0; }, &mb)) return false;
    QString falla;
    const bool ok = ::Medir(
        [&] {
          // Points the program's data server at B before each import.
          gSvrDatos().cConexion = "Data Source=" + baseB;
          CalcularAportes calc;
          try {
            r = fondo::ImportarNomina(gSvrDatos(), {kCuitSintetico, kPeriodo, 0}, fondo::FormatoDJKOLT::Archivo007,
                                      archivo, calc);
          } catch (const fondo::FallaImportacion &e) {
            // A failed import leaves its description here and makes the lambda report failure.
            falla = e.Description;
          }
          // Closes B before the next round removes and recopies it.
          gSvrDatos().Desconectar();
          // The import also counts as failed when it reports a different number of employees than
          // the file holds.
          return falla.isEmpty() && r.empleados == empleados;
        },
        &mp);
    if (!ok) {
      std::fprintf(stderr, "la importación falló (%d filas): %s\n", r.empleados, qPrintable(falla));
      return false;
    }
    // Both databases must hold exactly N rows for the month, so neither side can look fast by
    // writing less.
    if (Contar(baseA, cuenta) != empleados || Contar(baseB, cuenta) != empleados) {
      std::fprintf(stderr, "las nóminas no tienen %d filas\n", empleados);
      return false;
    }
    // The first round seeds each side; later rounds are folded in with Mejor.
    m->base = ronda ? Mejor(m->base, mb) : mb;
    m->programa = ronda ? Mejor(m->programa, mp) : mp;
  }
  // The family count is the last round's.
  std::printf("\narchivo .007: %d empleados y %d familiares sobre una nómina de %d filas; mejor de %d rondas\n",
              empleados, r.familiares, empleados, kRondasFondo);
  std::printf("%-58s %10s %10s\n", "", "ms", "MiB");
  std::printf("%-58s %10.1f %10.1f\n", "SQLite directo (posiciones, DELETE e INSERT preparado):", m->base.ms,
              m->base.kb / 1024.0);
  std::printf("%-58s %10.1f %10.1f\n", "importación de la nómina:", m->programa.ms, m->programa.kb / 1024.0);
  std::printf("razón de tiempo: %.2f, de memoria: %.2f\n", m->Tiempo(), m->Memoria());
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QString origen = QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  std::vector<int> tamanos;
  for (int i = 1; i < argc; ++i) {
    // A trailing --base with no value falls through to toInt, gives 0 and is rejected below, as is
    // any non-numeric size.
    if (QByteArray(argv[i]) == "--base" && i + 1 < argc)
      origen = QString::fromLocal8Bit(argv[++i]);
    else
      tamanos.push_back(QByteArray(argv[i]).toInt());
  }
  if (tamanos.empty()) tamanos = {bench::Tamano(50000), bench::Tamano(200000)};
  double peorTiempo = 0, peorMemoria = 0;
  for (int empleados : tamanos) {
    if (empleados <= 0) {
      std::fprintf(stderr, "tamaño no válido\n");
      return 1;
    }
    // A fresh directory for each size, removed at the end of the iteration.
    QTemporaryDir dir;
    Medidas m;
    if (!Medir(origen, dir.path(), empleados, &m)) return 1;
    // The verdict takes the worst ratio over all sizes, so one size over target fails the run.
    peorTiempo = std::max(peorTiempo, m.Tiempo());
    peorMemoria = std::max(peorMemoria, m.Memoria());
  }
  const bool cumple = peorTiempo <= kObjetivoTiempo && peorMemoria <= kObjetivoMemoria;
  std::printf("resultado: bench_importar_fondo razón máxima %.2f (objetivo <= %.1f), memoria %.2f (objetivo <= "
              "%.1f): %s\n",
              peorTiempo, kObjetivoTiempo, peorMemoria, kObjetivoMemoria, cumple ? "cumple" : "no cumple");
  // The exit status follows the verdict, so a script can gate on it.
  return cumple ? 0 : 1;
}
