// The report layer: opening by file name, formula texts, the rows handed
// over, pages, PDF output read back with pdftotext, and the bar code on a
// voucher page read back with zbarimg.
#include "Muestras.h"

#include "platform/report/Reporte.h"
#include "tests/support/Falla.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/support/ProgresoVisto.h"
#include "tests/support/Prueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace rpt;
using muestras::Plano;

namespace {

// Every report file the program opens.
const QStringList kInformes = {
    "RpNomiApo.rpt",     "RpNomiPersonal.rpt", "rpNomiHistoAporte.rpt", "Rpddjj.rpt",
    "RpddjjH.rpt",       "RpTotalDJ.rpt",      "RpPagos.rpt",           "RpBoleta.rpt",
    "RpBoletaI.rpt",     "RpBoletaAc.rpt",     "RpBoletaIKOLT.rpt",     "rpBoletaKOLT.rpt",
    "RpBoletaE.rpt",
};


}  // namespace

TEST(Reporte, LiteralesDeFormula) {
  struct Caso {
    QString literal;
    QString texto;
  };
  const QList<Caso> casos = {
      {"'Empresa: ACME SA'", "Empresa: ACME SA"},
      {"''", ""},
      {"'O''Brien'", "O'Brien"},
      {"'O'Brien'", "O'Brien"},  // quote not doubled: still one text
      {"'''citado'''", "'citado'"},
      {"' v19.0.0'", " v19.0.0"},
      {"'( 1,5 %)'", "( 1,5 %)"},
      {"\"comillas \"\"dobles\"\"\"", "comillas \"dobles\""},
      {"sin comillas", "sin comillas"},
      {"'", "'"},
      {"", ""},
  };
  for (const Caso &c : casos) EXPECT_EQ(TextoDeLiteral(c.literal), c.texto) << c.literal.toStdString();
  for (const QString &t : {QString(), QString("a"), QString("O'Brien"), QString("''"),
                           QString("'x'"), QString("a\"b"), QString("x' , 2: 'y")})
    EXPECT_EQ(TextoDeLiteral(LiteralFormula(t)), t) << t.toStdString();
  EXPECT_EQ(LiteralFormula(""), "''");
  EXPECT_EQ(LiteralFormula("O'Brien"), "'O''Brien'");

  // A formula text is only text: it sets its own field and nothing else.
  Reporte r = AbrirReporte("Rpddjj.rpt");
  r.FormulaText(1, "'x'' , 2: ''y'");
  r.SetFormula(3, "'; 2 = 'z' {@2}");
  EXPECT_EQ(r.Formula(1), "x' , 2: 'y");
  EXPECT_EQ(r.Formula(2), "");
  EXPECT_EQ(r.Formula(3), "'; 2 = 'z' {@2}");
  r.SetFormula(0, "ignored");
  EXPECT_EQ(r.Formula(0), "");
}

TEST(Reporte, AbrePorNombreDeArchivo) {
  for (const QString &nombre : kInformes) {
    const QStringList rutas = {nombre, "C:\\Tarvine\\" + nombre, "/opt/tarvine/" + nombre,
                               "/x/" + nombre.toUpper()};
    for (const QString &ruta : rutas) {
      const Reporte r = AbrirReporte(ruta, 1);
      EXPECT_TRUE(r.Valido()) << ruta.toStdString();
      EXPECT_EQ(r.Archivo(), QString(ruta).mid(std::max(ruta.lastIndexOf('/'), ruta.lastIndexOf('\\')) + 1));
    }
  }
  EXPECT_GE(DefinicionesRegistradas().size(), kInformes.size());

  // A name without a layout: a report that says so and exports nothing.
  prueba::CarpetaTemporal tmp;
  Reporte malo = AbrirReporte("C:\\Tarvine\\RpNoExiste.rpt");
  EXPECT_FALSE(malo.Valido());
  EXPECT_FALSE(malo.EsNulo());
  EXPECT_TRUE(malo.Error().contains("RpNoExiste.rpt"));
  EXPECT_EQ(malo.Paginas(), 1);
  EXPECT_FALSE(malo.Imagen(1, 50).isNull());
  EXPECT_EQ(prueba::MensajeDe([&] { malo.ExportarPdf(tmp.archivo("x.pdf")); }),
            "No se pudo abrir el informe \"RpNoExiste.rpt\": el programa no tiene un diseño con ese nombre.");
  EXPECT_FALSE(QFile::exists(tmp.archivo("x.pdf")));
  // Released: an empty report does nothing.
  Reporte nulo;
  EXPECT_TRUE(nulo.EsNulo());
  EXPECT_EQ(nulo.Paginas(), 0);
  nulo.SetFormula(1, "x");
  nulo.SetDataSource(muestras::Nomina(1));
  EXPECT_EQ(nulo.Filas(), 0);
}

