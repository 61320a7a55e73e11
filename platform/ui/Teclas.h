// Enter and the arrow keys as field moves.
#pragma once

#include <QtGlobal>

// Key codes as the key events hand them over.
inline constexpr qint16 kTeclaEnter = 13;
inline constexpr qint16 kTeclaArriba = 38;
inline constexpr qint16 kTeclaAbajo = 40;

// Enter (13) and Down (40) move the focus to the next control, Up (38) to the
// previous one; those answer 0 (the key was acted upon). Any other key is
// answered unchanged.
qint16 TeclaComoTab(qint16 tecla);
