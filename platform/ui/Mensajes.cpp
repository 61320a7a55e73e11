/*
 * Turns the program's message-box styles into QMessageBox windows and wraps Qt's file and folder
 * choosers and modal dialog runs. In test mode (prueba::Activo) each chooser returns
 * prueba::TomarArchivo instead of opening, and a modal dialog goes to the handler from
 * prueba::TomarDialogo. Botones pairs each answer of a style with a standard button, CajaEnVentana
 * builds the box from those pairs, and MostrarMensajesEnVentanas installs that box through
 * FijarCajaDeMensaje.
 */
#include "Mensajes.h"
#include "MensajesGuardar.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace ui {

namespace {

// The buttons a style offers, in order, with the answer each gives.
QList<QPair<QMessageBox::StandardButton, int>> Botones(int estilo) {
  QList<QPair<QMessageBox::StandardButton, int>> botones;
  for (int r : RespuestasDeEstilo(estilo)) {
    QMessageBox::StandardButton b = QMessageBox::Ok;
    switch (r) {
      case vbCancel: b = QMessageBox::Cancel; break;
      case vbAbort: b = QMessageBox::Abort; break;
      case vbRetry: b = QMessageBox::Retry; break;
      case vbIgnore: b = QMessageBox::Ignore; break;
      case vbYes: b = QMessageBox::Yes; break;
      case vbNo: b = QMessageBox::No; break;
      // Any answer not listed gets Ok.
      default: break;
    }
    botones.append({b, r});
  }
  return botones;
}

// The text as the box shows it: a lone carriage return, with which the
// program's messages break their lines, is a line break on screen too.
QString TextoEnPantalla(const QString &texto) {
  QString t = texto;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // "\r\n" is replaced first so it gives one break: "a\r\nb\rc" becomes "a\nb\nc", whereas the
  // opposite order would give two breaks.
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

int CajaEnVentana(const QString &prompt, int buttons, const QString &titulo) {
  const auto botones = Botones(buttons);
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
  // BotonPredeterminado must yield an index within the list that Botones built.
  box.setDefaultButton(botones[BotonPredeterminado(buttons)].first);
  // With one button, Escape answers that button.
  if (botones.size() == 1) box.setEscapeButton(botones.first().first);
  const auto elegido = static_cast<QMessageBox::StandardButton>(box.exec());
  int respuesta = botones.last().second;  // closing the box answers its last button
  for (const auto &b : botones)
    if (b.first == elegido) respuesta = b.second;
  return respuesta;
}

}  // namespace

void MostrarMensajesEnVentanas() { FijarCajaDeMensaje(CajaEnVentana); }

QString ElegirArchivoAbrir(QWidget *owner, const QString &titulo, const QString &carpeta,
                           const QString &filtro, const QString &filtroElegido) {
  if (prueba::Activo()) return prueba::TomarArchivo();
  // getOpenFileName needs a non-const pointer, so the filter is copied, and nullptr is passed when
  // no filter was asked for.
  QString elegido = filtroElegido;
  return QFileDialog::getOpenFileName(owner, titulo, carpeta, filtro,
                                      filtroElegido.isEmpty() ? nullptr : &elegido);
}

QString ElegirArchivoGuardar(QWidget *owner, const QString &titulo, const QString &inicial,
                             const QString &filtro) {
  if (prueba::Activo()) return prueba::TomarArchivo();
  return QFileDialog::getSaveFileName(owner, titulo, inicial, filtro);
}

QString ElegirArchivoGuardarSinConfirmar(QWidget *owner, const QString &titulo,
                                         const QString &inicial, const QString &filtro) {
  if (prueba::Activo()) return prueba::TomarArchivo();
  return QFileDialog::getSaveFileName(owner, titulo, inicial, filtro, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

QString ElegirCarpeta(QWidget *owner, const QString &titulo, const QString &carpeta) {
  if (prueba::Activo()) return prueba::TomarArchivo();
  return QFileDialog::getExistingDirectory(owner, titulo, carpeta);
}

int EjecutarModal(QDialog *dialogo) {
  // Outside test mode the dialog runs modally as usual.
  if (!prueba::Activo()) return dialogo->exec();
  auto manejador = prueba::TomarDialogo();
  if (!manejador) {
    // With no handler the dialog is rejected without ever being shown.
    dialogo->reject();
    return QDialog::Rejected;
  }
  // Becomes null if the handler destroys the dialog, which is checked after the handler returns.
  QPointer<QDialog> d(dialogo);
  // The test drives the dialog while it is shown; its result is what the
  // dialog's own buttons set, or Rejected when the test leaves it open.
  d->setResult(-1);
  d->show();
  // Lets the show take effect before the handler drives the dialog.
  QApplication::processEvents();
  manejador(d);
  if (!d) return QDialog::Rejected;
  // A dialog the test left open is closed as rejected.
  if (d->isVisible()) d->reject();
  const int r = d->result();
  return r < 0 ? int(QDialog::Rejected) : r;
}

}  // namespace ui
