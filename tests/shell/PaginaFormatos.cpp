/*
 * Implements the fixture that opens the built help file in its window and keeps the page
 * formatos.htm as HTML. SetUp opens the topic through cHtmlHelp and stores the window, its help
 * engine and the page. Every later reader works on that stored page. Tabla and Bloques cut pieces
 * out with non-greedy regular expressions, and SinMarcas turns each piece into text.
 */
#include "PaginaFormatos.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextDocument>

namespace prueba {

namespace {

// The text of a piece of HTML: tags dropped, entities read, blanks kept.
QString SinMarcas(QString html) {
  html.remove(QRegularExpression("<[^>]*>"));
  // &amp; is replaced last so an escaped entity stays literal: "&amp;lt;" becomes "&lt;", not "<".
  return html.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
}

}  // namespace

void PaginaFormatos::SetUp() {
  // Set before the window opens, so anything cached under XDG_CACHE_HOME goes to the temporary
  // folder.
  qputenv("XDG_CACHE_HOME", cache.ruta().toUtf8());
  ayuda.hWnd = &duenio;
  ayuda.HelpFile = QDir(CarpetaProgramaConstruida()).filePath("tahelp.chm");
  ventana = qobject_cast<VentanaAyuda *>(ayuda.DisplayTopic("formatos.htm"));
  // A fatal failure here ends SetUp, and the test body is skipped.
  ASSERT_TRUE(ventana && ventana->Cargada());
  motor = ventana->Motor();
  pagina = Html("formatos.htm");
  ASSERT_FALSE(pagina.isEmpty()) << "the help has no page formatos.htm";
}

QString PaginaFormatos::Html(const QString &archivo) const {
  return QString::fromUtf8(motor->fileData(ventana->UrlTema(archivo)));
}

QString PaginaFormatos::Texto(const QString &html) {
  QTextDocument d;
  d.setHtml(html);
  return d.toPlainText();
}

QList<Fila> PaginaFormatos::Tabla(const QString &id) const {
  const QRegularExpression tabla("<table id=\"" + QRegularExpression::escape(id) + "\"[^>]*>(.*?)</table>",
                                 QRegularExpression::DotMatchesEverythingOption);
  const auto m = tabla.match(pagina);
  // EXPECT rather than ASSERT, since the function returns a value. With no match the capture is
  // empty, so the list is empty and the check below also fails.
  EXPECT_TRUE(m.hasMatch()) << "no table " << id.toStdString();
  QList<Fila> filas;
  const QRegularExpression tr("<tr>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression td("<td>(.*?)</td>", QRegularExpression::DotMatchesEverythingOption);
  for (auto r = tr.globalMatch(m.captured(1)); r.hasNext();) {
    Fila f;
    const QString fila = r.next().captured(1);
    for (auto c = td.globalMatch(fila); c.hasNext();) f << SinMarcas(c.next().captured(1));
    // Header rows have no <td> cells, so they come out empty and are left out.
    if (!f.isEmpty()) filas << f;
  }
  EXPECT_FALSE(filas.isEmpty()) << id.toStdString();
  return filas;
}

QList<PaginaFormatos::Bloque> PaginaFormatos::Bloques() const {
  QList<Bloque> bloques;
  const QRegularExpression pre("<pre([^>]*)>(.*?)</pre>", QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression clase("class=\"([^\"]*)\""), id("id=\"([^\"]*)\"");
  for (auto m = pre.globalMatch(pagina); m.hasNext();) {
    const auto b = m.next();
    const QString atributos = b.captured(1);
    // A missing class or id attribute gives an empty string.
    bloques << Bloque{clase.match(atributos).captured(1), id.match(atributos).captured(1), SinMarcas(b.captured(2))};
  }
  return bloques;
}

QString PaginaFormatos::BloqueDe(const QString &id) const {
  for (const Bloque &b : Bloques())
    if (b.id == id) return b.texto;
  ADD_FAILURE() << "the page has no block " << id.toStdString();
  return QString();
}

}  // namespace prueba
