// What a user does with the mouse and the keyboard in any window of the
// program, for the whole-month test: find a control by its objectName,
// click it, type into it, pick from a list, change tab; and the modal
// dialogs and messages answered through the message seam.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

class QComboBox;
class QDialog;
class QTabWidget;

namespace usuario {

// The control `nombre` of `ventana`; a test failure when it is missing.
template <class T = QWidget>
T *Control(QWidget *ventana, const QString &nombre) {
  T *c = ventana ? ventana->findChild<T *>(nombre) : nullptr;
  EXPECT_TRUE(c) << nombre.toStdString();
  return c;
}

// A click on the control, as the mouse does (only when it is there, shown
// and enabled, else a test failure).
void Clic(QWidget *control);
void Clic(QWidget *ventana, const QString &nombre);
// A click into a text box, its text selected and deleted, the keys typed.
void Escribir(QWidget *caja, const QString &texto);
void Escribir(QWidget *ventana, const QString &nombre, const QString &texto);
// Tab from where the focus is.
void Tab();
// Opens the list with a click and walks to `posicion` with the arrows.
void ElegirEnCombo(QComboBox *c, int posicion);
// The entry of a list whose text starts with `texto`, chosen as above.
void ElegirEnCombo(QComboBox *c, const QString &texto);
// The keyboard's way: the focus on the list, Home, then Down to `posicion`.
void ElegirConTeclado(QComboBox *c, int posicion);
// A click on the tab `i`.
void Solapa(QTabWidget *solapas, int i);
// Shows the window, makes it the active one and waits until it is.
::testing::AssertionResult Activar(QWidget *ventana);

// The next modal dialog is handed to `manejador`, made active first.
void AlAbrirse(const std::function<void(QDialog *)> &manejador);
// The texts of the messages shown since the position `desde` of the
// seam's list.
QStringList MensajesDesde(int desde);
int CantidadMensajes();

}  // namespace usuario
