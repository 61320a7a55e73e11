// An empty window with a window's name and caption, registered for windows
// of the program that come in later, so that the menu opens them already. It
// opens centred on its owner, clear of the owner's menu and buttons.
#pragma once

#include <QWidget>

class VentanaProvisoria : public QWidget {
  Q_OBJECT
 public:
  VentanaProvisoria(const QString &nombre, const QString &titulo, QWidget *owner = nullptr);

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  bool colocada_ = false;
};
