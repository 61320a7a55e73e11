// The help file as built, opened in its window as a user opens it, and its
// page "Formatos de archivo" read from it: the HTML, the text a user reads,
// the rows of a table and the blocks of preformatted text (the examples and
// the messages it shows whole).
#pragma once

#include "shell/VentanaAyuda.h"
#include "shell/cHtmlHelp.h"
#include "tests/support/Prueba.h"

#include <QHelpEngine>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace prueba {

using Fila = QStringList;  // the cells of a table row, as text

class PaginaFormatos : public ::testing::Test {
 protected:
  void SetUp() override;

  // A page of the help, as its bytes are stored.
  QString Html(const QString &archivo) const;
  // What a user reads of `html`.
  static QString Texto(const QString &html);
  // The rows of the page's table `id` (header rows left out), each cell's
  // text with its tags dropped, its entities read and its blanks kept.
  QList<Fila> Tabla(const QString &id) const;

  // A block of preformatted text of the page: its class ("ejemplo" or
  // "mensaje"), its id and its text, entities read.
  struct Bloque {
    QString clase, id, texto;
  };
  QList<Bloque> Bloques() const;
  // The text of the block `id`; a failure when there is none.
  QString BloqueDe(const QString &id) const;

  CarpetaTemporal cache, trabajo;
  QWidget duenio;
  cHtmlHelp ayuda;
  VentanaAyuda *ventana = nullptr;
  QHelpEngine *motor = nullptr;
  QString pagina;
};

}  // namespace prueba
