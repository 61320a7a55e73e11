// Reading back what the program drew or wrote: the bar codes of a picture
// (zbarimg) and the text and pages of a PDF file (pdftotext, pdfinfo).
#pragma once

#include <QString>
#include <QStringList>

namespace prueba {

// The digits and texts a scanner reads in an image file (zbarimg), one per
// bar code found; empty when none.
QStringList LeerCodigos(const QString &imagen);

// The text of a PDF file (pdftotext, layout kept) and its page count
// (pdfinfo); empty / -1 when the tools fail.
QString TextoPdf(const QString &pdf);
// The text in the order it is drawn (pdftotext -raw): a value wrapped in its
// cell reads as its lines one after the other.
QString TextoPdfCrudo(const QString &pdf);
int PaginasPdf(const QString &pdf);

}  // namespace prueba
