// The help window: the contents and the full-text search of a Qt help file,
// with the help engine's own widgets, beside the page shown.
#pragma once

#include <QSize>
#include <QTextBrowser>
#include <QWidget>

class QHelpEngine;
class QTabWidget;

// The page area: reads the pages and their pictures from the help engine.
// A picture wider than the page is shown scaled down to the page's width,
// and again whenever the page area changes width: a page never needs a
// horizontal scroll bar to show a window whole.
class NavegadorAyuda : public QTextBrowser {
  Q_OBJECT
 public:
  explicit NavegadorAyuda(QWidget *parent = nullptr);
  QHelpEngine *motor = nullptr;
  QVariant loadResource(int tipo, const QUrl &nombre) override;
  // The width a picture may take on the page.
  int AnchoImagenes() const;

 protected:
  void resizeEvent(QResizeEvent *e) override;

 private:
  void Reescalar();
  int anchoCargado_ = -1;  // AnchoImagenes() when the pictures were last loaded
};

class VentanaAyuda : public QWidget {
  Q_OBJECT
 public:
  // The window's first size, made smaller to fit a smaller screen: wide
  // enough for the contents and a page of pictures of the program's widest
  // forms on a 1280x1024 screen.
  static QSize TamanoInicial(const QSize &pantallaDisponible);

  // The owner's help window for the file, created on first use (reloaded
  // when the owner's window shows another file). nullptr without an owner.
  static VentanaAyuda *Para(QWidget *owner, const QString &archivo);

  // Each shows the window and brings it forward.
  void MostrarContenido();
  void MostrarBusqueda();
  void MostrarTema(const QString &tema);

  QString Archivo() const { return archivo_; }
  bool Cargada() const { return motor_ != nullptr; }
  // The address of a topic of the loaded file.
  QUrl UrlTema(const QString &tema) const;

  QTabWidget *Pestanas = nullptr;  // 0 contents, 1 search
  NavegadorAyuda *Pagina = nullptr;
  QHelpEngine *Motor() const { return motor_; }

 private:
  VentanaAyuda(QWidget *owner, const QString &archivo);
  void Cargar();
  void Buscar();
  void Aviso(const QString &texto);
  void Presentar();

  QString archivo_;
  QString espacio_;
  QHelpEngine *motor_ = nullptr;
  QString busquedaPendiente_;
  bool indexando_ = false;
  bool colocada_ = false;
};
