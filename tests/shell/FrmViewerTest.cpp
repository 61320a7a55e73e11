// The report preview window: loading, zoom, resizing, pages, saving as PDF,
// printing through the printer dialog, the printer set-up picture, and
// letting go of the report when it closes.
#include "shell/FrmViewer.h"

#include "platform/ui/Mensajes.h"
#include "tests/report/Muestras.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/support/Prueba.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using rpt::VisorReporte;

namespace {

rpt::Reporte Nomina(int filas) {
  rpt::Reporte r = rpt::AbrirReporte("C:\\Tarvine\\RpNomiApo.rpt", 1);
  r.SetDataSource(muestras::Nomina(filas));
  r.FormulaText(1, rpt::LiteralFormula("Empresa: 30-10000001-2 O'Higgins SA   Periodo: 2009/03  Secuencia: 0"));
  return r;
}

QToolButton *Boton(QWidget *w, const char *nombre) { return w->findChild<QToolButton *>(nombre); }

class FrmViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::prueba::Limpiar(); }
  void TearDown() override { ui::prueba::Limpiar(); }
};

QByteArray Bytes(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(FrmViewerTest, VentanaYControles) {
  FrmViewer v;
  EXPECT_EQ(v.windowTitle(), " Impresión de Informe");
  ASSERT_NE(v.findChild<VisorReporte *>("CRViewer1"), nullptr);
  ASSERT_NE(v.findChild<QToolButton *>("Picture1"), nullptr);
  EXPECT_EQ(v.Picture1()->geometry(), QRect(82, 2, 25, 19));
  for (const char *n : {"cmdImprimir", "cmdGuardarPdf", "cmdPrimera", "cmdAnterior", "cmdSiguiente",
                        "cmdUltima"})
    EXPECT_NE(Boton(&v, n), nullptr) << n;
  EXPECT_NE(v.findChild<QSpinBox *>("txtPagina"), nullptr);
  EXPECT_NE(v.findChild<QComboBox *>("cboZoom"), nullptr);
  // The picture sits in the room the toolbar keeps for it.
  QWidget *hueco = v.findChild<QWidget *>("huecoBarra");
  ASSERT_NE(hueco, nullptr);
  v.show();
  QApplication::processEvents();
  const QRect lugar(hueco->mapTo(&v, QPoint(0, 0)), hueco->size());
  EXPECT_TRUE(lugar.adjusted(-4, -4, 4, 4).contains(v.Picture1()->geometry()))
      << lugar.x() << "," << lugar.y() << " " << lugar.width();
  v.close();
}

// Setting the report does not load the window; reaching the viewer does,
// so a zoom set then applies to the report on display.
TEST_F(FrmViewerTest, ZoomAntesDeMostrar) {
  FrmViewer v;
  v.Reporte = Nomina(5);
  auto *visor = v.findChild<VisorReporte *>("CRViewer1");
  EXPECT_TRUE(visor->ReportSource().EsNulo());
  v.CRViewer1()->SetZoom(75);
  EXPECT_TRUE(visor->ReportSource().isSameAs(v.Reporte));
  EXPECT_EQ(visor->PaginaActual(), 1);
  bool visto = false;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    visto = true;
    auto *w = d->findChild<VisorReporte *>("CRViewer1");
    EXPECT_EQ(w->Zoom(), 75);
    EXPECT_EQ(w->ZoomEfectivo(), 75);
    EXPECT_EQ(d->findChild<QComboBox *>("cboZoom")->currentText(), "75 %");
    // The page on screen: A4 landscape (841.9 pt wide) at 75 % of the screen's dots.
    QWidget *hoja = d->findChild<QWidget *>("hoja");
    const double esperado = 841.89 * w->logicalDpiX() / 72.0 * 0.75;
    EXPECT_NEAR(hoja->width() - 28, esperado, 2.0);
    d->close();
  });
  v.MostrarModal();
  EXPECT_TRUE(visto);

  // Without a zoom a landscape listing opens fitted to the width; the
  // fitting modes.
  FrmViewer w;
  w.Reporte = Nomina(5);
  EXPECT_EQ(w.CRViewer1()->Zoom(), VisorReporte::kAnchoPagina);
  w.resize(700, 600);
  w.show();
  QApplication::processEvents();
  w.CRViewer1()->SetZoom(VisorReporte::kAnchoPagina);
  const int ancho = w.CRViewer1()->ZoomEfectivo();
  EXPECT_LT(ancho, 100);
  EXPECT_LE(w.findChild<QWidget *>("hoja")->width(),
            w.findChild<QWidget *>("areaPaginas")->width());
  w.CRViewer1()->SetZoom(VisorReporte::kPaginaEntera);
  QWidget *vista = w.findChild<QScrollArea *>("areaPaginas")->viewport();
  EXPECT_LE(w.findChild<QWidget *>("hoja")->width(), vista->width());
  EXPECT_LE(w.findChild<QWidget *>("hoja")->height(), vista->height());
  w.CRViewer1()->SetZoom(1000);
  EXPECT_EQ(w.CRViewer1()->Zoom(), 400);
  w.CRViewer1()->SetZoom(90);  // not in the list: added to it
  EXPECT_EQ(w.findChild<QComboBox *>("cboZoom")->currentText(), "90 %");
  w.close();
}

