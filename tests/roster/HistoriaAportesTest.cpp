// The contribution history by CUIL as the main window opens it: the CUIL
// checked when the box is left, the query listing every declaration of the
// employee with its amounts, the report of the last query in a modeless
// viewer, and errors of the data server shown without closing the form.
#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/HistoriaAportes.h"
#include "roster/ui/frmConsDjCuil.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"
#include "shell/FrmViewer.h"
#include "tests/support/Falla.h"
#include "tests/support/Grillas.h"
#include "tests/support/Lectura.h"
#include "tests/support/Prueba.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char *const kCuil = "20-12345678-6";     // four declarations, two companies
const char *const kOtro = "27-11111111-7";     // one declaration
const char *const kSinFilas = "20-98765432-6";  // none

class HistoriaAportesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    gEntorno().path = QDir::toNativeSeparators(carpeta.ruta());
    gEntorno().idSistema = "DJK001";
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(carpeta.archivo("DBTarvine.mdb"));
    Agregar({
        {"30-10000001-2", "2009/03", 0, kCuil, "DU", 12345678, "O'Neil, Juan", 12.5, 0.0, 1234567.5, 3.0},
        {"30-10000001-2", "2009/03", 1, kCuil, "DU", 12345678, "O'Neil, Juan", 12.75, 1.0, 2.0, 0.0},
        {"30-10000001-2", "2009/04", 0, kCuil, "DU", 12345678, "O'Neil, Juan", 1.0, 2.0, 3.0, QVariant()},
        {"30-71234567-1", "2024/05", 0, kCuil, "DU", 12345678, "O'Neil, Juan", 100.0, 0.5, 0.0, 20.0},
        {"30-71234567-1", "2024/05", 0, kOtro, "LC", 1111111, "Pérez, Ana", 7.0, 8.0, 9.0, 10.0},
    });
    ui::prueba::Limpiar();
    RegistrarFormularios();
    principal = std::make_unique<FrmMain>();
    principal->show();
  }
  // Stores roster rows (company, period, sequence, CUIL, document, name,
  // Art. 57, 58, 55, extraordinary) under their declarations' headers.
  void Agregar(const QList<QVariantList> &filas) {
    const char *alta =
        "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, idTipoDocumento, NroDocumento, "
        "Nombre, ImpArt57, ImpArt58, ImpArt55, AumentoSalario) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    gSvrDatos().Conectar();
    for (const QVariantList &f : filas) {
      gSvrDatos().Ejecutar(QString("INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) "
                                   "VALUES ('%1', '%2', %3)")
                               .arg(f[0].toString(), f[1].toString())
                               .arg(f[2].toInt()),
                           db::adCmdText);
      db::Comando cmd;
      cmd.ActiveConnection = &gSvrDatos().Conexion();
      cmd.CommandText = alta;
      for (const QVariant &v : f)
        cmd.AppendParameter({"p", db::adVariant, db::adParamInput, 0, v.isValid() ? v : db::Null()});
      cmd.Execute();
    }
    gSvrDatos().Desconectar();
  }
  // The report of the rows shown, as text, and its totals line without its
  // title (Art. 57, 58, 55 and the extraordinary amount).
  QString TextoInforme(frmConsDjCuil *f, QString *totales) {
    QTest::mouseClick(f->Informe, Qt::LeftButton);
    const QList<FrmViewer *> visores = Visores(f);
    if (visores.isEmpty()) return QString();
    const QString pdf = config.archivo("totales.pdf");
    const QString error = prueba::MensajeDe([&] { visores.last()->Reporte.ExportarPdf(pdf); });
    if (!error.isEmpty()) return error;
    const QString texto = prueba::TextoPdf(pdf);
    for (const QString &linea : texto.split('\n'))
      if (linea.contains("Totales")) *totales = linea.simplified().section(' ', 1);
    return texto;
  }
  void TearDown() override {
    if (QWidget *w = FormularioAbierto(ventanas::frmConsDjCuil)) delete w;
    principal.reset();
    gSvrDatos().Desconectar();
    RegistroConfig::FijarCarpeta(QString());
    ui::prueba::Limpiar();
  }

  frmConsDjCuil *Abierta() {
    return qobject_cast<frmConsDjCuil *>(FormularioAbierto(ventanas::frmConsDjCuil));
  }
  // Opens the form from the menu and waits until it is the active window.
  frmConsDjCuil *Abrir() {
    principal->mnuConsultaAportes->trigger();
    frmConsDjCuil *f = Abierta();
    if (!f) return nullptr;
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitForWindowActive(f)) return nullptr;
    return f;
  }
  // Types a CUIL into the box as the user does and clicks a button.
  void Consultar(frmConsDjCuil *f, const QString &digitos, QPushButton *boton = nullptr) {
    QTest::mouseClick(f->txtBenef, Qt::LeftButton);
    f->txtBenef->selectAll();
    QTest::keyClick(f->txtBenef, Qt::Key_Delete);
    QTest::keyClicks(f->txtBenef, digitos);
    QTest::mouseClick(boton ? boton : f->Aceptar, Qt::LeftButton);
  }
  static QStringList Fila(const QTableWidget *g, int r) {
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c) t << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return t;
  }
  static bool GrillaVacia(const QTableWidget *g) {
    return g->rowCount() == 1 && Fila(g, 0).join("").isEmpty();
  }
  static QList<FrmViewer *> Visores(QWidget *f) {
    QList<FrmViewer *> v;
    for (FrmViewer *w : f->findChildren<FrmViewer *>())
      if (w->isVisible()) v << w;
    return v;
  }

  prueba::CarpetaPrograma carpeta;
  prueba::CarpetaTemporal config;
  std::unique_ptr<FrmMain> principal;
};

}  // namespace

