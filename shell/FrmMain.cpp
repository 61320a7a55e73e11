/*
 * Builds the main window in a fixed order: menu, picture-button strip, status bar, and then a
 * white central widget that holds the strip above empty space. Every menu item and button runs
 * inside `Proteger`, so database errors and standard exceptions become message boxes. Most of them
 * open a registry window by name through `Abrir`. Panel 1 is handed to the program-wide status
 * receiver through a `QPointer`, and the destructor removes that receiver. `closeEvent` closes the
 * other top-level windows before letting this one close.
 */
#include "FrmMain.h"

#include "core/Arranque.h"
#include "core/Entorno.h"
#include "core/Inicio.h"
#include "core/Library.h"
#include "core/VerificaCR.h"
#include "core/Version.h"
#include "platform/ui/Ventanas.h"
#include "platform/db/Ado.h"
#include "platform/ui/Mensajes.h"
#include "shell/Externos.h"
#include "shell/Formularios.h"
#include "shell/Iconos.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// The nine picture buttons: caption under the picture and tool tip.
struct BotonPrincipal {
  const char *texto;
  const char *ayuda;
};
// Entry i-1 belongs to button i. This order must match the cases in `Image2_Click` and the picture
// indices of `IconoBoton`.
const BotonPrincipal kBotones[9] = {
    {"Empresas", "Empresas"},
    {"DDJJ", "Declaraciones Juradas"},
    {"Sitio Web", "Sitio web del programa"},
    {"Resguardo", "Copia de Seguridad"},
    {"Importar", "Importar Declaración Jurada"},
    {"Historial", "Aportes Historicos por CUIL"},
    {"Ayuda", "Contenido de la ayuda"},
    {"Calculadora", "Calculadora"},
    {"Calendario", "Calendario"},
};
// Left edges of the buttons on the strip, in twips; each is 1425 by 1185.
const int kIzquierdas[9] = {0, 1470, 2940, 4380, 5820, 7260, 8700, 10170, 11610};

// Runs a command; an error that reaches here is shown with its description.
template <typename F>
void Proteger(F &&f) {
  // Only `db::DbError` and `std::exception` are caught; any other exception type propagates out of
  // `Proteger`.
  try {
    f();
  } catch (const db::DbError &e) {
    // Only the database branch restores the override cursor, and it pops one level.
    QApplication::restoreOverrideCursor();
    ui::MsgBox(e.Description, ui::vbCritical);
  } catch (const std::exception &e) {
    ui::MsgBox(QString::fromLocal8Bit(e.what()), ui::vbCritical);
  }
}

// The strip behind the picture buttons.
class Tira : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The gradient runs top to bottom, and the border is drawn on the last pixel row (`height() -
  // 1`) so it stays inside the widget.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    g.setColorAt(1, QColor(0xd6, 0xe2, 0xf0));
    p.fillRect(rect(), g);
    p.setPen(QColor(0xa9, 0xbc, 0xd3));
    p.drawLine(0, height() - 1, width(), height() - 1);
  }
};

}  // namespace