TEST_F(FrmViewerTest, AlRedimensionarElVisorLlenaLaVentana) {
  FrmViewer v;
  v.Reporte = Nomina(3);
  v.show();
  for (const QSize &t : {QSize(640, 480), QSize(1000, 700), QSize(420, 300)}) {
    v.resize(t);
    QApplication::processEvents();
    EXPECT_EQ(v.findChild<VisorReporte *>("CRViewer1")->geometry(), v.rect());
    EXPECT_EQ(v.Picture1()->geometry(), QRect(82, 2, 25, 19));
    EXPECT_TRUE(v.Picture1()->isVisible());
  }
  v.close();
}

TEST_F(FrmViewerTest, NavegaLasPaginas) {
  FrmViewer v;
  v.Reporte = Nomina(90);
  const int n = v.Reporte.Paginas();
  ASSERT_GE(n, 3);
  v.show();
  QApplication::processEvents();
  VisorReporte *w = v.CRViewer1();
  auto *lbl = v.findChild<QLabel *>("lblPaginas");
  EXPECT_EQ(lbl->text(), QString("de %1").arg(n));
  EXPECT_EQ(w->PaginaActual(), 1);
  EXPECT_FALSE(Boton(&v, "cmdAnterior")->isEnabled());
  EXPECT_FALSE(Boton(&v, "cmdPrimera")->isEnabled());
  QTest::mouseClick(Boton(&v, "cmdSiguiente"), Qt::LeftButton);
  EXPECT_EQ(w->PaginaActual(), 2);
  EXPECT_EQ(v.findChild<QSpinBox *>("txtPagina")->value(), 2);
  QTest::mouseClick(Boton(&v, "cmdUltima"), Qt::LeftButton);
  EXPECT_EQ(w->PaginaActual(), n);
  EXPECT_FALSE(Boton(&v, "cmdSiguiente")->isEnabled());
  QTest::mouseClick(Boton(&v, "cmdAnterior"), Qt::LeftButton);
  EXPECT_EQ(w->PaginaActual(), n - 1);
  QTest::mouseClick(Boton(&v, "cmdPrimera"), Qt::LeftButton);
  EXPECT_EQ(w->PaginaActual(), 1);
  v.findChild<QSpinBox *>("txtPagina")->setValue(3);
  EXPECT_EQ(w->PaginaActual(), 3);
  QTest::keyClick(w, Qt::Key_PageDown);
  EXPECT_EQ(w->PaginaActual(), std::min(4, n));
  QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(w->PaginaActual(), 1);
  w->IrAPagina(n + 10);
  EXPECT_EQ(w->PaginaActual(), n);
  v.close();
}

