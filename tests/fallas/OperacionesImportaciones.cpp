// Rows of the sweep for the imports, through their rules without windows
// with the file already chosen (and, for the exchange file and the tax
// agency's file, already read, as the forms hold them before the import).
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "imports/CopiaDJ.h"
#include "imports/ImportarDBF.h"
#include "imports/ImportarDJS.h"
#include "imports/OrigenDBF.h"
#include "imports/OrigenDJS.h"
#include "payroll_files/ArchivoAFIPImportacion.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "payroll_files/ImportarNomina.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Operaciones.h"
#include "tests/imports/ParDBF.h"
#include "tests/payroll_files/ArchivosDJKOLT.h"
#include "tests/payroll_files/BaseAFIP.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <memory>
#include <stdexcept>

namespace barrido {

namespace {

// Tables touched by the three fund imports.
const QStringList kNominaYFamilia{"Empleados", "Familiares"};

// The company and a kPeriodo declaration with 8 roster rows, CUILs 20-10000000-1 through
// 20-10000007-1.
QString Base() { return SqlEmpresa() + SqlDeclaracion(kPeriodo, 0) + SqlNomina(kPeriodo, 0, 8); }

// The fund's employees of the files: `n` of them, the first with a family
// member.
QList<prueba::Empleado> Empleados(int n) {
  QList<prueba::Empleado> l;
  // Document numbers start at 30000000 and rise until n employees are collected; numbers for which
  // CuilValido throws are skipped, so the documents need not be consecutive, and n of 0 returns an
  // empty list.
  for (int documento = 30000000; l.size() < n; ++documento) {
    prueba::Empleado e;
    e.nroDoc = QByteArray::number(documento);
    try {
      e.cuil = prueba::CuilValido("20", e.nroDoc);
    } catch (const std::invalid_argument &) {
      continue;  // a number without a check digit
    }
    // Names follow the list position (EMPLEADO 0, EMPLEADO 1, ...), whatever numbers were skipped.
    e.nombre = "EMPLEADO " + QByteArray::number(l.size());
    l << e;
  }
  return l;
}

QByteArray ArchivoFondo(fondo::FormatoDJKOLT formato, int n) {
  QList<QByteArray> lineas;
  // Only the CSV format gets a header line; each employee then adds one line in the chosen format.
  if (formato == fondo::FormatoDJKOLT::Csv) lineas << prueba::kCabeceraCsv;
  for (const prueba::Empleado &e : Empleados(n)) {
    if (formato == fondo::FormatoDJKOLT::Archivo007) lineas << prueba::Linea007(e);
    if (formato == fondo::FormatoDJKOLT::Archivo008) lineas << prueba::Linea008(e);
    if (formato == fondo::FormatoDJKOLT::Csv) lineas << prueba::FilaCsv(prueba::CamposCsv(e));
  }
  // Only the 007 format carries a family line. Its holder is the first employee, found again
  // through Empleados(1), which yields the same first employee because the search always starts
  // from the same number.
  if (formato == fondo::FormatoDJKOLT::Archivo007) {
    prueba::Familiar f;
    f.cuilTitular = Empleados(1).first().cuil;
    lineas << prueba::Linea007(f);
  }
  return prueba::Unir(lineas);
}

// One fund-import row. The preparer seeds Base() and writes a file of 12 * Factor() employees into
// the program folder. The run imports it into kCuit's kPeriodo sequence 0, with a new
// CalcularAportes on each call.
Operacion ImportacionFondo(const std::string &nombre, fondo::FormatoDJKOLT formato, const QString &archivo) {
  return {nombre,
          [formato, archivo](const Programa &p) {
            Sql(p, Base());
            prueba::Escribir(p.archivo(archivo), ArchivoFondo(formato, 12 * Factor()));
          },
          kNominaYFamilia,
          [formato, archivo](const Programa &p) {
            // Only the path is captured; the file's contents are not read here.
            const QString ruta = p.archivo(archivo);
            return std::function<Resultado()>([formato, ruta] {
              CalcularAportes calc;
              return Correr([&] { fondo::ImportarNomina(gSvrDatos(), {kCuit, kPeriodo, 0}, formato, ruta, calc); });
            });
          },
          {}};
}

}  // namespace

void AgregarImportaciones(std::vector<Operacion> *tabla) {
  tabla->push_back(ImportacionFondo("ImportacionDJKOLT007", fondo::FormatoDJKOLT::Archivo007, "DJKOLT.007"));
  tabla->push_back(ImportacionFondo("ImportacionDJKOLT008", fondo::FormatoDJKOLT::Archivo008, "DJKOLT.008"));
  tabla->push_back(ImportacionFondo("ImportacionDJKOLTcsv", fondo::FormatoDJKOLT::Csv, "DJKOLT.csv"));

  // The exchange file the program writes of the declaration, imported as
  // the company's next sequence of the period.
  tabla->push_back({"ImportacionArchivoDeIntercambio",
                    [](const Programa &p) {
                      Sql(p, Base());
                      // Exports the seeded declaration into the "intercambio" folder, then renames
                      // the result to DJ.DJS so the run finds it under a fixed name.
                      declaraciones::PedidoArchivoDJ pedido{p.base, p.archivo("DBExport.MDB"), kCuit, kPeriodo, 0,
                                                            p.archivo("intercambio"), false};
                      QDir().mkpath(pedido.destino);
                      const auto r = declaraciones::GenerarArchivoDJ(pedido);
                      QFile::rename(r.archivo, p.archivo("intercambio/DJ.DJS"));
                    },
                    {"Empresa", "DeclaracionesJuradas", "Empleados", "Familiares"},
                    [](const Programa &p) {
                      // The exchange file is read once into a shared_ptr, so every call of the
                      // returned function imports the same parsed origin.
                      auto origen = std::make_shared<importaciones::OrigenDJS>(
                          importaciones::LeerOrigenDJS(p.archivo("intercambio/DJ.DJS")));
                      return std::function<Resultado()>([origen] {
                        CalcularAportes calc;
                        return Correr([&] {
                          // 001900000000 is the same vTDJ value SqlDeclaracion gives the fixture's
                          // declarations.
                          importaciones::ImportarDesdeDJS(gSvrDatos(), *origen, calc, "001900000000",
                                                          QDate(2024, 6, 10));
                        });
                      });
                    },
                    {}});

  // The older program's dBASE pair, as a new declaration of its company.
  tabla->push_back({"ImportacionDBase",
                    [](const Programa &p) {
                      Sql(p, Base());
                      QDir().mkpath(p.archivo("dbf"));
                      // Writes the dBASE pair into the dbf folder; like the exchange file, it is
                      // read before the run, not inside it.
                      prueba::ParDBF().Escribir(p.archivo("dbf"));
                    },
                    {"Empresa", "DeclaracionesJuradas", "Empleados", "Familiares"},
                    [](const Programa &p) {
                      auto origen = std::make_shared<importaciones::OrigenDBF>(
                          importaciones::LeerOrigenDBF(p.archivo("dbf")));
                      return std::function<Resultado()>([origen] {
                        CalcularAportes calc;
                        return Correr(
                            [&] { importaciones::ImportarDesdeDBF(gSvrDatos(), *origen, calc, QDate(2024, 6, 10)); });
                      });
                    },
                    {}});

  tabla->push_back({"CopiaDeNomina",
                    [](const Programa &p) {
                      // The 2024/04 rows, 10 * Factor() of them, are renamed "ANTERIOR " followed
                      // by their CUIL, so copied rows can be told from kPeriodo's own 8 rows by
                      // name.
                      Sql(p, Base() + SqlDeclaracion("2024/04", 0) + SqlNomina("2024/04", 0, 10 * Factor()) +
                                 "UPDATE Empleados SET Nombre = 'ANTERIOR ' || CUIL WHERE Periodo = '2024/04';");
                    },
                    {"Empleados"},
                    [](const Programa &) {
                      return std::function<Resultado()>([] {
                        CalcularAportes calc;
                        return Correr([&] {
                          importaciones::CopiarNomina(gSvrDatos(), calc, {kCuit, "2024/04", 0, kPeriodo, 0});
                        });
                      });
                    },
                    {}});

  // The tax agency's payroll file merged into the roster: some CUILs of the
  // roster, some new, the rest of the roster deleted.
  tabla->push_back({"FusionArchivoAFIP", [](const Programa &p) { Sql(p, Base()); }, {"Empleados"},
                    [](const Programa &) {
                      // The first four lines reuse roster rows 0 to 3, dashes stripped from their
                      // CUILs, under the name DEL ARCHIVO; rows 4 to 7 of Base() are not in the
                      // file.
                      QList<QByteArray> lineas;
                      for (int i = 0; i < 4; ++i)
                        lineas << prueba::LineaEmpleado(Cuil(i).remove('-').toLatin1(), "DEL ARCHIVO");
                      // Then come 3 * Factor() generated employees, whose documents start at
                      // 30000000, so their CUILs differ from every roster CUIL.
                      for (const prueba::Empleado &e : Empleados(3 * Factor()))
                        lineas << prueba::LineaEmpleado(e.cuil, e.nombre);
                      // Lines are joined with CRLF, and the last line ends with one too.
                      const QByteArray contenido = lineas.join("\r\n") + QByteArray("\r\n");
                      // The content is parsed once, under the name NOMINA.TXT, before the run;
                      // each call merges the same parsed file.
                      auto nomina = std::make_shared<archivo_afip::NominaSicoss>(
                          archivo_afip::LeerContenidoSicoss(contenido, "NOMINA.TXT"));
                      return std::function<Resultado()>([nomina] {
                        CalcularAportes calc;
                        return Correr([&] {
                          archivo_afip::ImportarSicoss(gSvrDatos(), kCuit, kPeriodo, 0, *nomina, calc);
                        });
                      });
                    },
                    {}});
}

}  // namespace barrido
