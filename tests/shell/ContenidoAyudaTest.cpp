// The help file as a new user reads it: every page of the contents is in the
// file, every link and picture of every page resolves (anchors included),
// the version news opens at its anchor, and the full-text search finds the
// page that explains each word a user would look for.
#include "shell/VentanaAyuda.h"
#include "shell/cHtmlHelp.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Fixture shared by every test below: SetUp opens the help's contents window through cHtmlHelp and
// waits for its contents tree, and Texto and TieneAncla then read pages straight from that
// window's help engine.
class ContenidoAyuda : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the per-user cache at the test's temporary folder, so whatever the help engine caches
    // there starts from nothing on each run.
    qputenv("XDG_CACHE_HOME", cache.ruta().toUtf8());
    ayuda.hWnd = &duenio;
    ayuda.HelpFile = QDir(prueba::CarpetaProgramaConstruida()).filePath("tahelp.chm");
    // DisplayTOC hands back a plain widget, and the cast gives null when it is not a VentanaAyuda;
    // the assertion stops SetUp on either null or a window that did not load.
    ventana = qobject_cast<VentanaAyuda *>(ayuda.DisplayTOC());
    ASSERT_TRUE(ventana && ventana->Cargada());
    motor = ventana->Motor();
    QHelpContentModel *modelo = motor->contentModel();
    // The contents tree is built asynchronously, so this waits up to 10 seconds until building has
    // finished and there is at least one top row; the tests read the tree without waiting again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !modelo->isCreatingContents() && modelo->rowCount() > 0; },
                                10000));
  }

  // The page a relative reference of `desde` names, without its anchor.
  QUrl Resolver(const QUrl &desde, const QString &ref) const { return desde.resolved(QUrl(ref)); }

  // fileData is asked for the page without its anchor, so "a.htm#b" reads a.htm; a page the file
  // lacks comes back as empty text, which the tests take as "missing".
  QString Texto(const QUrl &url) const {
    QUrl sinAncla = url;
    sinAncla.setFragment(QString());
    return QString::fromUtf8(motor->fileData(sinAncla));
  }

  // A URL with no anchor passes at once. Otherwise the anchor is escaped so it matches literally,
  // and the page must hold name="…" or id="…" with it; for
  // "novedadesdelaversion.htm#novedadesdelaversion", id="novedadesdelaversion" in that page is
  // enough.
  bool TieneAncla(const QUrl &url) const {
    if (url.fragment().isEmpty()) return true;
    const QString t = Texto(url);
    const QString a = QRegularExpression::escape(url.fragment());
    return t.contains(QRegularExpression("(name|id)=\"" + a + "\""));
  }

  prueba::CarpetaTemporal cache;
  QWidget duenio;
  cHtmlHelp ayuda;
  VentanaAyuda *ventana = nullptr;
  QHelpEngine *motor = nullptr;
};

// Depth-first walk that lists each item before its children, so the root comes first; a null child
// is skipped.
void Recorrer(QHelpContentItem *item, QList<QHelpContentItem *> &todos) {
  if (!item) return;
  todos.append(item);
  for (int i = 0; i < item->childCount(); ++i) Recorrer(item->child(i), todos);
}

