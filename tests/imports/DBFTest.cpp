// The older program's dBASE pair: opening it (what is refused, the period),
// the conversions of its records, and the import into a temporary program
// database in one transaction. Everything under a decimal-comma locale.
#include "BaseImportar.h"
#include "ParDBF.h"
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "imports/ImportarDBF.h"
#include "platform/db/Ado.h"
#include "tests/support/Acotado.h"
#include "tests/support/ComaDecimal.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace importaciones;
using prueba::kAcme;
using prueba::kHoy;
using prueba::kCuil1;
using prueba::kCuil2;
using prueba::kCuil3;
using prueba::kCuilMalo;
using prueba::ParDBF;

namespace {

// A value as the tests compare it: "NULL", or its text.
QString Texto(const QVariant &v) { return db::SinValor(v) ? QString("NULL") : v.toString(); }

// Each test writes a dBASE pair into a fresh numbered subfolder of the fixture's source folder and
// opens it with LeerOrigenDBF. Imports then go through gSvrDatos into the test's database, so a
// test can compare whole tables before and after.
class DBFTest : public prueba::BaseImportar {
 protected:
  void SetUp() override {
    BaseImportar::SetUp();
    // Without the comma locale the number conversions would only be checked under a decimal point.
    // The test then fails here instead of passing for the wrong reason.
    ASSERT_TRUE(coma.Activa()) << "no decimal-comma locale could be set";
  }
  // Writes `par` into a new folder and opens it.
  OrigenDBF Abrir(const ParDBF &par, const QString &sub = "par") {
    // The shared counter gives every call its own folder ("par1", "par2", ...). Writing into a
    // folder used before could leave an earlier pair's files beside the new ones.
    const QString dir = QDir(origen.ruta()).filePath(sub + QString::number(++carpetas_));
    QDir().mkpath(dir);
    // LeerOrigenDBF receives only the folder, so these mixed-case names check that the two tables
    // are found whatever the case of their names.
    par.Escribir(dir, "PMEMPRE0.Dbf", "Pmbenef0.dbf");
    return LeerOrigenDBF(dir);
  }
  // An opening failure becomes a test failure showing both Detalle and Description. An empty
  // OrigenDBF is returned so the test goes on; assertions on its sizes then fail as well.
  OrigenDBF Abierto(const ParDBF &par) {
    try {
      return Abrir(par);
    } catch (const FallaDBF &e) {
      ADD_FAILURE() << e.Detalle.toStdString() << e.Description.toStdString();
      return OrigenDBF();
    }
  }
  // The connection is dropped first, as the copy tests also do, before the import receives the
  // server. prueba::Intentar turns the result or the failure into an Importacion with importada,
  // mensaje and secuencia.
  prueba::Importacion Importar(const OrigenDBF &o) {
    gSvrDatos().Desconectar();
    return prueba::Intentar([&] { return ImportarDesdeDBF(gSvrDatos(), o, calc, kHoy); });
  }
  // Returns the first row as "a|b|..." text, or an empty string when the query returns no rows.
  QString Uno(const QString &sql) {
    const QStringList f = Filas(sql);
    return f.isEmpty() ? QString() : f.first();
  }