// The rows are the recordset's visible ones, in its order; the caller's
// cursor stays where it was.
TEST(Reporte, TomaLasFilasVisiblesSinMoverElCursor) {
  db::Recordset rs = muestras::Nomina(10);
  rs.SetFilter([](const db::Recordset &r) { return r.Value("ControlImportacionAFIP").toBool(); });
  ASSERT_EQ(rs.RecordCount(), 1);  // row 3
  rs.ClearFilter();
  rs.SetSort("Nombre DESC");
  rs.MoveFirst();
  rs.MoveNext();
  rs.MoveNext();
  const QVariant antes = rs.Value("CUIL");
  Reporte r = AbrirReporte("RpNomiPersonal.rpt");
  r.SetDataSource(rs);
  EXPECT_EQ(r.Filas(), 10);
  EXPECT_EQ(rs.Value("CUIL"), antes);
  EXPECT_EQ(rs.AbsolutePosition(), 3);

  rs.SetFilter([](const db::Recordset &x) { return x.Value("ControlImportacionAFIP").toBool(); });
  rs.MoveFirst();
  rs.MoveNext();  // at EOF
  r.SetDataSource(rs);
  EXPECT_EQ(r.Filas(), 1);
  EXPECT_TRUE(rs.Eof());

  // A closed recordset gives no rows; the listing still has its one page.
  r.SetDataSource(db::Recordset());
  EXPECT_EQ(r.Filas(), 0);
  EXPECT_EQ(r.Paginas(), 1);
}

// The same rows handed over as they lie in their recordset and from a
// recordset that holds them in another order, sorted back: the same rows
// and the same pages.
TEST(Reporte, LasMismasFilasEnOtroOrdenDanLasMismasPaginas) {
  const db::Recordset enOrden = muestras::Nomina(80);
  db::Recordset alReves;
  for (int i = 0; i < enOrden.FieldCount(); ++i)
    alReves.AppendField(enOrden.FieldDef(i).Name, enOrden.FieldDef(i).Type, enOrden.FieldDef(i).DefinedSize);
  alReves.Open();
  const QVector<QVector<QVariant>> filas = enOrden.ValoresVisibles();
  for (auto f = filas.crbegin(); f != filas.crend(); ++f) {
    alReves.AddNew();
    for (int i = 0; i < f->size(); ++i) alReves.SetValue(i, (*f)[i]);
    alReves.Update();
  }
  alReves.SetSort("NroDocumento");
  Reporte a = AbrirReporte("RpNomiApo.rpt");
  Reporte b = AbrirReporte("RpNomiApo.rpt");
  a.SetDataSource(enOrden);
  b.SetDataSource(alReves);
  ASSERT_EQ(a.Filas(), 80);
  ASSERT_EQ(b.Filas(), 80);
  for (int f = 0; f < 80; ++f)
    for (const QString &campo : a.Campos()) ASSERT_EQ(a.Valor(f, campo), b.Valor(f, campo)) << f;
  ASSERT_GE(a.Paginas(), 3);
  ASSERT_EQ(a.Paginas(), b.Paginas());
  for (int p = 1; p <= a.Paginas(); ++p) EXPECT_EQ(a.Imagen(p, 40), b.Imagen(p, 40)) << p;
}

