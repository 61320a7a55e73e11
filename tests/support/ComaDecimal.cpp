#include "tests/support/ComaDecimal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <unistd.h>

namespace prueba {

namespace {

const char *const kLocales[] = {"es_AR.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

bool FijarAlguna() {
  for (const char *l : kLocales)
    if (std::setlocale(LC_NUMERIC, l)) return true;
  return false;
}

// es_AR.UTF-8 compiled once per user into the temporary folder (through a
// work folder that then takes its name, so no test sees half of it): the
// folder to load it from, or empty.
QString Compilar() {
  const QString raiz = QDir(QDir::tempPath()).filePath(QString("ddjj-locales-%1").arg(::getuid()));
  const QString destino = QDir(raiz).filePath("es_AR.UTF-8");
  if (!QFileInfo::exists(QDir(destino).filePath("LC_NUMERIC"))) {
    if (!QDir().mkpath(raiz) || QStandardPaths::findExecutable("localedef").isEmpty()) return QString();
    QTemporaryDir trabajo(QDir(raiz).filePath("trabajo-XXXXXX"));
    QProcess p;
    p.start("localedef", {"-i", "es_AR", "-f", "UTF-8", trabajo.filePath("es_AR.UTF-8")});
    if (!p.waitForFinished(120000)) return QString();
    QDir().rename(trabajo.filePath("es_AR.UTF-8"), destino);  // another process may have won
    if (!QFileInfo::exists(QDir(destino).filePath("LC_NUMERIC"))) return QString();
  }
  return raiz;
}

// Loads the locale compiled by Compilar; the C library looks in LOCPATH
// only while it loads, so the other locales are found as before.
bool FijarPropia() {
  static const QString raiz = Compilar();
  if (raiz.isEmpty()) return false;
  ::setenv("LOCPATH", QFile::encodeName(raiz).constData(), 1);
  const bool ok = FijarAlguna();
  ::unsetenv("LOCPATH");
  return ok;
}

}  // namespace

ComaDecimal::ComaDecimal() : anteriorQt_(QLocale()) {
  anterior_ = std::setlocale(LC_NUMERIC, nullptr);
  if (!FijarAlguna()) FijarPropia();
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
}

ComaDecimal::~ComaDecimal() {
  std::setlocale(LC_NUMERIC, anterior_.c_str());
  QLocale::setDefault(anteriorQt_);
}

bool ComaDecimal::Activa() const { return std::atof("1234.56") == 1234.0; }

}  // namespace prueba
