// What the form shows of a declaration: the period-bound lines as a table of
// periods, the figures of a totalled declaration (Null is not 0), and the
// upgrade seam the display calls last.
#include "BaseDJ.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ModeloDJ.h"
#include "calculator/PeriodosDJ.h"
#include "declarations/ResumenDJ.h"
#include "platform/db/Ado.h"

#include <QDate>
#include <QStringList>

using namespace declaraciones;
using prueba::kAcme;
using prueba::kEspecial;

namespace {

// S = 1000, E = 500, A = 100; each call is counted.
struct SumasFalsas {
  // Counts every call to any of the three sum lambdas, so a test can prove that a summary read
  // none of them.
  int llamadas = 0;
  // Each lambda captures this, so the SumasFalsas object must outlive the SumasResumen it returns.
  // Each test keeps it on the stack for as long as ArmarResumen runs.
  SumasResumen Sumas() {
    return {[this] { ++llamadas; return 1000.0; }, [this] { ++llamadas; return 500.0; },
            [this] { ++llamadas; return 100.0; }};
  }
};

// The row has sequence 1 and a non-null presentation date, so it counts as totalled. Tests that
// need a new declaration replace that date with Null. Only the period, the extraordinary amount
// and the CUIT vary.
QVariantMap Fila(const QString &periodo, const QVariant &especial = 2000.0,
                 const QString &cuit = kAcme) {
  return {{"CUIT", cuit}, {"Periodo", periodo}, {"Secuencia", 1},
          {"FechaPresentacion", QDate(2024, 3, 5)}, {"AporteEspecial", especial}};
}

// The lines of a summary as one text: "E:<value> A:<9%>/<S> Z:<S> X:<2% E>",
// each present only when shown.
QString Lineas(const ResumenDJ &r) {
  // Lines are appended in a fixed order, E, A, Z, X, and joined with single spaces, so an empty
  // string means that no line is visible.
  QStringList l;
  if (r.extraordinaria.visible) l << "E:" + r.extraordinaria.valor;
  // The acuerdo2019 and acuerdoDNU665 lines must show and hide together, and this holds for every
  // summary built through this helper.
  EXPECT_EQ(r.acuerdo2019.visible, r.acuerdoDNU665.visible);
  if (r.acuerdo2019.visible) l << "A:" + r.acuerdo2019.valor + "/" + r.acuerdoDNU665.valor;
  if (r.zurBrusa.visible) l << "Z:" + r.zurBrusa.valor;
  if (r.expediente.visible) l << "X:" + r.expediente.valor;
  return l.join(' ');
}

// The short-date format and the version as start-up leaves them.
class ResumenDJTest : public prueba::BaseDJ {};

}  // namespace

