// Takes the screenshots of the interest frame and of the issued-voucher
// consultation for the documentation: run it under a virtual display, e.g.
//   DDJJ_PROGRAM_DIR=build/entrega xvfb-run -a -s "-screen 0 1280x1024x24"
//     build/tests/captura_intereses docs
#include "core/Inicio.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Idioma.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Captura.h"
#include "tests/support/Prueba.h"
#include "vouchers/FrmConsultaBoletas.h"
#include "vouchers/MarcoIntereses.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

void Esperar(int ms) {
  QEventLoop bucle;
  QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
  bucle.exec();
}

bool Guardar(QWidget *w, const QString &ruta) {
  w->show();
  w->raise();
  Esperar(400);
  const bool ok = prueba::GuardarCaptura(w, ruta);
  std::printf("%s %s\n", ok ? "guardada" : "NO SE PUDO GUARDAR", qPrintable(ruta));
  return ok;
}

QDate F(const char *dma) { return QDate::fromString(QString::fromLatin1(dma), "dd/MM/yyyy"); }

}  // namespace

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
    QList<intereses::TasaInteres> tasas;
    for (const FilaInteres &f : kFilasInteres)
      tasas.append({f.Id, F(f.FechaDesde), F(f.FechaHasta), QString::fromLatin1(f.PorcentajeDia).toDouble()});
    MarcoIntereses marco(&ventana, [] { return F("01/07/2019"); }, [tasas] { return tasas; });
    ventana.findChild<DrakmorText *>("TextDJ(3)")->setText("2019");
    ventana.findChild<DrakmorText *>("TextDJ(2)")->setText("01");
    ventana.findChild<DrakmorText *>("TextDJ(5)")->setText("1000");
    ventana.findChild<DrakmorFecha *>("dtpFechaCapital")->setFecha(F("31/05/2019"));
    ventana.findChild<DrakmorFecha *>("dtpFechaPago")->setFecha(F("31/07/2019"));
    marco.CalcularIntereses();
    ventana.resize(640, 420);
    ok &= Guardar(&ventana, destino.filePath("intereses.png"));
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
    ok &= Guardar(&f, destino.filePath("consulta-boletas.png"));
    gSvrDatos().Desconectar();
  }
  return ok ? 0 : 1;
}
