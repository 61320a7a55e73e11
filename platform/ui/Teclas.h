// Enter and the arrow keys as field moves.
#pragma once

#include <QtGlobal>

class QKeyEvent;

// Key codes as the key events hand them over.
inline constexpr qint16 kTeclaEnter = 13;
inline constexpr qint16 kTeclaArriba = 38;
inline constexpr qint16 kTeclaAbajo = 40;

// Enter (13) and Down (40) move the focus to the next control, Up (38) to the
// previous one, in the window's tab order; those answer 0 (the key was acted
// upon). Any other key is answered unchanged.
qint16 TeclaComoTab(qint16 tecla);

// For a control's key handler on Qt key events: Return and the keypad's
// Enter act as 13, the Down and Up arrows as 40 and 38 (characters such as
// "(" and "&" are never taken for arrows). Answers true when the key was
// acted upon, so that the caller swallows the event.
bool TeclaComoTabEvento(const QKeyEvent *evento);