// A long listing is laid out a few rows at a time while the window stays
// live: its first page shows before the last is laid out, with the progress
// bar and a page count still growing; printing, saving and the last page
// wait. Once every page is laid out the bar goes, the count is final and the
// page is drawn again, its footer now giving the number of pages. A short
// listing is laid out at once, without the bar.
TEST_F(FrmViewerTest, UnListadoLargoMuestraSuPrimeraPaginaAntesDeLaUltima) {
  struct Vista {
    int pagina;
    bool preparado;
    int preparadas;
    bool barra;
    int progreso, maximo;
    QString paginas;
    bool imprimir, pdf, ultima;
  };
  for (const int filas : {40, 9000}) {
    SCOPED_TRACE(filas);
    const bool largo = 2L * filas > VisorReporte::kPrimerTramo;
    VisorReporte visor;
    visor.resize(900, 700);
    visor.show();
    auto *barra = visor.findChild<QProgressBar *>("barraProgreso");
    auto *paginas = visor.findChild<QLabel *>("lblPaginas");
    ASSERT_NE(barra, nullptr);
    ASSERT_NE(paginas, nullptr);
    rpt::Reporte r = Nomina(filas);
    QList<Vista> vistas;
    QObject::connect(&visor, &VisorReporte::PaginaMostrada, [&](int pagina) {
      vistas.append({pagina, r.Preparado(), r.PaginasPreparadas(), barra->isVisible(), barra->value(),
                     barra->maximum(), paginas->text(), Boton(&visor, "cmdImprimir")->isEnabled(),
                     Boton(&visor, "cmdGuardarPdf")->isEnabled(), Boton(&visor, "cmdUltima")->isEnabled()});
    });
    visor.SetReportSource(r);
    visor.ViewReport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.Preparado() && !barra->isVisible(); }, 120000));
    ASSERT_FALSE(vistas.isEmpty());
    const int n = r.Paginas();
    const Vista &primera = vistas.first();
    EXPECT_EQ(primera.pagina, 1);
    if (largo) {
      EXPECT_FALSE(primera.preparado);
      EXPECT_LT(primera.preparadas, n);
      EXPECT_TRUE(primera.barra);
      EXPECT_GT(primera.progreso, 0);
      EXPECT_LT(primera.progreso, primera.maximo);
      EXPECT_EQ(primera.paginas, QString("de %1…").arg(primera.preparadas));
      EXPECT_FALSE(primera.imprimir);
      EXPECT_FALSE(primera.pdf);
      EXPECT_FALSE(primera.ultima);
      ASSERT_GE(vistas.size(), 2);
    } else {
      for (const Vista &vista : vistas) EXPECT_TRUE(vista.preparado && !vista.barra);
    }
    const Vista &ultima = vistas.last();
    EXPECT_EQ(ultima.pagina, 1);
    EXPECT_TRUE(ultima.preparado);
    EXPECT_FALSE(ultima.barra);
    EXPECT_EQ(ultima.paginas, QString("de %1").arg(n));
    EXPECT_TRUE(ultima.imprimir);
    EXPECT_TRUE(ultima.pdf);
    EXPECT_TRUE(ultima.ultima);
    EXPECT_EQ(visor.Paginas(), n);
    visor.Ultima();
    EXPECT_EQ(visor.PaginaActual(), n);
  }
}

TEST_F(FrmViewerTest, GuardaComoPdf) {
  prueba::CarpetaTemporal tmp;
  FrmViewer v;
  v.Reporte = Nomina(40);
  const int n = v.Reporte.Paginas();
  v.show();
  QApplication::processEvents();
  // The path asked through the chooser; ".pdf" is added when missing.
  ui::prueba::SiguienteArchivo(tmp.archivo("nomina"));
  QTest::mouseClick(Boton(&v, "cmdGuardarPdf"), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(tmp.archivo("nomina.pdf")));
  EXPECT_EQ(muestras::PaginasPdf(tmp.archivo("nomina.pdf")), n);
  EXPECT_TRUE(muestras::TextoPdf(tmp.archivo("nomina.pdf")).contains("O'Higgins SA"));
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  // Cancelled: nothing written, nothing said.
  ui::prueba::SiguienteArchivo("");
  QTest::mouseClick(Boton(&v, "cmdGuardarPdf"), Qt::LeftButton);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  // A folder that does not exist, a disk that fills: the user is told the
  // file and why, and a file left before keeps its bytes.
  ui::prueba::SiguienteArchivo(tmp.archivo("no/existe/x.pdf"));
  QTest::mouseClick(Boton(&v, "cmdGuardarPdf"), Qt::LeftButton);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbCritical);
  EXPECT_EQ(ui::prueba::Mensajes().first().Texto,
            QString("No se pudo escribir el archivo \"%1\": la carpeta no existe.").arg(tmp.archivo("no/existe/x.pdf")));
  ui::prueba::Limpiar();
  const QByteArray antes = Bytes(tmp.archivo("nomina.pdf"));
  ASSERT_FALSE(antes.isEmpty());
  {
    prueba::LimiteArchivo limite(4096);
    ASSERT_TRUE(limite.Puesto());
    ui::prueba::SiguienteArchivo(tmp.archivo("nomina.pdf"));
    QTest::mouseClick(Boton(&v, "cmdGuardarPdf"), Qt::LeftButton);
  }
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes().first().Texto,
            QString("No se pudo escribir el archivo \"%1\": no hay espacio suficiente en el disco; libere "
                    "espacio o elija otra carpeta.")
                .arg(tmp.archivo("nomina.pdf")));
  EXPECT_EQ(Bytes(tmp.archivo("nomina.pdf")), antes);
  v.close();
}