// The sample report rendered to PDF offscreen and read back: title, the
// title formula with an apostrophe and quotes as typed, a row with an
// apostrophe, the totals and "Página N de M" on every page.
TEST(Reporte, ListadoEnPdf) {
  prueba::CarpetaTemporal tmp;
  const QString empresa = "Empresa: 30-10000001-2 O'Higgins \"La Nueva\" S.A.   Periodo: 2009/03  Secuencia: 0";
  Reporte r = AbrirReporte("C:\\Tarvine\\RpNomiApo.rpt", 1);
  r.SetDataSource(muestras::Nomina(80));
  r.FormulaText(1, LiteralFormula(empresa));
  const int paginas = r.Paginas();
  ASSERT_GE(paginas, 3);
  const QString pdf = tmp.archivo("nomina.pdf");
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(pdf); }), QString());
  EXPECT_EQ(muestras::PaginasPdf(pdf), paginas);
  const QString texto = muestras::TextoPdf(pdf);
  ASSERT_FALSE(texto.isEmpty());
  const QString plano = Plano(texto);
  EXPECT_TRUE(plano.contains("Nómina de Empleados - Aportes y Contribuciones"));
  EXPECT_TRUE(plano.contains(Plano(empresa))) << texto.left(800).toStdString();
  EXPECT_TRUE(plano.contains("D'Angelo, María José"));
  for (int n = 1; n <= paginas; ++n)
    EXPECT_TRUE(plano.contains(QString("Página %1 de %2").arg(n).arg(paginas))) << n;
  EXPECT_FALSE(plano.contains(QString("Página %1 de").arg(paginas + 1)));
  // 80 rows of 10,50 in Art. 57; the count of employees.
  EXPECT_TRUE(plano.contains("840,00"));
  EXPECT_TRUE(plano.contains("Cantidad de empleados: 80"));
  // The title block and the column headings are on every page.
  EXPECT_EQ(texto.count("Apellido y Nombre"), paginas);
  EXPECT_EQ(texto.count("O'Higgins \"La Nueva\" S.A."), paginas);
}

// A PDF that cannot be written whole (the disk full midway, a folder that
// does not exist) is refused with its message, and the name keeps what it
// had: the old file, or none.
TEST(Reporte, PdfQueNoSePuedeEscribir) {
  prueba::CarpetaTemporal tmp;
  Reporte r = AbrirReporte("RpNomiApo.rpt");
  r.SetDataSource(muestras::Nomina(80));
  const QString nuevo = tmp.archivo("nuevo.pdf"), viejo = tmp.archivo("viejo.pdf");
  {
    QFile f(viejo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
  }
  for (const QString &ruta : {nuevo, viejo}) {
    QString error;
    {
      prueba::LimiteArchivo limite(16384);
      ASSERT_TRUE(limite.Puesto());
      error = prueba::MensajeDe([&] { r.ExportarPdf(ruta); });
    }
    // The size limit is said as a full disk.
    EXPECT_EQ(error, QString("No se pudo escribir el archivo \"%1\": no hay espacio suficiente en el disco; "
                             "libere espacio o elija otra carpeta.")
                         .arg(ruta));
  }
  EXPECT_FALSE(QFile::exists(nuevo));
  QFile f(viejo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "anterior");
  EXPECT_EQ(QDir(tmp.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"viejo.pdf"});
  const QString sinCarpeta = tmp.archivo("no/existe.pdf");
  EXPECT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(sinCarpeta); }), QString("No se pudo escribir el archivo \"%1\": la carpeta no existe.").arg(sinCarpeta));
  // Once the disk has room, the same report is written.
  EXPECT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(nuevo); }), QString());
  EXPECT_EQ(muestras::PaginasPdf(nuevo), r.Paginas());
}

// Laying a report out a few rows at a time reports to the one progress
// interface: the size of the work once, when the layout starts, then how
// much is done after each piece, rising to the whole once every page is.
TEST(Reporte, PrepararEnTramosInformaElAvance) {
  struct Caso {
    const char *archivo;
    db::Recordset filas;
    long tramo;
  } casos[] = {{"RpNomiApo.rpt", muestras::Nomina(3000), 700}, {"Rpddjj.rpt", muestras::Declaracion("Ñandú SA"), 1}};
  for (Caso &c : casos) {
    SCOPED_TRACE(c.archivo);
    Reporte r = AbrirReporte(c.archivo);
    r.SetDataSource(c.filas);
    prueba::ProgresoVisto visto;
    QList<long> valores;
    visto.alValor = [&](long v) { valores.append(v); };
    int llamadas = 0;
    bool listo = false;
    while (!listo && llamadas < 1000) {
      listo = r.Preparar(c.tramo, &visto);
      ++llamadas;
      ASSERT_EQ(visto.Totales().size(), 1);
      EXPECT_EQ(visto.Ultimo() == visto.Totales().first(), listo);
    }
    ASSERT_TRUE(listo);
    ASSERT_EQ(valores.size(), llamadas);
    for (qsizetype i = 1; i < valores.size(); ++i) EXPECT_GT(valores[i], valores[i - 1]);
    EXPECT_GT(valores.first(), 0);
    if (c.tramo > 1) {
      EXPECT_GT(llamadas, 2);  // a long listing takes several pieces
    }
    // Once laid out, another call tells the whole work done.
    prueba::ProgresoVisto despues;
    EXPECT_TRUE(r.Preparar(c.tramo, &despues));
    EXPECT_EQ(despues.Ultimo(), visto.Totales().first());
  }
}

