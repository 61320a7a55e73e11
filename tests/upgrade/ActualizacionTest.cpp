// The version upgrade through the declarations form, as a user meets it:
// the form shows a stored declaration and the upgrade runs inside that
// display (the hook the program connects). Recorded: the messages, the
// routines and the totals in the order they come, and the stamps.
#include "BaseNomina.h"

#include "app/Formularios.h"
#include "core/Arranque.h"
#include "core/NominaDeDeclaracion.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "declarations/ModeloDJ.h"
#include "platform/db/Ado.h"
#include "platform/ui/Mensajes.h"
#include "upgrade/ActualizacionDJ.h"

#include <memory>

using namespace versiondj;
using prueba::kAcme;

namespace {

class ActualizacionTest : public prueba::BaseNomina {
 protected:
  void SetUp() override {
    BaseNomina::SetUp();
    ConectarGanchos();
    ObservadorActualizacion() = [this](const QString &que) {
      Pasar();
      secuencia << que;
    };
  }
  void TearDown() override {
    f.reset();
    ObservadorActualizacion() = nullptr;
    Ganchos() = GanchosPrograma();
    BaseNomina::TearDown();
  }
  // ACME with one declaration of that period and stamp (SQL value), and one
  // half-day roster row (with `cambios`).
  void Declaracion(const QString &periodo, const QString &sello, const prueba::Columnas &cambios = {}) {
    Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) "
                "VALUES ('%1', '%2', 0, %3);")
            .arg(kAcme, periodo, sello) +
        Fila(periodo, "20-11111111-2", prueba::Columnas{{"CantidadHoras", "0"}, {"RemuneracionZUR", "900"}} + cambios));
  }
  // Opens the declarations form, which shows ACME's declaration.
  void Mostrar() {
    f.reset();
    secuencia.clear();
    vistos = 0;
    ASSERT_TRUE(AbrirFormulario(f));
  }
  // The messages shown since the last look, as "paso N", "fin" (a routine's
  // end message) or their text.
  void Pasar() {
    const auto &m = ui::prueba::Mensajes();
    for (; vistos < m.size(); ++vistos) secuencia << Nombre(m[vistos].Texto);
  }
  QStringList Secuencia() {
    Pasar();
    return secuencia;
  }
  static QString Nombre(const QString &texto) {
    if (texto == QString::fromUtf8(kConversionFinalizada)) return "fin";
    for (int i = 0; i < PasosVersion().size(); ++i)
      if (texto == MensajePaso(PasosVersion()[i])) return QString("paso %1").arg(i + 1);
    return texto;
  }
  QString SelloEnBase() { return EnBase("SELECT vTDJ FROM DeclaracionesJuradas").toString(); }
  QVariant SelloEnFormulario() { return f->Modelo().rsDeclaraciones().Value("vTDJ"); }

  std::unique_ptr<FrmDeclaracionJurada> f;
  QStringList secuencia;
  qsizetype vistos = 0;
};

QStringList Paso(int n, const QStringList &rutinas) {
  QStringList r{QString("paso %1").arg(n)};
  for (const QString &x : rutinas) {
    r << "rutina " + x;
    if (x != "RecalcularEmpleadosDJ") r << "fin";
  }
  return r << "totales";
}

