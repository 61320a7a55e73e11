// The roster import on a temporary database: rows, computation by period,
// family members, and files that leave the old roster as it was.
#include "BaseImportacion.h"
#include "calculator/CalcularAportes.h"
#include "core/NominaDeDeclaracion.h"
#include "payroll_files/ImportarNomina.h"
#include "tests/support/Acotado.h"
#include "tests/support/ProgresoVisto.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace fondo;

namespace prueba {
namespace {

// Fixture for the import tests. Each helper writes the bytes to a file in the temporary folder,
// stores the declaration and runs ImportarNomina through Intentar. The assertions in the tests
// expect the roster of 2019/09 to start as 20-11111111-2 and 20-33333333-4, the roster of 2019/08
// as 20-11111111-2, and Familiares to hold one row.
class ImportarTest : public BaseImportacion {
 protected:
  // Runs one import of bytes in the given format for the declaration (cuit, periodo, sequence 0).
  // It returns Intentar's Importada, so a refused or failing import comes back as a status and a
  // message for the test to check.
  Importada Importar(const QByteArray &bytes, FormatoDJKOLT formato,
                                const QString &periodo = "2019/09",
                                const QString &cuit = kEmpresa) {
    // Indexed by the enum's integer value, so the order of these names has to follow the
    // declaration order of FormatoDJKOLT.
    const char *nombres[] = {"DJKOLT.007", "DJKOLT.008", "DJKOLT.csv"};
    const QString ruta = Archivo(bytes, nombres[int(formato)]);
    // A new calculator for each import, so no state is carried from one import into the next.
    CalcularAportes calc;
    // Cleared before every import, so visto.Resumen() in a test reflects only this run.
    visto.Olvidar();
    // The import runs from the declaration, which is stored.
    Sql(QString("INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '%2', 0);")
            .arg(cuit, periodo));
    // The key {cuit, periodo, 0} names the row inserted just above. INSERT OR IGNORE lets a test
    // import into the same declaration twice without a constraint error.
    return Intentar([&] { return ImportarNomina(gSvrDatos(), {cuit, periodo, 0}, formato, ruta, calc, &visto); });
  }
  // Shortcut for a .007 file given line by line; Unir joins the lines into one byte array.
  Importada Importar007(const QList<QByteArray> &lineas,
                                   const QString &periodo = "2019/09",
                                   const QString &cuit = kEmpresa) {
    return Importar(Unir(lineas), FormatoDJKOLT::Archivo007, periodo, cuit);
  }
  // Reads one column of one employee of one declaration. The arguments are spliced into the SQL
  // text, so callers pass plain column names and the dashed form of the CUIL (ConGuiones).
  QVariant Columna(const QString &columna, const QString &cuil, const QString &periodo = "2019/09",
                   const QString &cuit = kEmpresa) {
    return EnBase(QString("SELECT %1 FROM Empleados WHERE CUIT = '%2' AND Periodo = '%3' AND "
                          "CUIL = '%4'")
                      .arg(columna, cuit, periodo, cuil));
  }

