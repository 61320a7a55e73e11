/*
 * The user's hands for the whole-month test. Each action reaches a control through Qt Test's
 * synthetic mouse and key events, after asserting that the control is there, shown and enabled.
 * Escribir and AlAbrirse first make the target window the active one. Dialog handlers are queued
 * through the message seam's SiguienteDialogo, and the messages are read back from the seam's list
 * by position. A caller therefore takes CantidadMensajes before an action and MensajesDesde after
 * it.
 */
#include "Usuario.h"

#include "platform/ui/Mensajes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace usuario {

// A failed ASSERT here returns from Clic only and the caller goes on, so a test that must stop on
// it wraps the call in ASSERT_NO_FATAL_FAILURE or checks HasFatalFailure.
void Clic(QWidget *control) {
  ASSERT_TRUE(control);
  ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
  ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  QTest::mouseClick(control, Qt::LeftButton);
}

void Clic(QWidget *ventana, const QString &nombre) { Clic(Control(ventana, nombre)); }

void Escribir(QWidget *caja, const QString &texto) {
  ASSERT_TRUE(caja);
  // A click into a window that lost the activation (to a message box, say)
  // gives it back, as the window manager does.
  if (!caja->window()->isActiveWindow()) {
    ASSERT_TRUE(Activar(caja->window()));
  }
  QTest::mouseClick(caja, Qt::LeftButton);
  // When the first click leaves the focus elsewhere, one more click is tried before the check
  // below fails.
  if (QApplication::focusWidget() != caja) QTest::mouseClick(caja, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), caja)
      << caja->objectName().toStdString() << " (the focus is on "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " +
                                            QApplication::focusWidget()->metaObject()->className()
                                      : std::string("nothing"))
      << ")";
  // A line edit's text is selected so that Delete clears all of it and the typed keys replace it
  // rather than insert at the cursor; any other widget gets only the Delete key.
  if (auto *linea = qobject_cast<QLineEdit *>(caja)) linea->selectAll();
  QTest::keyClick(caja, Qt::Key_Delete);
  QTest::keyClicks(caja, texto);
}

void Escribir(QWidget *ventana, const QString &nombre, const QString &texto) {
  Escribir(Control(ventana, nombre), texto);
}

// The key goes to the widget that has the focus, so after Escribir it leaves the box just typed
// in.
void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

void ElegirEnCombo(QComboBox *c, int posicion) {
  ASSERT_TRUE(c);
  ASSERT_GE(posicion, 0);
  ASSERT_LT(posicion, c->count());
  QTest::mouseClick(c, Qt::LeftButton);  // opens the list
  QWidget *lista = c->view();
  // Both loops start at currentIndex and at most one of them runs: from index 1 to position 4 it
  // sends three Down presses, from 4 to 1 three Up presses.
  for (int i = c->currentIndex(); i < posicion; ++i) QTest::keyClick(lista, Qt::Key_Down);
  for (int i = c->currentIndex(); i > posicion; --i) QTest::keyClick(lista, Qt::Key_Up);
  // Return in the open list's view commits the highlighted row and closes the popup; the check
  // below proves it.
  QTest::keyClick(lista, Qt::Key_Return);
  ASSERT_EQ(c->currentIndex(), posicion) << c->objectName().toStdString();
}

void ElegirEnCombo(QComboBox *c, const QString &texto) {
  ASSERT_TRUE(c);
  // The first entry whose text begins with `texto`; -1, when none does, fails the check.
  const int i = c->findText(texto, Qt::MatchStartsWith);
  ASSERT_GE(i, 0) << texto.toStdString();
  ElegirEnCombo(c, i);
}

void ElegirConTeclado(QComboBox *c, int posicion) {
  ASSERT_TRUE(c);
  // The focus is set without a click, so the popup never opens. Home moves to row 0, so the number
  // of Down presses equals `posicion` whatever row was current.
  c->setFocus(Qt::TabFocusReason);
  QTest::keyClick(c, Qt::Key_Home);
  for (int i = 0; i < posicion; ++i) QTest::keyClick(c, Qt::Key_Down);
  ASSERT_EQ(c->currentIndex(), posicion) << c->objectName().toStdString();
}

void Solapa(QTabWidget *solapas, int i) {
  ASSERT_TRUE(solapas);
  QTabBar *barra = solapas->tabBar();
  QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
  ASSERT_EQ(solapas->currentIndex(), i);
}

::testing::AssertionResult Activar(QWidget *ventana) {
  if (!ventana) return ::testing::AssertionFailure() << "no window";
  ventana->show();
  // Both calls are made and then the code waits, because activation through the window manager is
  // asynchronous.
  QApplication::setActiveWindow(ventana);
  ventana->activateWindow();
  if (!QTest::qWaitForWindowActive(ventana))
    return ::testing::AssertionFailure() << ventana->objectName().toStdString() << " did not become active";
  return ::testing::AssertionSuccess();
}

void AlAbrirse(const std::function<void(QDialog *)> &manejador) {
  // The handler is copied into the lambda so it outlives the caller's std::function. A failed
  // activation returns from the lambda before the handler runs.
  ui::prueba::SiguienteDialogo([manejador](QDialog *d) {
    ASSERT_TRUE(Activar(d));
    manejador(d);
  });
}

// Texts from index `desde` to the end of the list; a `desde` at or past the end gives an empty
// list.
QStringList MensajesDesde(int desde) {
  QStringList r;
  const auto &m = ui::prueba::Mensajes();
  for (int i = desde; i < m.size(); ++i) r << m[i].Texto;
  return r;
}

int CantidadMensajes() { return int(ui::prueba::Mensajes().size()); }

}  // namespace usuario
