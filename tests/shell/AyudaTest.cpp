// The help: the file part of HelpFile, one help window owned by its owner,
// the contents, a topic at its anchor, the search finding the news topic by
// one of its words, and a missing file or topic said in the window.
#include "core/Arranque.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "shell/Ayuda.h"
#include "shell/FrmMain.h"
#include "shell/VentanaAyuda.h"
#include "shell/cHtmlHelp.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets a help object owned by a plain widget, a private cache folder for the help
// collection, and a cleared message record.
class AyudaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The collection goes to a cache folder of the test's own.
    qputenv("XDG_CACHE_HOME", cache.ruta().toUtf8());
    // The help window is parented to this widget. The tests check that it is the window's parent
    // and that only one such child exists.
    ayuda.hWnd = &duenio;
    // HelpFile is the built tahelp.chm in the program folder. The assertion stops the test early
    // when the build did not produce it.
    ayuda.HelpFile = QDir(prueba::CarpetaProgramaConstruida()).filePath("tahelp.chm");
    ASSERT_TRUE(QFile::exists(ayuda.HelpFile)) << "the help file was not built";
    // Clears recorded messages, so later emptiness checks see only this test's messages.
    ui::prueba::Limpiar();
  }
  // Null when the returned widget is not a VentanaAyuda, which the ASSERT_TRUE checks then catch.
  VentanaAyuda *Ventana(QWidget *w) { return qobject_cast<VentanaAyuda *>(w); }

  prueba::CarpetaTemporal cache;
  // Declared before ayuda, so it is destroyed after it, and the help windows parented to it go
  // with it.
  QWidget duenio;
  cHtmlHelp ayuda;
};

// ChmPath cuts HelpFile at the first "::" and trims the part before it. With no "::", the text
// comes back untouched, spaces included.
TEST(ChmPath, OnlyTheFilePartBeforeTheTopic) {
  struct Caso {
    const char *archivo, *ruta;
  } casos[] = {
      {"/datos/tahelp.chm", "/datos/tahelp.chm"},
      {"  /datos/tahelp.chm ::/novedadesdelaversion.htm", "/datos/tahelp.chm"},
      {"/datos/tahelp.chm::/a.htm::/b.htm", "/datos/tahelp.chm"},
      {"/datos/tahelp.chm::/", "/datos/tahelp.chm"},
      {" /datos/tahelp.chm ", " /datos/tahelp.chm "},
  };
  for (const Caso &c : casos) {
    cHtmlHelp h;
    h.HelpFile = c.archivo;
    EXPECT_EQ(h.ChmPath().toStdString(), c.ruta) << c.archivo;
  }
}