  // Declared before the members that use it, so the locale is set while the rest of the fixture
  // exists.
  prueba::ComaDecimal coma;
  CalcularAportes calc;
  // Shared by Abrir and by the loops that make their own folders, so no two folders in a test get
  // the same name.
  int carpetas_ = 0;
};

// Periods are MMYY. A year above 48 falls in the 1900s ("1249" gives 1949/12, "1248" gives
// 2048/12). A month outside 01–12, anything but four ASCII digits, or null gives "". The integer
// 105 reads as "0105", while the text "105" is refused.
TEST_F(DBFTest, ElPeriodoPivoteaEn49YSoloAceptaMesesValidos) {
  const struct {
    QVariant valor;
    const char *periodo;
  } casos[] = {{"0105", "2005/01"}, {"1248", "2048/12"}, {"1249", "1949/12"}, {"0399", "1999/03"},
               {"1200", "2000/12"}, {qlonglong(105), "2005/01"}, {"1300", ""}, {"0005", ""},
               {"", ""}, {"    ", ""}, {"12 5", ""}, {"ab12", ""}, {"105", ""}, {"01050", ""},
               {"01-5", ""}, {"1+05", ""}, {QString::fromUtf16(u"\u0660\u0661\u0660\u0665"), ""},
               {QString::fromUtf16(u"01\u0660\u0665"), ""}, {QVariant::fromValue(nullptr), ""}};
  // Texto prints a null case as "NULL" in the failure message.
  for (const auto &c : casos) EXPECT_EQ(PeriodoDBF(c.valor), c.periodo) << Texto(c.valor).toStdString();
}

TEST_F(DBFTest, LasConversionesDeUnEmpleadoYDeUnFamiliar) {
  const struct {
    const char *campo, *valor, *columna, *esperado;
  } casos[] = {
      {"CANTHORAS", "4", "CantidadHoras", "0"},      {"CANTHORAS", "5", "CantidadHoras", "1"},
      {"CANTHORAS", "", "CantidadHoras", "0"},       {"MOTIVO", "-1", "idMotivoBaja", "NULL"},
      {"MOTIVO", "0", "idMotivoBaja", "0"},          {"MOTIVO", "", "idMotivoBaja", "NULL"},
      {"TIPOCONTRA", "", "CodigodeModalidad", "8"},  {"TIPOCONTRA", "2", "CodigodeModalidad", "2"},
      {"INCAPACID", "01", "Incapacitado", "true"},   {"INCAPACID", "1", "Incapacitado", "false"},
      {"SINDICATO", "S", "Sindicato", "true"},       {"SINDICATO", "s", "Sindicato", "false"},
      {"MONOTRIBUT", "S", "Monotributo", "true"},    {"CONYUJE", "N", "Conyuge", "false"},
      {"CODACTIV", "1149", "CodigodeSituacion", "1"}, {"CODACTIV", "1149", "CodigodeCondicion", "1"},
      {"CODACTIV", "1149", "CodigodeActividad", "49"}, {"CODACTIV", "2007", "CodigodeSituacion", "2"},
      {"CODACTIV", "2007", "CodigodeCondicion", "0"}, {"CODACTIV", "2007", "CodigodeActividad", "7"},
      {"CODACTIV", "", "CodigodeSituacion", "0"},    {"CODACTIV", "", "CodigodeActividad", "0"},
      {"CODACTIV", "A1", "CodigodeSituacion", "0"},  {"CANTFAMI", "3A", "CantidaddeHijos", "3"},
      {"CANTFAMI", "", "CantidaddeHijos", "0"},      {"COD_OS", "", "CodigodeObraSocial", ""},
      {"COD_OS", "126205", "CodigodeObraSocial", "126205"},
      {"FEC_NAC", "19800115", "FechaNacimiento", "1980-01-15"},
      {"FEC_NAC", "", "FechaNacimiento", "1901-01-01"}, {"FEC_NAC", "18991231", "FechaNacimiento", "1901-01-01"},
      {"FECBAJA", "00000000", "FechaBaja", "1901-01-01"}, {"REMUIMP_OS", "1234.56", "RemuneracionZUR", "1234.56"},
      {"REMUIMP_OS", "1234.56", "RemuneracionImponible4", "1234.56"}, {"NRODOC", "", "NroDocumento", "NULL"},
  };
  ParDBF par;
  // The default persons are removed so that holder i is exactly case i. All the holders share one
  // CUIL, which only opening allows; the import refuses repeated CUILs.
  par.personas.clear();
  for (const auto &c : casos) {
    auto t = ParDBF::Titular(kCuil1, "11111111");
    t[c.campo] = c.valor;
    par.personas.append(t);
  }
  const OrigenDBF o = Abierto(par);
  // Every case is a holder, so their count equals the number of cases.
  ASSERT_EQ(o.titulares.size(), qsizetype(std::size(casos)));
  for (qsizetype i = 0; i < o.titulares.size(); ++i) {
    const auto &c = casos[i];
    EXPECT_EQ(Texto(ColumnasTitularDBF(o.Titular(i)).value(c.columna)), c.esperado)
        << c.campo << " \"" << c.valor << "\" -> " << c.columna;
  }
  // A family member: ESTACIVIL empty gives 1, the dates as read.
  par.personas = {ParDBF::Familiar(kCuil1, "40111111"), ParDBF::Familiar(kCuil1, "40111112")};
  // The second member's empty ESTACIVIL must give the same idEstadoCivil as the first member's
  // filled one.
  par.personas[1]["ESTACIVIL"] = "";
  const OrigenDBF f = Abierto(par);
  ASSERT_EQ(f.familiares.size(), 2);
  const QVariantMap a = ColumnasFamiliarDBF(f.Familiar(0)), b = ColumnasFamiliarDBF(f.Familiar(1));
  EXPECT_EQ(Texto(a.value("idEstadoCivil")), "1");
  EXPECT_EQ(Texto(b.value("idEstadoCivil")), "1");
  // Each column map keeps idParentesco as the text "01". The imported Familiares rows read it back
  // as 1.
  EXPECT_EQ(a.value("FechaNacimiento").toDate(), QDate(2010, 5, 20));
  EXPECT_EQ(a.value("FechaAlta").toDate(), QDate(2010, 6, 1));
  EXPECT_EQ(Texto(a.value("idParentesco")), "01");
  // The company: ExportaAFIP only for exactly "S".
  for (const char *exporta : {"S", "s", "N", ""}) {
    // The same pair, with its two family members, is reopened four times and only EXPORTA changes.
    // Lowercase "s" and blank both give false.
    par.empresa["EXPORTA"] = exporta;
    EXPECT_EQ(ColumnasEmpresaDBF(Abierto(par).Empresa()).value("ExportaAFIP").toBool(),
              QByteArray(exporta) == "S")
        << exporta;
  }
}

TEST_F(DBFTest, LaAperturaRechazaLoQueNoPodriaImportarEntero) {
  struct Caso {
    const char *que;
    std::function<void(const QString &)> preparar;
    bool enUso;  // refused as a pair that cannot be read whole
  };
  // Each case first writes a complete valid pair and then damages or replaces one file. Only that
  // file's defect can cause the refusal.
  const ParDBF par;
  auto escribir = [&par](const QString &d) { par.Escribir(d); };
  // Missing, empty, short-of-a-field or unreadable tables are reported with the exclusive-use
  // message. A readable pair with a bad period is reported as not valid instead.
  const QList<Caso> casos{
      {"sin PMEMPRE0", [&](const QString &d) { escribir(d); QFile::remove(QDir(d).filePath("PMEMPRE0.DBF")); },
       true},
      {"sin PMBENEF0", [&](const QString &d) { escribir(d); QFile::remove(QDir(d).filePath("PMBENEF0.DBF")); },
       true},
      {"PMEMPRE0 vacía",
       [&](const QString &d) {
         escribir(d);
         // The company table gets its fields but no record, so no company can be read from it.
         prueba::TablaDBF t;
         t.campos = prueba::CamposEmpresaDBF();
         prueba::EscribirArchivo(QDir(d).filePath("PMEMPRE0.DBF"), prueba::BytesDBF(t));
       },
       true},
      {"PMBENEF0 sin PARENT",
       [&](const QString &d) {
         escribir(d);
         prueba::TablaDBF t;
         t.campos = prueba::CamposPersonasDBF();
         // Dropping the last persons field leaves a table the opening must refuse, not one it
         // reads partly.
         t.campos.removeLast();
         prueba::EscribirArchivo(QDir(d).filePath("PMBENEF0.DBF"), prueba::BytesDBF(t));
       },
       true},
      {"PMBENEF0 basura",
       [&](const QString &d) { escribir(d); prueba::EscribirArchivo(QDir(d).filePath("PMBENEF0.DBF"), "basura"); },
       true},
      {"PERIODO 1300",
       [&](const QString &d) { ParDBF p = par; p.empresa["PERIODO"] = "1300"; p.Escribir(d); }, false},
      {"PERIODO en blanco",
       [&](const QString &d) { ParDBF p = par; p.empresa["PERIODO"] = ""; p.Escribir(d); }, false},
  };
  // The case folders use the same counter as Abrir, so they never collide with folders made
  // earlier in the test.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    const QString dir = QDir(origen.ruta()).filePath(QString("caso%1").arg(++carpetas_));
    QDir().mkpath(dir);
    c.preparar(dir);
    try {
      LeerOrigenDBF(dir);
      ADD_FAILURE() << "se abrió";
    } catch (const FallaDBF &a) {
      // EnUso tells the two kinds of refusal apart, and Detalle must name the cause in both.
      EXPECT_EQ(a.EnUso, c.enUso) << a.Detalle.toStdString();
      if (c.enUso)
        EXPECT_EQ(a.Description, "El Archvio solicitado esta siendo utilizado en forma Exclusiva por Otro Usuario\n\n"
                                 "vuelva a intentar la operacion requerida");
      else
        EXPECT_TRUE(a.Description.contains("no es válido")) << a.Description.toStdString();
      EXPECT_FALSE(a.Detalle.isEmpty());
    }
  }
}