// Groups with subtotals (the company's declarations by year), and an empty
// listing.
TEST(Reporte, GruposYSubtotales) {
  db::Recordset rs;
  rs.AppendField("Periodo", db::adVarWChar, 7);
  rs.AppendField("Secuencia", db::adSmallInt);
  rs.AppendField("AporteArt57", db::adDouble);
  rs.AppendField("AporteOS_Personales", db::adDouble);
  rs.AppendField("AporteOS_Contribuciones", db::adDouble);
  rs.AppendField("Aporte1273", db::adDouble);
  rs.Open();
  const QList<QPair<QString, double>> filas = {
      {"2024/02", 100}, {"2024/01", 50.5}, {"2023/12", 10}, {"2023/11", 20}, {"2023/10", 30}};
  for (const auto &f : filas) {
    rs.AddNew();
    rs.SetValue("Periodo", f.first);
    rs.SetValue("Secuencia", 0);
    rs.SetValue("AporteArt57", f.second);
    rs.SetValue("AporteOS_Personales", 1.0);
    rs.SetValue("AporteOS_Contribuciones", 2.0);
    rs.SetValue("Aporte1273", f.first == "2023/10" ? db::Null() : QVariant(0.0));
    rs.Update();
  }
  prueba::CarpetaTemporal tmp;
  Reporte r = AbrirReporte("RpTotalDJ.rpt");
  r.SetDataSource(rs);
  r.FormulaText(1, "'30-10000001-2 ACME SA'");
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("dj.pdf")); }), QString());
  const QString plano = Plano(muestras::TextoPdf(tmp.archivo("dj.pdf")));
  EXPECT_TRUE(plano.contains("Empresa: 30-10000001-2 ACME SA"));
  EXPECT_TRUE(plano.contains("Año 2024"));
  EXPECT_TRUE(plano.contains("Año 2023"));
  EXPECT_TRUE(plano.contains("Subtotal Año 2024")) << plano.toStdString();
  EXPECT_TRUE(plano.contains("150,50"));  // 2024: 100 + 50,50
  EXPECT_TRUE(plano.contains("60,00"));   // 2023: 10 + 20 + 30
  EXPECT_TRUE(plano.contains("210,50"));  // all
  // Obra social per row: 3,00, except 2023/10 whose Null term leaves it blank:
  // four rows plus the 2024 subtotal (6,00) and the 2023 one (6,00) and total 12,00.
  EXPECT_EQ(plano.count("3,00"), 4);
  EXPECT_TRUE(plano.contains("12,00"));
  EXPECT_TRUE(plano.contains("Cantidad de declaraciones: 5"));

  db::Recordset vacio;
  vacio.AppendField("Periodo", db::adVarWChar, 7);
  vacio.Open();
  r.SetDataSource(vacio);
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("vacio.pdf")); }), QString());
  const QString v = Plano(muestras::TextoPdf(tmp.archivo("vacio.pdf")));
  EXPECT_TRUE(v.contains("No hay registros para informar."));
  EXPECT_TRUE(v.contains("Página 1 de 1"));
}