TEST_F(HistoriaAportesTest, VentanaDesdeElMenuYLaImagen) {
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Consulta de Declaraciones Juradas por CUIL");
  EXPECT_EQ(f->parentWidget(), principal.get());
  EXPECT_FALSE(f->isModal());
  EXPECT_FALSE(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(f->minimumSize(), f->maximumSize());  // fixed border
  EXPECT_LE((f->frameGeometry().center() - principal->frameGeometry().center()).manhattanLength(), 4);
  EXPECT_EQ(QApplication::focusWidget(), f->txtBenef);
  EXPECT_EQ(f->txtBenef->Mascara(), "XX-XXXXXXXX-X");
  EXPECT_EQ(f->txtBenef->LargoMaximo(), 13);
  EXPECT_EQ(f->txtBenef->Descripcion(), "Cuil Titular");
  EXPECT_FALSE(f->Informe->isEnabled());
  EXPECT_EQ(f->Informe->text(), "Informe");
  EXPECT_EQ(f->Informe->toolTip(), "Informe");
  EXPECT_EQ(f->Aceptar->text(), "Aceptar");
  EXPECT_EQ(f->Cancelar->text(), "&Cancelar");
  QTableWidget *g = f->grillaDj;
  ASSERT_EQ(g->columnCount(), 11);
  const QList<QPair<QString, int>> columnas = {
      {"CUIL", 100}, {"TD", 40},       {"Documento", 67}, {"Nombre", 200}, {"Periodo", 67},
      {"Secuencia", 53}, {"CUIT", 100}, {"ART57", 67},    {"ART58", 67},   {"ART55", 67},
      {"Extraordinario", 67}};
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(g->horizontalHeaderItem(c)->text(), columnas[c].first);
    // The designed width, wider where the title needs it in the program's font.
    EXPECT_GE(g->columnWidth(c), columnas[c].second) << c;
  }
  EXPECT_FALSE(g->verticalHeader()->isVisible());
  EXPECT_TRUE(GrillaVacia(g));

  // Closed, the picture button opens it again.
  f->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Abierta(), nullptr);
  QTest::mouseClick(principal->Image2(6), Qt::LeftButton);
  ASSERT_TRUE(Abierta());
  EXPECT_TRUE(Abierta()->isVisible());
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// An empty or wrong CUIL is refused at the box: the click is swallowed, no
// query runs, the grid is emptied and Informe keeps its state; Cancelar
// still closes the form.
TEST_F(HistoriaAportesTest, CuilInvalidoRechazadoYCancelarCierra) {
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  QTest::mouseClick(f->Aceptar, Qt::LeftButton);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, "El CUIL es inválido");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Atención !");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
  EXPECT_EQ(QApplication::focusWidget(), f->txtBenef);
  EXPECT_EQ(f->Resultado().State(), db::adStateClosed);  // no query ran

  // After a query that found rows, a wrong check digit empties the grid
  // and leaves Informe on.
  ui::prueba::Limpiar();
  Consultar(f, "20123456786");
  ASSERT_EQ(f->grillaDj->rowCount(), 4);
  EXPECT_TRUE(f->Informe->isEnabled());
  Consultar(f, "20123456787");
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "El CUIL es inválido");
  EXPECT_TRUE(GrillaVacia(f->grillaDj));
  EXPECT_EQ(f->grillaDj->horizontalHeaderItem(0)->text(), "CUIL");  // titles stay
  EXPECT_TRUE(f->Informe->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), f->txtBenef);

  // Cancelar is exempt from the check: the wrong CUIL is still in the box.
  QPointer<frmConsDjCuil> cerrada = f;
  QTest::mouseClick(f->Cancelar, Qt::LeftButton);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(cerrada.isNull());
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
}

