// The running program's version: the numbers come from the build (the
// project's version), the revision suffix and the product name are fixed.
#pragma once

#include <QString>

#ifndef TARVINE_VERSION_MAYOR
#define TARVINE_VERSION_MAYOR 19
#define TARVINE_VERSION_MENOR 0
#define TARVINE_VERSION_REVISION 0
#endif

inline constexpr int kVersionMayor = TARVINE_VERSION_MAYOR;
inline constexpr int kVersionMenor = TARVINE_VERSION_MENOR;
inline constexpr int kVersionRevision = TARVINE_VERSION_REVISION;

// The product name of the program's version information.
inline constexpr const char *kNombreProducto = "Tarvine - Sistema de Declaraciones Juradas ZUR-KOLT";

// The version stamp: major, minor and revision, each zero-filled to four
// digits ("001900000000" for 19.0.0).
QString SelloVersion();