TEST_F(AyudaTest, ContentsOpenOnTheStartPageInOneWindowOwnedByTheCaller) {
  VentanaAyuda *v = Ventana(ayuda.DisplayTOC());
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->Cargada());
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->parentWidget(), &duenio);
  EXPECT_TRUE(v->isWindow());
  EXPECT_EQ(v->Pestanas->currentIndex(), 0);
  EXPECT_TRUE(v->Pagina->source().path().endsWith("/index.htm"));
  EXPECT_TRUE(v->Pagina->toPlainText().contains("Ayuda de Tarvine"));
  QHelpContentModel *modelo = v->Motor()->contentModel();
  // The contents model fills in the background, so the check waits up to 5 s for it to finish with
  // at least one row.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !modelo->isCreatingContents() && modelo->rowCount() > 0; }, 5000));
  EXPECT_EQ(modelo->data(modelo->index(0, 0), Qt::DisplayRole).toString(), "Ayuda de Tarvine");

  // The topic of a "::/" file opens in the same window, at its anchor.
  ayuda.HelpFile += "::/index.htm";
  // HelpFile now carries a topic of its own, yet DisplayTopic opens the requested topic in the
  // same window, using only the file part.
  EXPECT_EQ(ayuda.DisplayTopic(kTemaNovedades), v);
  EXPECT_EQ(v->Pagina->source().fragment(), "novedadesdelaversion");
  EXPECT_TRUE(v->Pagina->source().path().endsWith("/novedadesdelaversion.htm"));
  EXPECT_TRUE(v->Pagina->toPlainText().contains("Novedades de la versión 19.0.0"));
  // An empty topic goes back to index.htm.
  EXPECT_EQ(ayuda.DisplayTopic(""), v);
  EXPECT_TRUE(v->Pagina->source().path().endsWith("/index.htm")) << "an empty topic is the start page";
  // Every call reused one window, so the owner has a single VentanaAyuda.
  EXPECT_EQ(duenio.findChildren<VentanaAyuda *>().size(), 1);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(AyudaTest, SearchFindsTheNewsTopicByAWordOfIt) {
  VentanaAyuda *v = Ventana(ayuda.DisplaySearch());
  ASSERT_TRUE(v && v->Cargada());
  EXPECT_EQ(v->Pestanas->currentIndex(), 1);
  QHelpSearchEngine *buscador = v->Motor()->searchEngine();
  EXPECT_EQ(buscador->queryWidget()->searchInput(), "");
  // The spy exists before typing, so a search that finishes quickly is not missed. Either the wait
  // or an already counted signal lets the check pass.
  QSignalSpy terminada(buscador, &QHelpSearchEngine::searchingFinished);
  QLineEdit *caja = buscador->queryWidget()->findChild<QLineEdit *>();
  ASSERT_TRUE(caja);
  QTest::mouseClick(caja, Qt::LeftButton);
  QTest::keyClicks(caja, "reemplazarlo");
  QTest::keyClick(caja, Qt::Key_Return);
  ASSERT_TRUE(terminada.wait(10000) || terminada.size() > 0);
  const auto resultados = buscador->searchResults(0, buscador->searchResultCount());
  // Only the news topic contains the typed word, so exactly one hit is expected.
  ASSERT_EQ(resultados.size(), 1);
  EXPECT_TRUE(resultados[0].url().path().endsWith("/novedadesdelaversion.htm"));
}

TEST_F(AyudaTest, MissingFileOrTopicIsSaidInTheWindow) {
  ayuda.DisplayTOC();
  VentanaAyuda *v = Ventana(ayuda.DisplayTopic("no-existe.htm#nada"));
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->Pagina->toPlainText().contains("No se encontró el tema no-existe.htm#nada"));

  // Switching to a file that does not exist still reuses the window. It stays visible, reports not
  // loaded, and shows the message in its page.
  ayuda.HelpFile = cache.archivo("falta.chm");
  v = Ventana(ayuda.DisplayTopic(kTemaNovedades));
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->Cargada());
  EXPECT_TRUE(v->isVisible());
  EXPECT_TRUE(v->Pagina->toPlainText().contains("No se encontró el archivo de ayuda"));
  EXPECT_EQ(duenio.findChildren<VentanaAyuda *>().size(), 1);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << "no message box";
}

TEST_F(AyudaTest, MainWindowMenuOpensItsOneHelpWindowOnTheNewsAndTheSearch) {
  prueba::CarpetaPrograma datos({"DBTarvine.mdb", "tahelp.chm"});
  gEntorno().path = datos.ruta();
  // The hooks send the main window's help menu to the help window. They and the path are reset
  // after the block.
  ConectarGanchosAyuda();
  {
    // The inner block destroys the main window, and the help window under it, before the hooks and
    // the path are restored.
    FrmMain principal;
    principal.show();
    principal.mnuAyudaNovedades->trigger();
    auto ventanas = principal.findChildren<VentanaAyuda *>();
    ASSERT_EQ(ventanas.size(), 1);
    EXPECT_EQ(ventanas[0]->Archivo(), datos.archivo("tahelp.chm"));
    EXPECT_EQ(ventanas[0]->Pagina->source().fragment(), "novedadesdelaversion");
    principal.mnuayudaBusq->trigger();
    // The search menu returns the same single window and switches it to the search tab.
    EXPECT_EQ(principal.findChildren<VentanaAyuda *>(), ventanas);
    EXPECT_EQ(ventanas[0]->Pestanas->currentIndex(), 1);
  }
  Ganchos() = GanchosPrograma();
  gEntorno().path.clear();
}

}  // namespace