  // Progress sink passed to every Importar call.
  ProgresoVisto visto;  // what the last import reported
};

// Builds an employee with only the document and a matching CUIL set; every other field keeps
// Empleado's defaults, which is where values like the name checked below come from.
Empleado Con(const QByteArray &documento) {
  Empleado e;
  e.nroDoc = documento;
  e.cuil = CuilValido("20", documento);
  return e;
}

TEST_F(ImportarTest, ReplacesTheRosterWithTheValidEmployeesOfTheFile) {
  // mal gets a wrong check digit, b gets blank or unusual fields, and a gets a different reason
  // and hours, so both paths of each conversion are seen.
  Empleado a = Con("22222222"), b = Con("23456789"), mal = Con("24444444");
  // Index 10 is the CUIL's last character. It is rotated (9 to 0, otherwise plus one, e.g. '3' to
  // '4'), so it always differs from the valid digit.
  mal.cuil[10] = mal.cuil[10] == '9' ? '0' : char(mal.cuil[10] + 1);
  b.horas = "4";
  b.motivo = " ";
  b.tipoContra = "   ";
  // Leading blanks before the digits; the table below expects the stored activity to be 49 all the
  // same.
  b.actividad = "  49";
  b.sindicato = "N";
  b.conyuge = "N";
  a.motivo = "5";
  a.horas = "5";
  // The row with the wrong check digit sits between two good ones. It is dropped instead of
  // refusing the file, so two employees are written.
  const auto r = Importar007({Linea007(a), Linea007(mal), Linea007(b)});
  ASSERT_EQ(r.estado, Importada::Finalizado) << r.mensaje.toStdString();
  EXPECT_EQ(r.empleados, 2);
  EXPECT_EQ(Nomina(), ConGuiones(a.cuil) + " " + ConGuiones(b.cuil));
  // Replacing the roster of 2019/09 must not touch the rows of 2019/08.
  EXPECT_EQ(Nomina("2019/08"), "20-11111111-2");  // another declaration keeps its rows
  // The progress bar: three rows plus one, empty at the end.
  EXPECT_EQ(visto.Resumen(), "Total 4, Valor 1..3, Valor 0");

  // Expected column values per CUIL. An invalid QVariant stands for SQL NULL.
  const QString ca = ConGuiones(a.cuil), cb = ConGuiones(b.cuil);
  struct Caso {
    const char *columna;
    QString cuil;
    QVariant valor;
  } casos[] = {
      {"idTipoDocumento", ca, "DU"},           {"NroDocumento", ca, 22222222},
      {"Nombre", ca, QString("PEREZ JUAN").leftJustified(30)},
      {"Sexo", ca, "M"},                       {"idEstadoCivil", ca, 1},
      {"FechaNacimiento", ca, "1980-02-01"},   {"idNacionalidad", ca, 12},
      {"NroPuerta", ca, "123  "},              {"Depto", ca, QVariant()},
      {"CodigoPostal", ca, "2000      "},      {"Telefono", ca, ""},
      {"FechaAlta", ca, "2020-01-01"},         {"FechaBaja", ca, "1901-01-01"},
      {"idMotivoBaja", ca, 5},                 {"idMotivoBaja", cb, QVariant()},
      {"CantidadHoras", ca, 1},                {"CantidadHoras", cb, 0},
      {"Sindicato", ca, -1},                   {"Sindicato", cb, 0},
      {"Monotributo", ca, 0},                  {"Incapacitado", ca, 0},
      {"Conyuge", ca, -1},                     {"Conyuge", cb, 0},
      {"CantidaddeHijos", ca, 2},              {"CantidaddeAdherentes", ca, 1},
      {"CodigodeSituacion", ca, 1},            {"CodigodeCondicion", ca, 1},
      {"CodigodeActividad", ca, 49},           {"CodigodeSituacion", cb, 0},
      {"CodigodeCondicion", cb, 0},            {"CodigodeActividad", cb, 49},
      {"CodigodeModalidad", ca, 8},            {"CodigodeModalidad", cb, 8},
      {"CodigodeObraSocial", ca, "104356"},    {"RemuneracionTotal", ca, 1000.0},
      {"RemuneracionImponible4", ca, 1000.0},  {"RemuneracionZUR", ca, 1000.0},
      {"idSituacionRevistaSSS", ca, 1},
  };
  // Values are compared as text, so an integer, real or string coming back from the database
  // matches the literal whatever type it was stored with.
  for (const Caso &c : casos) {
    const QVariant v = Columna(c.columna, c.cuil);
    // NULL expected: the read value must be invalid too. The printed string shows what came back
    // instead.
    if (!c.valor.isValid()) {
      EXPECT_FALSE(v.isValid()) << c.columna << " " << v.toString().toStdString();
    } else {
      EXPECT_EQ(v.toString(), c.valor.toString()) << c.columna;
    }
  }
  // The contributions were computed.
  EXPECT_GT(Columna("ImpArt58", ca).toDouble(), 0);
  // Nonzero contribution columns show that the calculator ran on the imported rows, not just that
  // fields were copied.
  EXPECT_GT(Columna("ImpApOS", ca).toDouble(), 0);
}

// Each case writes the same three employees in one format for one period and checks AumentoSalario
// of each, plus RemuneracionImponible5 of the member. In the 2009/08 and 2012/07 .007 rows, the
// part-time employee gets half of the full-time amount (2.8 of 5.6, 40 of 80). In the 2019 rows
// both get 30.
TEST_F(ImportarTest, ExtraordinaryAmountByPeriodAndFormat) {
  // Union member with 150 in field 32, non-members full and part time.
  Empleado socio = Con("22222222"), completo = Con("23456789"), parcial = Con("24444445");
  // The only employee with a nonzero amount in field 32.
  socio.remu5 = "150";
  completo.sindicato = parcial.sindicato = "N";
  completo.remu5 = parcial.remu5 = "0";
  // Four hours marks this employee as the part-time one of the pair.
  parcial.horas = "4";
  struct Caso {
    FormatoDJKOLT formato;
    const char *periodo;
    // Expected AumentoSalario for each of the three employees.
    double socio, completo, parcial;  // AumentoSalario
    // The member's 150 comes back here in some cases and as 0 in others, depending on period and
    // format.
    double imponible5Socio;           // RemuneracionImponible5 of the member
  } casos[] = {
      {FormatoDJKOLT::Archivo007, "2009/08", 150, 5.6, 2.8, 0},
      {FormatoDJKOLT::Archivo007, "2012/07", 80, 80, 40, 0},
      {FormatoDJKOLT::Archivo007, "2008/04", 0, 0, 0, 0},
      {FormatoDJKOLT::Archivo007, "2012/03", 0, 0, 0, 0},
      {FormatoDJKOLT::Archivo007, "2013/06", 0, 0, 0, 0},
      {FormatoDJKOLT::Archivo007, "2019/09", 0, 30, 30, 0},
      {FormatoDJKOLT::Archivo007, "2019/10", 0, 30, 30, 150},
      {FormatoDJKOLT::Archivo008, "2019/09", 0, 30, 30, 150},
      {FormatoDJKOLT::Archivo008, "2010/06", 0, 0, 0, 150},
      {FormatoDJKOLT::Csv, "2010/06", 0, 0, 0, 150},
      {FormatoDJKOLT::Csv, "2012/07", 0, 0, 0, 150},
  };
  // Each case imports into the declaration of its own period. The two 2019/09 cases share one
  // declaration, so the second import replaces the first roster.
  for (const Caso &c : casos) {
    // Names the period and format of a failing case in the assertion output.
    SCOPED_TRACE(std::string(c.periodo) + " format " + std::to_string(int(c.formato)));
    QByteArray bytes;
    // Same three employees in each layout. The .csv file needs kCabeceraCsv as its first line.
    if (c.formato == FormatoDJKOLT::Archivo007)
      bytes = Unir({Linea007(socio), Linea007(completo), Linea007(parcial)});
    else if (c.formato == FormatoDJKOLT::Archivo008)
      bytes = Unir({Linea008(socio), Linea008(completo), Linea008(parcial)});
    else
      bytes = Unir({kCabeceraCsv, FilaCsv(CamposCsv(socio)), FilaCsv(CamposCsv(completo)),
                    FilaCsv(CamposCsv(parcial))});
    const auto r = Importar(bytes, c.formato, c.periodo);
    ASSERT_EQ(r.estado, Importada::Finalizado) << r.mensaje.toStdString();
    EXPECT_DOUBLE_EQ(Columna("AumentoSalario", ConGuiones(socio.cuil), c.periodo).toDouble(),
                     c.socio);
    EXPECT_DOUBLE_EQ(Columna("AumentoSalario", ConGuiones(completo.cuil), c.periodo).toDouble(),
                     c.completo);
    EXPECT_DOUBLE_EQ(Columna("AumentoSalario", ConGuiones(parcial.cuil), c.periodo).toDouble(),
                     c.parcial);
    EXPECT_DOUBLE_EQ(
        Columna("RemuneracionImponible5", ConGuiones(socio.cuil), c.periodo).toDouble(),
        c.imponible5Socio);
  }
}

// ImpArt58 of a single employee is compared between kEspecial and kEmpresa. The two differ only
// for period 2022/06 with situation 98. From 2022/07, or with situation 01, they match.
TEST_F(ImportarTest, SpecialEmployerAgreementOnlyForItsMarkedRowsUpTo202206) {
  Empleado e = Con("22222222");
  e.situacion = "98";
  e.remuZur = "100000";
  // Each call imports into its own declaration (cuit, periodo), so each result reads a different
  // roster. EXPECT is used here because an ASSERT inside a lambda that returns a double does not
  // compile.
  auto art58 = [&](const QString &cuit, const QString &periodo) {
    const auto r = Importar007({Linea007(e)}, periodo, cuit);
    EXPECT_EQ(r.estado, Importada::Finalizado) << r.mensaje.toStdString();
    return Columna("ImpArt58", ConGuiones(e.cuil), periodo, cuit).toDouble();
  };
  EXPECT_NE(art58(kEspecial, "2022/06"), art58(kEmpresa, "2022/06"));
  EXPECT_EQ(art58(kEspecial, "2022/07"), art58(kEmpresa, "2022/07"));
  e.situacion = "01";
  EXPECT_EQ(art58(kEspecial, "2022/06"), art58(kEmpresa, "2022/06"));
}

// Family lines are added only when no row with that document exists. A repeated line in the file
// counts once, and a second import of the same file adds none.
TEST_F(ImportarTest, FamilyMembersAreAddedOnceAndOnlyWhenMissing) {
  Empleado titular = Con("22222222"), mal = Con("24444444");
  // Same check-digit rotation as in the first test: this holder line is dropped from the roster.
  mal.cuil[10] = mal.cuil[10] == '9' ? '0' : char(mal.cuil[10] + 1);
  // A default Familiar matches the row already in the table (document 44444444, named "YA
  // ESTABA"), so it is not inserted again.
  Familiar conocido;  // already in the table
  Familiar nuevo;
  nuevo.nroDoc = "45555555";
  nuevo.nombre = "PEREZ LUIS";
  // Its holder's line is dropped as an employee, yet the assertions below expect this family row
  // to be inserted anyway.
  Familiar deOtro;  // of the holder with a wrong check digit
  deOtro.cuilTitular = mal.cuil;
  deOtro.nroDoc = "46666666";
  const QList<QByteArray> lineas{Linea007(titular), Linea007(conocido), Linea007(nuevo),
                                 Linea007(mal),     Linea007(deOtro),   Linea007(nuevo)};
  // The file has six lines: two employee lines pass (titular, mal is dropped later) and four are
  // family lines.
  const auto r = Importar007(lineas);
  ASSERT_EQ(r.estado, Importada::Finalizado) << r.mensaje.toStdString();
  // nuevo (once) and deOtro: 2. conocido already existed and the second nuevo repeats the first.
  EXPECT_EQ(r.familiares, 2);
  // Two employee lines, then four family lines.
  EXPECT_EQ(visto.Resumen(), "Total 3, Valor 1..2, Valor 0, Total 5, Valor 1..4, Valor 0");
  // The row that was already there plus the two new ones.
  EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 3);
  EXPECT_EQ(EnBase("SELECT Nombre FROM Familiares WHERE NroDocumento = 44444444").toString(),
            "YA ESTABA");
  const QString donde = "FROM Familiares WHERE NroDocumento = 45555555";
  // The new member is tied to the holder of the valid employee line.
  EXPECT_EQ(EnBase("SELECT CUILTitular " + donde).toString(), "20-22222222-3");
  EXPECT_EQ(EnBase("SELECT idParentesco " + donde).toInt(), 3);
  EXPECT_EQ(EnBase("SELECT idTipoDocumento " + donde).toString(), "DU");
  EXPECT_EQ(EnBase("SELECT Sexo " + donde).toString(), "F");
  EXPECT_EQ(EnBase("SELECT idEstadoCivil " + donde).toInt(), 0);
  EXPECT_EQ(EnBase("SELECT idNacionalidad " + donde).toInt(), 12);
  EXPECT_EQ(EnBase("SELECT FechaNacimiento " + donde).toString(), "2010-05-05");
  EXPECT_EQ(EnBase("SELECT FechaAlta " + donde).toString(), "2020-01-01");
  EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares WHERE NroDocumento = 46666666"), 1);

