// The one seam through which the program shows message boxes, file and
// folder choosers and modal dialogs.
//
// The message boxes are the widget-free part (platform/mensajes/Mensajes.h),
// which rules code uses alone; this side adds the choosers, the modal
// dialogs and the real message box, installed by MostrarMensajesEnVentanas.
//
// In normal runs they are real windows. Tests switch the seam to answer by
// itself: every message is recorded (text, title, icon, buttons) and answered
// with a pre-set answer, or with the box's default button when none was set;
// choosers return pre-set paths; modal dialogs are shown modeless and handed
// to a test callback that drives them and closes them. No test ever waits on
// a modal window.
#pragma once

#include "platform/mensajes/Mensajes.h"

#include <QString>

class QDialog;
class QWidget;

namespace ui {

// Message boxes outside test mode are real windows from here on (the
// program's entry point calls it once).
void MostrarMensajesEnVentanas();

// A file chooser for opening one file: `filtro` in Qt's form ("Texto (*.txt)").
// Returns the chosen path or an empty text when cancelled. `filtroElegido`,
// one of the filters, is the one shown first.
QString ElegirArchivoAbrir(QWidget *owner, const QString &titulo, const QString &carpeta,
                           const QString &filtro, const QString &filtroElegido = QString());
QString ElegirArchivoGuardar(QWidget *owner, const QString &titulo, const QString &inicial,
                             const QString &filtro);
QString ElegirCarpeta(QWidget *owner, const QString &titulo, const QString &carpeta);

// Runs a dialog modally and returns its result code.
int EjecutarModal(QDialog *dialogo);

}  // namespace ui