// The declaration form: lines that depend on formulas, rates after their
// labels, a Null amount printed blank.
TEST(Reporte, DeclaracionConSusFormulas) {
  prueba::CarpetaTemporal tmp;
  Reporte r = AbrirReporte("Rpddjj.rpt");
  r.SetDataSource(muestras::Declaracion("Panadería L'Aurora"));
  r.FormulaText(3, "' v19.0.0'");
  r.FormulaText(1, "''");
  r.FormulaText(2, "''");
  r.FormulaText(7, "''");
  r.FormulaText(4, "'(1 %)'");
  r.FormulaText(5, "'(1,5 %)'");
  r.FormulaText(6, "'(2,5 %)'");
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("a.pdf")); }), QString());
  QString t = Plano(muestras::TextoPdf(tmp.archivo("a.pdf")));
  EXPECT_TRUE(t.contains("Declaración Jurada de Aportes y Contribuciones"));
  EXPECT_TRUE(t.contains("Empleador: Panadería L'Aurora"));
  EXPECT_TRUE(t.contains("Cuota sindical Art. 57 (2,5 %)"));
  EXPECT_TRUE(t.contains("Contribución Art. 58 (1,5 %)"));
  EXPECT_TRUE(t.contains("Contribución Art. 55 (Vortan) (1 %)"));
  EXPECT_TRUE(t.contains("1.222,25"));  // 525 + 418,35 + 278,90
  EXPECT_TRUE(t.contains("Tarvine v19.0.0"));
  EXPECT_FALSE(t.contains("Aporte extraordinario", Qt::CaseInsensitive));
  EXPECT_TRUE(t.contains("Página 1 de 1"));

  r.FormulaText(1, "'Aporte Extraordinario Solidario:'");
  r.FormulaText(2, "'1.234,56'");
  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("b.pdf")); }), QString());
  t = Plano(muestras::TextoPdf(tmp.archivo("b.pdf")));
  EXPECT_TRUE(t.contains("Aporte Extraordinario Solidario: 1.234,56"));
  EXPECT_FALSE(t.contains("Aporte extraordinario 1.234,56"));
}

// A voucher page: the payment code's bar code, drawn from the font text in
// the row, is read back by a scanner on both copies.
TEST(Reporte, BoletaConCodigoDeBarras) {
  prueba::CarpetaTemporal tmp;
  Reporte r = AbrirReporte("C:\\Tarvine\\RpBoleta.rpt");
  r.SetDataSource(muestras::BoletaAportes(muestras::kCodigoEjemplo));
  r.FormulaText(1, "' Panadería L''Aurora'");
  r.FormulaText(2, "'1.920,35'");
  r.FormulaText(4, "'14/12/2024  v19.0.0'");
  r.FormulaText(5, "'PAGO DE APORTES'");
  r.FormulaText(6, LiteralFormula(muestras::kCodigoEjemplo));
  r.FormulaText(7, "'(2 %)'");
  r.FormulaText(8, "'( 3,5 %)'");
  r.FormulaText(9, "'(3,0%)'");
  ASSERT_EQ(r.Paginas(), 1);
  const QImage pagina = r.Imagen(1, 300);
  ASSERT_FALSE(pagina.isNull());
  // One copy of the voucher in each half of the page.
  for (int mitad = 0; mitad < 2; ++mitad) {
    const QString png = tmp.archivo(QString("boleta%1.png").arg(mitad));
    ASSERT_TRUE(pagina.copy(0, mitad * pagina.height() / 2, pagina.width(), pagina.height() / 2).save(png));
    EXPECT_EQ(muestras::LeerCodigos(png), QStringList{muestras::kCodigoEjemplo}) << mitad;
  }

  ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(tmp.archivo("boleta.pdf")); }), QString());
  const QString t = Plano(muestras::TextoPdf(tmp.archivo("boleta.pdf")));
  EXPECT_TRUE(t.contains("PAGO DE APORTES"));
  EXPECT_TRUE(t.contains("Empleador: Panadería L'Aurora"));
  EXPECT_TRUE(t.contains("Total a depositar 1.920,35"));
  EXPECT_TRUE(t.contains("Emitida el 14/12/2024 v19.0.0"));
  EXPECT_EQ(t.count(muestras::kCodigoEjemplo), 2);
  // The "Aporte especial" line belongs to 2005/07 only.
  EXPECT_FALSE(t.contains("Aporte especial"));
}