// Most cases pair the first and last month of a window with the month just outside it. For
// example, 2005/06 shows nothing, 2005/07 through 2006/10 show E, and 2006/11 shows nothing again.
TEST_F(ResumenDJTest, LineasPorPeriodo) {
  // 0.09 x (2000 - 100) + 0.05 x 2000 = 271; 0.081 x 1900 + 0.025 x 2000 = 203,9.
  const struct {
    const char *periodo;
    const char *cuit;
    QVariant especial;
    const char *lineas;
  } casos[] = {
      {"2005/06", kAcme, 2000.0, ""},
      {"2005/07", kAcme, 2000.0, "E:2.000,00"},
      {"2006/07", kAcme, 2000.0, "E:2.000,00"},
      {"2006/10", kAcme, 2000.0, "E:2.000,00"},
      {"2006/11", kAcme, 2000.0, ""},
      {"2010/05", kAcme, 2000.0, "E:271,00"},
      {"2011/02", kAcme, 2000.0, "E:271,00"},
      {"2011/03", kAcme, 2000.0, ""},
      {"2011/04", kAcme, 2000.0, "E:203,90"},
      {"2012/02", kAcme, 2000.0, "E:203,90"},
      {"2012/03", kAcme, 2000.0, ""},
      {"2012/06", kAcme, 2000.0, ""},
      {"2012/07", kAcme, 2000.0, "E:2.000,00"},
      {"2012/08", kAcme, 2000.0, ""},
      {"2013/06", kAcme, 2000.0, ""},
      {"2013/07", kAcme, 2000.0, "E:2.000,00"},
      {"2013/07", kAcme, db::Null(), "E:0,00"},  // an empty extraordinary amount shows 0
      {"2010/05", kAcme, db::Null(), "E:0,00"},
      {"2019/10", kAcme, 2000.0, "E:2.000,00 A:90,00/1.000,00"},
      {"2019/11", kAcme, 2000.0, "E:2.000,00"},
      {"2019/12", kAcme, 2000.0, "E:2.000,00 A:90,00/1.000,00"},
      {"2020/01", kAcme, 2000.0, "E:2.000,00 A:90,00/1.000,00"},
      {"2020/02", kAcme, 2000.0, "E:2.000,00"},
      {"2020/03", kAcme, 2000.0, "E:2.000,00"},
      {"2020/04", kAcme, 2000.0, "E:2.000,00 Z:1.000,00"},
      {"2021/08", kAcme, 2000.0, "E:2.000,00 Z:1.000,00"},
      {"2021/09", kAcme, 2000.0, "E:2.000,00"},
      {"2022/06", kEspecial, 2000.0, "E:2.000,00 X:10,00"},
      {"2022/07", kEspecial, 2000.0, "E:2.000,00"},
      {"2022/06", kAcme, 2000.0, "E:2.000,00"},
  };
  // Periods such as 2013/07, 2010/05 and 2022/06 appear twice, so the trace carries both the
  // period and the CUIT to tell the cases apart.
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.periodo) + " " + c.cuit);
    // Fresh fake sums for each case keep the call counts of one case out of the next.
    SumasFalsas s;
    const ResumenDJ r = ArmarResumen(Fila(c.periodo, c.especial, c.cuit), s.Sumas());
    EXPECT_EQ(Lineas(r), c.lineas);
    // The frame title always reads "Periodo : " followed by the period, then "- 1" for the
    // sequence that Fila fixes at 1.
    EXPECT_EQ(r.marco, QString("Periodo : ") + c.periodo + "- 1");
  }
}

// With a Null presentation date the declaration is not totalled. The frame reads "Nueva" and the
// OK label stays empty even though ControlImportacionAFIP is 3, which for a totalled row produces
// the incomplete-roster text.
TEST_F(ResumenDJTest, DeclaracionNuevaSinLineasSalvoElExpediente) {
  for (const char *cuit : {kAcme, kEspecial}) {
    SumasFalsas s;
    QVariantMap fila = Fila("2019/10", 2000.0, cuit);
    fila["FechaPresentacion"] = db::Null();
    fila["ControlImportacionAFIP"] = 3;
    const ResumenDJ r = ArmarResumen(fila, s.Sumas());
    EXPECT_FALSE(r.totalizada);
    EXPECT_EQ(r.marco, "Periodo : Nueva");
    EXPECT_EQ(r.lbOK, "");
    // Every datos slot from 3 through 22 must be blank for a declaration that has not been
    // totalled.
    for (int i = 3; i <= 22; ++i) EXPECT_EQ(r.datos[i], "") << i;
    // The empty period sorts before 2022/06: the special employer's line shows.
    EXPECT_EQ(Lineas(r), cuit == kEspecial ? "X:10,00" : "");
  }
}

