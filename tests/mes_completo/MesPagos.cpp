// The month's second half: the vouchers and their PDF files, the tax
// agency's roster file and its import, the backup, the deleted company and
// the restore, and the exchange file opened by a new user's program.
#include "MesCompleto.h"

#include "Usuario.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"
#include "tests/support/Lectura.h"
#include "tests/zip/ArchivosZip.h"
#include "vouchers/ui/FrmGenerarBoletas.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace usuario;

namespace mes {

namespace {

// The first page of a PDF file drawn at 300 dpi into `png` (pdftoppm).
bool PaginaPdf(const QString &pdf, const QString &png) {
  QProcess p;
  QString raiz = png;
  raiz.chop(4);
  p.start("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, raiz});
  return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(png);
}

// "1234.5" as the user types an amount: "1234,50".
QString ConComa(const QString &punto) { return QString(punto).replace('.', ','); }
// An amount as the vouchers print it: "231.750,00".
QString Impreso(double importe) { return QLocale(QLocale::Spanish, QLocale::Argentina).toString(importe, 'f', 2); }

// Saves the next report viewer's report as PDF at `ruta`, then closes it.
void GuardarVisorComoPdf(const QString &ruta, int *vistos) {
  AlAbrirse([ruta, vistos](QDialog *v) {
    ++*vistos;
    EXPECT_EQ(v->objectName(), "FrmViewer");
    ui::prueba::SiguienteArchivo(ruta);
    Clic(v, "cmdGuardarPdf");
    v->reject();
  });
}

}  // namespace

void MesCompleto::EmitirBoletas(QWidget *dj) {
  const QString w = QString("CUIT = '%1' AND Periodo = '%2' AND Secuencia = 0").arg(kCuit, kPeriodo);
  const QString total = Filas("SELECT printf('%.2f', AporteArt57 + AporteArt58 + AporteArt55) FROM "
                              "DeclaracionesJuradas WHERE " + w).value(0);
  capital = total.toDouble();
  ASSERT_GT(capital, 0);
  pdfAportes = archivos.archivo("aportes.pdf");
  pdfIntereses = archivos.archivo("intereses.pdf");
  int visores = 0;
  bool abierto = false;
  AlAbrirse([&](QDialog *b) {
    abierto = true;
    EXPECT_EQ(b->objectName(), "FrmGenerarBoletas");
    auto *concepto = Control<QComboBox>(b, "CboPago");
    ASSERT_EQ(concepto->currentIndex(), 0);
    GuardarVisorComoPdf(pdfAportes, &visores);
    Clic(b, "CmImprimir");
    ASSERT_EQ(visores, 1);
    // The interest of the same period paid 40 days after its due date,
    // 15/04/2024, on the total of the contributions: the user pays on
    // 25/05/2024, the day the voucher is issued.
    auto *boletas = qobject_cast<FrmGenerarBoletas *>(b);
    ASSERT_TRUE(boletas);
    boletas->Hoy = [] { return QDate(2024, 5, 25); };
    ElegirConTeclado(concepto, 1);
    const QList<std::pair<QString, QString>> tecleo = {{"TextDJ(3)", "2024"},
                                                        {"TextDJ(2)", "03"},
                                                        {"TextDJ(5)", ConComa(total)},
                                                        {"dtpFechaCapital", "25052024"},
                                                        {"dtpFechaPago", "25052024"}};
    for (const auto &[caja, texto] : tecleo) {
      Escribir(b, caja, texto);
      Tab();
    }
    EXPECT_EQ(Control<QLabel>(b, "LbVencimiento")->text(), "15/04/2024");
    auto *grilla = Control<QTableWidget>(b, "GrillaTrans");
    ASSERT_EQ(grilla->rowCount(), 2);  // the title and one rate period
    EXPECT_EQ(grilla->item(1, 3)->text(), "40");
    // 0,1 % a day for 40 days, rounded to the cent.
    const QString interes = Impreso(qRound64(capital * 0.001 * 40 * 100) / 100.0);
    EXPECT_EQ(grilla->item(1, 5)->text(), interes);
    GuardarVisorComoPdf(pdfIntereses, &visores);
    const int antes = CantidadMensajes();
    Clic(b, "CmImprimir");
    EXPECT_EQ(visores, 2) << MensajesDesde(antes).join("|").toStdString();
  });
  Clic(dj, "cmBoletas");
  ASSERT_TRUE(abierto);
  // The register has the contributions voucher and the interest voucher.
  EXPECT_EQ(Filas(QString("SELECT idTipoPago, Periodo, Secuencia FROM Pagos WHERE Cuit = '%1' ORDER BY idPago")
                      .arg(kCuit)),
            (QStringList{"P|2024/03|0", "I|2024/03|0"}));
}

void MesCompleto::RevisarBoletaAportes() {
  const QString texto = prueba::TextoPdf(pdfAportes);
  ASSERT_FALSE(texto.isEmpty()) << "no PDF text";
  EXPECT_TRUE(texto.contains(kNombre)) << texto.toStdString();
  EXPECT_TRUE(texto.contains(kCuit)) << texto.toStdString();
  EXPECT_TRUE(texto.contains("03/2024") || texto.contains("2024/03")) << texto.toStdString();
  const QString total = Impreso(capital);
  EXPECT_TRUE(texto.contains(total)) << total.toStdString() << "\n" << texto.toStdString();
  // The bar code on the paper reads exactly the payment code printed under it.
  const QString png = archivos.archivo("aportes.png");
  ASSERT_TRUE(PaginaPdf(pdfAportes, png));
  const QStringList leidos = prueba::LeerCodigos(png);
  ASSERT_EQ(leidos.size(), 1) << leidos.join("|").toStdString();
  EXPECT_GE(leidos[0].size(), 20);
  EXPECT_TRUE(QString(texto).remove(' ').contains(leidos[0])) << leidos[0].toStdString();
}

void MesCompleto::RevisarBoletaIntereses() {
  const QString texto = prueba::TextoPdf(pdfIntereses);
  ASSERT_FALSE(texto.isEmpty()) << "no PDF text";
  EXPECT_TRUE(texto.contains(kNombre)) << texto.toStdString();
  // The period, the capital paid late and its 40 days of interest.
  EXPECT_TRUE(texto.contains(kPeriodo)) << texto.toStdString();
  EXPECT_TRUE(texto.contains(Impreso(capital))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(Impreso(qRound64(capital * 0.001 * 40 * 100) / 100.0))) << texto.toStdString();
  const QString png = archivos.archivo("intereses.png");
  ASSERT_TRUE(PaginaPdf(pdfIntereses, png));
  const QStringList leidos = prueba::LeerCodigos(png);
  ASSERT_EQ(leidos.size(), 1) << leidos.join("|").toStdString();
  EXPECT_TRUE(QString(texto).remove(' ').contains(leidos[0])) << leidos[0].toStdString();
}

QString MesCompleto::ExportarArchivoAFIP(QWidget *dj) {
  const QString ruta = archivos.archivo("TASIJP.TXT");
  AlAbrirse([&](QDialog *d) {
    EXPECT_EQ(d->objectName(), "FrmExportaAFIP");
    ui::prueba::SiguienteArchivo(ruta);
    Clic(d, "Command3");
    const int antes = CantidadMensajes();
    Clic(d, "Aceptar");
    EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso de Exportación Finalizado !!"});
    Clic(d, "Cancelar");
  });
  Clic(dj, "cmExporta");
  // The file's bytes: three lines of 463 characters ending in CR LF, the
  // CUIL's digits first and the name after them.
  const QByteArray bytes = prueba::LeerArchivo(ruta);
  EXPECT_EQ(bytes.size(), 3 * 465);
  QStringList lineas;
  for (const QByteArray &l : bytes.split('\n'))
    if (!l.isEmpty()) lineas << QString::fromLatin1(l.left(11)) + "|" + QString::fromLatin1(l.mid(11, 30)).trimmed();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  lineas.sort();
  EXPECT_EQ(lineas, (QStringList{"20111111112|ALVAREZ ANA", "20333333334|CASTRO LUIS", "27222222228|BENITEZ CARLA"}));
  return ruta;
}

void MesCompleto::ImportarArchivoAFIP(QWidget *dj, const QString &archivo) {
  // The file goes into a copy of the month: its rectification, new and empty.
  CrearDeclaracion(dj, 1);
  AlAbrirse([](QDialog *d) {
    Clic(d, "OptImp(1)");
    Clic(d, "Aceptar");
  });
  AlAbrirse([&](QDialog *d) {
    EXPECT_EQ(d->objectName(), "FrmImportarSIJP");
    EXPECT_EQ(Control<QLabel>(d, "lbPeriodo")->text(), "2024/03-1");
    ui::prueba::SiguienteArchivo(archivo);
    Clic(d, "Command3");
    const int antes = CantidadMensajes();
    Clic(d, "Aceptar");
    EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso Finalizado !!!"});
    Clic(d, "Cancelar");
  });
  Clic(dj, "CmImporta");
  const QString columnas = "SELECT CUIL, TRIM(Nombre), CodigodeSituacion, CodigodeCondicion, CodigodeActividad, "
                           "CodigodeObraSocial, RemuneracionTotal FROM Empleados WHERE CUIT = '%1' AND "
                           "Periodo = '%2' AND Secuencia = %3 ORDER BY CUIL";
  const QStringList original = Filas(columnas.arg(kCuit, kPeriodo).arg(0));
  ASSERT_EQ(original.size(), 3);
  EXPECT_EQ(Filas(columnas.arg(kCuit, kPeriodo).arg(1)), original);
}

QString MesCompleto::Resguardar() {
  QWidget *r = Boton(4, "frmResguardo");
  if (!r) return {};
  const QString archivo = Control<QLineEdit>(r, "TxtDestino")->text() + "/" +
                          Control<QLineEdit>(r, "txtNombre")->text();
  const int antes = CantidadMensajes();
  Clic(r, "Aceptar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso de Resguardo Finalizado con exito."});
  r->close();
  // The archive opened on its own: one entry, a database holding the month.
  EXPECT_EQ(prueba::EntradasZip(archivo), QStringList{"DBTarvine.mdb"});
  const QString copia = archivos.archivo("resguardo.mdb");
  prueba::EscribirArchivo(copia, prueba::LeerEntradaZip(archivo, "DBTarvine.mdb"));
  EXPECT_EQ(Filas(copia, QString("SELECT Nombre FROM Empresa WHERE idEmpresa = '%1'").arg(kCuit)),
            QStringList{kNombre});
  EXPECT_EQ(Filas(copia, "SELECT COUNT(*) FROM Empleados"), QStringList{"6"});
  return archivo;
}

void MesCompleto::BorrarEmpresa() {
  QWidget *f = Boton(1, "FrmEmpresa");
  ASSERT_TRUE(f);
  Clic(f, "Ultimo");
  ASSERT_EQ(Control<QLineEdit>(f, "txtCampos(1)")->text(), kCuit);
  ui::prueba::SiguienteRespuesta(ui::vbOK);
  Clic(f, "Borrar");
  Clic(f, "Deshacer");
  EXPECT_EQ(Filas(QString("SELECT COUNT(*) FROM Empresa WHERE idEmpresa = '%1'").arg(kCuit)), QStringList{"0"});
}

void MesCompleto::Restaurar(const QString &archivo) {
  QWidget *r = Boton(4, "frmResguardo");
  ASSERT_TRUE(r);
  Solapa(Control<QTabWidget>(r, "SSTab1"), 1);
  ui::prueba::SiguienteArchivo(archivo);
  Clic(r, "Command3");
  const int antes = CantidadMensajes();
  Clic(r, "Aceptar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso de Restauración a  Finalizado con exito."});
  r->close();
}