  // Importing it again adds nobody; a .008 or .csv import never adds members.
  EXPECT_EQ(Importar007(lineas).familiares, 0);
  // Still three rows after the second import.
  EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 3);
}

// Every case is a file the import must refuse, either as a bad row (Rechazado) or as unreadable
// (Lectura). After each one, the roster and the single family row must be unchanged.
TEST_F(ImportarTest, RefusedFilesLeaveTheRosterAndTheFamilyAsTheyWere) {
  const QByteArray linea = Linea007(Con("22222222"));
  Empleado letra = Con("23456789"), blanco = Con("23456789"), hijos = Con("23456789");
  letra.situacion = "A1";
  blanco.estadoCivil = " ";
  QByteArray utf8 = Linea007(Con("23456789"));
  // Writes UTF-8 bytes into the second line at offset 22, which the reader reports as a file saved
  // in UTF-8.
  utf8.replace(22, 4, "PE\xC3\x91");
  QList<QByteArray> csvHijos = CamposCsv(hijos);
  // A children count too large for its column: the row reads fine but cannot be stored.
  csvHijos[19] = "99999";
  QByteArray sinTipo = Linea008(Con("22222222"));
  // Index 11 is the 12th character, the one the message calls the line kind.
  sinTipo[11] = ' ';
  QByteArray montoMalo = Linea007(Con("23456789"));
  // A letter inside the nine-character amount at offset 167 makes Remuneración Total unreadable;
  // the message names the row's CUIL instead of a line number.
  montoMalo.replace(167, 9, "   12A.00");
  // A file with only this line has no employee lines, which is refused like an empty one.
  Familiar familiar;
  struct Caso {
    const char *nombre;
    QByteArray bytes;
    FormatoDJKOLT formato;
    Importada::Estado estado;
    QString mensaje;
  } casos[] = {
      {"duplicate CUIL", Unir({linea, Linea007(Con("23456789")), linea}),
       FormatoDJKOLT::Archivo007, Importada::Rechazado,
       "Línea 3: el CUIL 20-22222222-3 ya figura en la línea 1: un empleado no puede estar dos "
       "veces en la nómina."},
      {"letter in a numeric code", Unir({linea, Linea007(letra)}), FormatoDJKOLT::Archivo007,
       Importada::Rechazado,
       "Línea 2: el campo Situacion debe ser un número y tiene \"A1\"."},
      {"blank marital status", Unir({linea, Linea007(blanco)}), FormatoDJKOLT::Archivo007,
       Importada::Rechazado,
       "Línea 2: el campo Estacivil debe ser un número y tiene \" \"."},
      {"children beyond the column", Unir({kCabeceraCsv, FilaCsv(csvHijos)}), FormatoDJKOLT::Csv,
       Importada::Rechazado,
       "Línea 2: el valor \"99999\" del campo CantFAMI no se puede guardar en la nómina."},
      {"empty file", QByteArray(), FormatoDJKOLT::Archivo007, Importada::Rechazado,
       "El archivo no tiene líneas de empleados: la nómina no se cambió."},
      {"header only", Unir({kCabeceraCsv}), FormatoDJKOLT::Csv, Importada::Rechazado,
       "El archivo no tiene líneas de empleados: la nómina no se cambió."},
      {"family lines only", Unir({Linea007(familiar)}), FormatoDJKOLT::Archivo007,
       Importada::Rechazado,
       "El archivo no tiene líneas de empleados: la nómina no se cambió."},
      {"UTF-8", Unir({linea, utf8}), FormatoDJKOLT::Archivo007, Importada::Lectura,
       "Línea 2: el archivo está guardado en UTF-8. Guárdelo como texto de Windows (ANSI) y "
       "vuelva a importarlo."},
      {"line kind", Unir({sinTipo, Linea008(Con("23456789"))}), FormatoDJKOLT::Archivo008,
       Importada::Lectura,
       "Línea 1: el carácter 12 (tipo de línea) no es un número; el archivo no tiene el formato "
       "esperado: compruebe el formato elegido (DJKOLT.007, DJKOLT.008 o DJKOLT.csv)."},
      {"amount", Unir({linea, montoMalo}), FormatoDJKOLT::Archivo007,
       Importada::Lectura,
       ConGuiones(CuilValido("20", "23456789")) + ": Remuneración Total no válida"},
      {"binary", QByteArray("\x7F" "ELF\x02\x01\x01\0\0", 9), FormatoDJKOLT::Archivo007,
       Importada::Lectura,
       "Línea 1: la línea tiene caracteres que no son texto (código 127); el archivo no es un "
       "archivo de nómina: elija el archivo DJKOLT que entrega el sistema de liquidación."},
  };
  // Every case runs against the same untouched starting state, because a refused import must not
  // write anything.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto r = Importar(c.bytes, c.formato);
    EXPECT_EQ(r.estado, c.estado);
    EXPECT_EQ(r.mensaje, c.mensaje);
    EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 1);
  }
}

