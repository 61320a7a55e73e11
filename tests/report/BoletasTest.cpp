// Voucher pages as printers get them: every voucher layout rendered at the
// usual printer resolutions, its bar codes measured and read back with
// zbarimg on each copy, the digits under the bars, each copy a whole
// document, other papers, and vouchers that cannot be printed.
#include "Muestras.h"

#include "platform/report/Reporte.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QImage>
#include <QPrinter>
#include <gtest/gtest.h>
#include <functional>

using namespace rpt;
using muestras::Plano;

namespace {

const QString kFondo = "4718000150003010000001240240310000150000123150320240000000";

struct Boleta {
  QString archivo;
  std::function<db::Recordset(const QString &)> datos;
  QString codigo;
};

QList<Boleta> Boletas() {
  auto registro = [](bool acta) {
    return [acta](const QString &c) { return muestras::RegistroBoleta(acta, c); };
  };
  return {
      {"RpBoleta.rpt", [](const QString &c) { return muestras::BoletaAportes(c); }, muestras::kCodigoEjemplo},
      {"RpBoletaI.rpt", registro(false), muestras::kCodigoEjemplo},
      {"RpBoletaAc.rpt", registro(true), muestras::kCodigoEjemplo},
      {"RpBoletaIKOLT.rpt", registro(false), kFondo},
      {"rpBoletaKOLT.rpt", registro(false), kFondo},
      {"RpBoletaE.rpt", registro(false), muestras::kCodigoEjemplo},
  };
}

Reporte Abrir(const Boleta &b, const QString &codigo) {
  Reporte r = AbrirReporte("C:\\Tarvine\\" + b.archivo, 1);
  r.SetDataSource(b.datos(codigo));
  r.FormulaText(1, LiteralFormula(" Panificadora La Fina S.A."));
  r.FormulaText(2, "'1920,3'");
  r.FormulaText(4, "'14/12/2024  v19.0.0'");
  r.FormulaText(5, "'PAGO'");
  r.FormulaText(6, LiteralFormula(codigo));
  return r;
}

// The bars found in an image: the row crossing most bars, the widths of its
// runs from the first bar to the last, and how many rows the first bar is tall.
struct Barras {
  int fila = -1;
  QList<int> tramos;
  int alto = 0;
  int arriba = 0;  // the top of the bars
  int modulo = 0;  // the narrowest run
};

// The bars are the rows with many changes between black and white that
// repeat unchanged a few millimetres lower (no line of text does). `img` is
// a grey image.
Barras Medir(const QImage &img, int dpi) {
  Barras b;
  auto negro = [&](int x, int y) { return img.constScanLine(y)[x] < 128; };
  auto igual = [&](int y1, int y2) {
    const uchar *a = img.constScanLine(y1), *c = img.constScanLine(y2);
    for (int x = 0; x < img.width(); ++x)
      if ((a[x] < 128) != (c[x] < 128)) return false;
    return true;
  };
  const int bajo = int(3 * dpi / 25.4);
  int mejor = 40;
  for (int y = 0; y + bajo < img.height(); y += 3) {
    const uchar *l = img.constScanLine(y);
    int cambios = 0;
    for (int x = 1; x < img.width(); ++x) cambios += (l[x] < 128) != (l[x - 1] < 128);
    if (cambios > mejor && igual(y, y + bajo)) {
      mejor = cambios;
      b.fila = y;
    }
  }
  if (b.fila < 0) return b;
  int primero = -1, ultimo = -1;
  for (int x = 0; x < img.width(); ++x)
    if (negro(x, b.fila)) {
      if (primero < 0) primero = x;
      ultimo = x;
    }
  for (int x = primero; x <= ultimo; ++x) {
    if (x == primero || negro(x, b.fila) != negro(x - 1, b.fila)) b.tramos << 0;
    ++b.tramos.last();
  }
  b.modulo = *std::min_element(b.tramos.begin(), b.tramos.end());
  int arriba = b.fila, debajo = b.fila;
  while (arriba > 0 && negro(primero, arriba - 1)) --arriba;
  while (debajo + 1 < img.height() && negro(primero, debajo + 1)) ++debajo;
  b.alto = debajo - arriba + 1;
  b.arriba = arriba;
  return b;
}

// The band of an image holding the bars, with room above and below, saved
// for the scanner; returns what it reads.
QStringList LeerBanda(const QImage &img, const Barras &barras, int dpi, const QString &png) {
  const int margen = int(8 * dpi / 25.4);
  const int desde = std::max(0, barras.arriba - margen);
  if (!img.copy(0, desde, img.width(), barras.alto + 2 * margen).save(png)) return {};
  return muestras::LeerCodigos(png);
}

}  // namespace

