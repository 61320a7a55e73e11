// The import as a user reaches it: the declarations form's "&Importar",
// the option "Importar Desde Archivo DJKOLT.XXX", the import form, and the
// declaration's totals recomputed when it closes.
#include "BaseImportacion.h"
#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace prueba {
namespace {

class DeclaracionesTest : public BaseImportacion {
 protected:
  void SetUp() override {
    BaseImportacion::SetUp();
    RegistroConfig::FijarCarpeta(config.ruta());
    OlvidarFormatoFechaCorta();
    VerificaCR().EnsureShortDate("dd/MM/yyyy");
    gEntorno().Version = "001900000000";
    ui::prueba::Activar(true);
    ui::prueba::Limpiar();
    RegistrarFormularios();
    Sql("INSERT OR REPLACE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('" +
        QString(kEmpresa) + "', '2019/09', 0, '001900000000');");
  }
  void TearDown() override {
    f.reset();
    RegistroConfig::FijarCarpeta(QString());
    OlvidarFormatoFechaCorta();
    ui::prueba::Limpiar();
    BaseImportacion::TearDown();
  }
  // "&Importar", option 0, and in the import form the file and "&Aceptar".
  void Importar(const QString &ruta) {
    // Importar queues two dialog handlers, then clicks "CmImporta" to start the chain. The first
    // handler answers the options dialog with OptImp(0) and "Aceptar". The second handler runs in
    // the import form. The handlers must be queued before the click because both dialogs are modal
    // and each handler acts on the next dialog shown, in the order queued.
    ui::prueba::SiguienteDialogo([](QDialog *d) {
      QTest::mouseClick(d->findChild<QRadioButton *>("OptImp(0)"), Qt::LeftButton);
      QTest::mouseClick(d->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
    });
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      EXPECT_EQ(d->objectName(), "FrmImportarDJXXX");
      // The import form must be opened as a child of the declarations form, not as a top-level
      // window.
      EXPECT_EQ(d->parentWidget(), f.get());
      ui::prueba::SiguienteArchivo(ruta);
      // Command3 is the file chooser, answered by the path queued just above. "Aceptar" runs the
      // import and "Cancelar" closes the form, which returns control to the declarations form that
      // recomputes the totals.
      QTest::mouseClick(d->findChild<QPushButton *>("Command3"), Qt::LeftButton);
      QTest::mouseClick(d->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
      QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton);
    });
    QTest::mouseClick(f->findChild<QPushButton *>("CmImporta"), Qt::LeftButton);
  }
  // Reads one column of the seeded 2019/09 declaration row. `columna` is placed into the SQL as it
  // stands, so it must be a plain column name.
  QVariant Total(const char *columna) {
    return EnBase(QString("SELECT %1 FROM DeclaracionesJuradas WHERE CUIT = '%2' AND Periodo = "
                          "'2019/09'")
                      .arg(columna, kEmpresa));
  }

  // Temporary folder that SetUp hands to RegistroConfig, so settings are written there for the
  // length of each test.
  CarpetaTemporal config;
  std::unique_ptr<FrmDeclaracionJurada> f;
};

// The file lists employee a, a family member with the default document, another member with
// document 45555555, then employee b. Employee b differs from a only in CUIL, document and 4
// hours.
TEST_F(DeclaracionesTest, ImportReplacesTheRosterAndTheTotalsFollow) {
  Empleado a, b;
  b.cuil = CuilValido("20", "23456789");
  b.nroDoc = "23456789";
  b.horas = "4";
  Familiar hijo, otro;
  otro.nroDoc = "45555555";
  const QString ruta =
      Archivo(Unir({Linea007(a), Linea007(hijo), Linea007(otro), Linea007(b)}), "nomina.007");

  f = std::make_unique<FrmDeclaracionJurada>(gSvrDatos());
  f->show();
  QApplication::setActiveWindow(f.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  auto *empresas = f->findChild<QComboBox *>("CboEmpresas");
  ASSERT_TRUE(empresas);
  // Selects the company whose text starts with kEmpresa, so the form works on the declaration row
  // seeded in SetUp.
  empresas->setCurrentIndex(empresas->findText(kEmpresa, Qt::MatchStartsWith));
  // Clears anything shown while the form loaded, so the counts below see only the import's
  // messages.
  ui::prueba::Limpiar();

  Importar(ruta);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes().first().Texto, "Proceso Finalizado !!!");
  // The roster is replaced by the file's two employees, in the order the file lists them.
  EXPECT_EQ(Nomina(), "20-22222222-3 " + ConGuiones(b.cuil));
  // The two employees split one and one between these two counts.
  EXPECT_EQ(Total("PersonalJC").toInt(), 1);
  EXPECT_EQ(Total("PersonalMJ").toInt(), 1);
  EXPECT_EQ(Total("CantidaddeFamiliares").toInt(), 2);  // the known member and the new one
  // After the form closes, the art. 58 contribution is recomputed from the new roster and comes
  // out positive.
  EXPECT_GT(Total("AporteArt58").toDouble(), 0);

  // Again: nobody is added twice.
  ui::prueba::Limpiar();
  Importar(ruta);
  EXPECT_EQ(ui::prueba::Mensajes().value(0).Texto, "Proceso Finalizado !!!");
  // The second import of the same file leaves the family table at two rows and the totals
  // unchanged.
  EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 2);
  EXPECT_EQ(Total("CantidaddeFamiliares").toInt(), 2);
}

}  // namespace
}  // namespace prueba
