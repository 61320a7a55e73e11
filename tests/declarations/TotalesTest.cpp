// The totals of a declaration from its roster: one table of declarations
// over a small roster, the three roster sums, and the save through the
// form's model (a second run the same day stores the same row).
#include "BaseDJ.h"
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"
#include "declarations/TotalesDJ.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QDateTime>

using namespace declaraciones;
using prueba::kAcme;
using prueba::kEspecial;

namespace {

// Each Empleado value string below lists its values in exactly this column order.
const char *const kColumnas =
    "Sindicato, RemuneracionImponible5, RemuneracionZUR, CantidadHoras, CodigodeObraSocial, "
    "RemuneracionImponible4, ImpArt57, ImpArt58, ImpArt55, ImpApOS, ImpCOS, ImpAdicOS, Imp1273, "
    "Monotributo, CodigodeActividad, AumentoSalario, ControlImportacionAFIP";

class TotalesTest : public prueba::BaseDJ {
 protected:
  // SetUp builds one SQL script and runs it with a single Sql call. It adds two companies and the
  // same four-person roster for 2021/08 and 2021/09, then family members, extraordinary-amount
  // rows and the special employer's rows.
  void SetUp() override {
    prueba::BaseDJ::SetUp();
    QString sql = QString(
        "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME SA');\n"
        "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%2', 'ESPECIAL SA');\n")
        .arg(kAcme, kEspecial);
    // The same roster in 2021/08 and 2021/09 (other CUILs: no family there).
    for (const auto &[periodo, prefijo] : {std::pair{"2021/08", "20-1"}, std::pair{"2021/09", "20-2"}}) {
      // With prefix "20-1", cuil(1) gives "20-10000001-0". That is the CUIL the two Familiares
      // rows below name, so only 2021/08 has family members.
      auto cuil = [&](int i) -> QString { return QString(prefijo) + "000000" + QString::number(i) + "-0"; };
      // A member whose decree amount is 0: its union remuneration counts.
      sql += Empleado(kAcme, periodo, 1, cuil(1), kColumnas,
                      "1, 0, 1000, 1, '104356', 2000, 10, 20, 30, 5, 7, 1, 2, 1, 49, NULL, 0");
      // A member with a decree amount of 500: 500 counts, whatever its remuneration.
      sql += Empleado(kAcme, periodo, 1, cuil(2), kColumnas,
                      "1, 500, 9000, 0, '999999', 0, 1, 2, 3, 4, 3, 0.5, 0, 0, 10, NULL, 0");
      // A member without decree amount adds nothing; no hours: half day.
      sql += Empleado(kAcme, periodo, 1, cuil(3), kColumnas,
                      "1, NULL, 300, NULL, '104356', 100, 0, 0, 0, 0, 0, 0, 0, 0, 49, NULL, 0");
      // Not a member; imported with incomplete data.
      sql += Empleado(kAcme, periodo, 1, cuil(4), kColumnas,
                      "0, 700, 100, 0, '104356', 50, 0, 0, 0, 0, 0, 0, 0, 0, 10, NULL, 1");
    }
    sql += "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-10000001-0', 1, 'A');\n"
           "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-10000001-0', 2, 'B');\n";
    // Extraordinary amounts: one row with, one without.
    sql += Empleado(kAcme, "2021/09", 2, "20-30000001-0", "AumentoSalario, ImpArt57", "10.5, 1");
    sql += Empleado(kAcme, "2021/09", 2, "20-30000002-0", "AumentoSalario, ImpArt57", "NULL, 1");
    // The special employer: only the rows marked 98 make the Expediente base.
    sql += Empleado(kEspecial, "2022/06", 0, "20-40000001-0", "idSituacionRevistaSSS, RemuneracionZUR", "98, 1000");
    sql += Empleado(kEspecial, "2022/06", 0, "20-40000002-0", "idSituacionRevistaSSS, RemuneracionZUR", "98, 234.5");
    sql += Empleado(kEspecial, "2022/06", 0, "20-40000003-0", "idSituacionRevistaSSS, RemuneracionZUR", "1, 5000");
    Sql(sql);
  }
};

// One declaration key and the fields expected in its totals map. Fields not listed in esperado are
// not checked.
struct CasoTotales {
  const char *nombre;
  const char *periodo;
  qint16 secuencia;
  QVariantMap esperado;
};

// Expected totals for an empty roster: every numeric field is 0, and the monotributo count is the
// text "0". The check compares the type exactly for QString values.
QVariantMap Ceros() {
  QVariantMap m;
  for (const char *c : {"CantidaddeFamiliares", "PersonalMJ", "PersonalJC", "PersonalOS",
                        "PersonalZUR", "AporteArt57", "AporteArt58", "AporteArt55",
                        "AporteOS_Personales", "AporteOS_Contribuciones", "Aporte1273",
                        "RemuImponible", "RemuImponibleOS", "RemuImponibleZUR",
                        "RemuImponible1273", "ControlImportacionAFIP", "AporteEspecial"})
    m[c] = 0;
  m["PersonalMonotributo"] = "0";
  return m;
}

// Expected totals for the four-person roster. The union base is 1000 + 500 = 1500 in 2021/08 and
// 1000 + 9000 + 300 = 10300 in 2021/09. Art57 is 10 + 1 = 11, Art58 is 20 + 2 = 22, and
// AporteOS_Contribuciones is 7 + 3 + 1 + 0.5 = 11.5.
QVariantMap Plantilla(double baseSindical, int familiares) {
  return {{"CantidaddeFamiliares", familiares}, {"PersonalMJ", 3}, {"PersonalJC", 1},
          {"PersonalOS", 3}, {"PersonalZUR", 3}, {"PersonalMonotributo", "1"},
          {"AporteArt57", 11}, {"AporteArt58", 22}, {"AporteArt55", 33},
          // The additional fund contributions go with the employer's only.
          {"AporteOS_Personales", 9}, {"AporteOS_Contribuciones", 11.5}, {"Aporte1273", 2},
          {"RemuImponible", 1300}, {"RemuImponibleOS", 2150}, {"RemuImponibleZUR", baseSindical},
          {"RemuImponible1273", 700}, {"ControlImportacionAFIP", 1},
          {"AporteEspecial", db::Null()}};
}

}  // namespace