// Hostile pairs, opened in a child bounded in time and memory: a small
// PMEMPRE0 whose header declares 2,046 fields of width 0 over 100,000
// records of one byte (gigabytes of values once read whole) is refused as a
// damaged table; a PMBENEF0 with 1,900 fields the import does not use is
// opened reading only the ones it uses; a link to a device and a named pipe
// in place of a table are refused without being read.
TEST_F(DBFTest, UnParHostilSeRechazaOSeAbreAcotado) {
  const ParDBF par;
  prueba::TablaDBF ceros;
  // Each field is 0 bytes wide and each record is declared as 1 byte. Each record is then tiny on
  // disk, yet reading every field of every record would produce 2,046 × 100,000 values.
  for (int i = 0; i < 2046; ++i) ceros.campos.append({"C" + QByteArray::number(i), 'C', 0});
  ceros.largoRegistroDeclarado = 1;
  ceros.registros.resize(100000);
  const QByteArray bytesCeros = prueba::BytesDBF(ceros);
  // dBASE field descriptors take 32 bytes each, so about 2,046 × 32 = 65,472 header bytes plus
  // 100,000 record bytes stay under 170 KiB. The danger is in the size once read, not in the
  // file's size.
  ASSERT_LT(bytesCeros.size(), 170 * 1024);

  prueba::TablaDBF ancha;
  ancha.campos = prueba::CamposPersonasDBF();
  // The 1,900 extra one-byte fields follow the persons fields, and the same holder is repeated
  // 10,000 times. It must open with all 10,000 holders counted.
  for (int i = 0; i < 1900; ++i) ancha.campos.append({"X" + QByteArray::number(i), 'C', 1});
  const prueba::RegistroDBF titular = prueba::Registro(ancha.campos, ParDBF::Titular(kCuil1, "11111111"));
  for (int i = 0; i < 10000; ++i) ancha.registros.append(titular);
  const QByteArray bytesAncha = prueba::BytesDBF(ancha);

  // Every hostile case except the wide table expects this refusal text.
  const QString exclusivo = QString::fromUtf8(kMsgUsoExclusivo);
  struct Caso {
    const char *que;
    std::function<void(const QString &)> preparar;
    QString esperado;
  };
  const QList<Caso> casos{
      {"campos de ancho 0",
       [&](const QString &d) {
         par.Escribir(d);
         prueba::EscribirArchivo(QDir(d).filePath("PMEMPRE0.DBF"), bytesCeros);
       },
       exclusivo},
      {"campos que la importación no usa",
       [&](const QString &d) {
         par.Escribir(d);
         prueba::EscribirArchivo(QDir(d).filePath("PMBENEF0.DBF"), bytesAncha);
       },
       "10000 titulares"},
      {"enlace a /dev/zero",
       [&](const QString &d) {
         par.Escribir(d);
         QFile::remove(QDir(d).filePath("PMBENEF0.DBF"));
         // A link to /dev/zero stands in for the table, and reading through it would never reach
         // an end.
         ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(QDir(d).filePath("PMBENEF0.DBF")).constData()), 0);
       },
       exclusivo},
      {"tubería con nombre",
       [&](const QString &d) {
         par.Escribir(d);
         QFile::remove(QDir(d).filePath("PMEMPRE0.DBF"));
         // A named pipe in place of the table would block any read until a writer appears.
         ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(d).filePath("PMEMPRE0.DBF")).constData(), 0600), 0);
       },
       exclusivo},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    const QString dir = QDir(origen.ruta()).filePath(QString("hostil%1").arg(++carpetas_));
    QDir().mkpath(dir);
    c.preparar(dir);
    // The child returns either "N titulares" or the refusal's description as text. Its memory
    // limit is 256 << 20 = 268,435,456 bytes, so reading everything would end the child, not pass.
    const std::string r = prueba::EnHijoAcotado(
        [&] {
          try {
            return QString("%1 titulares").arg(LeerOrigenDBF(dir).titulares.size()).toStdString();
          } catch (const FallaDBF &a) {
            return a.Description.toStdString();
          }
        },
        20, size_t(256) << 20);
    EXPECT_EQ(r, c.esperado.toStdString());
  }
}