// Every voucher at 150, 200, 300 and 600 dpi (one case each): in each copy
// the module is a whole number of dots near 0,40 mm and never under
// 0,33 mm, the bars are at least 15 mm tall, and the scanner reads the code
// printed under them.
class BoletasPorResolucion : public ::testing::TestWithParam<QPair<int, int>> {};

TEST_P(BoletasPorResolucion, CodigosQueSeLeen) {
  const auto [dpi, puntos] = GetParam();
  prueba::CarpetaTemporal tmp;
  for (const Boleta &b : Boletas()) {
    SCOPED_TRACE(b.archivo.toStdString());
    Reporte r = Abrir(b, b.codigo);
    ASSERT_TRUE(r.Imprimible()) << r.Error().toStdString();
    ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("b.pdf")); }), QString());
    const QString texto = Plano(muestras::TextoPdf(tmp.archivo("b.pdf")));
    EXPECT_EQ(texto.count(b.codigo), 2);  // the digits under the bars of both copies
    const QImage pagina = r.Imagen(1, dpi).convertToFormat(QImage::Format_Grayscale8);
    for (int copia = 0; copia < 2; ++copia) {
      const QImage mitad = pagina.copy(0, copia * pagina.height() / 2, pagina.width(), pagina.height() / 2);
      const Barras barras = Medir(mitad, dpi);
      ASSERT_GE(barras.fila, 0);
      EXPECT_EQ(barras.modulo, puntos);
      EXPECT_GE(barras.modulo * 25.4 / dpi, 0.33);
      for (int t : barras.tramos) EXPECT_EQ(t % barras.modulo, 0);
      EXPECT_GE(barras.alto * 25.4 / dpi, 14.9);
      const QStringList leidos =
          LeerBanda(mitad, barras, dpi, tmp.archivo(QString("%1-%2.png").arg(dpi).arg(copia)));
      ASSERT_EQ(leidos, QStringList{b.codigo}) << copia;
      EXPECT_EQ(texto.count(leidos.first()), 2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boletas, BoletasPorResolucion,
                         ::testing::Values(QPair<int, int>{150, 2}, QPair<int, int>{200, 3},
                                           QPair<int, int>{300, 5}, QPair<int, int>{600, 9}),
                         [](const auto &info) { return std::to_string(info.param.first) + "ppp"; });

// Each copy carries the issue date, the version and the page: the bank's
// as well as the employer's.
TEST(Boletas, CadaEjemplarEsUnDocumentoCompleto) {
  prueba::CarpetaTemporal tmp;
  for (const Boleta &b : Boletas()) {
    SCOPED_TRACE(b.archivo.toStdString());
    Reporte r = Abrir(b, b.codigo);
    ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("b.pdf")); }), QString());
    const QString t = muestras::TextoPdf(tmp.archivo("b.pdf"));
    const int banco = t.indexOf("Ejemplar para el banco"), empleador = t.indexOf("Ejemplar para el empleador");
    ASSERT_GE(banco, 0);
    ASSERT_GT(empleador, banco);
    for (const QString &parte : {t.left(empleador), t.mid(empleador)}) {
      EXPECT_EQ(Plano(parte).count("Emitida el 14/12/2024 v19.0.0"), 1) << parte.toStdString();
      EXPECT_EQ(parte.count("Página 1 de 1"), 1);
      EXPECT_EQ(parte.count(b.codigo), 1);
    }
  }
}