TEST_F(TotalesTest, TablaDeDeclaraciones) {
  // In the extraordinary-amount case, both rows leave Art58 and the employer contributions empty,
  // so those sums must come back Null rather than 0.
  QVariantMap conAumento = {{"AporteEspecial", 10.5}, {"AporteArt57", 2}, {"PersonalMJ", 2},
                            {"AporteArt58", db::Null()}, {"AporteOS_Contribuciones", db::Null()}};
  const CasoTotales casos[] = {
      {"nómina vacía antes de 2021/09", "2021/08", 0, Ceros()},
      {"nómina vacía desde 2021/09", "2021/09", 0, Ceros()},
      {"base sindical por la suma (2021/08)", "2021/08", 1, Plantilla(1500, 2)},
      {"base sindical de la consulta (2021/09), sin familiares", "2021/09", 1, Plantilla(10300, 0)},
      {"aporte extraordinario; sumas vacías quedan nulas", "2021/09", 2, conAumento},
  };
  // The date is passed in, so the FechaPresentacion check holds whatever day the test runs.
  const QDate hoy(2026, 12, 14);
  for (const CasoTotales &c : casos) {
    SCOPED_TRACE(c.nombre);
    const QVariantMap t = CalcularTotales(gSvrDatos(), kAcme, c.periodo, c.secuencia, hoy);
    EXPECT_EQ(t.value("FechaPresentacion").toDate(), hoy);
    // The map always has 19 entries: the 17 fields in Ceros, plus PersonalMonotributo and
    // FechaPresentacion.
    EXPECT_EQ(t.size(), 19);
    for (auto it = c.esperado.cbegin(); it != c.esperado.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QVariant v = t.value(it.key());
      // A Null expectation needs a Null result, and a string expectation needs a QString result,
      // so "1" and 1 are different. Every other value must be present and is compared as a double.
      if (db::IsNull(it.value())) {
        EXPECT_TRUE(db::IsNull(v)) << v.toString().toStdString();
      } else if (it.value().typeId() == QMetaType::QString) {
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        EXPECT_EQ(v.toString(), it.value().toString());
      } else {
        ASSERT_FALSE(db::SinValor(v));
        EXPECT_DOUBLE_EQ(v.toDouble(), it.value().toDouble());
      }
    }
  }
}