TEST_F(DBFTest, UnaCarpetaConPuntoYComaEIgualSeAbreYSeparaTitularesDeFamiliares) {
  ParDBF par;
  par.personas.append(ParDBF::Titular(kCuil3, "33333333"));
  // There is one flag per record in file order: holder, member, holder, member, then the appended
  // kCuil3 holder at index 4, which is marked deleted.
  par.borradas = {false, false, false, false, true};  // the third holder is deleted
  // A folder name containing ';' and '=' must still be treated as a plain path.
  const OrigenDBF o = Abrir(par, "DSN=x;DBQ=y;");
  EXPECT_EQ(o.Cuit(), kAcme);
  EXPECT_EQ(o.RazonSocial(), QString::fromUtf8("PEÑA HNOS"));
  EXPECT_EQ(o.Version(), "3.07");
  EXPECT_EQ(o.periodo, "2005/01");
  // The lists hold record indices. Index 4 is deleted, so the holders are 0 and 2 and the members
  // are 1 and 3.
  EXPECT_EQ(o.titulares, (QList<qsizetype>{0, 2}));
  EXPECT_EQ(o.familiares, (QList<qsizetype>{1, 3}));
}

TEST_F(DBFTest, UnaImportacionCompletaEnUnaTransaccion) {
  ParDBF par;
  // A holder with a wrong check digit: skipped, but its family member is
  // added and counted; a member without birth date and one already stored
  // add nothing.
  par.personas.append(ParDBF::Titular(kCuilMalo, "44444444"));
  par.personas.append(ParDBF::Familiar(kCuilMalo, "40444444"));
  auto sinFecha = ParDBF::Familiar(kCuil2, "40222223");
  sinFecha["FEC_NAC"] = "";
  par.personas.append(sinFecha);
  // Document 40222222 is already stored for kCuil2, so its row must keep 'YA ESTABA' with nulls
  // and not be rewritten.
  Sql("INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-22222222-3', 40222222, 'YA ESTABA')");
  const OrigenDBF o = Abierto(par);
  const prueba::Importacion r = Importar(o);
  ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
  // No declaration exists yet for 2005/01, so the import takes sequence 0.
  EXPECT_EQ(r.secuencia, 0);

  // The true ExportaAFIP value is stored as -1.
  EXPECT_EQ(Uno("SELECT idEmpresa, Nombre, Domicilio, Localidad, CodPostal, Telefonos, idART, NroKOLT, NroZUR, "
                "NroVortan, ExportaAFIP, PagaAsignaciones FROM Empresa WHERE idEmpresa = '30-71234567-1'"),
            QString::fromUtf8("30-71234567-1|PEÑA HNOS|RIVADAVIA 100|MORON|1708|4444-5555|12|123|456|789|-1|0"));
  EXPECT_EQ(Filas("SELECT CUIL, Periodo, Secuencia, Nombre, date(FechaNacimiento), date(FechaAlta), "
                  "date(FechaBaja), CantidadHoras, CodigodeSituacion, CodigodeCondicion, CodigodeActividad, "
                  "RemuneracionImponible4, RemuneracionZUR, AumentoSalario, ImpArt57 > 0, "
                  "CodigodeObraSocial FROM Empleados ORDER BY CUIL"),
            (QStringList{QString::fromUtf8("20-11111111-2|2005/01|0|PEÑA JUAN|1980-01-15|2015-03-01|1901-01-01|1|1|1|49|1500.5|1500.5|NULL|1|104356"),
                         QString::fromUtf8("20-22222222-3|2005/01|0|PEÑA JUAN|1980-01-15|2015-03-01|1901-01-01|1|1|1|49|1500.5|1500.5|NULL|1|104356")}));
  // The member without a birth date (40222223) is absent; the other three documents appear once
  // each.
  EXPECT_EQ(Filas("SELECT CUILTitular, NroDocumento, idParentesco, Nombre, idEstadoCivil, date(FechaNacimiento) "
                  "FROM Familiares ORDER BY NroDocumento"),
            (QStringList{QString::fromUtf8("20-11111111-2|40111111|1|PEÑA ANA|1|2010-05-20"),
                         "20-22222222-3|40222222|NULL|YA ESTABA|NULL|NULL",
                         QString::fromUtf8("20-44444444-4|40444444|1|PEÑA ANA|1|2010-05-20")}));
  // The declaration: today, the totals of the stored queries, the family
  // count with the members just added, no stamp and neither of the form's
  // own two columns.
  EXPECT_EQ(Uno("SELECT CUIT, Periodo, Secuencia, date(FechaPresentacion), CantidaddeFamiliares, "
                "AporteArt57 = (SELECT SUM(ImpArt57) FROM Empleados), "
                "RemuImponibleZUR = (SELECT SUM(RemuneracionZUR) FROM Empleados WHERE Sindicato <> 0), "
                "vTDJ, AporteEspecial, ControlImportacionAFIP FROM DeclaracionesJuradas"),
            "30-71234567-1|2005/01|0|2026-12-14|2|1|1|NULL|NULL|NULL");
}

