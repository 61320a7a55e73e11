// The program's own pictures, drawn at run time: the nine picture buttons of
// the main window, the program's icon, the buttons' pointer and the splash's
// background.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The picture of button `indice` (1 to 9: companies, declarations, web site,
// backup, import, history, help, calculator, calendar), `lado` pixels square.
QPixmap IconoBoton(int indice, int lado);
// The program's icon (a declaration sheet with the program's colours).
QIcon IconoPrograma();
// The pointer shown over the picture buttons (a pointing hand); hot spot at
// its finger tip, (6, 1).
QPixmap PunteroMano();
// The splash's background.
QPixmap FondoSplash(const QSize &tamanio);