TEST_F(TotalesTest, SumasDeLaNomina) {
  // Sequence 1 of 2021/08 gives Imponible5 as 0 + 500 + NULL + 700 = 1200, including the
  // non-member. Sequence 0 has no rows, so the sum is 0 rather than Null.
  EXPECT_EQ(SacaRemuImponibleSindicato(gSvrDatos(), "2021/08", "1", kAcme), 1500);
  EXPECT_EQ(SacaRemuneracionImponible5(gSvrDatos(), "2021/08", "1", kAcme), 1200);
  EXPECT_EQ(SacaRemuneracionImponible5(gSvrDatos(), "2021/08", "0", kAcme), 0);  // no rows
  EXPECT_EQ(SacaImporteExpediente(gSvrDatos(), "2022/06", "0"), 1234.5);
  EXPECT_EQ(SacaImporteExpediente(gSvrDatos(), "2022/06", "1"), 0);
}

TEST_F(TotalesTest, ElModeloGrabaLosTotalesYUnaSegundaVezLoMismo) {
  Sql(QString("INSERT OR REPLACE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '2021/08', 1, '%2');"
              "INSERT OR REPLACE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '2021/09', 0, '%2');")
          .arg(kAcme, prueba::kVersion));
  ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(3);  // by CUIT: the sample, the special employer, ACME
  m.CargarDeclaraciones("2021/08", 1);
  ASSERT_EQ(m.Periodo(), "2021/08");
  ASSERT_EQ(m.Secuencia(), 1);
  const int actual = m.Actual();
  m.CalcularTotalesDJ();
  EXPECT_EQ(m.Actual(), actual);  // the row stays current
  // All saved columns are concatenated into one string, so comparing two runs compares the whole
  // row. IFNULL is needed because SQLite's || turns the entire result Null if any single part is
  // Null.
  const QString fila = QString("SELECT CUIT || Periodo || Secuencia || FechaPresentacion || "
                               "CantidaddeFamiliares || PersonalMJ || PersonalJC || PersonalOS || "
                               "PersonalZUR || PersonalMonotributo || RemuImponible || RemuImponibleOS || "
                               "RemuImponibleZUR || RemuImponible1273 || AporteOS_Personales || "
                               "AporteOS_Contribuciones || Aporte1273 || AporteArt57 || AporteArt58 || "
                               "AporteArt55 || ControlImportacionAFIP || IFNULL(AporteEspecial, 'nulo') || vTDJ "
                               "FROM DeclaracionesJuradas WHERE Periodo = '2021/08'");
  const QString primera = EnBase(fila).toString();
  EXPECT_FALSE(primera.isEmpty());
  EXPECT_EQ(EnBase("SELECT RemuImponibleZUR FROM DeclaracionesJuradas WHERE Periodo = '2021/08'").toDouble(), 1500);
  EXPECT_EQ(EnBase("SELECT PersonalMonotributo FROM DeclaracionesJuradas WHERE Periodo = '2021/08'").toString(), "1");
  // Dated today, without a time.
  const QDateTime fecha = EnBase("SELECT FechaPresentacion FROM DeclaracionesJuradas WHERE Periodo = '2021/08'").toDateTime();
  EXPECT_EQ(fecha.date(), QDate::currentDate());
  EXPECT_EQ(fecha.time(), QTime(0, 0));
  // A second run on the same day must store exactly the same row.
  m.CalcularTotalesDJ();
  EXPECT_EQ(EnBase(fila).toString(), primera);
  // The other declaration is untouched.
  EXPECT_TRUE(db::SinValor(EnBase("SELECT FechaPresentacion FROM DeclaracionesJuradas WHERE Periodo = '2021/09'")));
}

