#include "Idioma.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's Spanish catalog of the help widgets keeps the texts of the search
// results ("Your search did not match any documents.") under the former
// name of the widget that shows them: they are looked up there as well.
class TraduccionAyuda : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char *contexto, const char *fuente, const char *desambiguacion,
                    int n) const override {
    QString t = QTranslator::translate(contexto, fuente, desambiguacion, n);
    if (t.isEmpty() && qstrcmp(contexto, "QResultWidget") == 0)
      t = QTranslator::translate("QCLuceneResultWidget", fuente, desambiguacion, n);
    return t;
  }
};

}  // namespace

void CargarIdiomaEspanol(QApplication &app) {
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  static bool cargado = false;
  if (cargado) return;
  cargado = true;
  // Qt's standard texts, and those of the help window's contents and search.
  for (const char *catalogo : {"qtbase", "qt_help"}) {
    QTranslator *t = qstrcmp(catalogo, "qt_help") == 0 ? new TraduccionAyuda(&app)
                                                       : new QTranslator(&app);
    if (t->load(QLocale(QLocale::Spanish), catalogo, "_",
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      app.installTranslator(t);
    else
      delete t;
  }
}
