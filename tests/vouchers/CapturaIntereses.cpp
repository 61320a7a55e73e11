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
#include "vouchers/ui/FrmConsultaBoletas.h"
#include "vouchers/ui/FrmGenerarBoletas.h"
#include "vouchers/ui/MarcoIntereses.h"

#include "DatosBoletas.h"

#include <QApplication>
#include <QDir>
#include <QComboBox>

using pruebaint::F;

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  CargarIdiomaEspanol(app);
  ui::prueba::Activar(true);
  // The pictures go to the folder named by the first argument, or to the current directory when
  // none is given.
  const QDir destino(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  bool ok = true;

  prueba::CarpetaPrograma carpeta({"DBTarvine.mdb"});
  const QString base = carpeta.archivo("DBTarvine.mdb");
  // Besides the rate table, the database gets four Pagos rows for the CUIT the two forms are
  // opened on: two of type P, one A and one I.
  prueba::CrearBase(base, pruebaint::SqlTasas(pruebaint::TasasEntregadas()) + R"(
INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, Fecha, Deuda)
  VALUES ('P', '30-10000001-2', '2019/01', 0, '2019-02-14', 1500.5);
INSERT INTO Pagos (idTipoPago, Cuit, NroActa1, FechaACTA, Deuda, Capital, Interes, Fecha)
  VALUES ('A', '30-10000001-2', 1234567, '2019-03-20', 2000, 1800, 200, '2019-04-02');
INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, FechapagoAnterior, Dias, Deuda, Capital, Fecha)
  VALUES ('I', '30-10000001-2', '2019/01', 0, '2019-07-31', 0, 146.34, 1000, '2019-07-01');
INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, Fecha, Deuda)
  VALUES ('P', '30-10000001-2', '2019/06', 1, '2019-07-12', 2310.75);
)");
  // The connection is pointed at the new file before either form is built, because each form is
  // given gSvrDatos().
  gSvrDatos().cConexion = prueba::CadenaPara(base);
  {
    // The voucher form on the interest concept, with the worked example.
    FrmGenerarBoletas f(gSvrDatos());
    f.nEmpresa = 1;
    f.lDDJJ = true;
    f.Decla = boletas_prueba::Decla("2019/03", 0, boletas_prueba::Montos(), "30-10000001-2");
    // A fixed today keeps the interest picture the same whatever day the program runs.
    f.Hoy = [] { return F("01/07/2019"); };
    f.show();
    f.CboPago->setCurrentIndex(1);
    f.findChild<DrakmorText *>("TextDJ(3)")->setText("2019");
    f.findChild<DrakmorText *>("TextDJ(2)")->setText("01");
    f.findChild<DrakmorText *>("TextDJ(5)")->setText("1000");
    f.dtpFechaCapital->setFecha(F("31/05/2019"));
    f.dtpFechaPago->setFecha(F("31/07/2019"));
    // The calculation runs explicitly after the dates are set, so the capture shows its results.
    f.CalculoIntereses->CalcularIntereses();
    // Results are combined with &=, so a failed capture does not stop the next one but still makes
    // the program exit with 1.
    ok &= prueba::MostrarYGuardarCaptura(&f, destino.filePath("intereses.png"));
  }
  {
    FrmConsultaBoletas f(gSvrDatos());
    f.cEmpresa = "30-10000001-2 Empresa de Ejemplo";
    ok &= prueba::MostrarYGuardarCaptura(&f, destino.filePath("consulta-boletas.png"));
  }
  // Disconnects before exit. The return value is 0 only if both captures were saved.
  gSvrDatos().Desconectar();
  return ok ? 0 : 1;
}