FrmMain::FrmMain(QWidget *parent) : QMainWindow(parent) {
  setObjectName("FrmMain");
  setWindowIcon(IconoPrograma());

  // `Picture1` has to exist before the layout below adds it, and the panels before `Panel(6)` is
  // used, because `Panel` returns nullptr while `paneles_` is empty.
  CrearMenu();
  CrearBotones();
  CrearBarraEstado();

  auto *central = new QWidget(this);
  central->setObjectName("Fondo");
  auto *lay = new QVBoxLayout(central);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(Picture1);
  lay->addStretch(1);
  central->setAutoFillBackground(true);
  QPalette pal = central->palette();
  pal.setColor(QPalette::Window, Qt::white);
  central->setPalette(pal);
  setCentralWidget(central);

  // Load: the help file, the caption and panel 6.
  archivoAyuda_ = QDir(QDir::fromNativeSeparators(gEntorno().path)).filePath("tahelp.chm");
  // The revision is appended straight after the minor number with no dot, while panel 6 separates
  // it with one. For example, major 2, minor 5 and revision 1 read "v 2.51" in the caption but
  // "2.5.1" in the panel.
  setWindowTitle(QString("  %1    v %2.%3%4 %5")
                     .arg(kNombreProducto)
                     .arg(kVersionMayor)
                     .arg(kVersionMenor)
                     .arg(kVersionRevision)
                     .arg(SufijoVersion));
  Panel(6)->setText(QString("%1: %2.%3.%4 %5")
                        .arg(kDepartamentoSistemas)
                        .arg(kVersionMayor)
                        .arg(kVersionMenor)
                        .arg(kVersionRevision)
                        .arg(SufijoVersion));

  // The record windows write their state into the first panel.
  QPointer<QLabel> panel1 = Panel(1);
  // The `QPointer` turns into null if the label is deleted, so a status text that arrives late is
  // dropped instead of reaching a dead widget.
  InstalarReceptorEstado([panel1](const QString &texto) {
    if (panel1) panel1->setText(texto);
  });
  resize(1024, 700);
}

// Removing the receiver stops any later status text from calling into this window's panel.
FrmMain::~FrmMain() { InstalarReceptorEstado(nullptr); }

void FrmMain::CrearMenu() {
  QMenuBar *barra = menuBar();
  barra->setObjectName("MenuPrincipal");
  // The object name is set both on the menu and on its menu-bar action, so either can be found by
  // that name.
  auto menu = [&](const char *nombre, const QString &titulo) {
    QMenu *m = barra->addMenu(titulo);
    m->setObjectName(nombre);
    m->menuAction()->setObjectName(nombre);
    return m;
  };
  // `accion` is copied into the connection, and each trigger runs it inside `Proteger`.
  auto item = [this](QMenu *m, const char *nombre, const QString &titulo, auto accion) {
    QAction *a = m->addAction(titulo);
    a->setObjectName(nombre);
    connect(a, &QAction::triggered, this, [accion] { Proteger(accion); });
    return a;
  };

  mnuArch = menu("mnuArch", "&Archivo");
  mnuArchEmpresa = item(mnuArch, "mnuArchEmpresa", "&Empresas", [this] { Abrir(ventanas::FrmEmpresa); });

  mnuProceso = menu("mnuProceso", "&Procesos");
  mnuDDJJ = item(mnuProceso, "mnuDDJJ", "Declaraciónes Juradas",
                 [this] { Abrir(ventanas::FrmDeclaracionJurada); });
  mnuProcImportaArch = item(mnuProceso, "mnuProcImportaArch", "I&mportar Declaración Jurada",
                            [this] { Abrir(ventanas::FrmImportarDJS); });

  mnuConsulta = menu("mnuConsulta", "&Consultas");
  mnuConsultaAportes = item(mnuConsulta, "mnuConsultaAportes", "&Aportes Historicos por CUIL",
                            [this] { Abrir(ventanas::frmConsDjCuil); });

  mnuopc = menu("mnuopc", "&Opciones");
  mnuResguardo = item(mnuopc, "mnuResguardo", "&Copia de Seguridad", [this] { Abrir(ventanas::frmResguardo); });
  mnuopcDepuracion = item(mnuopc, "mnuopcDepuracion", "&Depuración", [this] { Abrir(ventanas::FrmDepurar); });
  mnuopcMantenimiento = item(mnuopc, "mnuopcMantenimiento", "&Mantenimiento", [] { LlamarMantenimiento(); });
  mnuopcPreferencias = item(mnuopc, "mnuopcPreferencias", "&Preferencias",
                            [this] { Abrir(ventanas::FrmPreferencias); });

  mnuayuda = menu("mnuayuda", "A&yuda");
  mnuayudaCont = item(mnuayuda, "mnuayudaCont", "&Contenido", [this] { LlamarAyudaContenido(archivoAyuda_); });
  mnuayudaIndice = item(mnuayuda, "mnuayudaIndice", "&Indice", [this] { LlamarAyudaContenido(archivoAyuda_); });
  mnuayudaBusq = item(mnuayuda, "mnuayudaBusq", "&Busqueda", [this] { LlamarAyudaBusqueda(archivoAyuda_); });
  Sep1 = mnuayuda->addSeparator();
  Sep1->setObjectName("Sep1");
  mnuayudaVersion = item(mnuayuda, "mnuayudaVersion", "Verificar Actualizaciones",
                         [] { LlamarVerificarActualizacion(false); });
  mnuAyudaNovedades = item(mnuayuda, "mnuAyudaNovedades", "&Novedades de la versión",
                           [this] { LlamarAyudaTema(archivoAyuda_, kTemaNovedades); });
  mnuAyudaAcerca = item(mnuayuda, "mnuAyudaAcerca", "&Acerca de ..", [this] { Abrir(ventanas::frmAbout); });

  // "&Salir" is an item of the menu bar itself.
  mnuSalir = barra->addAction("&Salir");
  mnuSalir->setObjectName("mnuSalir");
  connect(mnuSalir, &QAction::triggered, this, [this] { close(); });
}

