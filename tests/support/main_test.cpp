// Test main: an offscreen application, the message seam answering by itself,
// Spanish standard buttons, then every GoogleTest case.
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  QTranslator qt;
  if (qt.load(QLocale(QLocale::Spanish), "qtbase", "_",
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qt);
  ui::prueba::Activar(true);
  return RUN_ALL_TESTS();
}
