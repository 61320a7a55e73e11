// Checking a field when the focus leaves it.
//
// The forms check what the user typed into a field when the user leaves it,
// before the control the user goes to does anything:
//
//  - A field is a control with a check: a Drakmor entry control (its
//    `Validate` signal) or any widget given one with AlValidar. It becomes the
//    window's pending field when it takes the focus; a field that was never
//    entered is never checked.
//  - When the user leaves the pending field for another control of the same
//    window that causes validation (every control does unless
//    CausaValidacion(control, false) exempts it, as the forms do with their
//    cancel buttons), the check runs first: before a mouse press or a turn
//    of the wheel reaches that control (a button, a tool button, a tab of a
//    tab bar, a drop-down list, a spin box, whatever takes the focus from
//    the press), before a keyboard shortcut (Alt+letter of a button's
//    caption, of a label's buddy, of a tab) reaches it, before Enter or
//    Ctrl+Tab that the field left unused reach the window (its default
//    button, its tabs), right after Tab, or Enter and an arrow turned into
//    Tab by the form, moved the focus out of the field.
//  - A check that sets its cancel flag keeps the focus in the field (bringing
//    it back when it had already moved), its tab in front and its text, and
//    swallows the click, the turn, the shortcut or the key.
//  - An accepted check ends the field's turn when the focus left it; when
//    the focus stays in it (a shortcut, a tool button, the wheel over a list
//    that takes no focus) the field stays under check.
//  - Going to a control that causes no validation leaves the field pending:
//    its check runs when the user later goes on to a control that does.
//  - While a check runs (and so while the message box or the dialog it shows
//    is open) no other check starts.
//  - Focus moved by the program (setFocus, hiding the page of the focused
//    control, disabling it) checks nothing, whatever reason Qt gives the
//    move: only moves made while the user's click, wheel, shortcut or key is
//    delivered are the user's. The field the focus goes to, if any, becomes
//    the pending one. Moving to another window checks nothing either.
//  - A window that is not the active one (no window manager gave it the
//    activation back after a message box) still gets the user's keys and
//    clicks, and Qt moves its focus then without telling: such a move is
//    the user's, checked at the input that made it. A window that comes
//    back to the front with its focus elsewhere than it was seen had it
//    moved by the program meanwhile (a form sending the focus to the field
//    a message named): nothing is checked and that field is the pending one.
#pragma once

#include <functional>

class QWidget;

namespace ui {

// The check of a field: sets `cancelar` to refuse the value.
using ManejadorValidar = std::function<void(bool &cancelar)>;

// Gives any widget a check (a Drakmor control has its own Validate signal).
void AlValidar(QWidget *campo, ManejadorValidar manejador);

// Whether going to `control` runs the pending field's check (default true).
void CausaValidacion(QWidget *control, bool causa);
bool CausaValidacion(const QWidget *control);

// The pending field of a window (the field whose check runs when the user
// leaves it), or nullptr.
QWidget *CampoPendiente(const QWidget *ventana);

// Whether a check is running now.
bool ValidacionEnCurso();

// Installs the mechanism on the application. The entry controls and the
// functions above do it by themselves; calling it again does nothing.
void InstalarValidacion();

}  // namespace ui
