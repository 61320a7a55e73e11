// The voucher form's designed sizes and the makers of its controls, shared
// by the parts that build its frames: sizes come in twips (15 to a pixel),
// fields have one height, and each frame lays its label and field rows on a
// grid under a first row across.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class DrakmorFecha;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace diseno {

// The designed sizes are in twips, 15 to a pixel.
constexpr int kTwipsPorPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPorPixel; }
constexpr int kAltoCampo = Px(360);

// The sequences a voucher of interest can name.
extern const QStringList kSecuencias;

// A field at its designed width (in twips) and the fields' height.
template <typename W> W *Medida(W *w, int anchoTwips) {
  w->setFixedSize(Px(anchoTwips), kAltoCampo);
  return w;
}

QLabel *Rotulo(QWidget *padre, const QString &texto);
// A list (never editable) with its items.
QComboBox *Lista(QWidget *padre, const char *nombre, const QStringList &items, int anchoTwips);
DrakmorFecha *Fecha(QWidget *padre, const char *nombre);
// A sunken, right-aligned caption that shows an amount or a date.
QLabel *Dato(QWidget *padre, const QString &nombre, int anchoTwips, bool rojo = false);
QGroupBox *Marco(QWidget *padre, const char *nombre, const QString &titulo);

// A row of widgets from the left, the rest of the row empty.
QHBoxLayout *Fila(std::initializer_list<QWidget *> widgets);
// A frame's grid: a first row across, then label and field rows.
QGridLayout *Grilla(QGroupBox *marco, QHBoxLayout *primera);
void FilaDeCampo(QGridLayout *g, int fila, const QString &rotulo, QWidget *campo);
// The rows below the last one take the frame's spare height.
void FilasRestantes(QGridLayout *g);

// The banner under the instructions: a band in the program's blue with the
// form's subject ("Image1").
QWidget *CrearBanner(QWidget *padre);

}  // namespace diseno
