// The main window offscreen: its menu and picture buttons open the right
// window once, its captions and status bar, closing it closes the others;
// the window registry, the splash, the calendar and the preferences.
#include "core/Arranque.h"
#include "core/Entorno.h"
#include "core/Inicio.h"
#include "core/Library.h"
#include "core/VerificaCR.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "shell/Externos.h"
#include "shell/Formularios.h"
#include "shell/FrmCalendario.h"
#include "shell/FrmMain.h"
#include "shell/FrmPreferencias.h"
#include "shell/Principal.h"
#include "shell/frmSplash.h"
#include "tests/support/RelojManual.h"
#include "tests/support/Prueba.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The nine window names the main window can open. SetUp registers a factory for each, so opening
// one builds a VentanaDePrueba and records the load.
const QStringList kVentanas = {ventanas::FrmEmpresa,    ventanas::FrmDeclaracionJurada,
                               ventanas::FrmImportarDJS, ventanas::frmConsDjCuil,
                               ventanas::frmResguardo,   ventanas::FrmDepurar,
                               ventanas::FrmPreferencias, ventanas::frmAbout,
                               ventanas::FrmCalendario};

// A window with a name and caption that records how it was closed, and can
// refuse.
class VentanaDePrueba : public QWidget {
 public:
  // Qt::Window makes it a top-level window even with an owner, which is what the tests expect:
  // isWindow is true and parentWidget is the main window.
  VentanaDePrueba(const QString &nombre, const QString &titulo, QWidget *owner) : QWidget(owner, Qt::Window) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    resize(640, 420);
  }
  // Static and shared by every instance, so it still holds names after the windows are deleted;
  // tests clear it before they rely on it.
  static inline QStringList cerradas;
  // When true the close event is ignored, which lets a test show that one refusing window keeps
  // the main window open.
  bool negarse = false;

 protected:
  // A name is added only on an accepted close, so cerradas lists only the windows that really
  // closed.
  void closeEvent(QCloseEvent *e) override {
    if (negarse) {
      e->ignore();
      return;
    }
    cerradas << objectName();
    e->accept();
  }
};

class FrmMainTest : public ::testing::Test {
 protected:
  // The settings folder, hooks, version suffix and environment are all set before FrmMain is
  // built; the title test expects the "r3" suffix set here.
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    ui::prueba::Limpiar();
    // The hooks go back to the program's defaults, so hooks replaced by a capturing lambda in an
    // earlier test do not carry over.
    Ganchos() = GanchosPrograma();
    SufijoVersion = "r3";
    gEntorno().path = QDir::toNativeSeparators(config.ruta());
    gEntorno().idSistema = "DJK001";
    VentanaDePrueba::cerradas.clear();
    // Every window of the main window counts its loads and notes whether
    // the hourglass was on while it loaded.
    for (const QString &n : kVentanas) {
      // The factory captures the name by value. Each call increments cargas[n] and records in
      // reloj[n] whether an override cursor with the wait shape was active during the load.
      RegistrarFormulario(n, [this, n](QWidget *owner) {
        ++cargas[n];
        reloj[n] = QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The owner is passed through, so the window is created as the main window's child.
        return new VentanaDePrueba(n, "Ventana " + n, owner);
      });
    }
    principal = std::make_unique<FrmMain>();
    principal->show();
  }
  void TearDown() override {
    // Every remaining top-level window or dialog other than the main window is deleted first, then
    // the main window itself.
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w != principal.get() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
        delete w;
    principal.reset();
    // Runs the events the deletions left pending before the hooks and the settings folder are
    // reset.
    QApplication::processEvents();
    Ganchos() = GanchosPrograma();
    RegistroConfig::FijarCarpeta(QString());
    // The URL opener and program launcher are replaced with stubs that report failure, so none
    // keeps a capturing lambda that refers to a finished test's locals.
    AbridorDirecciones() = [](const QUrl &) { return false; };
    IniciadorProgramas() = [](const QString &) { return false; };
  }

  // Finds a menu action by object name. It returns null when there is none, which callers assert
  // against.
  QAction *Accion(const char *nombre) { return principal->findChild<QAction *>(nombre); }

  prueba::CarpetaTemporal config;
  std::unique_ptr<FrmMain> principal;
  // Number of loads per window name, filled by the factories.
  QMap<QString, int> cargas;
  // Whether the wait cursor was on during each window's last load.
  QMap<QString, bool> reloj;
};

