// Pictures of windows for the documentation, drawn on a display without a
// window manager (xvfb-run): the window's client area under a plain title
// bar that carries its icon and caption.
#pragma once

#include <QString>

class QWidget;

namespace prueba {
// Saves the picture as PNG; false when it could not be written.
bool GuardarCaptura(QWidget *ventana, const QString &ruta);
}  // namespace prueba