TEST_F(DBFTest, LaEmpresaUnaVezYLasSecuenciasSiguientes) {
  // Stored before any import, so the name check below shows the pair's company is written only
  // when it is missing.
  Sql("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME YA GUARDADA')");
  ParDBF par;
  ParDBF soloMalos;
  soloMalos.personas = {ParDBF::Titular(kCuilMalo, "44444444")};
  // The order par, soloMalos, par must give sequences 0, 1 and 2. soloMalos has only a wrong-digit
  // holder, so sequence 1 is a declaration with an empty roster.
  const QList<const ParDBF *> orden{&par, &soloMalos, &par};
  for (int i = 0; i < orden.size(); ++i) {
    const prueba::Importacion r = Importar(Abierto(*orden[i]));
    ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
    EXPECT_EQ(r.secuencia, i);
  }
  EXPECT_EQ(Filas("SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"), QStringList{"ACME YA GUARDADA"});
  // Only sequences 0 and 2 have rows, two holders each.
  EXPECT_EQ(Filas("SELECT Secuencia, COUNT(*) FROM Empleados GROUP BY Secuencia"), (QStringList{"0|2", "2|2"}));
  // Sequence 1 has no roster: every total 0, the family count 0.
  EXPECT_EQ(Filas("SELECT Secuencia, CantidaddeFamiliares, AporteArt57 > 0, RemuImponibleZUR > 0 "
                  "FROM DeclaracionesJuradas ORDER BY Secuencia"),
            (QStringList{"0|2|1|1", "1|0|0|0", "2|2|1|1"}));
  // Both imports of par carry the same two members, but each is stored once.
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM Familiares"), "2") << "no member twice";
}