// Each command is fired twice; the window must load only once, so the second press just brings it
// back.
TEST_F(FrmMainTest, CadaComandoAbreSuVentanaUnaVez) {
  struct Caso {
    // An index of 0 means a menu action looked up by name; 1 to 9 picks a picture button through
    // Image2.
    const char *control;  // menu item, or "Image2" with its index
    int indice;
    QString ventana;
    // The calendar, on button 9, is the only case expected to load without the wait cursor.
    bool conReloj;
  };
  const QList<Caso> casos = {
      {"mnuArchEmpresa", 0, ventanas::FrmEmpresa, true},
      {"mnuDDJJ", 0, ventanas::FrmDeclaracionJurada, true},
      {"mnuProcImportaArch", 0, ventanas::FrmImportarDJS, true},
      {"mnuConsultaAportes", 0, ventanas::frmConsDjCuil, true},
      {"mnuResguardo", 0, ventanas::frmResguardo, true},
      {"mnuopcDepuracion", 0, ventanas::FrmDepurar, true},
      {"mnuopcPreferencias", 0, ventanas::FrmPreferencias, true},
      {"mnuAyudaAcerca", 0, ventanas::frmAbout, true},
      {"Image2", 1, ventanas::FrmEmpresa, true},
      {"Image2", 2, ventanas::FrmDeclaracionJurada, true},
      {"Image2", 4, ventanas::frmResguardo, true},
      {"Image2", 5, ventanas::FrmImportarDJS, true},
      {"Image2", 6, ventanas::frmConsDjCuil, true},
      {"Image2", 9, ventanas::FrmCalendario, false},
  };
  for (const Caso &c : casos) {
    // Control, index and window joined into one label for failure messages.
    const QString que = QString("%1(%2) -> %3").arg(c.control).arg(c.indice).arg(c.ventana);
    for (int vez = 0; vez < 2; ++vez) {
      if (c.indice == 0) {
        QAction *a = Accion(c.control);
        ASSERT_TRUE(a) << que.toStdString();
        a->trigger();
      } else {
        QTest::mouseClick(principal->Image2(c.indice), Qt::LeftButton);
      }
      // Checked after every press, so a cursor left pushed by a command is caught at once.
      EXPECT_EQ(QApplication::overrideCursor(), nullptr) << que.toStdString();
    }
    QWidget *w = FormularioAbierto(c.ventana);
    ASSERT_TRUE(w) << que.toStdString();
    EXPECT_TRUE(w->isVisible()) << que.toStdString();
    EXPECT_TRUE(w->isWindow()) << que.toStdString();
    // The window is owned by the main window, yet it is its own non-modal top-level window.
    EXPECT_EQ(w->parentWidget(), principal.get()) << que.toStdString();
    EXPECT_FALSE(w->isModal()) << que.toStdString();
    EXPECT_EQ(cargas.value(c.ventana), 1) << que.toStdString();
    EXPECT_EQ(reloj.value(c.ventana), c.conReloj) << que.toStdString();
    // Closed, it loads afresh next time.
    w->close();
    // Closing posts a deferred delete. processEvents, then sendPostedEvents for DeferredDelete,
    // run it so FormularioAbierto no longer finds the window.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormularioAbierto(c.ventana), nullptr) << que.toStdString();
    // Cleared so the next case counts its loads from zero.
    cargas.clear();
  }
  // None of these commands may show a message box.
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// A request for an open but minimized window restores it instead of loading a new one. The title
// changed by hand survives, which shows the same instance is kept.
TEST_F(FrmMainTest, UnaVentanaAbiertaSoloVuelveAlFrente) {
  principal->mnuArchEmpresa->trigger();
  QWidget *w = FormularioAbierto(ventanas::FrmEmpresa);
  ASSERT_TRUE(w);
  w->showMinimized();
  w->setWindowTitle("cambiada por el usuario");
  QTest::mouseClick(principal->Image2(1), Qt::LeftButton);
  EXPECT_EQ(FormularioAbierto(ventanas::FrmEmpresa), w);
  EXPECT_FALSE(w->isMinimized());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "cambiada por el usuario");  // not loaded again
  EXPECT_EQ(cargas.value(ventanas::FrmEmpresa), 1);
}

