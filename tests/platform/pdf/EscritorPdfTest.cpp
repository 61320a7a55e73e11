// The PDF writer: what it writes is read back with the poppler tools
// (pdftotext, pdffonts, pdfinfo) and rendered with pdftoppm next to the same
// painting written by Qt's own PDF writer; many pages; files that cannot be
// written.
#include "platform/pdf/EscritorPdf.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/support/Lectura.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using pdf::EscritorPdf;

// The reports' fonts (no hinting, no shaping), in pixels of the painting.
QFont Fuente(double pixeles, bool negrita = false, bool italica = false, bool mono = false) {
  QFont f(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  f.setPixelSize(int(std::lround(pixeles)));
  f.setBold(negrita);
  f.setItalic(italica);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

QPageLayout Hoja(QPageSize::PageSizeId papel = QPageSize::A4,
                 QPageLayout::Orientation o = QPageLayout::Landscape) {
  return QPageLayout(QPageSize(papel), o, QMarginsF(), QPageLayout::Millimeter);
}

struct Linea {
  QFont fuente;
  QPointF donde;
  QString texto;
};

// The sample's texts, in points of a landscape A4.
QList<Linea> Textos() {
  return {
      {Fuente(14, true), {40, 60}, "Año Niño: Diseño «€ 1.234,56» nº 7 — AV Wa"},
      {Fuente(9), {40, 90},
       "Una línea larga con acentos áéíóú ÁÉÍÓÚ ñÑ üÜ ¿¡ y números 0123456789 que sigue y sigue "
       "hasta cerca del borde derecho de la hoja apaisada"},
      {Fuente(9, false, true), {40, 110}, "Itálica: perímetro ½ ºC"},
      {Fuente(9, true, false, true), {40, 130}, "Mono negrita 20-12345678-9"},
      {Fuente(8, false, false, true), {40, 145}, "Mono común: Página 3 de …"},
  };
}
const QString kRecortado = QStringLiteral("Recortado por la mitad");

// The sample page: texts in the report fonts, a band, lines (one dashed), a
// frame, a clipped text, an image, a turned text and box, a pen-width
// ellipse and a text sized in points.
void PintarMuestra(QPainter &p, double anchoDispositivo, QPointF corrimiento = {}) {
  p.setRenderHint(QPainter::Antialiasing);
  const double escala = anchoDispositivo / 842.0;
  p.scale(escala, escala);
  p.translate(corrimiento);
  for (const Linea &l : Textos()) {
    p.setFont(l.fuente);
    p.setPen(QColor(0x1f, 0x3a, 0x5f));
    p.drawText(l.donde, l.texto);
  }
  p.fillRect(QRectF(40, 160, 200, 30), QColor(0xdc, 0xe3, 0xeb));
  QPen pluma(QColor(0x1f, 0x3a, 0x5f), 1.2);
  pluma.setCapStyle(Qt::FlatCap);
  p.setPen(pluma);
  p.drawLine(QPointF(40, 210), QPointF(400, 210));
  QPen rayada(QColor(0x5a, 0x62, 0x6b), 0.8, Qt::DashLine);
  rayada.setCapStyle(Qt::FlatCap);
  p.setPen(rayada);
  p.drawLine(QPointF(40, 230), QPointF(400, 230));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(300, 160, 100, 40));

  p.save();
  p.setClipRect(QRectF(40, 240, 70, 30));
  p.setFont(Fuente(16));
  p.setPen(Qt::black);
  p.drawText(QPointF(40, 262), kRecortado);
  p.restore();

  QImage imagen(40, 20, QImage::Format_RGB32);
  imagen.fill(Qt::red);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) imagen.setPixel(x, y, qRgb(0, 0, 200));
  p.drawImage(QRectF(450, 160, 80, 40), imagen);

  p.save();
  p.translate(600, 300);
  p.rotate(-30);
  p.setFont(Fuente(12, true));
  p.setPen(Qt::darkRed);
  p.drawText(QPointF(0, 0), "Girado 30°");
  p.setPen(QPen(Qt::darkBlue, 1.5));
  p.drawRect(QRectF(0, 10, 80, 20));
  p.restore();

  p.setPen(QPen(Qt::darkGreen, 2));
  p.setBrush(QColor(200, 230, 200));
  p.drawEllipse(QRectF(450, 250, 60, 40));
  QPainterPath camino;
  camino.moveTo(40, 300);
  camino.cubicTo(120, 260, 160, 340, 240, 300);
  p.setBrush(Qt::NoBrush);
  p.drawPath(camino);

  QFont puntos(QStringLiteral("DejaVu Sans"));
  puntos.setPointSizeF(0.6);
  p.setFont(puntos);
  p.setPen(Qt::black);
  p.drawText(QPointF(40, 350), "Puntos");
}

