// Draws the main window, as start-up leaves it, into a PNG picture:
//   captura_principal <program folder> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/Inicio.h"
#include "platform/settings/RegistroConfig.h"
#include "shell/FrmMain.h"
#include "shell/Principal.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_principal <carpeta del programa> <imagen.png>\n");
    return 2;
  }
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  QTranslator qt;
  if (qt.load(QLocale(QLocale::Spanish), "qtbase", "_",
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qt);
  QTemporaryDir config;  // the user's settings are left alone
  RegistroConfig::FijarCarpeta(config.path());
  RegistrarFormulariosPrincipal();

  FrmMain *principal = nullptr;
  if (Main(QString::fromLocal8Bit(argv[1]), [&] { principal = new FrmMain; }) != FinInicio::Listo)
    return 1;
  principal->resize(1100, 560);
  principal->show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  QTimer::singleShot(800, [&] {
    // The window's client area under a plain title bar with its caption (a
    // virtual display has no window manager to draw one).
    const QPixmap cliente = principal->grab();
    const int alto = 30;
    QPixmap imagen(cliente.width(), cliente.height() + alto);
    QPainter p(&imagen);
    QLinearGradient g(0, 0, 0, alto);
    g.setColorAt(0, QColor(0x3c, 0x3f, 0x44));
    g.setColorAt(1, QColor(0x2b, 0x2d, 0x31));
    p.fillRect(QRect(0, 0, imagen.width(), alto), g);
    p.drawPixmap(8, 5, principal->windowIcon().pixmap(20, 20));
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(34, 0, imagen.width() - 40, alto), Qt::AlignVCenter | Qt::AlignLeft,
               principal->windowTitle());
    p.drawPixmap(0, alto, cliente);
    p.end();
    rc = imagen.save(salida, "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  delete principal;
  return rc;
}
