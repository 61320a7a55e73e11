/*
 * Helpers for documentation screenshots: a test points the data server at a private writable copy
 * of the database, then shows a window, lets it paint and saves it as PNG under a drawn title bar,
 * since no window manager supplies one.
 */
#include "tests/support/Captura.h"

#include "core/SvrDatos.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace prueba {

bool UsarCopiaDeBase(const QString &origen, const QString &carpeta) {
  const QString base = QDir(carpeta).filePath("DBTarvine.mdb");
  if (!QFile::copy(origen, base)) return false;
  // The copy keeps the source's permissions, which may forbid writing, so the owner gets read and
  // write.
  QFile(base).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  gSvrDatos().cConexion = "Data Source=" + base;
  return true;
}

bool GuardarCaptura(QWidget *ventana, const QString &ruta, bool conTitulo) {
  const QPixmap cliente = ventana->grab();
  if (!conTitulo) return cliente.save(ruta);
  // The 30-pixel bar holds the 20-pixel icon at y 5, leaving 5 pixels above and below it.
  const int alto = 30;
  QPixmap imagen(cliente.width(), cliente.height() + alto);
  QPainter p(&imagen);
  QLinearGradient g(0, 0, 0, alto);
  g.setColorAt(0, QColor(0x3c, 0x3f, 0x44));
  g.setColorAt(1, QColor(0x2b, 0x2d, 0x31));
  p.fillRect(QRect(0, 0, imagen.width(), alto), g);
  p.drawPixmap(8, 5, ventana->windowIcon().pixmap(20, 20));
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(34, 0, imagen.width() - 40, alto), Qt::AlignVCenter | Qt::AlignLeft,
             ventana->windowTitle());
  p.drawPixmap(0, alto, cliente);
  p.end();
  return imagen.save(ruta);
}

bool MostrarYGuardarCaptura(QWidget *ventana, const QString &ruta) {
  ventana->show();
  ventana->raise();
  QEventLoop bucle;
  // 400 ms of events let the window lay out and paint before it is grabbed.
  QTimer::singleShot(400, &bucle, &QEventLoop::quit);
  bucle.exec();
  const bool ok = GuardarCaptura(ventana, ruta);
  std::printf("%s %s\n", ok ? "guardada" : "NO SE PUDO GUARDAR", qPrintable(ruta));
  return ok;
}

}  // namespace prueba
