// The program's windows by name: every window exists at most once.
//
// Each window is registered once with the function that builds it. Showing a
// registered window builds it the first time (with the hourglass pointer,
// modeless, owned by the given window, which it stays above) and later only
// brings the open one forward: its load steps do not run again. A window
// that is closed is destroyed, so the next showing loads it afresh.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

using FabricaFormulario = std::function<QWidget *(QWidget *owner)>;

// Registers (or replaces) the function that builds the window `nombre`.
void RegistrarFormulario(const QString &nombre, FabricaFormulario fabrica);
bool FormularioRegistrado(const QString &nombre);

// Shows the window `nombre` modeless with `owner` as its owner: brings it
// forward when it is open, otherwise builds and shows it under the hourglass
// pointer (`reloj` false: without it). Returns the window, or nullptr when no
// window of that name is registered. An error of the window's load steps
// reaches the caller after the pointer is restored.
QWidget *MostrarFormulario(const QString &nombre, QWidget *owner, bool reloj = true);

// Builds the window without showing it when it is not open yet (for a window
// that another part only uses); returns the open or new window.
QWidget *CargarFormulario(const QString &nombre, QWidget *owner);

// The open window of that name, or nullptr.
QWidget *FormularioAbierto(const QString &nombre);

// The windows of the registry that are built and not yet destroyed (a
// closed window may wait for its destruction: check isVisible()).
QList<QWidget *> FormulariosAbiertos();
