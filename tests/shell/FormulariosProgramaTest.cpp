// Every window the main window's menus and buttons open, and every form the
// declarations form hands its declaration to, is registered by the program
// and opens as its own window; a name without a form shows nothing and is
// logged.
#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "shell/Externos.h"
#include "shell/Formularios.h"
#include "shell/FrmMain.h"
#include "shell/Lanzador.h"
#include "tests/support/Prueba.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FormulariosDelPrograma, TodasLasVentanasDeLaPrincipal) {
  RegistrarFormularios();
  for (const char *n : {ventanas::FrmEmpresa, ventanas::FrmDeclaracionJurada, ventanas::FrmImportarDJS,
                        ventanas::frmConsDjCuil, ventanas::frmResguardo, ventanas::FrmDepurar,
                        ventanas::FrmPreferencias, ventanas::frmAbout, ventanas::FrmCalendario})
    EXPECT_TRUE(FormularioRegistrado(n)) << n;

  QWidget duenio;
  duenio.setGeometry(100, 80, 1000, 700);
  duenio.show();
  // The declaration-file import is its own dialog, owned by the main window.
  QPointer<QWidget> w = MostrarFormulario(ventanas::FrmImportarDJS, &duenio);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->objectName(), ventanas::FrmImportarDJS);
  EXPECT_EQ(w->windowTitle(), "Importar DDJJ desde Disquette Generado");
  EXPECT_EQ(w->parentWidget(), &duenio);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->findChild<QWidget *>("LbOrigen"));
  w->close();
}

// The class names of the visible top-level windows other than `fuera`.
QSet<QString> Ventanas(const QWidget *fuera) {
  QSet<QString> r;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != fuera && w->isVisible()) r.insert(QString(w->metaObject()->className()));
  return r;
}

void CerrarVentanas(const QWidget *fuera) {
  QList<QPointer<QWidget>> abiertas;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != fuera && w->isVisible()) abiertas << w;
  for (const QPointer<QWidget> &w : abiertas)
    if (w) w->close();
}

// Each menu item and picture button of the main window opens the program's
// own window, of its class.
TEST(FormulariosDelPrograma, CadaMenuYBotonDeLaPrincipalAbreSuVentana) {
  prueba::CarpetaPrograma carpeta;
  gEntorno().path = carpeta.ruta();
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = prueba::CadenaPara(carpeta.archivo("DBTarvine.mdb"));
  RegistrarFormularios();
  QStringList externos;
  const auto abridor = AbridorDirecciones();
  const auto iniciador = IniciadorProgramas();
  AbridorDirecciones() = [&](const QUrl &u) { externos << u.toString(); return true; };
  IniciadorProgramas() = [&](const QString &p) { externos << p; return true; };
  ui::prueba::Limpiar();
  FrmMain principal;
  principal.show();
  struct Caso {
    QString nombre;
    std::function<void()> accion;
    const char *clase;  // the window's class; nullptr: the item shows no window of the registry
  };
  QList<Caso> casos = {
      {"mnuArchEmpresa", [&] { principal.mnuArchEmpresa->trigger(); }, "FrmEmpresa"},
      {"mnuDDJJ", [&] { principal.mnuDDJJ->trigger(); }, "FrmDeclaracionJurada"},
      {"mnuProcImportaArch", [&] { principal.mnuProcImportaArch->trigger(); }, "FrmImportarDJS"},
      {"mnuConsultaAportes", [&] { principal.mnuConsultaAportes->trigger(); }, "frmConsDjCuil"},
      {"mnuResguardo", [&] { principal.mnuResguardo->trigger(); }, "frmResguardo"},
      {"mnuopcDepuracion", [&] { principal.mnuopcDepuracion->trigger(); }, "FrmDepurar"},
      {"mnuopcPreferencias", [&] { principal.mnuopcPreferencias->trigger(); }, "FrmPreferencias"},
      {"mnuAyudaAcerca", [&] { principal.mnuAyudaAcerca->trigger(); }, "frmAbout"},
  };
  const char *botones[] = {"FrmEmpresa", "FrmDeclaracionJurada", nullptr, "frmResguardo", "FrmImportarDJS",
                           "frmConsDjCuil", nullptr, nullptr, "FrmCalendario"};
  for (int i = 1; i <= 9; ++i)
    casos.append({QString("Image2(%1)").arg(i), [&principal, i] { QTest::mouseClick(principal.Image2(i), Qt::LeftButton); },
                  botones[i - 1]});
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre.toStdString());
    // A modal window shown meanwhile is seen and closed.
    QString modal;
    ui::prueba::SiguienteDialogo([&](QDialog *d) { modal = d->metaObject()->className(); });
    c.accion();
    QSet<QString> vistas = Ventanas(&principal);
    if (!modal.isEmpty()) vistas.insert(modal);
    if (c.clase) { EXPECT_TRUE(vistas.contains(c.clase)) << QStringList(vistas.values()).join(",").toStdString(); }
    CerrarVentanas(&principal);
    ui::prueba::Limpiar();
  }
  AbridorDirecciones() = abridor;
  IniciadorProgramas() = iniciador;
  gSvrDatos().Desconectar();
  gEntorno().path.clear();
}

