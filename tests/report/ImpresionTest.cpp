// Printing a report through a printer (one that writes a PDF file, so that
// what reached it can be read back): what cannot be printed is said with
// its reason and nothing reaches the printer.
#include "Muestras.h"

#include "platform/report/Reporte.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace rpt;

// Printing that cannot be done is said, and nothing reaches the printer:
// a report without a layout (its opening's reason), a null report, a page
// range past the last page.
TEST(Reporte, ImpresionQueNoSePuedeHacer) {
  prueba::CarpetaTemporal tmp;
  Reporte nomina = AbrirReporte("RpNomiApo.rpt");
  nomina.SetDataSource(muestras::Nomina(10));
  ASSERT_LT(nomina.Paginas(), 50);
  struct Caso {
    const char *que;
    Reporte reporte;
    int desde;
    QString mensaje;
  } casos[] = {
      {"sin diseño", AbrirReporte("C:\\Tarvine\\RpNoExiste.rpt"), 0,
       "No se pudo abrir el informe \"RpNoExiste.rpt\": el programa no tiene un diseño con ese nombre."},
      {"nulo", Reporte(), 0, "No hay un informe."},
      {"rango sin páginas", nomina, 50, "No hay páginas para imprimir en el rango pedido."},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    const QString salida = tmp.archivo("impreso.pdf");
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(salida);
    if (c.desde > 0) {
      impresora.setPrintRange(QPrinter::PageRange);
      impresora.setFromTo(c.desde, c.desde + 1);
    }
    EXPECT_EQ(prueba::MensajeDe([&] { c.reporte.Imprimir(impresora); }), c.mensaje);
    EXPECT_FALSE(QFile::exists(salida));
  }
  // The same report prints the pages it has.
  const QString salida = tmp.archivo("bien.pdf");
  QPrinter impresora;
  impresora.setOutputFormat(QPrinter::PdfFormat);
  impresora.setOutputFileName(salida);
  ASSERT_EQ(prueba::MensajeDe([&] { nomina.Imprimir(impresora); }), QString());
  EXPECT_EQ(muestras::PaginasPdf(salida), nomina.Paginas());
}
