// Placing windows.
#pragma once

class QWidget;

// Moves the window to the centre of its screen (the primary one when it has
// none yet), frame included when the frame is already known.
void CentrarEnPantalla(QWidget *ventana);

// Moves the window to the centre of its owner's window, as the program's
// windows open over the main window. Nothing without an owner.
void CentrarSobreDueno(QWidget *ventana);

// Twips to pixels: the forms' sizes and places are given in twips, 15 to a
// pixel, rounded to the nearest pixel.
constexpr int Pixeles(int twips) { return (twips + 7) / 15; }
