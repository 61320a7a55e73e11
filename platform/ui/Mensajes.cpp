#include "Mensajes.h"
#include "MensajesGuardar.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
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
};

Estado &E() {
  static Estado e;
  return e;
}

// The buttons a style offers, in order, with the answer each gives.
QList<QPair<QMessageBox::StandardButton, int>> Botones(int estilo) {
  switch (estilo & 0x7) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
      return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
      return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
  }
}

int Predeterminado(int estilo) {
  const auto b = Botones(estilo);
  int i = 0;
  if (estilo & vbDefaultButton3) i = 2;
  else if (estilo & vbDefaultButton2) i = 1;
  if (i >= b.size()) i = 0;
  return i;
}

// The text as the box shows it: a lone carriage return, with which the
// program's messages break their lines, is a line break on screen too.
QString TextoEnPantalla(const QString &texto) {
  QString t = texto;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

}  // namespace

int MsgBox(const QString &prompt, int buttons, const QString &title) {
  const QString titulo = title.isEmpty() ? QString::fromLatin1(kTituloAplicacion) : title;
  const auto botones = Botones(buttons);
  Estado &e = E();
  int respuesta;
  if (e.activo) {
    if (e.alMostrar) e.alMostrar(MensajeMostrado{prompt, titulo, buttons, 0});
    respuesta = e.respuestas.isEmpty() ? botones[Predeterminado(buttons)].second
                                       : e.respuestas.dequeue();
  } else {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titulo);
    box.setText(TextoEnPantalla(prompt));
    switch (buttons & 0x70) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons conjunto;
    for (const auto &b : botones) conjunto |= b.first;
    box.setStandardButtons(conjunto);
    box.setDefaultButton(botones[Predeterminado(buttons)].first);
    if (botones.size() == 1) box.setEscapeButton(botones.first().first);
    const auto elegido = static_cast<QMessageBox::StandardButton>(box.exec());
    respuesta = botones.last().second;  // closing the box answers its last button
    for (const auto &b : botones)
      if (b.first == elegido) respuesta = b.second;
  }
  e.mensajes.append(MensajeMostrado{prompt, titulo, buttons, respuesta});
  return respuesta;
}

QString ElegirArchivoAbrir(QWidget *owner, const QString &titulo, const QString &carpeta,
                           const QString &filtro, const QString &filtroElegido) {
  if (E().activo) return E().archivos.isEmpty() ? QString() : E().archivos.dequeue();
  QString elegido = filtroElegido;
  return QFileDialog::getOpenFileName(owner, titulo, carpeta, filtro,
                                      filtroElegido.isEmpty() ? nullptr : &elegido);
}

QString ElegirArchivoGuardar(QWidget *owner, const QString &titulo, const QString &inicial,
                             const QString &filtro) {
  if (E().activo) return E().archivos.isEmpty() ? QString() : E().archivos.dequeue();
  return QFileDialog::getSaveFileName(owner, titulo, inicial, filtro);
}

QString ElegirArchivoGuardarSinConfirmar(QWidget *owner, const QString &titulo,
                                         const QString &inicial, const QString &filtro) {
  if (E().activo) return E().archivos.isEmpty() ? QString() : E().archivos.dequeue();
  return QFileDialog::getSaveFileName(owner, titulo, inicial, filtro, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

QString ElegirCarpeta(QWidget *owner, const QString &titulo, const QString &carpeta) {
  if (E().activo) return E().archivos.isEmpty() ? QString() : E().archivos.dequeue();
  return QFileDialog::getExistingDirectory(owner, titulo, carpeta);
}

int EjecutarModal(QDialog *dialogo) {
  Estado &e = E();
  if (!e.activo) return dialogo->exec();
  if (e.dialogos.isEmpty()) {
    dialogo->reject();
    return QDialog::Rejected;
  }
  auto manejador = e.dialogos.dequeue();
  QPointer<QDialog> d(dialogo);
  // The test drives the dialog while it is shown; its result is what the
  // dialog's own buttons set, or Rejected when the test leaves it open.
  d->setResult(-1);
  d->show();
  QApplication::processEvents();
  manejador(d);
  if (!d) return QDialog::Rejected;
  if (d->isVisible()) d->reject();
  const int r = d->result();
  return r < 0 ? int(QDialog::Rejected) : r;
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
}  // namespace prueba

}  // namespace ui