QString Ejecutar(const QString &programa, const QStringList &argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page at `dpi`, in grays.
QImage Pagina(const QString &pdf, int dpi) {
  const QString base = pdf + ".render";
  Ejecutar("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, base});
  return QImage(base + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

// The share of pixels that differ by more than a quarter of the gray range
// after a 3x3 blur: anti-aliasing and interpolation go, a misplaced text or
// line stays.
double Diferencia(const QImage &a, const QImage &b) {
  if (a.isNull() || a.size() != b.size()) return 1;
  auto borroso = [](const QImage &s, int x, int y) {
    int t = 0;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) t += s.constScanLine(y + j)[x + i];
    return t / 9;
  };
  long distintos = 0;
  for (int y = 1; y < a.height() - 1; ++y)
    for (int x = 1; x < a.width() - 1; ++x)
      if (std::abs(borroso(a, x, y) - borroso(b, x, y)) > 64) ++distintos;
  return double(distintos) / (double(a.width()) * a.height());
}

void EscribirConQt(const QString &ruta, QPointF corrimiento = {}) {
  QPdfWriter qt(ruta);
  qt.setResolution(1200);
  qt.setPageLayout(Hoja());
  QPainter p(&qt);
  PintarMuestra(p, qt.width(), corrimiento);
}

// The texts read back exactly, the fonts embedded as subsets with their
// characters, the information, and the page as Qt's writer draws it.
TEST(EscritorPdf, MuestraSeLeeYSeVeComoConElEscritorDeQt) {
  prueba::CarpetaTemporal tmp;
  const QString nuestro = tmp.archivo("nuestro.pdf");
  {
    EscritorPdf pdf(nuestro, Hoja(), 1200);
    pdf.SetTitulo("Nómina de Empleados - Año 2024");
    pdf.SetCreador("Tarvine");
    QPainter p;
    ASSERT_TRUE(p.begin(&pdf));
    PintarMuestra(p, pdf.width());
    ASSERT_TRUE(p.end());
  }
  const QString texto = prueba::TextoPdfCrudo(nuestro);
  for (const Linea &l : Textos()) EXPECT_TRUE(texto.contains(l.texto)) << l.texto.toStdString() << "\n" << texto.toStdString();
  // The turned text may be read as two lines.
  for (const char *t : {"Girado 30°", "Puntos"})
    EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // The clip hides part of the drawing, not of the text.
  EXPECT_TRUE(texto.contains(kRecortado));

  const QString fuentes = Ejecutar("pdffonts", {nuestro});
  const QStringList filas = fuentes.split('\n', Qt::SkipEmptyParts).mid(2);
  EXPECT_EQ(filas.size(), 5) << fuentes.toStdString();
  for (const QString &f : filas) {
    EXPECT_TRUE(f.contains("CID TrueType") && f.contains("Identity-H")) << f.toStdString();
    EXPECT_TRUE(f.contains(QRegularExpression(R"(yes\s+yes\s+yes)"))) << f.toStdString();  // embedded, subset, map
  }
  const QString info = Ejecutar("pdfinfo", {nuestro});
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Title:\s+Nómina de Empleados - Año 2024\n)"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Creator:\s+Tarvine\n)"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+842 x 595 pts)"))) << info.toStdString();

  const QString qt = tmp.archivo("qt.pdf"), corrido = tmp.archivo("corrido.pdf");
  EscribirConQt(qt);
  EscribirConQt(corrido, QPointF(1.5, 0));
  const QImage nuestra = Pagina(nuestro, 100), deQt = Pagina(qt, 100);
  ASSERT_FALSE(nuestra.isNull());
  const double diferencia = Diferencia(nuestra, deQt);
  EXPECT_LT(diferencia, 0.0005);
  // The measure sees a drawing moved by a point and a half.
  EXPECT_GT(Diferencia(Pagina(corrido, 100), deQt), 10 * 0.0005);
}

// Thousands of pages: a valid file with every page, each with its text.
TEST(EscritorPdf, MilesDePaginas) {
  prueba::CarpetaTemporal tmp;
  const QString ruta = tmp.archivo("paginas.pdf");
  constexpr int kPaginas = 3000;
  {
    EscritorPdf pdf(ruta, Hoja(QPageSize::A7, QPageLayout::Portrait), 1200);
    QPainter p(&pdf);
    p.setFont(Fuente(120));
    for (int i = 1; i <= kPaginas; ++i) {
      if (i > 1) {
        ASSERT_TRUE(pdf.NuevaPagina());
      }
      p.drawText(QPointF(200, 400), QString("Página %1 de %2").arg(i).arg(kPaginas));
      p.drawLine(QPointF(200, 450), QPointF(1000, 450));
    }
    ASSERT_TRUE(p.end());
  }
  EXPECT_EQ(prueba::PaginasPdf(ruta), kPaginas);
  for (int n : {1, 1517, kPaginas})
    EXPECT_EQ(Ejecutar("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-enc", "UTF-8", ruta, "-"})
                  .trimmed(),
              QString("Página %1 de %2").arg(n).arg(kPaginas));
  // Not a page drawn before the painter began, nor after it ended.
  EscritorPdf sinPintor(tmp.archivo("nada.pdf"), Hoja());
  EXPECT_FALSE(sinPintor.NuevaPagina());
  EXPECT_FALSE(QFile::exists(tmp.archivo("nada.pdf")));
}