TEST_F(ActualizacionTest, CadaCasoRecorreLosPasosUnaVez) {
  const struct {
    const char *periodo;
    const char *sello;
    QStringList secuencia;
  } casos[] = {
      {"2019/10", "NULL", {}},
      {"2025/05", "'001700000000'", Paso(13, {"RecalcularEmpleadosDJ6"})},
      {"2025/05", "'001200000000'",
       Paso(9, {"RecalcularEmpleadosDJ4"}) + Paso(10, {"RecalcularEmpleadosDJ5"}) +
           Paso(11, {"RecalcularDecreto665"}) + Paso(12, {"RecalcularAcuerdo223"}) +
           Paso(13, {"RecalcularEmpleadosDJ6"})},
      {"2009/02", "'000400000000'", Paso(2, {"RecalcularExtraordinario2008", "RecalcularLey26474"})},
      {"2008/06", "'000100000000'", Paso(1, {"RecalcularExtraordinario2008"})},
      {"2014/07", "'001100000000'",
       Paso(8, {"RecalcularEmpleadosDJ3"}) + Paso(9, {"RecalcularEmpleadosDJ4"})},
      {"2014/07", "'000900000000'",
       Paso(8, {"RecalcularEmpleadosDJ", "RecalcularEmpleadosDJ2", "RecalcularEmpleadosDJ3"}) +
           Paso(9, {"RecalcularEmpleadosDJ4"})},
      {"2011/03", "'000600000000'", {}},
      {"2012/03", "'000600000000'", {}},
      {"2011/02", "'000600000000'",
       Paso(4, {"RecalcularAumentoSalario", "RecalcularAumentoSalario2"})},
      {"2012/02", "'000600000000'",
       Paso(5, {"RecalcularAumentoSalario", "RecalcularAumentoSalario3"})},
      {"2009/08", "'000600050000'", {}},
      {"2009/08", "'000500000000'", Paso(3, {"RecalcularLey26474", "RecalcularAumentoSalario"})},
      {"2025/05", "'001900000000'", {}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.periodo) + " " + c.sello);
    Sql("DELETE FROM Empresa WHERE idEmpresa = '" + QString(kAcme) +
        "'; DELETE FROM DeclaracionesJuradas; DELETE FROM Empleados;");
    Declaracion(c.periodo, c.sello);
    Mostrar();
    EXPECT_EQ(Secuencia(), c.secuencia);
    EXPECT_EQ(SelloEnBase(), prueba::kVersion);
    EXPECT_EQ(SelloEnFormulario().toString(), prueba::kVersion);
    // Totals were saved exactly when a step applied.
    EXPECT_EQ(db::SinValor(EnBase("SELECT FechaPresentacion FROM DeclaracionesJuradas")),
              c.secuencia.isEmpty());
    // Shown again: nothing more.
    Mostrar();
    EXPECT_TRUE(Secuencia().isEmpty());
  }
}

TEST_F(ActualizacionTest, LosMensajesDeLosPasos) {
  ASSERT_EQ(PasosVersion().size(), 13);
  EXPECT_EQ(MensajePaso(PasosVersion()[0]),
            "La DDJJ esta Creada con una Versión anterior, se actualizará \r\n"
            "Modificaciones :  \r\n\r\nPorcentaje Art.55: 0.3 % -> 1.0 %\r\n"
            "Importe Aporte Extraordinario");
  EXPECT_EQ(MensajePaso(PasosVersion()[2]),
            "La DDJJ esta creada con una versión anterior, se actualizará \r\n"
            "Modificaciones :  \r\n\r\nResolución 779/09 (Aporte Extraordinario)");
  Declaracion("2025/05", "'001700000000'");
  Mostrar();
  ASSERT_FALSE(ui::prueba::Mensajes().isEmpty());
  const ui::MensajeMostrado &m = ui::prueba::Mensajes().first();
  EXPECT_EQ(Nombre(m.Texto), "paso 13");
  EXPECT_EQ(m.Botones, ui::vbInformation | ui::vbOKOnly);
  EXPECT_EQ(m.Titulo, ui::kTituloAplicacion);
  // The roster was recomputed: the 2025/05 half-day row's contributions.
  EXPECT_NE(Num("20-11111111-2", "ImpArt58"), 123);
}