// Every declaration of the CUIL, in both companies, with the amounts as
// "######0.00" with a decimal comma whatever the machine's locale, and Null
// cells empty. Then a query that finds nothing.
TEST_F(HistoriaAportesTest, ListaTodasLasDeclaracionesYLuegoNinguna) {
  const QLocale anterior;
  QLocale::setDefault(QLocale::c());
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  Consultar(f, "20123456786");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_TRUE(f->Informe->isEnabled());
  QTableWidget *g = f->grillaDj;
  QSet<QString> filas;
  for (int r = 0; r < g->rowCount(); ++r) filas << Fila(g, r).join('|');
  const QString c = kCuil;
  EXPECT_EQ(filas,
            QSet<QString>({c + "|DU|12345678|O'Neil, Juan|2009/03|0|30-10000001-2|12,50|0,00|1234567,50|3,00",
                           c + "|DU|12345678|O'Neil, Juan|2009/03|1|30-10000001-2|12,75|1,00|2,00|0,00",
                           c + "|DU|12345678|O'Neil, Juan|2009/04|0|30-10000001-2|1,00|2,00|3,00|",
                           c + "|DU|12345678|O'Neil, Juan|2024/05|0|30-71234567-1|100,00|0,50|0,00|20,00"}));
  EXPECT_EQ(g->rowCount(), 4);

  Consultar(f, "20987654326");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, "No Existen Aportes para este Empleado !!");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Consulta ");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
  EXPECT_TRUE(GrillaVacia(g));
  EXPECT_FALSE(f->Informe->isEnabled());
  EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
  QLocale::setDefault(anterior);
}

// Informe prints the rows of the last query, not of the CUIL typed since;
// each click opens its own modeless viewer owned by the form.
TEST_F(HistoriaAportesTest, InformeImprimeLaUltimaConsulta) {
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  Consultar(f, "20123456786");
  Consultar(f, "27111111117", f->Informe);  // typed, never asked
  QList<FrmViewer *> visores = Visores(f);
  ASSERT_EQ(visores.size(), 1);
  FrmViewer *v = visores[0];
  EXPECT_FALSE(v->isModal());
  EXPECT_EQ(v->parentWidget(), f);
  EXPECT_EQ(v->Reporte.Archivo(), "rpNomiHistoAporte.rpt");
  EXPECT_TRUE(v->Reporte.Valido());
  EXPECT_EQ(v->Reporte.Filas(), 4);
  EXPECT_EQ(v->Reporte.Formula(1), "20-12345678-6 O'Neil, Juan  (DU-12345678)");
  EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);

  // The form stays usable while the viewer is open: a second click opens
  // a second viewer.
  QApplication::setActiveWindow(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  QTest::mouseClick(f->Informe, Qt::LeftButton);
  visores = Visores(f);
  ASSERT_EQ(visores.size(), 2);
  for (FrmViewer *w : visores) EXPECT_EQ(w->Reporte.Formula(1), "20-12345678-6 O'Neil, Juan  (DU-12345678)");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());

  // Saved as PDF, the name prints as typed, apostrophe included.
  const QString pdf = config.archivo("historia.pdf");
  ASSERT_EQ(prueba::MensajeDe([&] { visores[1]->Reporte.ExportarPdf(pdf); }), QString());
  QProcess p;
  p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("20-12345678-6 O'Neil, Juan")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("2024/05")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("1.234.567,50") || texto.contains("1234567,50")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Página 1 de")) << texto.toStdString();
}

// Every title ("Secuencia", "Extraordinario") and every value of the grid
// shows whole in the program's font, and the grid needs no scrolling sideways.
TEST_F(HistoriaAportesTest, LaGrillaMuestraTitulosYValoresEnteros) {
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  EXPECT_EQ(prueba::TextosCortados(f->grillaDj), QStringList{});
  Consultar(f, "20123456786");
  ASSERT_EQ(f->grillaDj->rowCount(), 4);
  EXPECT_EQ(prueba::TextosCortados(f->grillaDj), QStringList{});
}