// A file that cannot be opened or written, or an image the spool cannot
// keep: the painter reports it, and the name keeps what it had (nothing,
// or the old file), with no temporary file left beside it.
TEST(EscritorPdf, ArchivoQueNoSePuedeEscribir) {
  struct Caso {
    const char *nombre;
    bool carpetaExiste;
    bool habiaArchivo;
    rlim_t limite;  // 0: none
    bool imagen;    // one page with an image larger than the limit, not 400 of text
  };
  const Caso casos[] = {
      {"carpeta que no existe", false, false, 0, false},
      {"disco lleno", true, false, 20000, false},
      {"disco lleno con un archivo anterior", true, true, 20000, false},
      {"imagen que no cabe en el disco", true, false, 300000, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::CarpetaTemporal tmp;
    const QString carpeta = c.carpetaExiste ? tmp.ruta() : tmp.archivo("no/existe");
    const QString ruta = QDir(carpeta).filePath("salida.pdf");
    if (c.habiaArchivo) {
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("anterior");
    }
    bool comenzo = false, termino = false;
    {
      std::unique_ptr<prueba::LimiteArchivo> limite;
      if (c.limite) {
        limite = std::make_unique<prueba::LimiteArchivo>(c.limite);
        ASSERT_TRUE(limite->Puesto());
      }
      EscritorPdf pdf(ruta, Hoja(), 1200);
      QPainter p;
      // Noise: its pixels do not compress below the limit.
      QImage ruido(800, 800, QImage::Format_RGB32);
      quint32 semilla = 12345;
      for (int y = 0; y < ruido.height(); ++y)
        for (int x = 0; x < ruido.width(); ++x) ruido.setPixel(x, y, semilla = semilla * 1664525u + 1013904223u);
      comenzo = p.begin(&pdf);
      if (comenzo && c.imagen) {
        p.setFont(Fuente(100));
        p.drawText(QPointF(500, 500), QString("Página con una imagen"));
        p.drawImage(QRectF(500, 1000, 4000, 4000), ruido);
        termino = p.end();
      } else if (comenzo) {
        p.setFont(Fuente(100));
        for (int i = 1; i <= 400; ++i) {
          if (i > 1) pdf.NuevaPagina();
          p.drawText(QPointF(500, 500), QString("Página %1 con texto que ocupa lugar").arg(i));
        }
        termino = p.end();
      }
    }
    EXPECT_EQ(comenzo, c.carpetaExiste);
    EXPECT_FALSE(termino);
    if (c.habiaArchivo) {
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), "anterior");
    }
    const QStringList quedan = QDir(tmp.ruta()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(quedan, c.habiaArchivo ? QStringList{"salida.pdf"} : QStringList{});
  }
}

}  // namespace
