/*
 * Each display call strips any "::/" topic from the file name, gets the owner's help window for
 * that file and shows one of its views. Without an owner it returns nullptr.
 */
#include "shell/cHtmlHelp.h"

#include "shell/VentanaAyuda.h"

QString cHtmlHelp::ChmPath() const {
  const qsizetype corte = HelpFile.indexOf("::/");
  // For example, "tahelp.chm::/a.htm" gives "tahelp.chm".
  return corte < 0 ? HelpFile : HelpFile.left(corte).trimmed();
}

QWidget *cHtmlHelp::DisplayTOC() {
  VentanaAyuda *v = VentanaAyuda::Para(hWnd, ChmPath());
  if (v) v->MostrarContenido();
  return v;
}

QWidget *cHtmlHelp::DisplaySearch() {
  VentanaAyuda *v = VentanaAyuda::Para(hWnd, ChmPath());
  if (v) v->MostrarBusqueda();
  return v;
}

QWidget *cHtmlHelp::DisplayTopic(const QString &tema) {
  VentanaAyuda *v = VentanaAyuda::Para(hWnd, ChmPath());
  if (v) v->MostrarTema(tema);
  return v;
}
