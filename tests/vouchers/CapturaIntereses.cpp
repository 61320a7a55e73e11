// Takes the screenshots of the interest frame and of the issued-voucher
// consultation for the documentation: run it under a virtual display, e.g.
//   DDJJ_PROGRAM_DIR=build/entrega xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/tests/captura_intereses docs
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Captura.h"
#include "tests/support/Prueba.h"
#include "tests/vouchers/TasasPrueba.h"
#include "vouchers/FrmConsultaBoletas.h"
#include "vouchers/MarcoIntereses.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QVBoxLayout>

using pruebaint::F;

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  CargarIdiomaEspanol(app);
  ui::prueba::Activar(true);
  const QDir destino(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  bool ok = true;

  {
    QWidget ventana;
    ventana.setWindowTitle("Generar Boletas De PAGO");
    ventana.setStyleSheet("QWidget#ventana { background: white; }");
    ventana.setObjectName("ventana");
    auto *l = new QVBoxLayout(&ventana);
    l->addWidget(CrearMarcoInteres(&ventana));
    const QList<intereses::TasaInteres> tasas = pruebaint::TasasEntregadas();
    MarcoIntereses marco(&ventana, [] { return F("01/07/2019"); }, [tasas] { return tasas; });
    ventana.findChild<DrakmorText *>("TextDJ(3)")->setText("2019");
    ventana.findChild<DrakmorText *>("TextDJ(2)")->setText("01");
    ventana.findChild<DrakmorText *>("TextDJ(5)")->setText("1000");
    ventana.findChild<DrakmorFecha *>("dtpFechaCapital")->setFecha(F("31/05/2019"));
    ventana.findChild<DrakmorFecha *>("dtpFechaPago")->setFecha(F("31/07/2019"));
    marco.CalcularIntereses();
    ventana.resize(640, 420);
    ok &= prueba::MostrarYGuardarCaptura(&ventana, destino.filePath("intereses.png"));
  }
  {
    prueba::CarpetaPrograma carpeta({"DBTarvine.mdb"});
    const QString base = carpeta.archivo("DBTarvine.mdb");
    prueba::CrearBase(base, R"(
INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, Fecha, Deuda)
  VALUES ('P', '30-10000001-2', '2019/01', 0, '2019-02-14', 1500.5);
INSERT INTO Pagos (idTipoPago, Cuit, NroActa1, FechaACTA, Deuda, Capital, Interes, Fecha)
  VALUES ('A', '30-10000001-2', 1234567, '2019-03-20', 2000, 1800, 200, '2019-04-02');
INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, FechapagoAnterior, Dias, Deuda, Capital, Fecha)
  VALUES ('I', '30-10000001-2', '2019/01', 0, '2019-07-31', 0, 146.34, 1000, '2019-07-01');
INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, Fecha, Deuda)
  VALUES ('P', '30-10000001-2', '2019/06', 1, '2019-07-12', 2310.75);
)");
    gSvrDatos().cConexion = prueba::CadenaPara(base);
    FrmConsultaBoletas f;
    f.cEmpresa = "30-10000001-2 Empresa de Ejemplo";
    ok &= prueba::MostrarYGuardarCaptura(&f, destino.filePath("consulta-boletas.png"));
    gSvrDatos().Desconectar();
  }
  return ok ? 0 : 1;
}