// A failure in a routine's write: the stamp stays at the last routine that
// was saved, the user is told, and the next display takes up the step there
// and runs the failed routine once.
TEST_F(ActualizacionTest, UnaFallaEnUnaRutinaSeRetomaEnLaProximaMuestra) {
  Declaracion("2009/02", "'000400000000'");
  Sql("CREATE TRIGGER falla BEFORE UPDATE OF RemuneracionZUR ON Empleados "
      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
  Mostrar();
  const QStringList s = Secuencia();
  ASSERT_EQ(s.size(), 4);
  EXPECT_EQ(s.mid(0, 3), (QStringList{"paso 2", "rutina RecalcularExtraordinario2008", "fin"}));
  EXPECT_TRUE(s[3].contains("disco lleno")) << s[3].toStdString();
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbCritical);
  EXPECT_EQ(SelloEnBase(), "000500000000");
  EXPECT_EQ(SelloEnFormulario().toString(), "000500000000");
  EXPECT_DOUBLE_EQ(Num("20-11111111-2", "RemuneracionImponible4"), 1000);

  Sql("DROP TRIGGER falla;");
  Mostrar();
  EXPECT_EQ(Secuencia(), Paso(2, {"RecalcularLey26474"}));
  EXPECT_EQ(SelloEnBase(), prueba::kVersion);
  // Run once: the union base keeps the remuneration from before the floor.
  EXPECT_DOUBLE_EQ(Num("20-11111111-2", "RemuneracionZUR"), 1000);
  EXPECT_DOUBLE_EQ(Num("20-11111111-2", "RemuneracionImponible4"), 1400);
}

// An upgrade stopped in the middle of a step says how far it got: the last
// routine it completed is saved with its stamp (also when it ran before a
// nested display took up the next step), and the message names it. Taken
// up again and stopped before any routine, the declaration is as it was.
TEST_F(ActualizacionTest, UnaActualizacionDetenidaNombraLaUltimaRutinaCompleta) {
  const QString cabeza = "No se pudo actualizar la declaración a la versión del programa; ";
  const struct {
    const char *periodo, *sello;
    prueba::Columnas fila;
    const char *disparador;  // a failure in the database, or none
    QStringList antes;       // what happens before the message
    const char *ultima, *selloQueda;
    const char *causa;  // in the message after its head
  } casos[] = {
      {"2012/07", "'000700000000'", {{"CodigodeCondicion", "300"}}, nullptr,
       {"paso 6", "rutina RecalcularAumentoSalario3", "fin"}, "RecalcularAumentoSalario3", "000800000000",
       "20-11111111-2"},
      {"2014/07", "'001100000000'", {}, "'001300000000'",
       {"paso 8", "rutina RecalcularEmpleadosDJ3", "fin", "totales", "paso 9"}, "RecalcularEmpleadosDJ3",
       "001200000000", "sin lugar"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.periodo) + " " + c.sello);
    Sql("DROP TRIGGER IF EXISTS falla; DELETE FROM Empresa WHERE idEmpresa = '" + QString(kAcme) +
        "'; DELETE FROM DeclaracionesJuradas; DELETE FROM Empleados;");
    Declaracion(c.periodo, c.sello, c.fila);
    if (c.disparador)
      Sql(QString("CREATE TRIGGER falla BEFORE UPDATE OF vTDJ ON DeclaracionesJuradas "
                  "WHEN NEW.vTDJ = %1 BEGIN SELECT RAISE(ABORT, 'sin lugar'); END;")
              .arg(c.disparador));
    Mostrar();
    QStringList s = Secuencia();
    ASSERT_EQ(s.size(), c.antes.size() + 1) << s.join(" | ").toStdString();
    EXPECT_EQ(s.mid(0, c.antes.size()), c.antes);
    EXPECT_TRUE(s.last().startsWith(cabeza + "queda como la dejó la última rutina completa, " + c.ultima +
                                    ".\r\n\r\n"))
        << s.last().toStdString();
    EXPECT_TRUE(s.last().contains(c.causa)) << s.last().toStdString();
    EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbCritical);
    EXPECT_EQ(SelloEnBase(), c.selloQueda);
    EXPECT_EQ(SelloEnFormulario().toString(), c.selloQueda);

    Mostrar();
    s = Secuencia();
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.last().startsWith(cabeza + "queda como estaba.\r\n\r\n")) << s.last().toStdString();
    EXPECT_EQ(SelloEnBase(), c.selloQueda);
  }
}

