/*
 * Keeps one process-wide state behind MsgBox. In test mode each box is answered from a queue of
 * answers, or with its default button when the queue is empty. Outside test mode the box installed
 * by FijarCajaDeMensaje answers it; without one, the message goes to the log and gets its default.
 * Every message is recorded with its answer. The prueba functions fill the answer, path and
 * dialog-handler queues, which are drained oldest first, and Limpiar empties them along with the
 * record and the hook.
 */
#include "Mensajes.h"

#include <QDebug>
#include <QQueue>

namespace ui {

namespace {

struct Estado {
  bool activo = false;
  QQueue<int> respuestas;
  QQueue<QString> archivos;
  QQueue<std::function<void(QDialog *)>> dialogos;
  QList<MensajeMostrado> mensajes;
  std::function<void(const MensajeMostrado &)> alMostrar;
  CajaDeMensaje caja;
};

// A function-local static, built on first use, so the state exists before any caller reaches it.
Estado &E() {
  static Estado e;
  return e;
}

}  // namespace

QList<int> RespuestasDeEstilo(int estilo) {
  // Only the low three bits pick the buttons; icon and default-button bits are ignored. Example:
  // vbYesNo | vbQuestion = 36, 36 & 7 = 4, giving {vbYes, vbNo}; the unused values 6 and 7 fall to
  // {vbOK}.
  switch (estilo & 0x7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

int BotonPredeterminado(int estilo) {
  const qsizetype n = RespuestasDeEstilo(estilo).size();
  int i = 0;
  // The third-button bit is checked first, so it wins when both are set. An index past the list
  // falls back to 0: vbYesNo | vbDefaultButton3 gives i = 2 with n = 2, so 0.
  if (estilo & vbDefaultButton3) i = 2;
  else if (estilo & vbDefaultButton2) i = 1;
  return i < n ? i : 0;
}

void FijarCajaDeMensaje(CajaDeMensaje caja) { E().caja = std::move(caja); }

int MsgBox(const QString &prompt, int buttons, const QString &title) {
  const QString titulo = title.isEmpty() ? QString::fromLatin1(kTituloAplicacion) : title;
  // The index is always within the list, since BotonPredeterminado falls back to 0.
  const int predeterminada = RespuestasDeEstilo(buttons)[BotonPredeterminado(buttons)];
  Estado &e = E();
  int respuesta;
  if (e.activo) {
    // The hook sees Respuesta 0 because the box is not answered yet.
    if (e.alMostrar) e.alMostrar(MensajeMostrado{prompt, titulo, buttons, 0});
    respuesta = e.respuestas.isEmpty() ? predeterminada : e.respuestas.dequeue();
  } else if (e.caja) {
    respuesta = e.caja(prompt, buttons, titulo);
  } else {
    qWarning().noquote() << titulo << ":" << prompt;
    respuesta = predeterminada;
  }
  // Recorded in every mode, not only in test mode.
  e.mensajes.append(MensajeMostrado{prompt, titulo, buttons, respuesta});
  return respuesta;
}

namespace prueba {
void Activar(bool activo) { E().activo = activo; }
bool Activo() { return E().activo; }
void SiguienteRespuesta(int respuesta) { E().respuestas.enqueue(respuesta); }
void SiguienteArchivo(const QString &ruta) { E().archivos.enqueue(ruta); }
void SiguienteDialogo(std::function<void(QDialog *)> manejador) {
  E().dialogos.enqueue(std::move(manejador));
}
void AlMostrarMensaje(std::function<void(const MensajeMostrado &)> accion) {
  E().alMostrar = std::move(accion);
}
const QList<MensajeMostrado> &Mensajes() { return E().mensajes; }
QString UltimoMensaje() { return E().mensajes.isEmpty() ? QString() : E().mensajes.last().Texto; }
void Limpiar() {
  E().mensajes.clear();
  E().respuestas.clear();
  E().archivos.clear();
  E().dialogos.clear();
  E().alMostrar = nullptr;
}
QString TomarArchivo() { return E().archivos.isEmpty() ? QString() : E().archivos.dequeue(); }
std::function<void(QDialog *)> TomarDialogo() {
  return E().dialogos.isEmpty() ? std::function<void(QDialog *)>() : E().dialogos.dequeue();
}
}  // namespace prueba

}  // namespace ui