// Other papers: the copies fit Letter and Legal as they fit A4, each copy
// read in its half of the page; a paper too small is refused with a reason,
// never printed with blocks over the cut.
TEST(Boletas, OtrosPapeles) {
  struct Caso {
    QPageSize::PageSizeId papel;
    QPageLayout::Orientation orientacion;
    bool cabe;
  };
  const QList<Caso> casos = {
      {QPageSize::A4, QPageLayout::Portrait, true},
      {QPageSize::Letter, QPageLayout::Portrait, true},
      {QPageSize::Legal, QPageLayout::Portrait, true},
      {QPageSize::Executive, QPageLayout::Portrait, true},
      {QPageSize::B5, QPageLayout::Portrait, true},
      {QPageSize::A4, QPageLayout::Landscape, true},
      {QPageSize::A5, QPageLayout::Portrait, false},
      {QPageSize::A6, QPageLayout::Portrait, false},
  };
  prueba::CarpetaTemporal tmp;
  const Boleta b = Boletas().first();
  for (const Caso &c : casos) {
    SCOPED_TRACE(QPageSize(c.papel).name().toStdString());
    Reporte r = Abrir(b, b.codigo);
    r.SetPagina(QPageLayout(QPageSize(c.papel), c.orientacion, QMarginsF()));
    EXPECT_EQ(r.Imprimible(), c.cabe);
    const QString error = prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("p.pdf")); });
    EXPECT_EQ(error.isEmpty(), c.cabe) << error.toStdString();
    if (!c.cabe) {
      EXPECT_TRUE(error.contains("papel")) << error.toStdString();
      EXPECT_EQ(error, r.Error());
      continue;
    }
    const QImage pagina = r.Imagen(1, 300).convertToFormat(QImage::Format_Grayscale8);
    for (int copia = 0; copia < 2; ++copia) {
      const QImage mitad = pagina.copy(0, copia * pagina.height() / 2, pagina.width(), pagina.height() / 2);
      const Barras barras = Medir(mitad, 300);
      ASSERT_GE(barras.fila, 0) << copia;
      EXPECT_EQ(LeerBanda(mitad, barras, 300, tmp.archivo(QString("c%1.png").arg(copia))),
                QStringList{b.codigo})
          << copia;
    }
  }
}

// A voucher whose payment code cannot be drawn is neither saved nor
// printed, and says why; the page still shows what it holds.
TEST(Boletas, SinCodigoValidoNoSeImprime) {
  const QString malo = muestras::Code128C(muestras::kCodigoEjemplo);
  QString otroControl = malo;
  otroControl[otroControl.size() - 2] = QChar(otroControl.at(otroControl.size() - 2).unicode() == 33 ? 34 : 33);
  prueba::CarpetaTemporal tmp;
  for (const Boleta &b : {Boletas()[0], Boletas()[1]}) {
    for (const QString &texto : {QString(), QString("12345"), otroControl, malo.left(malo.size() - 1)}) {
      SCOPED_TRACE(b.archivo.toStdString() + " " + texto.toStdString());
      Reporte r = Abrir(b, b.codigo);
      db::Recordset rs = b.datos(b.codigo);
      rs.SetValue(b.archivo == "RpBoleta.rpt" ? "PersonalMonotributo" : "CodeBar", texto);
      rs.Update();
      r.SetDataSource(rs);
      EXPECT_TRUE(r.Valido());
      EXPECT_FALSE(r.Imprimible());
      EXPECT_TRUE(r.Error().contains("código de pago")) << r.Error().toStdString();
      EXPECT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("x.pdf")); }), r.Error());
      EXPECT_FALSE(QFile::exists(tmp.archivo("x.pdf")));
      QPrinter impresora;
      impresora.setOutputFormat(QPrinter::PdfFormat);
      impresora.setOutputFileName(tmp.archivo("impreso.pdf"));
      EXPECT_EQ(prueba::MensajeDe([&] { r.Imprimir(impresora); }), r.Error());
      EXPECT_FALSE(QFile::exists(tmp.archivo("impreso.pdf")));
      EXPECT_FALSE(r.Imagen(1, 50).isNull());
    }
  }
}