// The vouchers bound to the voucher record: each prints its title (formula
// 5), the company (1), the date and version (4), the code's digits (6), the
// rate texts of the interest voucher (7 and 8), the record's fields, and the
// bar code of CodeBar that a scanner reads back.
TEST(Reporte, BoletasDelRegistroImprimenLoQueRecibenYSuCodigo) {
  struct Caso {
    QString archivo;
    bool acta;
    QString titulo;
    QMap<int, QString> mas;  // further formulas
    QStringList textos;      // printed, as pdftotext reads them (blanks simplified)
  };
  const QList<Caso> casos = {
      {"RpBoletaI.rpt", false, "PAGO DE INTERESES", {{7, "( 3,5 %)"}, {8, "( 1 %)"}},
       {"Período 2024/03", "Secuencia 2", "Fecha de pago 14/12/2024", "Capital 7,00",
        "( 3,5 %) ( 1 %)"}},
      {"RpBoletaAc.rpt", true, "PAGO DE ACTAS", {},
       {"Nº de acta 1234567", "Fecha del acta 03/02/2024", "Deuda capital 1.000,00",
        "Deuda intereses 57,25"}},
      {"RpBoletaIKOLT.rpt", false, "PAGO DE INTERESES EXTRAORDINARIO", {},
       {"Período 2024/03", "Secuencia 2", "Fecha de pago 14/12/2024", "Días de atraso 11",
        "Capital 7,00"}},
      {"rpBoletaKOLT.rpt", false, "PAGO APORTE EXTRAORDINARIO", {},
       {"Período 2024/03", "Secuencia 2", "Fecha de pago 14/12/2024",
        "Personal jornada completa 11", "Personal media jornada 7"}},
      {"RpBoletaE.rpt", false, "PAGO APORTE Dto.665/19 (9%)", {},
       {"Período 2024/03", "Secuencia 2", "Fecha de pago 14/12/2024",
        "Personal jornada completa 11", "Personal media jornada 7"}},
  };
  // The fund's layout for the fund's vouchers, the union's for the others.
  const QString union_ = muestras::kCodigoEjemplo;
  const QString fondo = "4718000150003010000001240240310000150000123150320240000000";
  prueba::CarpetaTemporal tmp;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.archivo.toStdString());
    const QString codigo = c.archivo.contains("KOLT") ? fondo : union_;
    Reporte r = AbrirReporte("C:\\Tarvine\\" + c.archivo, 1);
    r.SetDataSource(muestras::RegistroBoleta(c.acta, codigo));
    r.FormulaText(1, LiteralFormula(" Panadería L'Aurora"));
    r.FormulaText(4, "'20/12/2024  v19.0.0'");
    r.FormulaText(5, LiteralFormula(c.titulo));
    r.FormulaText(6, LiteralFormula(codigo));
    for (auto it = c.mas.begin(); it != c.mas.end(); ++it) r.FormulaText(it.key(), LiteralFormula(it.value()));
    ASSERT_EQ(r.Paginas(), 1);
    const QString pdf = tmp.archivo(c.archivo + ".pdf");
    ASSERT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(pdf); }), QString());
    const QString t = Plano(muestras::TextoPdf(pdf));
    QStringList esperados = c.textos;
    esperados << c.titulo << "Empleador: Panadería L'Aurora" << "C.U.I.T. 30-10000001-2"
              << "Emitida el 20/12/2024 v19.0.0"
              << "Total a depositar 12.345,67";
    for (const QString &e : esperados) EXPECT_TRUE(t.contains(e)) << e.toStdString() << "\n" << t.toStdString();
    EXPECT_EQ(t.count(codigo), 2);
    // The upper copy's bar code, read back.
    const QImage pagina = r.Imagen(1, 200);
    const QString png = tmp.archivo(c.archivo + ".png");
    ASSERT_TRUE(pagina.copy(0, 0, pagina.width(), pagina.height() / 2).save(png));
    EXPECT_EQ(muestras::LeerCodigos(png), QStringList{codigo});
  }

  // The differences of Art. 55 and 58 carry no counts: their lines are left out.
  Reporte d = AbrirReporte("RpBoletaE.rpt");
  db::Recordset rs = muestras::RegistroBoleta(false, union_);
  rs.SetValue("Dias", 0);
  rs.SetValue("Capital", 0.0);
  rs.Update();
  d.SetDataSource(rs);
  d.FormulaText(5, "'PAGO DIF ART 55'");
  ASSERT_EQ(prueba::MensajeDe([&] { d.ExportarPdf(tmp.archivo("dif.pdf")); }), QString());
  const QString t = Plano(muestras::TextoPdf(tmp.archivo("dif.pdf")));
  EXPECT_TRUE(t.contains("PAGO DIF ART 55"));
  EXPECT_FALSE(t.contains("Personal jornada completa"));
  EXPECT_FALSE(t.contains("Personal media jornada"));
}