// Commands that open no window go through the hooks in Ganchos. Each hook logs its call so the
// order and arguments can be compared; the help hooks log only the file name of the path they get.
TEST_F(FrmMainTest, ComandosSinVentana) {
  QStringList llamadas;
  Ganchos().Mantenimiento = [&] { llamadas << "mantenimiento"; };
  Ganchos().AyudaContenido = [&](const QString &a) { llamadas << "contenido " + QFileInfo(a).fileName(); };
  Ganchos().AyudaBusqueda = [&](const QString &a) { llamadas << "busqueda " + QFileInfo(a).fileName(); };
  Ganchos().AyudaTema = [&](const QString &, const QString &t) { llamadas << "tema " + t; };
  // The update command passes false, which the log shows as "version 0".
  Ganchos().VerificarActualizacion = [&](bool s) { llamadas << QString("version %1").arg(s); };
  principal->mnuopcMantenimiento->trigger();
  principal->mnuayudaCont->trigger();
  principal->mnuayudaIndice->trigger();
  principal->mnuayudaBusq->trigger();
  principal->mnuayudaVersion->trigger();
  principal->mnuAyudaNovedades->trigger();
  // Picture button 7 calls the same contents hook as the Contents menu item, which gives the last
  // "contenido" entry.
  QTest::mouseClick(principal->Image2(7), Qt::LeftButton);
  // Both Contents and Index log "contenido"; only Busqueda goes to the search hook.
  EXPECT_EQ(llamadas, QStringList({"mantenimiento", "contenido tahelp.chm", "contenido tahelp.chm",
                                   "busqueda tahelp.chm", "version 0",
                                   "tema novedadesdelaversion.htm#novedadesdelaversion",
                                   "contenido tahelp.chm"}));
  // The help file sits in gEntorno().path, which SetUp pointed at the temporary folder.
  EXPECT_EQ(principal->ArchivoAyuda(), QDir(config.ruta()).filePath("tahelp.chm"));
  // None of these commands loads a registered window.
  EXPECT_TRUE(cargas.isEmpty());
  // Without their parts the same commands do nothing.
  Ganchos() = GanchosPrograma();
  principal->mnuopcMantenimiento->trigger();
  principal->mnuayudaVersion->trigger();
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// Compares the menu bar's top-level items in order, each menu's title by object name, and each
// menu's items as "name=text", with separators written "-name".
TEST_F(FrmMainTest, MenuConSusTitulos) {
  const QList<QPair<const char *, QString>> menus = {
      {"mnuArch", "&Archivo"},   {"mnuProceso", "&Procesos"}, {"mnuConsulta", "&Consultas"},
      {"mnuopc", "&Opciones"},   {"mnuayuda", "A&yuda"},
  };
  QStringList barra;
  for (QAction *a : principal->menuBar()->actions()) barra << a->text();
  EXPECT_EQ(barra, QStringList({"&Archivo", "&Procesos", "&Consultas", "&Opciones", "A&yuda", "&Salir"}));
  for (const auto &[nombre, titulo] : menus) {
    QMenu *m = principal->findChild<QMenu *>(nombre);
    ASSERT_TRUE(m) << nombre;
    EXPECT_EQ(m->title(), titulo);
  }
  auto textos = [](QMenu *m) {
    QStringList r;
    // Separators are listed by object name only, since their text is empty; every other item shows
    // both its name and its text.
    for (QAction *a : m->actions()) r << (a->isSeparator() ? QString("-" + a->objectName()) : QString(a->objectName() + "=" + a->text()));
    return r;
  };
  EXPECT_EQ(textos(principal->mnuArch), QStringList({"mnuArchEmpresa=&Empresas"}));
  EXPECT_EQ(textos(principal->mnuProceso),
            QStringList({"mnuDDJJ=Declaraciónes Juradas", "mnuProcImportaArch=I&mportar Declaración Jurada"}));
  EXPECT_EQ(textos(principal->mnuConsulta), QStringList({"mnuConsultaAportes=&Aportes Historicos por CUIL"}));
  EXPECT_EQ(textos(principal->mnuopc),
            QStringList({"mnuResguardo=&Copia de Seguridad", "mnuopcDepuracion=&Depuración",
                         "mnuopcMantenimiento=&Mantenimiento", "mnuopcPreferencias=&Preferencias"}));
  EXPECT_EQ(textos(principal->mnuayuda),
            QStringList({"mnuayudaCont=&Contenido", "mnuayudaIndice=&Indice", "mnuayudaBusq=&Busqueda", "-Sep1",
                         "mnuayudaVersion=Verificar Actualizaciones",
                         "mnuAyudaNovedades=&Novedades de la versión", "mnuAyudaAcerca=&Acerca de .."}));
  EXPECT_EQ(principal->mnuSalir->text(), "&Salir");
  // Salir is a bare action on the menu bar, not a submenu.
  EXPECT_EQ(principal->mnuSalir->menu(), nullptr);
}

TEST_F(FrmMainTest, TituloBarraDeEstadoYBotones) {
  // The title ends with the "r3" suffix set in SetUp.
  EXPECT_EQ(principal->windowTitle(), "  Tarvine - Sistema de Declaraciones Juradas ZUR-KOLT    v 19.00 r3");
  EXPECT_EQ(principal->stbar->objectName(), "stbar");
  EXPECT_EQ(principal->Panel(1)->text(), "Listo...");
  EXPECT_EQ(principal->Panel(1)->toolTip(), "Barra de Estado del Sistema");
  EXPECT_EQ(principal->Panel(2)->text(), "CAPS");
  EXPECT_EQ(principal->Panel(3)->text(), "NUM");
  EXPECT_EQ(principal->Panel(4)->text(), "INS");
  // The date panel shows today's date in the short format, so the test formats the current date
  // itself rather than comparing against a fixed one.
  EXPECT_EQ(principal->Panel(5)->text(), QDate::currentDate().toString(FormatoFechaCorta()));
  EXPECT_TRUE(principal->Panel(6)->text().endsWith(": 19.0.0 r3"));
  // MostrarEstado is a free function that writes into panel 1 of the main window.
  MostrarEstado("Ud. esta Agregando un nuevo Registro.");
  EXPECT_EQ(principal->Panel(1)->text(), "Ud. esta Agregando un nuevo Registro.");

  // Nine picture buttons on the strip, left to right, 95 by 79 pixels.
  const auto botones = principal->Picture1->findChildren<QToolButton *>("Image2");
  // Exactly nine buttons named "Image2" sit on Picture1.
  ASSERT_EQ(botones.size(), 9);
  // Left edges in pixels for buttons 1 to 9. Buttons are 95 pixels wide, so the gaps are 3 or 1
  // pixel: 0 + 95 = 95 leaves 3 to 98, and 196 + 95 = 291 leaves 1 to 292.
  const int izquierdas[9] = {0, 98, 196, 292, 388, 484, 580, 678, 774};
  for (int i = 1; i <= 9; ++i) {
    QToolButton *b = principal->Image2(i);
    // Each button carries its 1-based index in the "Index" property.
    EXPECT_EQ(b->property("Index").toInt(), i);
    EXPECT_EQ(b->geometry().left(), izquierdas[i - 1]);
    EXPECT_EQ(b->size(), QSize(95, 79));
    // Each button's cursor uses the pixmap of the hidden Picmouse, compared by cache key.
    EXPECT_EQ(b->cursor().pixmap().cacheKey(), principal->Picmouse->pixmap().cacheKey());
  }
  EXPECT_FALSE(principal->Picmouse->isVisible());
  // Image2 returns null outside 1 to 9.
  EXPECT_EQ(principal->Image2(0), nullptr);
  EXPECT_EQ(principal->Image2(10), nullptr);
}

TEST_F(FrmMainTest, CerrarLaPrincipalCierraLasDemas) {
  principal->mnuDDJJ->trigger();
  principal->mnuopcPreferencias->trigger();
  QTest::mouseClick(principal->Image2(9), Qt::LeftButton);
  QPointer<QWidget> ddjj = FormularioAbierto(ventanas::FrmDeclaracionJurada);
  // Loaded but never shown, so the test covers whether closing the main window also closes hidden
  // windows.
  QPointer<QWidget> cargada = CargarFormulario(ventanas::frmResguardo, principal.get());  // not shown
  ASSERT_TRUE(ddjj && cargada);
  EXPECT_FALSE(cargada->isVisible());

  // One that refuses keeps the program open (the ones closed before it stay
  // closed).
  VentanaDePrueba::cerradas.clear();
  static_cast<VentanaDePrueba *>(ddjj.data())->negarse = true;
  // close() returns false because one window ignored its close event; the main window and that
  // window stay visible.
  EXPECT_FALSE(principal->close());
  EXPECT_TRUE(principal->isVisible());
  EXPECT_TRUE(ddjj->isVisible());

  // The refusing window is not recorded as closed.
  EXPECT_FALSE(VentanaDePrueba::cerradas.contains(ventanas::FrmDeclaracionJurada));
  static_cast<VentanaDePrueba *>(ddjj.data())->negarse = false;
  // Salir closes the main window the same way its close box does.
  principal->mnuSalir->trigger();
  EXPECT_FALSE(principal->isVisible());
  // Runs the deferred deletes so the QPointers become null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const char *n : {ventanas::FrmDeclaracionJurada, ventanas::FrmPreferencias,
                           ventanas::FrmCalendario, ventanas::frmResguardo})
    EXPECT_TRUE(VentanaDePrueba::cerradas.contains(QString::fromUtf8(n))) << n;
  EXPECT_TRUE(ddjj.isNull());
  EXPECT_TRUE(cargada.isNull());
  for (const QString &n : kVentanas) EXPECT_EQ(FormularioAbierto(n), nullptr) << n.toStdString();
}