TEST_F(ContenidoAyuda, TheContentsTreeStartsWithTheMonthAndEveryEntryOpens) {
  QHelpContentModel *modelo = motor->contentModel();
  QHelpContentItem *raiz = modelo->contentItemAt(modelo->index(0, 0));
  ASSERT_TRUE(raiz);
  EXPECT_EQ(raiz->title(), "Ayuda de Tarvine");
  ASSERT_GT(raiz->childCount(), 5);
  EXPECT_EQ(raiz->child(0)->title(), "El mes paso a paso") << "the month comes first";

  QList<QHelpContentItem *> todos;
  Recorrer(raiz, todos);
  QStringList titulos;
  for (QHelpContentItem *i : todos) {
    titulos << i->title();
    EXPECT_FALSE(Texto(i->url()).isEmpty()) << i->title().toStdString() << " -> "
                                            << i->url().toString().toStdString();
    EXPECT_TRUE(TieneAncla(i->url())) << i->url().toString().toStdString();
  }
  // One page for each window the menu and the picture buttons open.
  for (const char *t : {"Empresas", "Declaraciones Juradas", "Nómina de empleados", "Generar DJ",
                        "Boletas de pago", "Intereses y tasas", "Consulta de boletas impresas",
                        "Importar Declaración Jurada", "Aportes históricos por CUIL", "Copia de Seguridad",
                        "Depuración", "Mantenimiento", "Preferencias", "Acerca de y actualizaciones",
                        "Novedades de la versión 19.0.0"})
    EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(ContenidoAyuda, EveryLinkAndPictureOfEveryPageResolves) {
  // Every file in the help's namespace with no filter applied; only the .htm ones are treated as
  // pages.
  const QList<QUrl> archivos = motor->files(QHelpEngineCore::namespaceName(ayuda.HelpFile), QString());
  QList<QUrl> paginas;
  for (const QUrl &u : archivos)
    if (u.path().endsWith(".htm")) paginas << u;
  ASSERT_GT(paginas.size(), 15);
  const QRegularExpression enlace("(href|src)=\"([^\"]+)\"");
  int imagenes = 0;
  for (const QUrl &pagina : paginas) {
    const QString texto = Texto(pagina);
    ASSERT_FALSE(texto.isEmpty()) << pagina.toString().toStdString();
    // The month page and the index count as already leading back to the month.
    bool vuelveAlMes = pagina.path().endsWith("/mes.htm") || pagina.path().endsWith("/index.htm");
    for (auto m = enlace.globalMatch(texto); m.hasNext();) {
      const auto c = m.next();
      const QString ref = c.captured(2);
      // An ASSERT, so the first link outside the help ends the whole test.
      ASSERT_FALSE(ref.startsWith("http")) << "the help links nowhere outside itself: " << ref.toStdString();
      const QUrl destino = Resolver(pagina, ref);
      // Fails only when both the anchor-less page and the full URL give no data, so a picture
      // counts as found through either read.
      EXPECT_FALSE(Texto(destino).isEmpty() && motor->fileData(destino).isEmpty())
          << pagina.path().toStdString() << " -> " << ref.toStdString();
      EXPECT_TRUE(TieneAncla(destino)) << pagina.path().toStdString() << " -> " << ref.toStdString();
      if (c.captured(1) == "src") {
        ++imagenes;
        // Each picture must begin with the PNG file signature.
        EXPECT_TRUE(motor->fileData(destino).startsWith("\x89PNG")) << ref.toStdString();
      }
      // Only a reference written exactly "mes.htm" counts as the way back.
      if (ref == "mes.htm") vuelveAlMes = true;
    }
    EXPECT_TRUE(vuelveAlMes) << pagina.path().toStdString() << " has no way back to the month";
  }
  EXPECT_GT(imagenes, 10);
}

TEST_F(ContenidoAyuda, TheNewsTopicOpensAtItsAnchor) {
  ayuda.DisplayTopic("novedadesdelaversion.htm#novedadesdelaversion");
  EXPECT_EQ(ventana->Pagina->source().fragment(), "novedadesdelaversion");
  EXPECT_TRUE(TieneAncla(ventana->Pagina->source()));
  EXPECT_TRUE(ventana->Pagina->toPlainText().contains("Novedades de la versión 19.0.0"));
}

TEST_F(ContenidoAyuda, SearchFindsThePageThatExplainsEachWord) {
  struct Caso {
    const char *palabra, *pagina;
  } casos[] = {
      {"familiares", "nomina.htm"},     {"tasas", "intereses.htm"},   {"CUIT", "empresas.htm"},
      {"CUIL", "historia.htm"},         {"boleta", "boletas.htm"},    {"intereses", "intereses.htm"},
      {"resguardo", "resguardo.htm"},   {"depurar", "depuracion.htm"}, {"compacta", "mantenimiento.htm"},
      {"rectificativa", "declaraciones.htm"}, {"Comprimir", "preferencias.htm"},
      {"DJKOLT", "importar-nominas.htm"}, {"Asignaciones", "empresas.htm"},
  };
  ayuda.DisplaySearch();
  QHelpSearchEngine *buscador = motor->searchEngine();
  QLineEdit *caja = buscador->queryWidget()->findChild<QLineEdit *>();
  ASSERT_TRUE(caja);
  for (const Caso &c : casos) {
    // A fresh spy for each word, made before the query starts, so it counts only this search's
    // finish.
    QSignalSpy terminada(buscador, &QHelpSearchEngine::searchingFinished);
    caja->clear();
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::keyClicks(caja, QString::fromUtf8(c.palabra));
    QTest::keyClick(caja, Qt::Key_Return);
    // If the search finishes before wait() begins, the signal is already in the spy and size()
    // covers it.
    ASSERT_TRUE(terminada.wait(15000) || terminada.size() > 0) << c.palabra;
    QStringList encontradas;
    // Asks for every result, from 0 to the count, and keeps only file names so the pages compare
    // without their paths.
    for (const auto &r : buscador->searchResults(0, buscador->searchResultCount()))
      encontradas << r.url().fileName();
    EXPECT_TRUE(encontradas.contains(c.pagina))
        << c.palabra << " found " << encontradas.join(", ").toStdString();
  }
}

}  // namespace