// The file is read through before anything is written and again as the rows
// are written: which failure a file with several gives is the one a
// reading of the whole file comes to first, then the first refused row in
// file order.
TEST_F(ImportarTest, AFileWithSeveralFailuresGivesTheFirstInReadingOrder) {
  // All cases use .007 files built from these lines; the expected message shows which failure
  // wins.
  const QByteArray a = Linea007(Con("22222222")), b = Linea007(Con("23456789"));
  const QByteArray c = Linea007(Con("24444444"));
  QByteArray montoMalo = Linea007(Con("25555555"));
  montoMalo.replace(167, 9, "   12A.00");
  Empleado letra = Con("26666666");
  letra.situacion = "A1";
  Familiar documentoMalo;
  documentoMalo.nroDoc = "1234567A";
  const QString repetidaA = "Línea 4: el CUIL " + ConGuiones(CuilValido("20", "22222222")) +
                            " ya figura en la línea 1: un empleado no puede estar dos veces en la nómina.";
  // Failures found while reading have no line number; they name the CUIL of the unreadable row.
  const QString montoMaloTexto = ConGuiones(CuilValido("20", "25555555")) + ": Remuneración Total no válida";
  // documentoMalo is always the second line in the cases that use it.
  const QString documentoMaloTexto = "Línea 2: el número de documento no es un número entero.";
  struct Caso {
    const char *nombre;
    QList<QByteArray> lineas;
    Importada::Estado estado;
    QString mensaje;
  } casos[] = {
      {"a repeated CUIL before a line that cannot be read", {a, b, a, montoMalo}, Importada::Lectura,
       montoMaloTexto},
      {"the first repetition in file order, not the last CUIL", {b, a, c, a, b}, Importada::Rechazado,
       "Línea 4: el CUIL " + ConGuiones(CuilValido("20", "22222222")) +
           " ya figura en la línea 2: un empleado no puede estar dos veces en la nómina."},
      {"the first repetition in file order, not the first CUIL", {a, b, c, b, a}, Importada::Rechazado,
       "Línea 4: el CUIL " + ConGuiones(CuilValido("20", "23456789")) +
           " ya figura en la línea 2: un empleado no puede estar dos veces en la nómina."},
      {"a third time names the first line", {a, b, c, a, a}, Importada::Rechazado, repetidaA},
      {"a refused row before the repetition", {a, Linea007(letra), b, a}, Importada::Rechazado,
       "Línea 2: el campo Situacion debe ser un número y tiene \"A1\"."},
      {"the repetition before a refused row", {a, b, c, a, Linea007(letra)}, Importada::Rechazado, repetidaA},
      {"an employee line that cannot be read after a family line that cannot",
       {a, Linea007(documentoMalo), montoMalo}, Importada::Lectura, montoMaloTexto},
      {"a family line that cannot be read", {a, Linea007(documentoMalo), b}, Importada::Lectura,
       documentoMaloTexto},
      {"a family line that cannot be read after a repeated CUIL", {a, Linea007(documentoMalo), a},
       Importada::Lectura, documentoMaloTexto},
  };
  // Each case must also leave the roster and the family table as they were.
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    const auto r = Importar007(k.lineas);
    EXPECT_EQ(r.estado, k.estado);
    EXPECT_EQ(r.mensaje, k.mensaje);
    EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 1);
  }
}