TEST_F(DBFTest, LosRechazosAntesDeGrabar) {
  ParDBF repetido;
  repetido.personas.append(ParDBF::Titular(kCuil1, "11111112"));
  ParDBF repetidoMalo;  // a CUIL twice with a wrong digit is skipped, not refused
  repetidoMalo.personas.append(ParDBF::Titular(kCuilMalo, "1"));
  repetidoMalo.personas.append(ParDBF::Titular(kCuilMalo, "2"));
  const QStringList antes = Todo();
  prueba::Importacion r = Importar(Abierto(repetido));
  EXPECT_FALSE(r.importada);
  EXPECT_EQ(r.mensaje, "El archivo tiene dos empleados con el CUIL 20-11111111-2: no se importó nada.");
  EXPECT_EQ(Todo(), antes);
  // With sequence 255 already taken for the period, the import must refuse and leave the database
  // as it was.
  Sql("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-71234567-1', '2005/01', 255)");
  const QStringList con255 = Todo();
  r = Importar(Abierto(ParDBF()));
  EXPECT_FALSE(r.importada);
  EXPECT_TRUE(r.mensaje.contains("secuencia 255")) << r.mensaje.toStdString();
  EXPECT_EQ(Todo(), con255);
  // With the 255 declaration removed, the pair of repeated wrong-digit CUILs imports, because such
  // holders are skipped before any repeat check.
  Sql("DELETE FROM DeclaracionesJuradas");
  r = Importar(Abierto(repetidoMalo));
  EXPECT_TRUE(r.importada) << r.mensaje.toStdString();
}

