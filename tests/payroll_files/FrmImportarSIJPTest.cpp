#include "BaseAFIP.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "payroll_files/FrmImportarSIJP.h"
#include "platform/ui/Mensajes.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace prueba {
namespace {

class FrmImportarSIJPTest : public BaseAFIP {
 protected:
  void SetUp() override {
    BaseAFIP::SetUp();
    f = std::make_unique<FrmImportarSIJP>(gSvrDatos());
    f->cCuit = kEmpresa;
    f->cNombre = "PEÑA SRL";
    f->cPeriodo = "2019/10";
    f->nSec = 0;
    f->Cargar();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    Empleado("2019/10", 0, "20-00000001-1", "Nombre", "'QUEDA'");
    Empleado("2019/10", 0, "20-00000002-1", "Nombre", "'SE VA'");
  }
  void TearDown() override {
    f.reset();
    BaseAFIP::TearDown();
  }
  void Clic(const char *boton) {
    auto *b = f->findChild<QPushButton *>(boton);
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Texto(const char *etiqueta) { return f->findChild<QLabel *>(etiqueta)->text(); }
  QStringList Textos() {
    QStringList r;
    for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
    return r;
  }
  void Elegir(const QString &ruta) {
    ui::prueba::SiguienteArchivo(ruta);
    Clic("Command3");
  }
  std::unique_ptr<FrmImportarSIJP> f;
};

TEST_F(FrmImportarSIJPTest, AceptarSinElegirArchivoNoCambiaNada) {
  EXPECT_EQ(f->windowTitle(), "Importacion Archivo SICOS.");
  EXPECT_EQ(Texto("LbEmpresa"), QString(kEmpresa) + " PEÑA SRL");
  EXPECT_EQ(Texto("lbPeriodo"), "2019/10-0");
  const QString inicio = QDir::toNativeSeparators(QDir::homePath());
  EXPECT_EQ(Texto("LbOrigen"), inicio);
  Clic("Aceptar");
  EXPECT_EQ(Textos(), (QStringList{"No existe el archivo " + inicio, "No Hay Datos Para Procesar"}));
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones, int(ui::vbOKOnly));
  EXPECT_EQ(ui::prueba::Mensajes()[1].Icono(), int(ui::vbCritical));
  EXPECT_EQ(Filas("2019/10"), 2);
  // A cancelled chooser keeps the path.
  Elegir(QString());
  EXPECT_EQ(Texto("LbOrigen"), inicio);
}

TEST_F(FrmImportarSIJPTest, DosImportacionesSeguidasEnElMismoFormulario) {
  const QString primero = trabajo.archivo("primero.txt"), segundo = trabajo.archivo("segundo.txt");
  ASSERT_TRUE(Escribir(primero, LineaEmpleado("20000000011", "QUEDA CAMBIADO") + "\r\n" +
                                    LineaEmpleado("20000000031", "NUEVA") + "\r\n" +
                                    LineaEmpleado("20000000041", "OTRA ACTIVIDAD", "048") + "\r\n"));
  ASSERT_TRUE(Escribir(segundo, LineaEmpleado("20000000031", "NUEVA DE NUEVO") + "\r\n"));
  Elegir(primero);
  EXPECT_EQ(Texto("LbOrigen"), QDir::toNativeSeparators(primero));
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{"Proceso Finalizado !!!"});
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), int(ui::vbInformation));
  auto *pbar = f->findChild<QProgressBar *>("Pbar");
  EXPECT_EQ(pbar->maximum(), 3);  // two kept lines, plus one
  EXPECT_EQ(pbar->value(), 0);
  EXPECT_EQ(Filas("2019/10"), 2);
  EXPECT_TRUE(EnBase("SELECT ControlImportacionAFIP FROM Empleados WHERE CUIL = '20-00000003-1'").toBool());

  ui::prueba::Limpiar();
  Elegir(segundo);
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{"Proceso Finalizado !!!"});
  EXPECT_EQ(Filas("2019/10"), 1);
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados").toString().trimmed(), "NUEVA DE NUEVO");
  EXPECT_TRUE(f->findChild<QPushButton *>("Aceptar")->isEnabled());
}

TEST_F(FrmImportarSIJPTest, UnArchivoConLetrasEnUnCodigoSeRechaza) {
  const QString ruta = trabajo.archivo("malo.txt");
  QByteArray mala = LineaEmpleado("20000000011", "MALA");
  mala.replace(44, 2, "1X");
  ASSERT_TRUE(Escribir(ruta, LineaEmpleado("20000000031", "BUENA") + "\n" + mala + "\n"));
  Elegir(ruta);
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje().toStdString(),
            QString("No se puede importar el archivo " + ruta +
             ": en la línea 2 el campo CodigodeSituacion (posiciones 45 a 46) tiene \"1X\", que "
             "no es un número. No se cambió la nómina.")
                .toStdString());
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), int(ui::vbCritical));
  EXPECT_EQ(Filas("2019/10"), 2);

  // A file without a line of the union's activities.
  ASSERT_TRUE(Escribir(ruta, LineaEmpleado("20000000031", "OTRA", "048") + "\r\n"));
  ui::prueba::Limpiar();
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{"No Hay Datos Para Procesar"});
  EXPECT_EQ(Filas("2019/10"), 2);
}

// The declaration the form was opened from was deleted by another program:
// "Aceptar" writes nothing and shows the roster form's message alone.
TEST_F(FrmImportarSIJPTest, UnaDeclaracionBorradaPorOtroProgramaNoRecibeLaNomina) {
  const QString archivo = trabajo.archivo("nomina.txt");
  ASSERT_TRUE(Escribir(archivo, LineaEmpleado("20000000011", "QUEDA CAMBIADO") + "\r\n"));
  Sql(QString("BEGIN; DELETE FROM Empleados WHERE CUIT = '%1' AND Periodo = '2019/10'; "
              "DELETE FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '2019/10'; COMMIT;")
          .arg(kEmpresa));
  Elegir(archivo);
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{kMsgDeclaracionEliminada});
  EXPECT_EQ(Filas("2019/10"), 0);
}

}  // namespace
}  // namespace prueba