void MesCompleto::ImportarEnOtraCarpeta(const QString &djz) {
  const QString mia = Base();
  ASSERT_TRUE(Arrancar(otros.ruta()));
  QWidget *f = Boton(5, "FrmImportarDJS");
  ASSERT_TRUE(f);
  ui::prueba::SiguienteArchivo(djz);
  Clic(f, "Command3");
  Clic(f, "Aceptar");
  const int antes = CantidadMensajes();
  Clic(f, "Aceptar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso Finalizado !!!"});
  f->close();
  // The new user's database holds the same company, roster, family members
  // and totals.
  const QString otra = otros.archivo("DBTarvine.mdb");
  const QString cuit = QString("'%1'").arg(kCuit);
  const QStringList consultas = {
      "SELECT idEmpresa, Nombre, Domicilio, PagaAsignaciones, ExportaAFIP FROM Empresa WHERE idEmpresa = " + cuit,
      "SELECT CUIL, Nombre, NroDocumento, Sexo, CantidadHoras, Sindicato, CodigodeSituacion, CodigodeCondicion, "
      "CodigodeActividad, CodigodeObraSocial, RemuneracionTotal, RemuneracionImponible4, ImpArt57, ImpArt58, "
      "ImpArt55, ImpApOS, ImpCOS FROM Empleados WHERE Secuencia = 0 AND CUIT = " + cuit + " ORDER BY CUIL",
      "SELECT CUILTitular, Nombre, NroDocumento, idParentesco FROM Familiares ORDER BY Nombre",
      "SELECT Periodo, Secuencia, PersonalMJ, PersonalJC, PersonalZUR, CantidaddeFamiliares, RemuImponible, "
      "AporteOS_Personales, AporteOS_Contribuciones, AporteArt57, AporteArt58, AporteArt55, AporteEspecial "
      "FROM DeclaracionesJuradas WHERE Secuencia = 0 AND CUIT = " + cuit,
  };
  for (const QString &sql : consultas) {
    SCOPED_TRACE(sql.toStdString());
    const QStringList esperadas = Filas(mia, sql);
    EXPECT_FALSE(esperadas.isEmpty());
    EXPECT_EQ(Filas(otra, sql), esperadas);
  }
}

}  // namespace mes