// The work summary, the contribution history and the issued vouchers print
// their formula 1 and the fields of the rows their callers hand over.
TEST(Reporte, ResumenHistoricoYPagosImprimenLoQueReciben) {
  prueba::CarpetaTemporal tmp;
  // Saves the report as PDF and checks each text is printed; returns the text.
  auto imprime = [&](Reporte &r, const QString &nombre, std::initializer_list<const char *> esperados) {
    const QString pdf = tmp.archivo(nombre);
    EXPECT_EQ(prueba::MensajeDe([&] { r.ExportarPdf(pdf); }), QString());
    const QString t = Plano(muestras::TextoPdf(pdf));
    for (const char *e : esperados)
      EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e << "\n" << t.toStdString();
    return t;
  };

  // The work summary: the 22 fields of the declaration row, no formula.
  Reporte h = AbrirReporte("C:\\Tarvine\\RpddjjH.rpt", 1);
  h.SetDataSource(muestras::Declaracion("Panadería L'Aurora"));
  imprime(h, "h.pdf", {"Resumen de Trabajo", "Empleador: Panadería L'Aurora", "C.U.I.T.: 30-10000001-2",
                        "Período: 2011/04", "Nº KOLT: 1234", "Nº ZUR: 56789", "Nº Vortan: 4321",
                        "Personal media jornada 3", "Personal jornada completa 9",
                        "Total del personal 12", "a ZUR 8", "Personal con obra social KOLT 11",
                        "Monotributistas 0", "25.430,50", "762,92", "1.525,83", "21.000,00", "525,00",
                        "27.890,00", "418,35", "278,90", "Decreto 1273 0,00"});

  // The contribution history: the employee in formula 1, one line a row.
  db::Recordset historia;
  for (const char *c : {"CUIL", "idTipoDocumento", "NroDocumento", "Nombre", "Periodo", "Secuencia", "CUIT"})
    historia.AppendField(c, db::adVarWChar, 30);
  for (const char *c : {"ImpArt57", "ImpArt58", "ImpArt55", "AumentoSalario"})
    historia.AppendField(c, db::adDouble);
  historia.Open();
  const QList<QStringList> filas = {{"2009/03", "0", "30-10000001-2", "12.5", "0", "1234.5", "100"},
                                    {"2010/07", "1", "30-70000002-9", "20", "3.1", "0", ""}};
  for (const QStringList &f : filas) {
    historia.AddNew();
    historia.SetValue("CUIL", "20-20000000-0");
    historia.SetValue("idTipoDocumento", "DU");
    historia.SetValue("NroDocumento", "20000000");
    historia.SetValue("Nombre", "D'Angelo, María José");
    historia.SetValue("Periodo", f[0]);
    historia.SetValue("Secuencia", f[1]);
    historia.SetValue("CUIT", f[2]);
    const char *importes[] = {"ImpArt57", "ImpArt58", "ImpArt55", "AumentoSalario"};
    for (int i = 0; i < 4; ++i)
      historia.SetValue(importes[i], f[3 + i].isEmpty() ? db::Null() : QVariant(f[3 + i].toDouble()));
    historia.Update();
  }
  historia.MoveFirst();
  Reporte a = AbrirReporte("C:\\Tarvine\\rpNomiHistoAporte.rpt", 1);
  a.SetDataSource(historia);
  a.FormulaText(1, LiteralFormula("20-20000000-0 D'Angelo, María José  (DU-20000000)"));
  imprime(a, "a.pdf", {"Empleado: 20-20000000-0 D'Angelo, María José (DU-20000000)",
                        "2009/03 0 30-10000001-2 12,50 0,00 1.234,50 100,00",
                        "2010/07 1 30-70000002-9 20,00 3,10 0,00",
                        "Cantidad de declaraciones: 2"});

  // The issued vouchers: formula 1 "Empresa: ..." as given, every column.
  db::Recordset pagos;
  pagos.AppendField("idPago", db::adInteger);
  for (const char *c : {"idTipoPago", "Cuit", "Periodo"}) pagos.AppendField(c, db::adVarWChar, 13);
  for (const char *c : {"Secuencia", "Dias", "NroActa1"}) pagos.AppendField(c, db::adInteger);
  for (const char *c : {"FechapagoAnterior", "FechaACTA", "Fecha"}) pagos.AppendField(c, db::adDate);
  for (const char *c : {"Deuda", "Capital", "Interes"}) pagos.AppendField(c, db::adDouble);
  pagos.Open();
  pagos.AddNew();
  pagos.SetValue("idPago", 7);
  pagos.SetValue("idTipoPago", "I");
  pagos.SetValue("Cuit", "30-10000001-2");
  pagos.SetValue("Periodo", "2024/03");
  pagos.SetValue("Secuencia", 1);
  pagos.SetValue("Dias", 45);
  pagos.SetValue("FechapagoAnterior", QDate(2024, 4, 15));
  pagos.SetValue("Fecha", QDate(2024, 5, 30));
  pagos.SetValue("Deuda", 1500.5);
  pagos.SetValue("Capital", 1400.0);
  pagos.SetValue("Interes", 100.5);
  pagos.Update();
  pagos.AddNew();
  pagos.SetValue("idPago", 6);
  pagos.SetValue("idTipoPago", "A");
  pagos.SetValue("Cuit", "30-10000001-2");
  pagos.SetValue("NroActa1", 1234567);
  pagos.SetValue("FechaACTA", QDate(2024, 2, 3));
  pagos.SetValue("Fecha", QDate(2024, 5, 2));
  pagos.SetValue("Deuda", 2000.0);
  pagos.Update();
  pagos.MoveFirst();
  Reporte p = AbrirReporte("C:\\Tarvine\\RpPagos.rpt", 1);
  p.SetDataSource(pagos);
  p.FormulaText(1, LiteralFormula("Empresa: 30-10000001-2 Panadería L'Aurora"));
  const QString t = imprime(p, "p.pdf", {"Empresa: 30-10000001-2 Panadería L'Aurora",
                        "7 INTERESES 2024/03 1 30/05/2024 1.500,50 1.400,00 100,50 45 15/04/2024",
                        "6 ACTAS 02/05/2024 2.000,00 1234567 03/02/2024", "Cantidad de boletas: 2"});
  EXPECT_LT(t.indexOf("7 INTERESES"), t.indexOf("6 ACTAS"));  // in the order handed over
}