// The web-site button opens only an http or https address read from settings. Each bad or missing
// value shows one message and opens nothing, and spaces around a good value are trimmed.
TEST_F(FrmMainTest, SitioWebSoloHttpDesdeLaConfiguracion) {
  QList<QUrl> abiertas;
  AbridorDirecciones() = [&](const QUrl &u) {
    abiertas << u;
    return true;
  };
  auto sitio = [](const QString &v) {
    // Writes the value under the program's key in the machine-wide hive of the file-backed
    // settings.
    ASSERT_TRUE(gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, ClaveRegistroPrograma(),
                                                      kOpcionSitioWeb, v));
  };
  // Not set: a message, nothing opened.
  QTest::mouseClick(principal->Image2(3), Qt::LeftButton);
  EXPECT_TRUE(abiertas.isEmpty());
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
  // Rejected values: other schemes, a bare host, a scheme without a host, shell text and a host
  // containing a space.
  for (const char *mala : {"ftp://ejemplo.org/", "file:///etc/passwd", "javascript:alert(1)",
                              "ejemplo.org", "https://", "; rm -rf /", "http://ej emplo.org"}) {
    sitio(mala);
    // Messages are cleared so a size of 1 counts only this click's message.
    ui::prueba::Limpiar();
    QTest::mouseClick(principal->Image2(3), Qt::LeftButton);
    EXPECT_EQ(ui::prueba::Mensajes().size(), 1) << mala;
  }
  EXPECT_TRUE(abiertas.isEmpty());
  // The spaces around it are trimmed, giving exactly the URL checked below.
  sitio(" https://www.ejemplo.org/tarvine ");
  ui::prueba::Limpiar();
  QTest::mouseClick(principal->Image2(3), Qt::LeftButton);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  ASSERT_EQ(abiertas.size(), 1);
  EXPECT_EQ(abiertas.first(), QUrl("https://www.ejemplo.org/tarvine"));
}