// A progress that rewrites the file once the rows start being written.
class Cambiante : public progreso::Progreso {
 public:
  // Runs once, on the first Valor call. std::exchange clears the member before the old function is
  // called, so later Valor calls do nothing.
  std::function<void()> alEscribir;
  void Total(long) override {}
  void Valor(long) override {
    if (alEscribir) std::exchange(alEscribir, nullptr)();
  }
  void Cantidad(long) override {}
  void Paso(int, bool) override {}
};

// A file changed between its two readings (another program writing it) is
// refused as a whole: neither roster nor family members change, whatever
// the change.
TEST_F(ImportarTest, AFileChangedWhileImportedIsRefused) {
  // Each case starts from the file a, b, hijo, which reads without error. Once writing starts, the
  // file is replaced by despues, so even a rewrite that would itself import fine is refused.
  const QByteArray a = Linea007(Con("22222222")), b = Linea007(Con("23456789"));
  Familiar hijo;
  hijo.nroDoc = "45555555";
  QByteArray montoMalo = Linea007(Con("25555555"));
  montoMalo.replace(167, 9, "   12A.00");
  Empleado otroNombre = Con("23456789");
  otroNombre.nombre = "OTRO NOMBRE";
  struct Caso {
    const char *nombre;
    // An empty list means the file is deleted instead of rewritten.
    QList<QByteArray> despues;  // empty: the file is removed
  } casos[] = {
      {"a line changed", {a, Linea007(otroNombre), Linea007(hijo)}},
      {"a line added", {a, b, Linea007(hijo), Linea007(Con("24444444"))}},
      {"a family line added", {a, b, Linea007(hijo), Linea007(Familiar())}},
      {"a line removed", {a, Linea007(hijo)}},
      {"a repeated CUIL", {a, a, Linea007(hijo)}},
      {"a line that cannot be read", {a, montoMalo, Linea007(hijo)}},
      {"the file removed", {}},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    // A fresh file for each case, because the previous case rewrote or deleted it.
    const QString ruta = Archivo(Unir({a, b, Linea007(hijo)}));
    Sql("INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-71234567-1', "
        "'2019/09', 0);");
    // Passed as the import's progress, so the rewrite happens after the first reading and before
    // the rows are stored.
    Cambiante cambiante;
    cambiante.alEscribir = [&] {
      if (k.despues.isEmpty())
        QFile::remove(ruta);
      else
        Escribir(ruta, Unir(k.despues));
    };
    CalcularAportes calc;
    const auto r = Intentar(
        [&] { return ImportarNomina(gSvrDatos(), {kEmpresa, "2019/09", 0}, FormatoDJKOLT::Archivo007, ruta, calc, &cambiante); });
    EXPECT_EQ(r.estado, Importada::Rechazado);
    EXPECT_EQ(r.mensaje, "El archivo cambió mientras se importaba: la nómina no se cambió.");
    // Not even part of the rows was written before the change was detected.
    EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 1);
  }
}

