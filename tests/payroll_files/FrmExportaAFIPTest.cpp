#include "BaseAFIP.h"
#include "core/SvrDatos.h"
#include "payroll_files/FrmExportaAFIP.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace prueba {
namespace {

class FrmExportaAFIPTest : public BaseAFIP {
 protected:
  void SetUp() override {
    BaseAFIP::SetUp();
    f = std::make_unique<FrmExportaAFIP>(gSvrDatos());
    f->cCuit = kEmpresa;
    f->cNombre = "PEÑA SRL";
    f->cPeriodo = "2019/10";
    f->nSecuencia = 1;
    f->Cargar();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  }
  void TearDown() override {
    f.reset();
    BaseAFIP::TearDown();
  }
  void Clic(const char *boton) {
    auto *b = f->findChild<QPushButton *>(boton);
    ASSERT_TRUE(b && b->isVisible()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Texto(const char *etiqueta) { return f->findChild<QLabel *>(etiqueta)->text(); }
  // Chooses `ruta` with "&Examinar".
  void Elegir(const QString &ruta) {
    ui::prueba::SiguienteArchivo(ruta);
    Clic("Command3");
  }
  std::unique_ptr<FrmExportaAFIP> f;
  QString ruta = trabajo.archivo("TASIJP.TXT");
};

TEST_F(FrmExportaAFIPTest, AlCargarMuestraLaDeclaracionYElDestinoPredeterminado) {
  EXPECT_EQ(f->windowTitle(), " Exportar Archivo TASIJP.TXT");
  EXPECT_EQ(Texto("LbEmpresa"), QString(kEmpresa) + " PEÑA SRL");
  EXPECT_EQ(Texto("LbPeriodo"), "2019/10-1");
  EXPECT_EQ(Texto("LbRegistros"), "");
  EXPECT_EQ(Texto("LbOrigen"), QDir::toNativeSeparators(QDir::homePath() + "/TASIJP.TXT"));
  EXPECT_EQ(f->findChild<QPushButton *>("Aceptar")->toolTip(), "Iniciar Exportación");
  EXPECT_EQ(f->findChild<QPushButton *>("Cancelar")->toolTip(), "Cancelar Operación y Salir");
  // A cancelled chooser leaves the target as it was.
  Elegir(QString());
  EXPECT_EQ(Texto("LbOrigen"), QDir::toNativeSeparators(QDir::homePath() + "/TASIJP.TXT"));
  Elegir(ruta);
  EXPECT_EQ(Texto("LbOrigen"), ruta);
}

TEST_F(FrmExportaAFIPTest, AceptarEscribeElArchivoCadaVez) {
  Empleado("2019/10", 1, "20-00000001-1", "Nombre, CodigodeObraSocial", "'UNO', '104356'");
  Empleado("2019/10", 1, "20-00000002-1", "Nombre, CodigodeObraSocial", "'DOS', '104356'");
  Elegir(ruta);
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Exportación Finalizado !!");
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), int(ui::vbInformation));
  EXPECT_EQ(Contenido(ruta).size(), 2 * 465);
  EXPECT_EQ(Texto("LbRegistros"), "2");
  auto *pbar = f->findChild<QProgressBar *>("Pbar");
  EXPECT_EQ(pbar->maximum(), 3);
  EXPECT_EQ(pbar->value(), 0);
  // The form stays open; a second export writes the file whole again.
  Sql("DELETE FROM Empleados WHERE CUIL = '20-00000002-1';");
  Clic("Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Exportación Finalizado !!");
  EXPECT_EQ(Contenido(ruta).size(), 465);
  EXPECT_EQ(Texto("LbRegistros"), "1");
  EXPECT_TRUE(f->isVisible());
}

TEST_F(FrmExportaAFIPTest, SinEmpleadosOValoresQueNoCabenNoSeEscribeNada) {
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR"));
  Elegir(ruta);
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "No existen Empleados para Exportar");
  EXPECT_EQ(ui::prueba::Mensajes().last().Botones, int(ui::vbOKOnly));
  EXPECT_EQ(Contenido(ruta), "ANTERIOR");

  // An amount of a million in a 9-character field.
  Empleado("2019/10", 1, "20-00000001-1", "Nombre, CodigodeObraSocial, AF_ImporteAdicionalOS",
           "'GÓMEZ', '104356', 1000000");
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), int(ui::vbCritical));
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains(
      "20-00000001-1 GÓMEZ: AF_ImporteAdicionalOS (posición 238, 9 caracteres): \"1000000.00\""))
      << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(Contenido(ruta), "ANTERIOR");
}

}  // namespace
}  // namespace prueba