// A failure saving the stamp: the routine's rows are not saved either, and
// the form's row holds the stamp the database holds.
TEST_F(ActualizacionTest, UnaFallaAlGrabarElSelloDeshaceLaRutina) {
  Declaracion("2009/02", "'000400000000'");
  Sql("CREATE TRIGGER falla BEFORE UPDATE OF vTDJ ON DeclaracionesJuradas "
      "WHEN NEW.vTDJ = '000600000000' BEGIN SELECT RAISE(ABORT, 'sin lugar'); END;");
  Mostrar();
  const QStringList s = Secuencia();
  ASSERT_EQ(s.size(), 4);
  EXPECT_TRUE(s[3].contains("sin lugar")) << s[3].toStdString();
  EXPECT_EQ(SelloEnBase(), "000500000000");
  EXPECT_EQ(SelloEnFormulario().toString(), "000500000000");
  EXPECT_DOUBLE_EQ(Num("20-11111111-2", "RemuneracionImponible4"), 1000);
  EXPECT_DOUBLE_EQ(Num("20-11111111-2", "ImpApOS"), 123);
  // The form is still usable: the declaration is shown and can be shown again.
  EXPECT_EQ(f->Modelo().Actual(), 1);
  Sql("DROP TRIGGER falla;");
  Mostrar();
  EXPECT_EQ(Secuencia(), Paso(2, {"RecalcularLey26474"}));
}

// A failure in a step's totals undoes its last routine with them: the stamp
// never says more than the saved roster and totals have had.
TEST_F(ActualizacionTest, UnaFallaEnLosTotalesDejaElPasoPendiente) {
  Declaracion("2025/05", "'001700000000'");
  Sql("CREATE TRIGGER falla BEFORE UPDATE OF FechaPresentacion ON DeclaracionesJuradas "
      "BEGIN SELECT RAISE(ABORT, 'totales imposibles'); END;");
  Mostrar();
  const QStringList s = Secuencia();
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0], "paso 13");
  EXPECT_TRUE(s[1].contains("totales imposibles")) << s[1].toStdString();
  EXPECT_EQ(SelloEnBase(), "001700000000");
  EXPECT_EQ(SelloEnFormulario().toString(), "001700000000");
  EXPECT_DOUBLE_EQ(Num("20-11111111-2", "ImpArt58"), 123);
  Sql("DROP TRIGGER falla;");
  Mostrar();
  EXPECT_EQ(Secuencia(), Paso(13, {"RecalcularEmpleadosDJ6"}));
  EXPECT_EQ(SelloEnBase(), prueba::kVersion);
}

// Run with the database's guard and once more without it (another program
// dropped its triggers): the upgrade's own check of the declaration refuses.
class ActualizacionGuardaTest : public ActualizacionTest, public ::testing::WithParamInterface<bool> {};

// Another program deletes the declaration, with its roster, after a routine
// was saved: the next routine writes nothing and the user gets the roster
// form's message.
TEST_P(ActualizacionGuardaTest, UnaDeclaracionBorradaEntreRutinasNoRecibeNada) {
  if (!GetParam()) Sql(prueba::SinGuardaNomina());
  Declaracion("2025/05", "'001200000000'");
  ObservadorActualizacion() = [this](const QString &que) {
    Pasar();
    secuencia << que;
    if (que == "rutina RecalcularEmpleadosDJ4")
      Sql("BEGIN; DELETE FROM Empleados; DELETE FROM DeclaracionesJuradas; COMMIT;");
  };
  Mostrar();
  const QStringList esperada =
      Paso(9, {"RecalcularEmpleadosDJ4"}) + QStringList{"paso 10", QString::fromUtf8(kMsgDeclaracionEliminada)};
  EXPECT_EQ(Secuencia(), esperada);
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbCritical);
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados").toInt(), 0);
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM DeclaracionesJuradas").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Guarda, ActualizacionGuardaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "ConDisparadores" : "SinDisparadores");
                         });

}  // namespace