// A path that does not exist gives NoExiste before anything is read, and the roster stays as it
// was.
TEST_F(ImportarTest, MissingFileChangesNothing) {
  CalcularAportes calc;
  const auto r = Intentar([&] { return ImportarNomina(gSvrDatos(), {kEmpresa, "2019/09", 0}, FormatoDJKOLT::Archivo007,
                                carpeta.archivo("NO.007"), calc); });
  EXPECT_EQ(r.estado, Importada::NoExiste);
  EXPECT_EQ(r.mensaje, "No existe el archivo selecionado");
  EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
}

// A link to a device, a named pipe or a folder in place of the file is no
// file: the import answers at once (in a child bounded in time and memory),
// saying what it is, and the roster stays as it was.
TEST_F(ImportarTest, AFileThatIsNotRegularChangesNothingAndNeverBlocks) {
  // The path names are the DJKOLT ones, so only the kind of file, not its name, is what the import
  // refuses.
  const QString cero = carpeta.archivo("DJKOLT.007"), tubo = carpeta.archivo("DJKOLT.008"),
                dir = carpeta.archivo("DJKOLT.csv");
  // Reading /dev/zero never reaches an end; the symlink makes the path look like a normal file
  // name.
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(cero).constData()), 0);
  // Opening a FIFO for reading blocks until a writer appears, which is why each import runs in a
  // bounded child.
  ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(dir));
  const struct {
    FormatoDJKOLT formato;
    QString ruta;
    const char *que;
  } casos[] = {{FormatoDJKOLT::Archivo007, cero, "un dispositivo"},
               {FormatoDJKOLT::Csv, cero, "un dispositivo"},
               {FormatoDJKOLT::Archivo008, tubo, "una tubería"},
               {FormatoDJKOLT::Csv, dir, "una carpeta"}};
  for (const auto &c : casos) {
    // The child returns "status message" as text, so the parent compares plain strings and a hung
    // child cannot stall the test.
    const std::string r = EnHijoAcotado(
        [&] {
          CalcularAportes calc;
          const auto i = Intentar([&] { return ImportarNomina(gSvrDatos(), {kEmpresa, "2019/09", 0}, c.formato, c.ruta, calc); });
          const QString texto = QString::number(int(i.estado)) + " " + i.mensaje;
          return texto.toStdString();
        },
        10);
    // The expected text starts with the numeric value of Lectura, then names the path and what
    // kind of entry it is.
    EXPECT_EQ(r, QString("%1 No se puede importar el archivo %2: no es un archivo común sino %3; elija el archivo "
                         "DJKOLT que entrega el sistema de liquidación.")
                     .arg(int(Importada::Lectura))
                     .arg(c.ruta, QString::fromUtf8(c.que))
                     .toStdString());
  }
  EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
}