TEST_F(DBFTest, UnaFallaAMitadNoDejaNadaYElReintentoTomaLaMismaSecuencia) {
  const OrigenDBF o = Abierto(ParDBF());
  ASSERT_TRUE(Importar(o).importada);
  for (const char *tabla : {"Empresa", "Empleados", "Familiares", "DeclaracionesJuradas"}) {
    SCOPED_TRACE(tabla);
    // The company and the members are deleted so that each attempt really inserts into every
    // table. Otherwise the company and the members already stored would be skipped and never reach
    // the trigger.
    Sql(QString("DELETE FROM Empresa WHERE idEmpresa = '%1'; DELETE FROM Familiares;").arg(kAcme));
    Sql(QString("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END").arg(tabla));
    const QStringList antes = Todo();
    const prueba::Importacion r = Importar(o);
    EXPECT_FALSE(r.importada);
    EXPECT_TRUE(r.mensaje.startsWith("No se pudo importar la declaración jurada; no se grabó nada."))
        << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.contains("disco lleno")) << r.mensaje.toStdString();
    EXPECT_EQ(Todo(), antes);
    Sql("DROP TRIGGER falla");
  }
  const prueba::Importacion r = Importar(o);
  ASSERT_TRUE(r.importada) << r.mensaje.toStdString();
  // The four failed attempts left no declaration, so the retry takes sequence 1, right after the
  // first import's 0.
  EXPECT_EQ(r.secuencia, 1);
}

// Bytes of a valid pair changed at random (a fixed seed): the opening
// refuses with its message, or the import gives its summary or a message
// and writes nothing; it never crashes.
TEST_F(DBFTest, UnParMutadoSeAbreOSeRechazaSinRomperNada) {
  const ParDBF par;
  const QByteArray empresa = par.BytesEmpresa(), personas = par.BytesPersonas();
  // A fixed seed makes the 300 mutated pairs the same on every run.
  std::mt19937 azar(20261214);
  int abiertos = 0, importados = 0;
  for (int i = 0; i < 300; ++i) {
    QByteArray e = empresa, p = personas;
    // Each round mutates the company table with odds of one in three and the persons table
    // otherwise.
    QByteArray &blanco = azar() % 3 == 0 ? e : p;
    // Each round makes one to four changes: a random byte, a cut at the position, or one of the 14
    // characters digits, space, '.', '-' and '*'.
    for (int n = 1 + int(azar() % 4); n > 0; --n) {
      const int pos = int(azar() % blanco.size());
      switch (azar() % 3) {
        case 0: blanco[pos] = char(azar()); break;
        case 1: blanco.truncate(pos); break;
        // These characters keep numeric fields looking plausible, which reaches the conversions
        // rather than only the header checks.
        default: blanco[pos] = "0123456789 .-*"[azar() % 14];
      }
      // After a cut to zero length, the next position taken modulo size() would divide by zero.
      if (blanco.isEmpty()) break;
    }
    const QString dir = QDir(origen.ruta()).filePath(QString("mutado%1").arg(i));
    QDir().mkpath(dir);
    prueba::EscribirArchivo(QDir(dir).filePath("PMEMPRE0.DBF"), e);
    prueba::EscribirArchivo(QDir(dir).filePath("PMBENEF0.DBF"), p);
    OrigenDBF o;
    try {
      o = LeerOrigenDBF(dir);
    } catch (const FallaDBF &a) {
      // Any refusal must still carry a message the user can be shown.
      EXPECT_FALSE(a.Description.isEmpty());
      continue;
    }
    ++abiertos;
    const QStringList antes = Todo();
    const prueba::Importacion r = Importar(o);
    if (r.importada) {
      ++importados;
    } else {
      EXPECT_FALSE(r.mensaje.isEmpty());
      // A failed import must leave every table exactly as it was.
      EXPECT_EQ(Todo(), antes) << r.mensaje.toStdString();
    }
  }
  // Both counts must be positive, so the rounds reached the import and not only the opening's
  // refusals.
  EXPECT_GT(abiertos, 0);
  EXPECT_GT(importados, 0);
}

}  // namespace
