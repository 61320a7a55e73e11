// The main window: the program's home. Its menu and its nine picture buttons
// open the other windows; its status bar carries the record windows' state.
// Closing it closes every other window and ends the program.
#pragma once

#include <QList>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

// The names of the windows the main window opens (the window registry's).
namespace ventanas {
inline constexpr const char *FrmEmpresa = "FrmEmpresa";
inline constexpr const char *FrmDeclaracionJurada = "FrmDeclaracionJurada";
inline constexpr const char *FrmImportarDJS = "FrmImportarDJS";
inline constexpr const char *frmConsDjCuil = "frmConsDjCuil";
inline constexpr const char *frmResguardo = "frmResguardo";
inline constexpr const char *FrmDepurar = "FrmDepurar";
inline constexpr const char *FrmPreferencias = "FrmPreferencias";
inline constexpr const char *frmAbout = "frmAbout";
inline constexpr const char *FrmCalendario = "FrmCalendario";
}  // namespace ventanas

// The help topic of the version's news.
inline constexpr const char *kTemaNovedades = "novedadesdelaversion.htm#novedadesdelaversion";
// Panel 6's label: the issuing organisation's systems department.
inline constexpr const char *kDepartamentoSistemas = "Departamento de Sistemas ZUR";

class FrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmMain(QWidget *parent = nullptr);
  ~FrmMain() override;

  // The menu (top-level menus and their items).
  QMenu *mnuArch = nullptr, *mnuProceso = nullptr, *mnuConsulta = nullptr, *mnuopc = nullptr,
        *mnuayuda = nullptr;
  QAction *mnuArchEmpresa = nullptr, *mnuDDJJ = nullptr, *mnuProcImportaArch = nullptr,
          *mnuConsultaAportes = nullptr, *mnuResguardo = nullptr, *mnuopcDepuracion = nullptr,
          *mnuopcMantenimiento = nullptr, *mnuopcPreferencias = nullptr, *mnuayudaCont = nullptr,
          *mnuayudaIndice = nullptr, *mnuayudaBusq = nullptr, *Sep1 = nullptr,
          *mnuayudaVersion = nullptr, *mnuAyudaNovedades = nullptr, *mnuAyudaAcerca = nullptr,
          *mnuSalir = nullptr;

  // The toolbar strip and its picture buttons, Image2(1) to Image2(9).
  QWidget *Picture1 = nullptr;
  QToolButton *Image2(int indice) const;
  QLabel *Picmouse = nullptr;

  // The status bar and its six panels (1 to 6).
  QStatusBar *stbar = nullptr;
  QLabel *Panel(int indice) const;

  // The help file: the program folder's "tahelp.chm".
  QString ArchivoAyuda() const { return archivoAyuda_; }

 public Q_SLOTS:
  void Image2_Click(int indice);

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  void CrearMenu();
  void CrearBotones();
  void CrearBarraEstado();
  // Shows a window of the registry modeless with this window as owner.
  void Abrir(const char *nombre, bool reloj = true);
  void AbrirSitioWeb();
  void AbrirCalculadora();

  QList<QToolButton *> botones_;
  QList<QLabel *> paneles_;
  QString archivoAyuda_;
};