// Each trigger makes one database write fail partway. The import must report ErrorBase and undo
// everything: roster rows already written and family rows alike.
TEST_F(ImportarTest, FailingWritesRollEverythingBack) {
  Familiar nuevo;
  nuevo.nroDoc = "45555555";
  const QList<QByteArray> lineas{Linea007(Con("22222222")), Linea007(Con("23456789")),
                                 Linea007(nuevo)};
  // The roster batch fails on its second row; then the family insert fails
  // after the roster was written.
  const QString segundo = ConGuiones(CuilValido("20", "23456789"));
  // Both triggers are named falla, so the single DROP TRIGGER at the end of the loop removes
  // whichever one was created.
  const QStringList disparadores{
      "CREATE TRIGGER falla BEFORE INSERT ON Empleados WHEN NEW.CUIL = '" + segundo +
          "' BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END;",
        "CREATE TRIGGER falla BEFORE INSERT ON Familiares "
        "BEGIN SELECT RAISE(ABORT, 'familiar rechazado'); END;"};
  for (const QString &disparador : disparadores) {
    SCOPED_TRACE(disparador.toStdString());
    Sql(disparador);
    // The server's connection is dropped after the schema change and again after the drop, around
    // each import.
    gSvrDatos().Desconectar();
    const auto r = Importar007(lineas);
    EXPECT_EQ(r.estado, Importada::ErrorBase);
    EXPECT_TRUE(r.mensaje.startsWith("No se pudo guardar la nómina importada; la nómina anterior "
                                     "quedó como estaba."))
        << r.mensaje.toStdString();
    // Both trigger messages ("fila rechazada", "familiar rechazado") contain "rechaza", so this
    // checks that the database's own error text reaches the message.
    EXPECT_TRUE(r.mensaje.contains("rechaza")) << r.mensaje.toStdString();
    EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 1);
    Sql("DROP TRIGGER falla;");
    gSvrDatos().Desconectar();
  }
  // Without the triggers the same file goes in.
  EXPECT_EQ(Importar007(lineas).estado, Importada::Finalizado);
  // With no trigger the same three lines import, confirming that only the triggers made the
  // earlier runs fail.
  EXPECT_EQ(Nomina(), "20-22222222-3 " + segundo);
}

