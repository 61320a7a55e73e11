// The message seam as rules code sees it: message boxes without a widget.
//
// `MsgBox` shows a message and returns the button chosen. The window side
// (platform/ui/Mensajes.h, which adds the file and folder choosers and the
// modal dialogs) installs the real box when the program starts
// (`ui::MostrarMensajesEnVentanas`); without it a message is written to the
// log and answered with its default button. In test mode every message is
// recorded (text, title, icon, buttons) and answered with a pre-set answer,
// or with the box's default button when none was set.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QDialog;

namespace ui {

// Buttons, icons and answers of a message box, with the values the program's
// forms use.
enum MsgBoxStyle {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The application title, the caption of a message box that gives none.
inline constexpr const char *kTituloAplicacion = "Tarvine";

// Shows a message box and returns the button chosen (MsgBoxResult). An empty
// title shows the application title.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = QString());

// The answers a style's buttons give, in order, and the index of its default
// button among them.
QList<int> RespuestasDeEstilo(int estilo);
int BotonPredeterminado(int estilo);

// The box that shows a message outside test mode: text, whole style and
// title (never empty) in, the answer out. Installed by the window side.
using CajaDeMensaje = std::function<int(const QString &texto, int estilo, const QString &titulo)>;
void FijarCajaDeMensaje(CajaDeMensaje caja);

// ---- test side -------------------------------------------------------------
struct MensajeMostrado {
  QString Texto;
  QString Titulo;
  int Botones = 0;  // the whole style: buttons | icon | default button
  int Respuesta = 0;
  int Icono() const { return Botones & 0x70; }
};

namespace prueba {
// Switches the seam to answer by itself (tests) or back to real windows.
void Activar(bool activo);
bool Activo();
// Queues the answer of the next message box (MsgBoxResult).
void SiguienteRespuesta(int respuesta);
// Queues the path the next file or folder chooser returns ("" = cancelled).
void SiguienteArchivo(const QString &ruta);
// The handler of the next modal dialog: it gets the dialog shown modeless,
// drives it and closes it; when it returns without closing the dialog, the
// dialog is rejected. Without a handler a modal dialog is rejected at once.
void SiguienteDialogo(std::function<void(QDialog *)> manejador);
// What happens while each message box is open, as a real box would do (it
// takes the activation from the window that asked): called with the message
// before it is answered. Limpiar() removes it.
void AlMostrarMensaje(std::function<void(const MensajeMostrado &)> accion);
// Every message shown since the last Limpiar(), oldest first.
const QList<MensajeMostrado> &Mensajes();
QString UltimoMensaje();
void Limpiar();

// For the window side: the next queued path (empty when none) and the next
// queued dialog handler (empty when none).
QString TomarArchivo();
std::function<void(QDialog *)> TomarDialogo();
}  // namespace prueba

}  // namespace ui
