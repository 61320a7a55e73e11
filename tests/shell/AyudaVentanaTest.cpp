// The help window as the main window opens it: in Spanish, its search
// included, and centred on the main window.
#include "core/Arranque.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "shell/Ayuda.h"
#include "shell/FrmMain.h"
#include "shell/VentanaAyuda.h"
#include "tests/support/Prueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Every text a user reads in a part of the window: captions of labels and
// buttons, and the text of the pages shown.
QStringList TextosVisibles(const QWidget *w) {
  // Gathers label texts, button captions and tooltips, and the plain text of browser pages, from
  // every descendant of the widget.
  QStringList t;
  for (const QLabel *l : w->findChildren<QLabel *>()) t << l->text();
  for (const QAbstractButton *b : w->findChildren<QAbstractButton *>()) t << b->text() << b->toolTip();
  for (const QTextBrowser *b : w->findChildren<QTextBrowser *>()) t << b->toPlainText();
  return t;
}

// Runs with its own cache folder and a copy of the shipped data and help files, and clears
// recorded messages first.
TEST(AyudaVentana, EnCastellanoYCentradaSobreLaVentanaPrincipal) {
  prueba::CarpetaTemporal cache;
  qputenv("XDG_CACHE_HOME", cache.ruta().toUtf8());
  prueba::CarpetaPrograma datos({"DBTarvine.mdb", "tahelp.chm"});
  gEntorno().path = datos.ruta();
  ui::prueba::Limpiar();
  ConectarGanchosAyuda();
  {
    FrmMain principal;
    principal.resize(800, 600);
    // A fixed size and place give the main window a known centre to compare against.
    principal.move(230, 170);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    principal.mnuayudaBusq->trigger();
    const auto ventanas = principal.findChildren<VentanaAyuda *>();
    ASSERT_EQ(ventanas.size(), 1);
    VentanaAyuda *v = ventanas[0];
    ASSERT_TRUE(v->Cargada());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    const QPoint centro = principal.frameGeometry().center();
    // The two frame centres may differ by up to 2 pixels in x plus y, which leaves room for
    // rounding.
    EXPECT_LE((v->frameGeometry().center() - centro).manhattanLength(), 2)
        << v->frameGeometry().x() << "," << v->frameGeometry().y();

    // A search that finds nothing, as the user sees it.
    QHelpSearchEngine *buscador = v->Motor()->searchEngine();
    QSignalSpy terminada(buscador, &QHelpSearchEngine::searchingFinished);
    // A word meant to match nothing, so the results tab shows its no-hits texts.
    buscador->queryWidget()->setSearchInput("zzqxwvnada");
    QAbstractButton *buscar = nullptr;
    // The button is found by its Spanish caption. If none matches, the failure lists every caption
    // that is present.
    for (QAbstractButton *b : buscador->queryWidget()->findChildren<QAbstractButton *>())
      if (b->text() == "Buscar") buscar = b;
    ASSERT_TRUE(buscar) << TextosVisibles(buscador->queryWidget()).join("|").toStdString();
    buscar->click();
    // Searching can take a while, so the wait allows up to 20 s or accepts a signal already
    // counted.
    ASSERT_TRUE(terminada.wait(20000) || terminada.count() > 0);
    QWidget *pestana = v->Pestanas->widget(1);
    const QString textos = TextosVisibles(pestana).join("|");
    EXPECT_TRUE(textos.contains("0 - 0 de 0 Coincidencias")) << textos.toStdString();
    EXPECT_TRUE(textos.contains("Su búsqueda no encontró")) << textos.toStdString();
    // Qt's English captions must not appear anywhere on the tab.
    for (const char *ingles : {"Search", "Hits", "did not match"})
      EXPECT_FALSE(textos.contains(ingles)) << ingles << ": " << textos.toStdString();
  }
  // Restores the hooks and the path that the test changed.
  Ganchos() = GanchosPrograma();
  gEntorno().path.clear();
}

}  // namespace