TEST_F(FrmViewerTest, ImprimeConElDialogoDeImpresion) {
  prueba::CarpetaTemporal tmp;
  FrmViewer v;
  v.Reporte = Nomina(90);
  const int n = v.Reporte.Paginas();
  v.show();
  QApplication::processEvents();

  // Cancelled, or left unanswered: nothing printed and nothing waits.
  QTest::mouseClick(Boton(&v, "cmdImprimir"), Qt::LeftButton);
  ui::prueba::SiguienteDialogo([](QDialog *d) { d->reject(); });
  EXPECT_FALSE(v.CRViewer1()->Imprimir());

  // The printer dialog accepted, its printer then set to a file (printing
  // starts when the dialog has closed); pages 2 to 3 only.
  const QString salida = tmp.archivo("impreso.pdf");
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    auto *pd = qobject_cast<QPrintDialog *>(d);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(pd->minPage(), 1);
    EXPECT_EQ(pd->maxPage(), n);
    pd->accept();
    pd->printer()->setOutputFormat(QPrinter::PdfFormat);
    pd->printer()->setOutputFileName(salida);
    pd->printer()->setPrintRange(QPrinter::PageRange);
    pd->printer()->setFromTo(2, 3);
  });
  QTest::mouseClick(Boton(&v, "cmdImprimir"), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(salida));
  EXPECT_EQ(muestras::PaginasPdf(salida), 2);
  const QString texto = muestras::TextoPdf(salida).simplified();
  EXPECT_TRUE(texto.contains(QString("Página 2 de %1").arg(n)));
  EXPECT_TRUE(texto.contains(QString("Página 3 de %1").arg(n)));
  EXPECT_FALSE(texto.contains(QString("Página 1 de %1").arg(n)));
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  v.close();
}

TEST_F(FrmViewerTest, Picture1ConfiguraLaImpresora) {
  FrmViewer v;
  v.Reporte = Nomina(90);
  const int apaisado = v.Reporte.Paginas();
  v.show();
  QApplication::processEvents();
  v.CRViewer1()->Ultima();
  ui::prueba::SiguienteDialogo([](QDialog *d) {
    auto *ps = qobject_cast<QPageSetupDialog *>(d);
    ASSERT_NE(ps, nullptr);
    ps->printer()->setPageOrientation(QPageLayout::Portrait);
    ps->accept();
  });
  QTest::mouseClick(v.Picture1(), Qt::LeftButton);
  EXPECT_EQ(v.Reporte.Pagina().orientation(), QPageLayout::Portrait);
  const int vertical = v.Reporte.Paginas();
  EXPECT_NE(vertical, 0);
  (void)apaisado;
  EXPECT_EQ(v.findChild<QLabel *>("lblPaginas")->text(), QString("de %1").arg(vertical));
  EXPECT_LE(v.CRViewer1()->PaginaActual(), vertical);
  QWidget *hoja = v.findChild<QWidget *>("hoja");
  EXPECT_LT(hoja->width(), hoja->height());
  // Cancelled: the paper stays.
  ui::prueba::SiguienteDialogo([](QDialog *d) { d->reject(); });
  QTest::mouseClick(v.Picture1(), Qt::LeftButton);
  EXPECT_EQ(v.Reporte.Pagina().orientation(), QPageLayout::Portrait);
  v.close();
}

// Closing the window lets go of the report: the caller can print again at
// once.
TEST_F(FrmViewerTest, AlCerrarLiberaElReporte) {
  for (int vez = 0; vez < 2; ++vez) {
    rpt::Reporte r = Nomina(5);
    FrmViewer v;
    v.Reporte = r;
    ui::prueba::SiguienteDialogo([](QDialog *d) {
      auto *w = d->findChild<VisorReporte *>("CRViewer1");
      EXPECT_EQ(w->PaginaActual(), 1);
      d->close();
    });
    v.MostrarModal();
    EXPECT_TRUE(v.Reporte.EsNulo());
    EXPECT_TRUE(v.findChild<VisorReporte *>("CRViewer1")->ReportSource().EsNulo());
    EXPECT_FALSE(v.isVisible());
  }
  // The one-call form, modal.
  bool visto = false;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    visto = true;
    EXPECT_EQ(d->findChild<VisorReporte *>("CRViewer1")->Zoom(), 75);
  });
  FrmViewer::Previsualizar(nullptr, Nomina(2), 75);
  EXPECT_TRUE(visto);
}