void FrmMain::CrearBotones() {
  Picture1 = new Tira(this);
  Picture1->setObjectName("Picture1");
  // The strip is `alto + 6` high, which leaves 3 px above the buttons (they sit at y = 3) and 3
  // below. Its minimum width is the last left edge plus one button width, so all nine buttons fit.
  const int ancho = Pixeles(1425), alto = Pixeles(1185);
  Picture1->setFixedHeight(alto + 6);
  Picture1->setMinimumWidth(Pixeles(kIzquierdas[8]) + ancho);

  // A hidden label that only carries the hand pixmap. The cursor's hot spot (6, 1) is where
  // `PunteroMano`'s path starts, the fingertip.
  Picmouse = new QLabel(this);
  Picmouse->setObjectName("Picmouse");
  Picmouse->setPixmap(PunteroMano());
  Picmouse->hide();
  const QCursor puntero(Picmouse->pixmap(), 6, 1);

  // Counting from 1 to 9 makes i the button's index for `kBotones[i - 1]`, `kIzquierdas[i - 1]`
  // and `IconoBoton(i)`. All nine share the name "Image2" and are told apart by their "Index"
  // property. Each picture is drawn at 96 and shown at 44.
  for (int i = 1; i <= 9; ++i) {
    auto *b = new QToolButton(Picture1);
    b->setObjectName("Image2");
    b->setProperty("Index", i);
    b->setText(kBotones[i - 1].texto);
    b->setToolTip(kBotones[i - 1].ayuda);
    b->setIcon(QIcon(IconoBoton(i, 96)));
    b->setIconSize(QSize(44, 44));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(puntero);
    b->setGeometry(Pixeles(kIzquierdas[i - 1]), 3, ancho, alto);
    connect(b, &QToolButton::clicked, this, [this, i] { Image2_Click(i); });
    botones_.append(b);
  }
}

void FrmMain::CrearBarraEstado() {
  stbar = new QStatusBar(this);
  stbar->setObjectName("stbar");
  stbar->setSizeGripEnabled(true);
  setStatusBar(stbar);
  // Panel 1 is added with stretch 1 on the left and takes the spare width. Panels 2 to 6 are
  // permanent widgets on the right, in order.
  for (int i = 1; i <= 6; ++i) {
    auto *l = new QLabel(stbar);
    l->setObjectName(QString("Panel%1").arg(i));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    if (i == 1) stbar->addWidget(l, 1);
    else stbar->addPermanentWidget(l);
    paneles_.append(l);
  }
  Panel(1)->setText("Listo...");
  Panel(1)->setToolTip("Barra de Estado del Sistema");
  Panel(2)->setText("CAPS");
  Panel(3)->setText("NUM");
  Panel(4)->setText("INS");
  // The date is set once at once and then every minute, so a change of day shows up within a
  // minute.
  auto fecha = [this] { Panel(5)->setText(QDate::currentDate().toString(FormatoFechaCorta())); };
  fecha();
  auto *reloj = new QTimer(this);
  reloj->setInterval(60 * 1000);
  connect(reloj, &QTimer::timeout, this, fecha);
  reloj->start();
}

