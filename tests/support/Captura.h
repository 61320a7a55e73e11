// Pictures of windows for the documentation, drawn on a display without a
// window manager (xvfb-run): the window's client area under a plain title
// bar that carries its icon and caption.
#pragma once

#include <QString>

class QWidget;

namespace prueba {
// Works on a copy of the database `origen` in `carpeta`: the program's data
// server connects to it. False when it could not be copied.
bool UsarCopiaDeBase(const QString &origen, const QString &carpeta);

// Saves the picture as PNG; false when it could not be written. A window
// without a frame (`conTitulo` false) is saved as it is drawn.
bool GuardarCaptura(QWidget *ventana, const QString &ruta, bool conTitulo = true);
// Shows the window, lets it settle, saves its picture and prints whether it
// was saved.
bool MostrarYGuardarCaptura(QWidget *ventana, const QString &ruta);
}  // namespace prueba