// The forms the declarations form hands its declaration to are registered
// and are the program's own, each of its class.
TEST(FormulariosDelPrograma, CadaTraspasoDeLasDeclaracionesAbreSuFormulario) {
  prueba::CarpetaPrograma carpeta;
  prueba::CrearBase(carpeta.archivo("DBTarvine.mdb"),
                    "INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('30-71234567-1', 'ACME SA', 1);"
                    "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-71234567-1', '2024/03', 0);");
  gEntorno().path = carpeta.ruta();
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = prueba::CadenaPara(carpeta.archivo("DBTarvine.mdb"));
  RegistrarFormularios();
  FijarLanzadorDJ(nullptr);
  ContextoDJ ctx;
  ctx.cCuit = "30-71234567-1";
  ctx.cNombre = "ACME SA";
  ctx.cPeriodo = "2024/03";
  ctx.ExportaAFIP = true;
  for (const char *nombre : {ventanas::FrmEmpleados, ventanas::FrmCopiarDJ, ventanas::FrmImportarDJXXX,
                             ventanas::FrmImportarSIJP, ventanas::FrmExportaAFIP}) {
    SCOPED_TRACE(nombre);
    EXPECT_TRUE(DestinoDJRegistrado(nombre));
    ui::prueba::Limpiar();
    QString clase;
    ui::prueba::SiguienteDialogo([&](QDialog *d) { clase = d->metaObject()->className(); });
    bool cerrado = false;
    Lanzador().MostrarModal(nombre, nullptr, ctx, [&] { cerrado = true; });
    EXPECT_EQ(clase, nombre);
    EXPECT_TRUE(cerrado);
  }
  ui::prueba::Limpiar();
  gSvrDatos().Desconectar();
  gEntorno().path.clear();
}

// The launcher's messages of the program (qCritical and above) while alive.
class Registro {
 public:
  Registro() {
    actual_ = this;
    anterior_ = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &, const QString &m) {
      if (tipo == QtCriticalMsg || tipo == QtFatalMsg) actual_->criticos << m;
    });
  }
  ~Registro() {
    qInstallMessageHandler(anterior_);
    actual_ = nullptr;
  }
  QStringList criticos;

 private:
  static inline Registro *actual_ = nullptr;
  QtMessageHandler anterior_ = nullptr;
};

// A name no form is registered with is a programming error: the launcher
// shows no window for it, modal or not, runs nothing after it and logs the
// name.
TEST(FormulariosDelPrograma, UnNombreSinFormularioNoMuestraNada) {
  RegistrarFormularios();
  FijarLanzadorDJ(nullptr);
  ui::prueba::Limpiar();
  const QSet<QString> antes = Ventanas(nullptr);
  bool dialogo = false, cerrado = false;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    dialogo = true;
    d->close();
  });
  Registro registro;
  Lanzador().MostrarModal("FrmInexistente", nullptr, ContextoDJ{}, [&] { cerrado = true; });
  Lanzador().MostrarSinModo("FrmOtraInexistente", nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(dialogo);
  EXPECT_FALSE(cerrado);
  EXPECT_EQ(Ventanas(nullptr), antes);
  ASSERT_EQ(registro.criticos.size(), 2);
  EXPECT_TRUE(registro.criticos[0].contains("FrmInexistente")) << registro.criticos[0].toStdString();
  EXPECT_TRUE(registro.criticos[1].contains("FrmOtraInexistente")) << registro.criticos[1].toStdString();
  ui::prueba::Limpiar();
}

}  // namespace