// The calculator button searches PATH. With an empty temporary folder as PATH it finds nothing and
// shows a message; once an executable "galculator" is there, it is started by its full path.
TEST_F(FrmMainTest, CalculadoraDelEscritorio) {
  QStringList iniciados;
  IniciadorProgramas() = [&](const QString &p) {
    iniciados << p;
    return true;
  };
  // PATH is saved and restored only after the second click, since the search happens during the
  // click.
  const QByteArray path = qgetenv("PATH");
  prueba::CarpetaTemporal bin;
  qputenv("PATH", bin.ruta().toUtf8());
  QTest::mouseClick(principal->Image2(8), Qt::LeftButton);
  EXPECT_TRUE(iniciados.isEmpty());
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "No hay una calculadora instalada en el equipo.");

  QFile calc(bin.archivo("galculator"));
  ASSERT_TRUE(calc.open(QIODevice::WriteOnly));
  calc.write("#!/bin/sh\n");
  calc.close();
  // The owner execute bit makes the file runnable, which the search needs in order to pick it.
  calc.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ui::prueba::Limpiar();
  QTest::mouseClick(principal->Image2(8), Qt::LeftButton);
  qputenv("PATH", path);
  EXPECT_EQ(iniciados, QStringList({bin.archivo("galculator")}));
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