// Another program deletes the declaration, with its roster, after the file
// was chosen: the import, which checks the declaration inside the
// transaction that writes, writes nothing under it and says so with the
// roster form's message, for a .007 file with family members and for a .csv
// file alike. While the import computes and writes the rows, the other
// program cannot delete it: the transaction holds the file. Run with the
// database's guard and once more without it (another program dropped its
// triggers): the import's own check refuses.
class ImportarGuardaTest : public ImportarTest, public ::testing::WithParamInterface<bool> {};

// Two passes per format. First, the declaration is deleted before the import, which must then
// write nothing. Second, a deletion is tried in the middle of the import, which must be kept out
// by the import's lock.
TEST_P(ImportarGuardaTest, ADeclarationDeletedBeforeTheImportWritesGetsNothing) {
  // The false parameter drops the database triggers, so only the import's own check can refuse.
  if (!GetParam()) Sql(SinGuardaNomina());
  Empleado a = Con("22222222"), b = Con("23456789");
  Familiar hijo;
  hijo.cuilTitular = a.cuil;
  hijo.nroDoc = "30111222";
  // Only the .007 file carries a family line, so only that pass could add family members.
  const QByteArray archivos[] = {Unir({Linea007(a), Linea007(hijo), Linea007(b)}),
                                 Unir({kCabeceraCsv, FilaCsv(CamposCsv(a)), FilaCsv(CamposCsv(b))})};
  const FormatoDJKOLT formatos[] = {FormatoDJKOLT::Archivo007, FormatoDJKOLT::Csv};
  // Deletes the roster and then the declaration in one transaction, as the declarations form does.
  const QString borrar =
      QString("BEGIN; DELETE FROM Empleados WHERE CUIT = '%1' AND Periodo = '2019/09' AND Secuencia = 0; "
              "DELETE FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '2019/09' AND Secuencia = 0; "
              "COMMIT;")
          .arg(kEmpresa);
  // Recreates the declaration with one placeholder roster row, CUIL 'V', so there is something for
  // borrar to delete.
  const QString crear =
      QString("INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/09', 0);"
              "INSERT OR IGNORE INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('%1', '2019/09', 0, 'V');")
          .arg(kEmpresa);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Sql(crear);
    const QString ruta = Archivo(archivos[i], i == 0 ? "DJKOLT.007" : "DJKOLT.csv");
    CalcularAportes calc;
    // Taken before the import, so the family count is compared against this file's own starting
    // point.
    const int familiares = Cuenta("SELECT COUNT(*) FROM Familiares");
    Sql(borrar);  // as the declarations form deletes one: its roster too
    const auto r = Intentar([&] { return ImportarNomina(gSvrDatos(), {kEmpresa, "2019/09", 0}, formatos[i], ruta, calc); });
    gSvrDatos().Desconectar();
    EXPECT_EQ(r.estado, Importada::ErrorBase);
    EXPECT_EQ(r.mensaje, kMsgDeclaracionEliminada);
    // Empty even of the placeholder row: borrar removed it and the import added nothing.
    EXPECT_EQ(Nomina(), "") << "no roster row without its declaration";
    EXPECT_EQ(Nomina("2019/08"), "20-11111111-2");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Familiares"), familiares);

    // The deletion tried while the rows are computed is kept out.
    Sql(crear);
    ProgresoVisto p;
    QString negada;
    // Fires on the first Valor(1) only; negada also blocks a second attempt. The caught text or
    // "borrada" records what the deletion did.
    p.alValor = [&](long v) {
      if (v != 1 || !negada.isEmpty()) return;
      try {
        Sql(borrar);
        negada = "borrada";
      } catch (const std::exception &e) {
        negada = QString::fromUtf8(e.what());
      }
    };
    const auto hecha = Intentar([&] { return ImportarNomina(gSvrDatos(), {kEmpresa, "2019/09", 0}, formatos[i], ruta, calc, &p); });
    gSvrDatos().Desconectar();
    // SQLite reports a write blocked by another connection's transaction as "database is locked".
    EXPECT_TRUE(negada.contains("locked")) << negada.toStdString();
    EXPECT_EQ(hecha.estado, Importada::Finalizado) << hecha.mensaje.toStdString();
    // The import finished and wrote both employees despite the attempted deletion.
    EXPECT_EQ(Nomina(), "20-22222222-3 20-23456789-7");
    // Leaves the declaration deleted, so the next format's pass starts from the same state.
    Sql(borrar);
  }
}

// Names the two instances after the parameter: true keeps the triggers, false runs without them.
INSTANTIATE_TEST_SUITE_P(Guarda, ImportarGuardaTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &i) {
  return std::string(i.param ? "ConDisparadores" : "SinDisparadores");
});

}  // namespace
}  // namespace prueba