// The figures mix integers, a text count, a Null and values with a third decimal, to check
// formatting, Null propagation and the order of rounding.
TEST_F(ResumenDJTest, CifrasDeUnaDeclaracionTotalizada) {
  SumasFalsas s;
  QVariantMap fila = Fila("2019/10");
  fila.insert({{"PersonalMJ", 3}, {"PersonalJC", 2}, {"PersonalOS", 4}, {"PersonalZUR", 1},
               {"PersonalMonotributo", "2"}, {"CantidaddeFamiliares", 6},
               {"RemuImponible", 123456.789}, {"RemuImponibleOS", db::Null()},
               {"AporteArt57", 10.004}, {"AporteArt58", 20.004}, {"AporteArt55", 30.004},
               {"AporteOS_Personales", 1.5}, {"AporteOS_Contribuciones", 2.25},
               {"Aporte1273", db::Null()}, {"ControlImportacionAFIP", 3}});
  ResumenDJ r = ArmarResumen(fila, s.Sumas());
  EXPECT_EQ(r.datos[22], "5");
  EXPECT_EQ(r.datos[4], "3");
  EXPECT_EQ(r.datos[8], "2");
  EXPECT_EQ(r.datos[19], "6");
  EXPECT_EQ(r.datos[3], "05/03/2024");
  // 123456.789 shows as "123.456,79": two decimals, a dot for thousands and a comma for decimals.
  EXPECT_EQ(r.datos[9], "123.456,79");
  EXPECT_EQ(r.datos[10], "");  // Null is not 0
  EXPECT_EQ(r.datos[21], "");  // Null plus a value is Null
  EXPECT_EQ(r.datos[16], "10,00");
  // 10.004, 20.004 and 30.004 round to 10,00, 20,00 and 30,00, which add to 60. Adding first would
  // give 60.012.
  EXPECT_EQ(r.datos[20], "60");  // each amount rounded first, then added
  EXPECT_EQ(r.lbOK, "Nomina de Empleados Incompleta ( 3)");
  // The incomplete-roster label appears only with a control value like 3. Both 0 and Null leave
  // the label empty.
  for (const QVariant &control : {QVariant(0), db::Null()}) {
    fila["ControlImportacionAFIP"] = control;
    EXPECT_EQ(ArmarResumen(fila, s.Sumas()).lbOK, "");
  }
  // Once these two fields are Null, the two derived figures that were "5" and "60" both go blank,
  // rather than being computed from the remaining values.
  fila["PersonalJC"] = db::Null();
  fila["AporteArt58"] = db::Null();
  r = ArmarResumen(fila, s.Sumas());
  EXPECT_EQ(r.datos[22], "");
  EXPECT_EQ(r.datos[20], "");
}

// 2005/06 lies outside every window in the table above, so building its summary must not call any
// of the sum lambdas.
TEST_F(ResumenDJTest, LasSumasSoloSeLeenParaLasLineasVisibles) {
  SumasFalsas s;
  ArmarResumen(Fila("2005/06"), s.Sumas());
  EXPECT_EQ(s.llamadas, 0);
}

// Null and empty stamps count as needing the upgrade. Of the three fixed stamps, only the lowest
// one does when compared with prueba::kVersion.
TEST_F(ResumenDJTest, SelloDeVersion) {
  const QString v = prueba::kVersion;
  EXPECT_TRUE(NecesitaActualizar(db::Null(), v));
  EXPECT_TRUE(NecesitaActualizar(QString(""), v));
  EXPECT_TRUE(NecesitaActualizar(QString("001800000000"), v));
  EXPECT_FALSE(NecesitaActualizar(QString("001900000000"), v));
  EXPECT_FALSE(NecesitaActualizar(QString("002000000000"), v));
}

// BaseSindicalPorSuma covers 2021/08 but not 2021/09, and it also covers the empty period.
// Expediente ends after 2022/06.
TEST(PeriodosDJ, BaseSindicalAntesDe202109) {
  using periodosdj::VentanaDJ;
  EXPECT_TRUE(periodosdj::En(VentanaDJ::BaseSindicalPorSuma, u"2021/08"));
  EXPECT_FALSE(periodosdj::En(VentanaDJ::BaseSindicalPorSuma, u"2021/09"));
  EXPECT_TRUE(periodosdj::En(VentanaDJ::BaseSindicalPorSuma, u""));
  EXPECT_TRUE(periodosdj::En(VentanaDJ::Expediente, u"2022/06"));
  EXPECT_FALSE(periodosdj::En(VentanaDJ::Expediente, u"2022/07"));
}

// ---- the display on the model, and the upgrade seam ------------------------