// ---- the registry ------------------------------------------------------------

TEST(Formularios, SinRegistroYErroresAlCargar) {
  // An unregistered name gives null instead of an exception.
  EXPECT_EQ(MostrarFormulario("NoExiste", nullptr), nullptr);
  // A factory that throws: the exception passes out of MostrarFormulario, the wait cursor is
  // removed again, and no window is recorded as open.
  RegistrarFormulario("Falla", [](QWidget *) -> QWidget * { throw std::runtime_error("no carga"); });
  EXPECT_THROW(MostrarFormulario("Falla", nullptr), std::runtime_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the pointer is back
  EXPECT_EQ(FormularioAbierto("Falla"), nullptr);

  // A child widget comes back as a window of its own, owned by the owner.
  QWidget duenio;
  // The factory returns a plain child widget, and MostrarFormulario turns it into a window named
  // after the registration, with WA_DeleteOnClose set.
  RegistrarFormulario("Hija", [](QWidget *owner) { return new QWidget(owner); });
  QWidget *w = MostrarFormulario("Hija", &duenio);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->parentWidget(), &duenio);
  EXPECT_EQ(w->objectName(), "Hija");
  EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
}

// ---- the splash ----------------------------------------------------------------

TEST(frmSplash, CambiaElTextoYCierraAlTercerTic) {
  // The timer is stopped after show so the test drives the ticks by calling Timer1_Timer itself:
  // the first two calls change the text, and the third hides the splash with Accepted.
  frmSplash s;
  EXPECT_EQ(s.lblVersion->text(), "19.0");
  EXPECT_EQ(s.Timer1->Intervalo(), 1000);
  s.show();
  s.Timer1->Detener();
  EXPECT_TRUE(s.lbproceso->text().isEmpty());
  s.Timer1_Timer();
  EXPECT_EQ(s.lbproceso->text(), "Cargando Modulo de Datos");
  EXPECT_TRUE(s.isVisible());
  s.Timer1_Timer();
  EXPECT_EQ(s.lbproceso->text(), "Verificando Estación de trabajo");
  EXPECT_TRUE(s.isVisible());
  s.Timer1_Timer();
  EXPECT_FALSE(s.isVisible());
  EXPECT_EQ(s.result(), QDialog::Accepted);
  EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
}

