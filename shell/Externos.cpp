/*
 * Finds the first known desktop calculator on the search path. It also holds the two replaceable
 * functions that open addresses and start programs, each a static default built on first use.
 */
#include "Externos.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

QStringList CalculadorasConocidas() {
  return {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "qalculate-qt",
          "xcalc"};
}

QString BuscarCalculadora() {
  for (const QString &c : CalculadorasConocidas()) {
    const QString ruta = QStandardPaths::findExecutable(c);
    if (!ruta.isEmpty()) return ruta;
  }
  return {};
}

std::function<bool(const QUrl &)> &AbridorDirecciones() {
  // The function is static, so a replacement assigned through the returned reference stays for
  // every later call.
  static std::function<bool(const QUrl &)> f = [](const QUrl &url) {
    return QDesktopServices::openUrl(url);
  };
  return f;
}

std::function<bool(const QString &)> &IniciadorProgramas() {
  static std::function<bool(const QString &)> f = [](const QString &programa) {
    return QProcess::startDetached(programa, {});
  };
  return f;
}
