// Takes the screenshots of the report preview and of the option chooser for
// the documentation: run it under a virtual display, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/captura_visor docs
#include "shell/FrmListados.h"
#include "shell/FrmViewer.h"
#include "tests/report/Muestras.h"

#include "platform/ui/Idioma.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <cstdio>

namespace {

// A page of a report as the printer gets it, at `dpi`.
bool GuardarPagina(const rpt::Reporte &r, int pagina, double dpi, const QString &ruta) {
  // Renders one page at the given resolution, saves it, and prints whether the file was written,
  // so each run lists every picture.
  const bool ok = r.Imagen(pagina, dpi).save(ruta);
  std::printf("%s %s\n", ok ? "guardada" : "NO SE PUDO GUARDAR", qPrintable(ruta));
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  CargarIdiomaEspanol(app);
  // Pictures go to the folder named in the first argument, or to the current folder.
  const QDir destino(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  // Each capture ANDs into ok, so one failure makes the exit status 1 while the remaining pictures
  // are still taken.
  bool ok = true;

  {
    rpt::Reporte r = rpt::AbrirReporte("RpNomiApo.rpt");
    r.SetDataSource(muestras::Nomina(48));
    // LiteralFormula wraps the heading text as a formula literal. The next block writes its
    // literals by hand, doubling the apostrophe.
    r.FormulaText(1, rpt::LiteralFormula(
                         "Empresa: 30-10000001-2 Panadería L'Aurora S.R.L.   Periodo: 2009/03  Secuencia: 0"));
    FrmViewer v;
    v.Reporte = r;
    v.resize(1180, 860);
    // Zoomed to the page width before the window is shown and captured.
    v.CRViewer1()->SetZoom(rpt::VisorReporte::kAnchoPagina);
    ok &= prueba::MostrarYGuardarCaptura(&v, destino.filePath("visor-nomina.png"));
  }
  {
    rpt::Reporte r = rpt::AbrirReporte("RpBoleta.rpt");
    r.SetDataSource(muestras::BoletaAportes(muestras::kCodigoEjemplo));
    r.FormulaText(1, "' Panadería L''Aurora S.R.L.'");
    r.FormulaText(2, "'1.920,35'");
    r.FormulaText(4, "'14/12/2024  v19.0.0'");
    r.FormulaText(5, "'PAGO DE APORTES'");
    r.FormulaText(6, rpt::LiteralFormula(muestras::kCodigoEjemplo));
    r.FormulaText(7, "'(2 %)'");
    r.FormulaText(8, "'( 3,5 %)'");
    r.FormulaText(9, "'(3,0%)'");
    FrmViewer v;
    v.Reporte = r;
    v.resize(900, 980);
    v.CRViewer1()->SetZoom(75);
    ok &= prueba::MostrarYGuardarCaptura(&v, destino.filePath("visor-boleta.png"));
  }
  {
    // A listing of 2,000 employees: its first and last pages.
    rpt::Reporte r = rpt::AbrirReporte("RpNomiApo.rpt");
    // 2,000 rows make a report of many pages, and Paginas gives the last page number for the
    // second picture.
    r.SetDataSource(muestras::Nomina(2000));
    r.FormulaText(1, rpt::LiteralFormula(
                         "Empresa: 30-10000001-2 Panificadora La Fina S.A.   Periodo: 2009/03  Secuencia: 0"));
    ok &= GuardarPagina(r, 1, 110, destino.filePath("informe-nomina-2000-primera.png"));
    ok &= GuardarPagina(r, r.Paginas(), 110, destino.filePath("informe-nomina-2000-ultima.png"));
    rpt::Reporte p = rpt::AbrirReporte("RpNomiPersonal.rpt");
    // The personal listing gets 12 rows of the wide sample data.
    p.SetDataSource(muestras::NominaAncha(12));
    p.FormulaText(1, rpt::LiteralFormula(
                         "Empresa: 30-10000001-2 Panificadora La Fina S.A.   Periodo: 2009/03  Secuencia: 0"));
    ok &= GuardarPagina(p, 1, 110, destino.filePath("informe-nomina-personal.png"));
  }
  // Each voucher's report file, whether it takes the act record, and the title written into
  // formula 5.
  struct Boleta {
    const char *archivo;
    bool acta;
    const char *titulo;
  };
  for (const Boleta &b : {Boleta{"RpBoletaI.rpt", false, "PAGO DE INTERESES"},
                          Boleta{"RpBoletaAc.rpt", true, "PAGO DE ACTAS"},
                          Boleta{"RpBoletaIKOLT.rpt", false, "PAGO DE INTERESES EXTRAORDINARIO"},
                          Boleta{"rpBoletaKOLT.rpt", false, "PAGO APORTE EXTRAORDINARIO"},
                          Boleta{"RpBoletaE.rpt", false, "PAGO APORTE Dto.665/19 (9%)"},
                          Boleta{"RpBoleta.rpt", false, "PAGO DE APORTES"}}) {
    const char *archivo = b.archivo;
    const bool acta = b.acta;
    const QString nombre = QString::fromLatin1(archivo);
    // Files with KOLT anywhere in the name get a fixed longer code, and the others use the sample
    // code.
    const bool fondo = nombre.contains("KOLT");
    const QString codigo = fondo ? QStringLiteral("4718000150003010000001240240310000150000123150320240000000")
                                 : QString::fromLatin1(muestras::kCodigoEjemplo);
    rpt::Reporte r = rpt::AbrirReporte(nombre);
    // RpBoleta.rpt reads the contribution sample, and every other voucher reads the record built
    // with its acta flag.
    r.SetDataSource(nombre == "RpBoleta.rpt" ? muestras::BoletaAportes(codigo)
                                             : muestras::RegistroBoleta(acta, codigo));
    r.FormulaText(1, "' Panificadora La Fina S.A.'");
    r.FormulaText(2, "'1920,3'");
    r.FormulaText(4, "'14/12/2024  v19.0.0'");
    r.FormulaText(5, rpt::LiteralFormula(QString::fromUtf8(b.titulo)));
    r.FormulaText(6, rpt::LiteralFormula(codigo));
    r.FormulaText(7, "'(2 %)'");
    r.FormulaText(8, "'( 3,5 %)'");
    r.FormulaText(9, "'(3,0%)'");
    // The picture name comes from the lower-cased base name, so RpBoletaAc.rpt gives
    // informe-boleta-rpboletaac.png.
    ok &= GuardarPagina(r, 1, 110,
                        destino.filePath("informe-boleta-" + QFileInfo(nombre).baseName().toLower() + ".png"));
    if (nombre == "RpBoleta.rpt") {
      // On A4 landscape the spacing tightens so that each copy keeps to its half.
      r.SetPagina(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
      ok &= GuardarPagina(r, 1, 110, destino.filePath("informe-boleta-apaisada.png"));
    }
  }
  {
    FrmListados f;
    f.cdonde = "Nomina";
    // The second option of the payroll group is checked before the window is captured.
    f.OptNomina[1]->setChecked(true);
    ok &= prueba::MostrarYGuardarCaptura(&f, destino.filePath("listados.png"));
  }
  // The exit status is 1 if any picture failed.
  return ok ? 0 : 1;
}