// Its ticks run on the program's clock, which the test moves: each second
// on it is one tick, and the third closes it.
TEST(frmSplash, SeCierraSolaConSuReloj) {
  // RelojManual stands in for the program's clock; Pendientes counts the timers waiting on it.
  prueba::RelojManual reloj;
  frmSplash s;
  EXPECT_EQ(reloj.Pendientes(), 0) << "it starts when shown";
  s.show();
  struct Paso {
    qint64 avance;
    int contador;
    const char *texto;
    bool visible;
  };
  // Traced: 999 ms gives no tick; +1 reaches 1000 and tick 1; +1000 reaches 2000 and tick 2; +999
  // reaches 2999, still 2; +1 reaches 3000, tick 3, and the splash hides.
  const Paso pasos[] = {{999, 0, "", true},
                        {1, 1, "Cargando Modulo de Datos", true},
                        {1000, 2, "Verificando Estación de trabajo", true},
                        {999, 2, "Verificando Estación de trabajo", true},
                        {1, 3, "Verificando Estación de trabajo", false}};
  for (const Paso &p : pasos) {
    reloj.Avanzar(p.avance);
    SCOPED_TRACE(reloj.Ahora());
    EXPECT_EQ(s.Contador(), p.contador);
    EXPECT_EQ(s.lbproceso->text(), QString(p.texto));
    EXPECT_EQ(s.isVisible(), p.visible);
  }
  EXPECT_EQ(s.result(), QDialog::Accepted);
  // No timer remains after the third tick, so 5000 more milliseconds leave the count at 3.
  EXPECT_EQ(reloj.Pendientes(), 0) << "no tick after the third";
  reloj.Avanzar(5000);
  EXPECT_EQ(s.Contador(), 3);
}

// ---- calendar and preferences ----------------------------------------------------