// A rectification replaces its original: the report lists every row, but
// its totals take only the highest sequence of each company's period (2009/03
// sequence 1, 2009/04 and 2024/05), never both sequences of 2009/03.
TEST_F(HistoriaAportesTest, TotalesDelInformeCuentanCadaPeriodoUnaVez) {
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  Consultar(f, "20123456786");
  QString totales;
  const QString texto = TextoInforme(f, &totales);
  EXPECT_TRUE(texto.contains("Cantidad de declaraciones: 4")) << texto.toStdString();
  EXPECT_EQ(totales, QString("113,75 3,50 5,00 20,00")) << texto.toStdString();
}

// The same CUIL in the declarations of two companies for one period (the
// second company's rectified once): the grid shows each company's row with
// its own amounts, and the totals take each company's period once, by its
// highest sequence: 2024/05 of the first company (sequence 0) and of the
// second (sequence 1), never one company's period for both.
TEST_F(HistoriaAportesTest, UnCuilEnDosEmpresasDelMismoPeriodoCuentaAmbas) {
  Agregar({
      {"30-10000001-2", "2024/05", 0, kCuil, "DU", 12345678, "O'Neil, Juan", 1000.0, 1000.0, 1000.0, 1000.0},
      {"30-10000001-2", "2024/05", 1, kCuil, "DU", 12345678, "O'Neil, Juan", 5.0, 6.0, 7.0, 8.0},
  });
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  Consultar(f, "20123456786");
  const QTableWidget *g = f->grillaDj;
  QStringList mayo;  // sequence, company and amounts of the rows of 2024/05
  for (int r = 0; r < g->rowCount(); ++r)
    if (Fila(g, r)[4] == "2024/05") mayo << Fila(g, r).mid(5).join('|');
  mayo.sort();
  EXPECT_EQ(mayo, (QStringList{"0|30-10000001-2|1000,00|1000,00|1000,00|1000,00",
                               "0|30-71234567-1|100,00|0,50|0,00|20,00",
                               "1|30-10000001-2|5,00|6,00|7,00|8,00"}));
  EXPECT_EQ(g->rowCount(), 6);

  QString totales;
  const QString texto = TextoInforme(f, &totales);
  EXPECT_TRUE(texto.contains("Cantidad de declaraciones: 6")) << texto.toStdString();
  // 113,75 3,50 5,00 20,00 as before, plus the second company's rectification.
  EXPECT_EQ(totales, QString("118,75 9,50 12,00 28,00")) << texto.toStdString();
}

// A failure of the data server is shown by its description; the pointer
// comes back, the form stays open and works once the data is reachable.
TEST_F(HistoriaAportesTest, ErrorDeLaBaseNoCierraElFormulario) {
  frmConsDjCuil *f = Abrir();
  ASSERT_TRUE(f);
  const QString buena = gSvrDatos().cConexion;
  gSvrDatos().cConexion = prueba::CadenaPara(config.archivo("no-existe.mdb"));
  Consultar(f, "20123456786");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_FALSE(ui::prueba::UltimoMensaje().isEmpty());
  EXPECT_NE(ui::prueba::UltimoMensaje(), "No Existen Aportes para este Empleado !!");
  EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
  EXPECT_FALSE(f->Informe->isEnabled());
  ASSERT_EQ(Abierta(), f);

  ui::prueba::Limpiar();
  gSvrDatos().cConexion = buena;
  QTest::mouseClick(f->Aceptar, Qt::LeftButton);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(f->grillaDj->rowCount(), 4);
  EXPECT_TRUE(f->Informe->isEnabled());
}

// The CUIL reaches the query as a parameter: a quote cannot change it.
TEST(HistoriaAportes, ElCuilVaComoParametro) {
  prueba::CarpetaPrograma carpeta;
  SvrDatos s;
  s.cConexion = prueba::CadenaPara(carpeta.archivo("DBTarvine.mdb"));
  s.Ejecutar("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-10000001-2', '2009/03', 0)",
             db::adCmdText);
  s.Ejecutar("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES "
             "('30-10000001-2', '2009/03', 0, '20-12345678-6')",
             db::adCmdText);
  EXPECT_EQ(historia::ConsultarAportesCuil(s, "20-12345678-6").RecordCount(), 1);
  EXPECT_EQ(historia::ConsultarAportesCuil(s, "x' OR '1'='1").RecordCount(), 0);
  EXPECT_EQ(s.State(), db::adStateClosed);
}
