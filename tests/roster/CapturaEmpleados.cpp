// Draws the roster form's tabs into PNG pictures, over a copy of the
// program's database with a small roster, showing one employee and his
// family members; then the record finder, as a code that is not in the
// activities list opens it and the user types part of a description:
//   captura_empleados <DBTarvine.mdb> <carpeta>
// writes nomina-general.png, nomina-declaracion.png, nomina-familiares.png,
// nomina-afip.png and buscador.png.
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "platform/settings/RegistroConfig.h"
#include "roster/ui/FrmEmpleados.h"

#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <iterator>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_empleados <DBTarvine.mdb> <carpeta>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);

  QTemporaryDir dir;
  if (!prueba::UsarCopiaDeBase(QString::fromLocal8Bit(argv[1]), dir.path())) return 1;
  // The short dates as the program forces them at start-up, in settings of
  // this run only.
  RegistroConfig::FijarCarpeta(dir.path());
  VerificaCR().EnsureShortDate("dd/MM/yyyy");
  gSvrDatos().Ejecutar(
      "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, idTipoDocumento, NroDocumento,"
      " Sexo, idEstadoCivil, FechaNacimiento, idNacionalidad, Calle, NroPuerta, Localidad,"
      " CodigoPostal, Telefono, FechaAlta, CantidadHoras, Sindicato, CodigodeSituacion,"
      " CodigodeCondicion, CodigodeActividad, CodigodeModalidad, CodigodeObraSocial,"
      " RemuneracionTotal, RemuneracionZUR, RemuneracionImponible4, ImpArt57, ImpArt58, ImpArt55,"
      " Imp1273, ImpApOS, ImpCOS, ImpAdicOS, AporteAdicionaldeOS, AF_TipoEmpresa,"
      " AF_CodigodeSiniestrado, AF_ProvinciaLocalidad, AF_CodigodeZona, AF_Regimen, AF_Situacion1,"
      " AF_Dia1, AF_Situacion2, AF_Situacion3, AF_SueldoAdic, AF_SAC, AF_DiasTrabajados,"
      " AF_RemuneracionImponibleAportes, AF_RemuneracionImponibleContribuciones,"
      " AF_Remuneracionimponible3, RemuneracionImponible5, AF_Remuneracion7, AF_Rem788_05,"
      " AF_Remuneracion9, AF_TipoOperacion) VALUES ("
      "'30-10000001-2', '2024/05', 0, '20-28765432-7', 'GIMENEZ MARTA SUSANA', 'DU', 28765432,"
      " 'F', 2, '1981-03-14', 1, 'AV. RIVADAVIA', '18250', 'MORON', '1708', '4629-1100',"
      " '2015-08-01', 1, 1, 1, 1, 49, 8, '104356', 850000, 850000, 850000, 25500, 29750, 17000,"
      " 0, 25500, 51000, 0, 0, 1, 0, 4, '03', 1, 1, 1, -1, -1, 800000, 0, 30, 850000, 850000,"
      " 850000, 850000, 850000, 850000, 850000, 0)",
      db::adCmdText);
  gSvrDatos().Ejecutar(
      "INSERT INTO Familiares (CUILTitular, idTipoDocumento, NroDocumento, Nombre, idParentesco,"
      " FechaNacimiento, Sexo, idNacionalidad, idEstadoCivil, FechaAlta) VALUES"
      " ('20-28765432-7', 'DU', 26111333, 'SOSA RAUL ALBERTO', 1, '1979-06-02', 'M', 1, 2,"
      "  '2015-08-01'),"
      " ('20-28765432-7', 'DU', 48222444, 'SOSA LUCIA', 2, '2008-11-23', 'F', 1, 1, '2015-08-01'),"
      " ('20-28765432-7', 'DU', 52333555, 'SOSA TOMAS', 2, '2012-04-09', 'M', 1, 1, '2015-08-01')",
      db::adCmdText);

  ContextoDJ ctx;
  ctx.ExportaAFIP = true;
  ctx.cCuit = "30-10000001-2";
  ctx.cNombre = "EMPRESA EJEMPLO";
  ctx.cPeriodo = "2024/05";
  FrmEmpleados f(gSvrDatos(), ctx);
  f.Cargar();
  f.show();
  const QDir salida(QString::fromLocal8Bit(argv[2]));
  auto *solapas = f.findChild<QTabWidget *>("SSTab1");
  int rc = 0;
  int paso = 0;
  const struct {
    int solapa;
    const char *archivo;
  } fotos[] = {{0, "nomina-general.png"},
               {1, "nomina-declaracion.png"},
               {2, "nomina-familiares.png"},
               {3, "nomina-afip.png"}};
  // The finder, modal over the form: found once it shows, the search typed,
  // drawn, and the first row accepted.
  const auto buscador = [&] {
    QWidget *v = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmVisualite" && w->isVisible()) v = w;
    if (!v) {
      std::fprintf(stderr, "no se abrió el buscador\n");
      rc = 1;
      app.quit();
      return;
    }
    auto *clave = v->findChild<QLineEdit *>("txtClave");
    clave->setFocus();
    QTest::keyClicks(clave, "Docente");
    QTimer::singleShot(500, [&, v] {
      if (!prueba::GuardarCaptura(v, salida.filePath("buscador.png"))) rc = 1;
      QTest::mouseClick(v->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
      QTimer::singleShot(300, &app, &QApplication::quit);
    });
  };
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (paso > 0 && !prueba::GuardarCaptura(&f, salida.filePath(fotos[paso - 1].archivo))) rc = 1;
    if (paso == int(std::size(fotos))) {
      t.stop();
      QApplication::setActiveWindow(&f);
      solapas->setCurrentIndex(1);
      QTest::mouseClick(f.findChild<QPushButton *>("Modificar"), Qt::LeftButton);
      auto *actividad = f.findChild<QWidget *>("txtCampos(32)");
      QTimer::singleShot(700, buscador);
      actividad->setFocus();
      QTest::keyClick(actividad, Qt::Key_End);
      QTest::keyClicks(actividad, "9");
      QTest::keyClick(actividad, Qt::Key_Tab);
      return;
    }
    solapas->setCurrentIndex(fotos[paso].solapa);
    ++paso;
  });
  t.start(400);
  app.exec();
  return rc;
}