TEST(FrmCalendario, HoyYLaHora) {
  // The time is taken before construction, and the label must then be within 2 seconds of it.
  const QTime antes = QTime::currentTime();
  FrmCalendario c;
  EXPECT_EQ(c.windowTitle(), "Calendario");
  EXPECT_EQ(c.MonthView1->selectedDate(), QDate::currentDate());
  ASSERT_TRUE(c.Label1->text().startsWith(" Hora : "));
  // mid(8) skips the 8 characters of the " Hora : " prefix.
  const QTime hora = QTime::fromString(c.Label1->text().mid(8), "HH:mm:ss");
  EXPECT_TRUE(hora.isValid());
  EXPECT_LE(qAbs(hora.secsTo(antes)), 2);
  // At 15 twips per pixel, 1000 twips is 66.7, rounded to 67, and 300 twips is 20.
  EXPECT_EQ(c.pos(), QPoint(67, 20));  // 1000 and 300 twips
  EXPECT_FALSE(c.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(c.windowFlags() & Qt::WindowMaximizeButtonHint);
}

class FrmPreferenciasTest : public ::testing::Test {
 protected:
  // gComprimir 1 and gAutoBack 0 are the starting flags; SinValoresMuestraElDisenio shows they
  // stay so when nothing is stored.
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    gEntorno().idSistema = "DJK001";
    gComprimir = 1;
    gAutoBack = 0;
  }
  void TearDown() override { RegistroConfig::FijarCarpeta(QString()); }
  void Grabar(const QString &n, const QString &v) {
    // Writes under the key for system id DJK001, the idSistema set in SetUp.
    ASSERT_TRUE(gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", n, v));
  }
  QString Valor(const QString &n) {
    // The sentinel comes back when the read leaves v as it was, which the tests expect for a value
    // never written.
    QString v = "<no está>";
    gRegistroConfig().LeerValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", n, v);
    return v;
  }
  prueba::CarpetaTemporal config;
};

TEST_F(FrmPreferenciasTest, CargaLosValores) {
  struct Caso {
    QString valor;
    bool marcada;
  };
  // Only "1" checks the boxes; "0", "yes" and an empty string leave them unchecked. gComprimir
  // starts opposite to the expected result, to show the form overwrites it from the stored value.
  for (const Caso &c : QList<Caso>{{"0", false}, {"yes", false}, {"", false}, {"1", true}}) {
    Grabar("Comprimir", c.valor);
    Grabar("AutoBack", c.valor);
    gComprimir = c.marcada ? 0 : 1;
    FrmPreferencias p;
    EXPECT_EQ(p.chkComprimir->isChecked(), c.marcada) << c.valor.toStdString();
    EXPECT_EQ(p.chkBackup->isChecked(), c.marcada) << c.valor.toStdString();
    EXPECT_EQ(gComprimir, c.marcada ? 1 : 0);
    EXPECT_EQ(gAutoBack, c.marcada ? 1 : 0);
  }
}

TEST_F(FrmPreferenciasTest, SinValoresMuestraElDisenio) {
  FrmPreferencias p;
  EXPECT_EQ(p.windowTitle(), "Preferencias");
  EXPECT_EQ(p.chkComprimir->text(), "Comprimir DDJJ");
  EXPECT_EQ(p.chkBackup->text(), "Auto-Copia de seguridad");
  EXPECT_EQ(p.Aceptar->text(), "Aceptar");
  EXPECT_EQ(p.Cancelar->text(), "&Cancelar");
  EXPECT_TRUE(p.chkComprimir->isChecked());
  EXPECT_FALSE(p.chkBackup->isChecked());
  EXPECT_EQ(gComprimir, 1);
  EXPECT_EQ(gAutoBack, 0);
}

// Cancel closes and deletes the form, writes nothing and keeps the flags. Aceptar writes "0" and
// "1" and the flags follow.
TEST_F(FrmPreferenciasTest, AceptarGrabaYCancelarNo) {
  {
    auto *p = new FrmPreferencias;
    p->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmPreferencias> vivo = p;
    p->show();
    p->chkComprimir->click();  // off
    p->chkBackup->click();     // on
    QTest::mouseClick(p->Cancelar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(Valor("Comprimir"), "<no está>");
    EXPECT_EQ(gComprimir, 1);
    EXPECT_EQ(gAutoBack, 0);
  }
  FrmPreferencias p;
  p.show();
  p.chkComprimir->click();
  p.chkBackup->click();
  QTest::mouseClick(p.Aceptar, Qt::LeftButton);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(Valor("Comprimir"), "0");
  EXPECT_EQ(Valor("AutoBack"), "1");
  EXPECT_EQ(gComprimir, 0);
  EXPECT_EQ(gAutoBack, 1);
}

TEST_F(FrmPreferenciasTest, SiNoSePuedeGrabarLaBanderaQuedaYLaVentanaCierra) {
  // A folder made where the settings file would go makes the write fail. The form still closes,
  // but the flags keep their old values.
  ASSERT_TRUE(QDir().mkpath(QDir(config.ruta()).filePath("Drakmor/DJK001.ini")));
  FrmPreferencias p;
  p.show();
  p.chkComprimir->click();
  p.chkBackup->click();
  QTest::mouseClick(p.Aceptar, Qt::LeftButton);
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(gComprimir, 1);
  EXPECT_EQ(gAutoBack, 0);
}

}  // namespace