QToolButton *FrmMain::Image2(int indice) const {
  // Indices are 1-based; out-of-range values such as 0 or 10 return nullptr instead of indexing
  // the list.
  return indice >= 1 && indice <= botones_.size() ? botones_[indice - 1] : nullptr;
}

QLabel *FrmMain::Panel(int indice) const {
  // Same 1-based rule as `Image2`: only 1 to 6 return a panel.
  return indice >= 1 && indice <= paneles_.size() ? paneles_[indice - 1] : nullptr;
}

void FrmMain::Abrir(const char *nombre, bool reloj) {
  // An unknown name only logs a warning and shows the user nothing. `reloj` is passed through
  // unchanged, and only the calendar gets false.
  if (!MostrarFormulario(nombre, this, reloj))
    qWarning("No hay una ventana registrada con el nombre %s", nombre);
}

void FrmMain::Image2_Click(int indice) {
  Proteger([&] {
    // The cases follow the order of `kBotones`, and any other index does nothing. Button 7 does
    // the same as the menu's Contenido item.
    switch (indice) {
      case 1: Abrir(ventanas::FrmEmpresa); break;
      case 2: Abrir(ventanas::FrmDeclaracionJurada); break;
      case 3: AbrirSitioWeb(); break;
      case 4: Abrir(ventanas::frmResguardo); break;
      case 5: Abrir(ventanas::FrmImportarDJS); break;
      case 6: Abrir(ventanas::frmConsDjCuil); break;
      case 7: LlamarAyudaContenido(archivoAyuda_); break;
      case 8: AbrirCalculadora(); break;
      case 9: Abrir(ventanas::FrmCalendario, false); break;
      default: break;
    }
  });
}

void FrmMain::AbrirSitioWeb() {
  const QString texto = LeerOpcion(kOpcionSitioWeb);
  const QUrl url = DireccionWeb(texto);
  // An empty URL means no usable address was found in the stored option.
  if (url.isEmpty()) {
    ui::MsgBox("La dirección del sitio web del programa no está configurada o no es una "
               "dirección http o https.",
               ui::vbInformation);
    return;
  }
  // A failure to open is reported with the full address.
  if (!AbridorDirecciones()(url))
    ui::MsgBox("No se pudo abrir el sitio web " + url.toString() + " en el navegador.",
               ui::vbInformation);
}

void FrmMain::AbrirCalculadora() {
  const QString calculadora = BuscarCalculadora();
  // An empty path means no calculator was found.
  if (calculadora.isEmpty()) {
    ui::MsgBox("No hay una calculadora instalada en el equipo.", ui::vbInformation);
    return;
  }
  if (!IniciadorProgramas()(calculadora))
    ui::MsgBox("No se pudo iniciar la calculadora.", ui::vbInformation);
}

void FrmMain::closeEvent(QCloseEvent *e) {
  // Every other window of the program is closed first, each through its own
  // close handler; one that refuses to close keeps the program open.
  QList<QPointer<QWidget>> otras;
  // The list is taken before anything closes. `QPointer` guards each entry, because closing one
  // window may delete it or others.
  const auto todas = QApplication::topLevelWidgets();
  for (QWidget *w : todas) {
    if (w == this) continue;
    const Qt::WindowType tipo = w->windowType();
    // Only ordinary windows, dialogs, tools and sheets are asked to close; popups, tool tips and
    // other window types are skipped.
    if (tipo != Qt::Window && tipo != Qt::Dialog && tipo != Qt::Tool && tipo != Qt::Sheet) continue;
    otras.append(w);
  }
  for (const QPointer<QWidget> &w : otras) {
    if (!w) continue;
    // `w` is checked again after `close()`, since closing may have deleted it. The program stays
    // open only when a window that is still alive and visible refused to close.
    if (!w->close() && w && w->isVisible()) {
      e->ignore();
      return;
    }
  }
  e->accept();
}