// One window kept by its caller for several previews, as the vouchers of one
// issue are shown one after the other: the zoom asked for one report does
// not carry over to the next, which opens at the viewer's own zoom, on its
// first page.
TEST_F(FrmViewerTest, VueltoAMostrarEmpiezaConElZoomPropio) {
  FrmViewer v;
  struct Vista {
    int zoom = 0;
    int pagina = 0;
    bool mismo = false;
  };
  auto mostrar = [&](const rpt::Reporte &r, int zoom) {
    v.Reporte = r;
    if (zoom > 0) v.CRViewer1()->SetZoom(zoom);
    Vista vista;
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      auto *w = d->findChild<VisorReporte *>("CRViewer1");
      vista.zoom = w->Zoom();
      vista.pagina = w->PaginaActual();
      vista.mismo = w->ReportSource().isSameAs(r);
      w->Ultima();
      d->close();
    });
    v.MostrarModal();
    EXPECT_TRUE(v.Reporte.EsNulo());
    return vista;
  };
  const rpt::Reporte primero = Nomina(90), segundo = Nomina(90), tercero = Nomina(90);
  Vista a = mostrar(primero, 75);
  EXPECT_EQ(a.zoom, 75);
  EXPECT_EQ(a.pagina, 1);
  EXPECT_TRUE(a.mismo);
  // Its own zoom again: for a landscape listing, the page's width.
  Vista b = mostrar(segundo, 0);
  EXPECT_EQ(b.zoom, VisorReporte::kAnchoPagina);
  EXPECT_EQ(b.pagina, 1);
  EXPECT_TRUE(b.mismo);
  EXPECT_EQ(v.findChild<QComboBox *>("cboZoom")->currentText(), "Ancho de página");
  Vista c = mostrar(tercero, 75);
  EXPECT_EQ(c.zoom, 75);
  EXPECT_TRUE(c.mismo);
}

// Modeless (the contribution history): the caller goes on at once; a second
// request while one is open opens another window; closing deletes it.
TEST_F(FrmViewerTest, SinModo) {
  QWidget duenio;
  duenio.show();
  QPointer<FrmViewer> a = FrmViewer::PrevisualizarNoModal(&duenio, Nomina(3));
  QPointer<FrmViewer> b = FrmViewer::PrevisualizarNoModal(&duenio, Nomina(4), 75);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.data(), b.data());
  EXPECT_TRUE(a->isVisible() && b->isVisible());
  EXPECT_FALSE(a->isModal());
  EXPECT_EQ(a->parentWidget(), &duenio);
  EXPECT_EQ(b->CRViewer1()->Zoom(), 75);
  a->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(b);
  b->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(b.isNull());
}

// A report that could not be opened shows why, and offers no printing.
TEST_F(FrmViewerTest, ReporteInexistente) {
  FrmViewer v;
  v.Reporte = rpt::AbrirReporte("C:\\Tarvine\\RpNoExiste.rpt");
  v.show();
  QApplication::processEvents();
  EXPECT_EQ(v.CRViewer1()->PaginaActual(), 1);
  EXPECT_FALSE(Boton(&v, "cmdImprimir")->isEnabled());
  EXPECT_FALSE(Boton(&v, "cmdGuardarPdf")->isEnabled());
  EXPECT_FALSE(v.Picture1()->isEnabled());
  EXPECT_FALSE(v.CRViewer1()->Imprimir());
  v.close();
}

// A voucher whose payment code cannot be drawn is shown, but neither
// printed nor saved: the viewer says why. A good one can be.
TEST_F(FrmViewerTest, BoletaSinCodigoNoSeImprime) {
  for (const bool bueno : {false, true}) {
    db::Recordset rs = muestras::BoletaAportes(muestras::kCodigoEjemplo);
    if (!bueno) {
      rs.SetValue("PersonalMonotributo", QString("12345"));
      rs.Update();
    }
    FrmViewer v;
    v.Reporte = rpt::AbrirReporte("C:\\Tarvine\\RpBoleta.rpt");
    v.Reporte.SetDataSource(rs);
    v.show();
    QApplication::processEvents();
    EXPECT_EQ(Boton(&v, "cmdImprimir")->isEnabled(), bueno);
    EXPECT_EQ(Boton(&v, "cmdGuardarPdf")->isEnabled(), bueno);
    EXPECT_TRUE(v.Picture1()->isEnabled());
    auto *aviso = v.findChild<QLabel *>("lblAviso");
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->isVisible(), !bueno);
    if (!bueno) {
      EXPECT_TRUE(aviso->text().contains("código de pago")) << aviso->text().toStdString();
    }
    v.close();
  }
}