// Every layout renders, with no rows and with one row of Nulls, without
// failing: a caller that hands an unexpected recordset gets blank fields.
TEST(Reporte, TodosLosDisenosConDatosVaciosONulos) {
  db::Recordset nulos;
  for (const char *c : {"Cuit", "Periodo", "Secuencia", "CodeBar", "Deposito", "Nombre"})
    nulos.AppendField(c, db::adVarWChar, 20);
  nulos.Open();
  nulos.AddNew();
  nulos.Update();
  for (const QString &nombre : kInformes) {
    for (const bool conFila : {false, true}) {
      Reporte r = AbrirReporte(nombre);
      db::Recordset rs = conFila ? nulos : db::Recordset();
      r.SetDataSource(rs);
      ASSERT_GE(r.Paginas(), 1) << nombre.toStdString();
      const QImage img = r.Imagen(1, 40);
      ASSERT_FALSE(img.isNull()) << nombre.toStdString();
      EXPECT_GT(img.width(), 100);
    }
  }
}

// A different paper cuts the pages again; a page painted anywhere is scaled.
TEST(Reporte, PapelYOrientacion) {
  Reporte r = AbrirReporte("RpNomiPersonal.rpt");
  r.SetDataSource(muestras::Nomina(100));
  EXPECT_EQ(r.Pagina().orientation(), QPageLayout::Landscape);
  const int apaisado = r.Paginas();
  const QImage a = r.Imagen(1, 50);
  EXPECT_GT(a.width(), a.height());
  const quint64 rev = r.Revision();
  r.SetPagina(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
  EXPECT_NE(r.Revision(), rev);
  EXPECT_NE(r.Paginas(), apaisado);  // the pages are cut again for the new paper
  const QImage b = r.Imagen(1, 50);
  EXPECT_LT(b.width(), b.height());
  EXPECT_TRUE(r.Imagen(0, 50).isNull());
  EXPECT_TRUE(r.Imagen(r.Paginas() + 1, 50).isNull());
}