namespace {

// Records each call the model makes on its view as a text step, and keeps the last summary shown,
// so tests can check the order of calls and the figures.
class VistaRegistro : public VistaDJ {
 public:
  QStringList pasos;
  ResumenDJ ultimo;
  void LimpiarDatos() override { pasos << "limpiar"; }
  void SeleccionarFila(int n) override { pasos << "fila " + QString::number(n); }
  void MostrarResumen(const ResumenDJ &r) override {
    ultimo = r;
    pasos << "resumen " + r.marco;
  }
};

class SelloTest : public prueba::BaseDJ {
 protected:
  // One company is inserted, then the model is built on the shared data server with this recorder
  // as its view. Declaracion later adds the declaration and selects list entry 2.
  void SetUp() override {
    prueba::BaseDJ::SetUp();
    Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME SA');").arg(kAcme));
    modelo = std::make_unique<ModeloDJ>(gSvrDatos());
    modelo->setVista(&vista);
  }
  // vTDJ is spliced into the SQL unquoted, so callers pass SQL literals: NULL, '' or a stamp in
  // single quotes.
  void Declaracion(const QString &vTDJ) {
    Sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '2019/10', 1, %2);")
            .arg(kAcme, vTDJ));
    modelo->CargarEmpresas();
    modelo->SeleccionarEmpresa(2);
  }
  VistaRegistro vista;
  std::unique_ptr<ModeloDJ> modelo;
};

}  // namespace

// For each stamp the table is emptied and a single 2019/10-1 declaration is inserted. The hook
// records the view's last step at the moment it is called, which proves it runs only after the
// summary has been shown.
TEST_F(SelloTest, ElGanchoSeLlamaUltimoSoloConSelloVacioOViejo) {
  const struct {
    const char *sello;
    bool llama;
  } casos[] = {{"NULL", true}, {"''", true}, {"'001800000000'", true},
               {"'001900000000'", false}, {"'002000000000'", false}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.sello);
    Sql("DELETE FROM DeclaracionesJuradas;");
    Declaracion(c.sello);
    QStringList llamadas;
    // GanchosDJ is shared state, and each iteration replaces the hook. The lambda captures this
    // iteration's locals by reference, so it must not be left installed past the loop.
    GanchosDJ().ActualizarVersionDJ = [&](const QString &periodo, qint16 sec, ModeloDJ &m) {
      EXPECT_EQ(&m, modelo.get());
      llamadas << vista.pasos.last();
      llamadas << periodo + "-" + QString::number(sec);
    };
    vista.pasos.clear();
    modelo->CargarDeclaraciones(QString(), 0);
    if (c.llama) {
      EXPECT_EQ(llamadas, (QStringList{"resumen Periodo : Nueva", "2019/10-1"}));
    } else {
      EXPECT_TRUE(llamadas.isEmpty());
    }
  }
}

// The hook stamps the current version, saves the row and recalculates. The recalculation displays
// the declaration a second time, and with the stamp now current the nested display does not call
// the hook again, so the view shows two full clear, select and summary cycles.
TEST_F(SelloTest, ElGanchoPuedeRecalcularYLaMuestraAnidadaNoVuelveALlamarlo) {
  Declaracion("'001800000000'");
  int llamadas = 0;
  GanchosDJ().ActualizarVersionDJ = [&](const QString &, qint16, ModeloDJ &m) {
    ++llamadas;
    m.rsDeclaraciones().SetValue("vTDJ", gEntorno().Version);
    m.GrabarFila();
    m.CalcularTotalesDJ();  // shows the declaration again
  };
  modelo->CargarDeclaraciones(QString(), 0);
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(vista.pasos, (QStringList{"limpiar", "fila 1", "resumen Periodo : Nueva", "limpiar",
                                      "fila 1", "resumen Periodo : 2019/10- 1"}));
  // The roster of this declaration is empty, so the recalculated figure in slot 22 is "0", not
  // blank.
  EXPECT_EQ(vista.ultimo.datos[22], "0");
  EXPECT_EQ(EnBase("SELECT vTDJ FROM DeclaracionesJuradas").toString(), prueba::kVersion);
}

// Loading a declaration with an empty stamp must leave that stamp unchanged and keep the first row
// current.
TEST_F(SelloTest, SinGanchoElSelloNoCambia) {
  Declaracion("''");
  modelo->CargarDeclaraciones(QString(), 0);
  EXPECT_EQ(EnBase("SELECT vTDJ FROM DeclaracionesJuradas").toString(), "");
  EXPECT_EQ(modelo->Actual(), 1);
}
