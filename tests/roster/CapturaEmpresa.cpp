// Draws the companies form into a PNG picture, over a copy of the program's
// database with a few companies, showing one of them:
//   captura_empresa <DBTarvine.mdb> <picture.png>
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/SvrDatos.h"
#include "roster/FrmEmpresa.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "uso: captura_empresa <DBTarvine.mdb> <imagen.png>\n");
    return 2;
  }
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  QTranslator qt;
  if (qt.load(QLocale(QLocale::Spanish), "qtbase", "_",
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qt);

  QTemporaryDir dir;
  const QString base = dir.filePath("DBTarvine.mdb");
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), base)) return 1;
  QFile(base).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  gSvrDatos().cConexion = "Data Source=" + base;
  gSvrDatos().Ejecutar(
      "INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, CodPostal, Telefonos, "
      "ExportaAFIP, PagaAsignaciones, Contacto, Email, EmailNoticias, Web) VALUES ("
      "'30-71234567-1', 'DISTRIBUIDORA DEL OESTE S.A.', 'AV. RIVADAVIA 18250', 'MORON', '1708', "
      "'4629-1100', 1, 0, 'MARTA GIMENEZ', 'personal@deloeste.com.ar', "
      "'novedades@deloeste.com.ar', 'www.deloeste.com.ar')",
      db::adCmdText);

  FrmEmpresa f;
  f.show();
  const QString salida = QString::fromLocal8Bit(argv[2]);
  int rc = 1;
  QTimer::singleShot(300, [&] {
    f.findChild<QPushButton *>("Siguiente")->click();
  });
  QTimer::singleShot(800, [&] {
    // The window's client area under a plain title bar with its caption (a
    // virtual display has no window manager to draw one).
    const QPixmap cliente = f.grab();
    const int alto = 30;
    QPixmap imagen(cliente.width(), cliente.height() + alto);
    QPainter p(&imagen);
    QLinearGradient g(0, 0, 0, alto);
    g.setColorAt(0, QColor(0x3c, 0x3f, 0x44));
    g.setColorAt(1, QColor(0x2b, 0x2d, 0x31));
    p.fillRect(QRect(0, 0, imagen.width(), alto), g);
    QFont fuente = p.font();
    fuente.setBold(true);
    p.setFont(fuente);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 0, imagen.width() - 20, alto), Qt::AlignVCenter | Qt::AlignLeft,
               f.windowTitle());
    p.drawPixmap(0, alto, cliente);
    p.end();
    rc = imagen.save(salida, "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return rc;
}
