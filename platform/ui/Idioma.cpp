#include "Idioma.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void CargarIdiomaEspanol(QApplication &app) {
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  static QTranslator *qt = nullptr;
  if (qt) return;
  qt = new QTranslator(&app);
  if (qt->load(QLocale(QLocale::Spanish), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qt);
}