TEST_F(TotalesTest, UnaNominaVaciaQuedaEnCerosConLaFechaDeHoy) {
  // 2024/05 has no roster rows at all. The totals must still save zeros, the text "0" for
  // monotributo, and today's date.
  Sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/05', 0);").arg(kAcme));
  ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(3);
  m.CargarDeclaraciones(QString(), 0);
  m.CalcularTotalesDJ();
  const QString de = " FROM DeclaracionesJuradas WHERE Periodo = '2024/05'";
  EXPECT_EQ(EnBase("SELECT PersonalMJ + PersonalJC + AporteArt57 + CantidaddeFamiliares + AporteEspecial" + de).toInt(), 0);
  EXPECT_EQ(EnBase("SELECT PersonalMonotributo" + de).toString(), "0");
  EXPECT_EQ(EnBase("SELECT FechaPresentacion" + de).toDateTime().date(), QDate::currentDate());
}

// The declaration keeps the family count in a short whole number: one
// member over it refuses the totals with a message, and the row keeps what
// it had, rather than a count wrapped to a negative number.
TEST_F(TotalesTest, MasFamiliaresDeLosQueCabenNoGrabaLosTotales) {
  // The row starts with a family count of 7, so the count after each save shows whether
  // GrabarTotales wrote anything.
  Sql(QString("INSERT OR REPLACE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, CantidaddeFamiliares) "
              "VALUES ('%1', '2021/08', 1, '%2', 7);")
          .arg(kAcme, prueba::kVersion));
  // A recursive CTE inserts family members numbered desde through hasta for the fixture's second
  // 2021/08 member. Document numbers are offset by 1000000.
  const auto agregar = [&](int desde, int hasta) {
    Sql(QString("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) "
                "SELECT '20-10000002-0', 1000000 + i, 'H' FROM n;")
            .arg(desde)
            .arg(hasta));
  };
  // With the two members of the fixture: 32,767, the largest that fits.
  agregar(1, 32765);
  // 32765 added members plus the fixture's two give 32767, the largest count the field accepts, so
  // this save must succeed.
  ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(3);
  m.CargarDeclaraciones("2021/08", 1);
  m.GrabarTotales();
  EXPECT_EQ(EnBase("SELECT CantidaddeFamiliares FROM DeclaracionesJuradas WHERE Periodo = '2021/08'").toInt(), 32767);

  // One more member brings the count to 32768. The row is then reset to 7 and AporteArt57 to NULL,
  // so after the refusal the unchanged 7 and the Null prove that nothing from the failed save was
  // written.
  agregar(32766, 32766);
  Sql("UPDATE DeclaracionesJuradas SET CantidaddeFamiliares = 7, AporteArt57 = NULL;");
  m.CargarDeclaraciones("2021/08", 1);
  // GrabarTotales must throw db::DbError. Returning normally marks the test as failed.
  try {
    m.GrabarTotales();
    ADD_FAILURE() << "los totales se grabaron";
  } catch (const db::DbError &e) {
    EXPECT_EQ(e.Description, "La declaración tiene 32768 familiares y no puede registrar más de 32767; "
                             "no se grabaron los totales.");
  }
  EXPECT_EQ(EnBase("SELECT CantidaddeFamiliares FROM DeclaracionesJuradas WHERE Periodo = '2021/08'").toInt(), 7);
  EXPECT_TRUE(db::SinValor(EnBase("SELECT AporteArt57 FROM DeclaracionesJuradas WHERE Periodo = '2021/08'")));
}
