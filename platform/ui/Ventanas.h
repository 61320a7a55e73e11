// Placing windows.
#pragma once

class QWidget;

// Moves the window to the centre of its screen (the primary one when it has
// none yet), frame included when the frame is already known.
void CentrarEnPantalla(QWidget *ventana);
