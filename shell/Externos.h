// Starting what lies outside the program: the web site in the desktop's
// browser and the desktop's calculator. Never through a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The calculator program: the first of the desktop calculators found in the
// search path, or an empty text.
QString BuscarCalculadora();
// The calculators tried, in order.
QStringList CalculadorasConocidas();

// The means of starting them, replaceable by tests: open an address with the
// desktop's URL handler; start a program file with no arguments.
std::function<bool(const QUrl &)> &AbridorDirecciones();
std::function<bool(const QString &programa)> &IniciadorProgramas();
